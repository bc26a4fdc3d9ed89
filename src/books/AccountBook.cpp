/*
 * Adds the account list and the reading of the two date boxes to the book frame. A box's text is
 * parsed, then keepPickerWithBox brings the picker to the date shown, because the period that
 * noteBuild records is taken from the pickers. Rows for a print go through stage into Printing.
 */
#include "books/AccountBook.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/modDateFunctions.h"
#include "common/modVoucherModify.h"
#include "platform/dao/dao.h"
#include "platform/forms/DatePicker.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QLineEdit>

namespace palvo {

AccountBookFrame::AccountBookFrame(const Pieces& pieces) : BookFrame(pieces)
{
    cboAccountName = new QComboBox(this);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    cboAccountName->setMinimumWidth(260);
    hooks(cboAccountName).GotFocus = [this] { ComboGotFocus(cboAccountName); };
    // Only the To box is hooked here; readFromBox needs a parser that its caller must pass.
    hooks(txtDate).LostFocus = [this] { readToBox(); };
}

double AccountBookFrame::accountId() const { return GetComboId(cboAccountName); }

void AccountBookFrame::Form_Activate()
{
    RegMDIChild(this);
    if (accountId() != 0 && session().BooksNeedRefresh)
        cmdOK_Click();
}

QLineEdit* AccountBookFrame::totalBox(const char* name)
{
    auto* t = new QLineEdit(this);
    t->setObjectName(QLatin1String(name));
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight);
    return t;
}

void AccountBookFrame::fillAccounts(const QString& sql) { FillCombo(cboAccountName, sql, false, QStringLiteral("N.A."), 0); }

namespace {

void keepPickerWithBox(QLineEdit* box, forms::DatePicker* picker, const QString& shown, const QVariant& fallback)
{
    box->setText(shown);
    // Dates are compared as displayed text, so a picker that already shows the box's date keeps
    // its value. An empty box leaves the picker alone.
    if (shown.isEmpty() || FormatDisplayDate(picker->Value()) == shown)
        return;
    // The default is taken only if it displays exactly as the box does; with other text the picker
    // stays where it was.
    if (!vb::IsNullOrEmpty(fallback) && FormatDisplayDate(fallback) == shown)
        picker->setValue(vb::CDate(fallback));
}

} // namespace

void AccountBookFrame::readFromBox(QString (*parse)(QLineEdit*, forms::DatePicker*))
{
    const QString shown = parse(txtFromDate, dtpFromDate);
    keepPickerWithBox(txtFromDate, dtpFromDate, shown, GetDefaultFromDate());
}

void AccountBookFrame::readToBox()
{
    const QString shown = ParseDateEntry(txtDate, dtpToDate);
    keepPickerWithBox(txtDate, dtpToDate, shown, GetDefaultToDate());
}

// Copies are kept because the list and the pickers can change after a build, while a print must
// name what the built rows cover.
void AccountBookFrame::noteBuild()
{
    builtAccount_ = accountId();
    builtAccountName_ = cboAccountName->currentText();
    builtFrom_ = dtpFromDate->Value();
    builtTo_ = dtpToDate->Value();
}

void AccountBookFrame::stage(dao::Database& db, const books::RowSource& rows)
{
    books::restage(db, QStringLiteral("Printing"), rows);
}

} // namespace palvo
