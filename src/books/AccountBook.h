#pragma once

// What the ledger, the cash and bank book and the handy cash book add to the
// book frame: the account list, a rebuild on activation only while an
// account is chosen, date boxes whose pickers always take the date the box
// shows, the account and period of the last build (which their prints name),
// and the staging rows of a print.

#include "books/BookFrame.h"
#include "books/StagedRows.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>

class QComboBox;

namespace palvo {

namespace dao {
class Database;
}

class AccountBookFrame : public BookFrame {
    Q_OBJECT
public:
    explicit AccountBookFrame(const Pieces& pieces);

    QComboBox* cboAccountName = nullptr;

    // The chosen account, 0 when none.
    double accountId() const;

protected:
    void Form_Activate() override;
    // A read-only total box, right-aligned.
    QLineEdit* totalBox(const char* name);
    // Fills the account list from `sql` (identifier, name), nothing selected.
    void fillAccounts(const QString& sql);
    // The From box read with `parse`; when the text gives no date the picker
    // takes the default date the box now shows.
    void readFromBox(QString (*parse)(QLineEdit*, forms::DatePicker*));
    void readToBox();
    // Remembered by a build for the print.
    void noteBuild();

    // One print's rows into `db`'s Printing, in one transaction: the
    // previous print's rows stay unless the whole new one is written.
    using StagedRow = books::StagedRow;
    static void stage(dao::Database& db, const books::RowSource& rows);

    double builtAccount_ = 0;
    QString builtAccountName_;
    QDateTime builtFrom_, builtTo_;
};

} // namespace palvo
