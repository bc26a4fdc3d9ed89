#pragma once

// What the giving and the pledge windows share: the giver (envelope number
// or name), the amount, the income account and the comment with their keys
// and masters, and the lower half: the entries of the shown day with four
// filters and totals, the moves between days that have entries, the
// deletions and the opening of a listed entry. Each window adds its own
// fields, its save and its load.
//
// The window is in "&Update" only while txtVoucherID holds the loaded
// entry: whatever empties that box returns it to "&Save", so that nothing is
// ever written under identifier 0.

#include "common/StoredRecord.h"
#include "common/modOpeners.h"
#include "platform/dao/Database.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListView.h"

#include <QHash>
#include <QPointer>

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace palvo {

namespace controls {
class DrawnButton;
}
namespace dao {
class Database;
class Recordset;
}
namespace forms {
class DatePicker;
class ListItem;
class ListView;
}

// Where one window's entries live and how its list reads them.
struct DayEntriesKind {
    QString table;             // "Voucher", "Pledge"
    QString transactionType;   // "Giving", "Pledge"
    QString order;             // the list's Order By
    QString accountField;      // the "On Account of" filter's column
    QString amountField;       // the amount filter's and the total's column
    QString secondAmountField; // the second total's column, "" for none
    QString columns;           // the columns the list shows and totals
};

class DayEntriesWindow : public forms::Form, public RecordWindow {
    Q_OBJECT
public:
    explicit DayEntriesWindow(const DayEntriesKind& kind);
    ~DayEntriesWindow() override;

    // ---- the upper half both windows share ----
    QLineEdit* txtDate;
    forms::DatePicker* dtpDate;
    QLineEdit* txtEnvNo;
    QComboBox* cboPersonName;
    QLineEdit* txtAmount;
    QComboBox* cboAccountName;
    QComboBox* cboShortNarration;
    controls::DrawnButton* cmdSave;
    controls::DrawnButton* cmdClose;
    QFrame* Frame2;
    QLineEdit* txtVoucherID;
    QLineEdit* txtTranType;

    // ---- the lower half ----
    forms::ListView* LVDr;
    QLabel* picGrdClr;
    QFrame* fraDr;
    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    QLineEdit* txtSearch3;
    QLineEdit* txtTotalAmount;
    QLineEdit* txtTotalDiscountAmt = nullptr;   // the giving window's second total
    QFrame* fraNavigation;
    controls::DrawnButton* cmdFirst;
    controls::DrawnButton* cmdPrev;
    controls::DrawnButton* cmdNext;
    controls::DrawnButton* cmdLast;
    controls::DrawnButton* cmdDelete;

    // The list the next activation refills: 1 the income accounts, 2 the
    // payment modes, 4 the narrations; 0 none. Back to 0 when the trip to
    // the master ends.
    int ListToRefresh = 0;

    virtual void cmdSave_Click() = 0;
    void FillDayList();
    // What a save stored of its entry, where the window knows it whole: the
    // values as the list's select reads them back (its columns, then the
    // order's columns it lacks), the row's texts, and whether it was stored
    // on the shown day.
    struct SavedEntry {
        QVariantList values;
        QStringList row;
        bool onShownDay = false;
    };
    // After a save of the entry: the list as FillDayList shows it, reached by
    // that entry alone (its row replaced, added in its place or dropped, the
    // totals read again) while the list shows the same day and filters and
    // holds every other entry the day lists; refilled otherwise. `wasNew`:
    // the save stored a new entry. `saved`, where nothing but the save
    // changed the file, stands for reading the entry back.
    void refreshDayList(double VoucherID, bool wasNew = false, const std::optional<SavedEntry>& saved = std::nullopt);
    // -1 first, -2 previous, 2 next, 1 last.
    void moveToDay(int step);
    void cmdDelete_Click();
    void LVDr_KeyDown(int KeyCode);
    void LVDr_DblClick();

    // Whether an entry is loaded for change: "&Update" with its identifier.
    bool loaded() const;

protected:
    // The list's columns, and the texts of one row from a stored entry.
    virtual void setupDayList() = 0;
    virtual QStringList dayRow(dao::Recordset& rs) = 0;
    // Empties every text box of the upper half (and the filters and totals).
    virtual void clearUpperHalf();
    // The same after a save, but for the date box and the totals, which the
    // save writes again straight after.
    void clearAfterSave();
    // The standard narrations of the window's kind in the comment list.
    void FillNarrations();
    // The confirmations of the deletion by the button.
    QString tickedQuestion(int count) const;
    virtual QString loadedQuestion() const = 0;
    // Removes the stored rows of the entries, all in one transaction; gives
    // those that were still stored.
    virtual QList<double> deleteEntries(dao::Database& db, const QList<double>& ids) = 0;
    // Whether deleting ticked rows moves the window to the default To date.
    virtual bool defaultDateAfterTickedDeletion() const = 0;
    // The account lists of the activation: the income accounts (and the
    // giving window's payment modes), and the list of each number.
    virtual void refillAccountLists(int which);
    virtual QComboBox* accountList(int which) const { return which == 1 ? cboAccountName : nullptr; }

    // One column of the day list.
    struct DayColumn {
        const char* header;
        forms::ListView::ColumnAlignment align;
        double width;
    };
    void setDayColumns(std::initializer_list<DayColumn> columns);

    // The stored entry of the identifier (or the one handed over) read whole
    // and taken for change, what was read of it kept for the save's check:
    // raises 3021 when there is none.
    dao::Recordset& openStoredEntry(double VoucherID);
    // What the save compares of a stored entry: its rows by VoucherID.
    virtual StoredRecord entryRecord(double VoucherID) const = 0;
    // Runs the window's `write` (given the identifier and the record to
    // check inside its transaction, 0 and none for a new entry). A loaded
    // entry changed at another desk asks to keep this window's version or to
    // reload the stored one; one deleted there, and a full disk, are told,
    // nothing stored. True when the entry was written.
    bool writeEntry(const std::function<void(double VoucherID, const StoredRecord* read)>& write);
    // Whether what was read at `since` is still what the file holds but for
    // the last save's own write: no row changed on this connection between
    // them, and no other connection committed up to its end.
    bool savedAlone(const dao::ChangeStamp& since) const;
    // The file's stamp at the end of the last save's write.
    const dao::ChangeStamp& savedStamp() const { return savedAfter_; }
    // The stored entry's date and transaction type in their boxes.
    void showStoredDay(dao::Recordset& rs);

    const DayEntriesKind& kind() const { return kind_; }
    dao::Database& orgDb() const;
    bool refused(const char* action) const;

    // The mode: the caption, and the Save button under its right ("Add" for
    // a new entry, "Modify" for a loaded one).
    void setUpdateMode(bool update);
    // Back to a new entry when the identifier box was emptied.
    void followIdentifierBox();
    // The entry shown, or one opened from the list, is no longer stored: a
    // new entry, what is typed kept, the hidden boxes emptied, the day listed
    // again.
    void dropGoneEntry();
    // The rights of "Account Vouchers" on the Save and Delete buttons.
    void applyRights(bool forLoaded);
    // The save's own check of its mode's right.
    bool saveRefused() const;

    // The shown date in the date box (box and picker never disagree).
    void showDateInBox();
    // A date as the date box shows it.
    QString displayDate(const QDateTime& day) const;
    // The date box read into the picker before a save: the save stores the
    // date the box shows. Returns the box's text, the picker's date shown.
    QString takeDateFromBox();

    // A save's reads of what no save of these windows writes (the rights,
    // the date format, the narrations, the advantage account): from one
    // save to the next, and from the window's opening to its first save,
    // each is read once while the file holds what it found (its change stamp
    // shows nothing but these saves' own writes since). Open while one of
    // these lives; a read outside any runs as it stands.
    class KeptReads {
    public:
        explicit KeptReads(DayEntriesWindow& window);
        ~KeptReads();
        KeptReads(const KeptReads&) = delete;
        KeptReads& operator=(const KeptReads&) = delete;

    private:
        DayEntriesWindow& window_;
    };
    // The value kept under `key`, else what `read` gives (kept when read
    // inside a KeptReads); a read that raises keeps nothing.
    QVariant keptRead(const QString& key, const std::function<QVariant()>& read) const;

    // The field colours as ApplyFormColours gives them; the pass is left
    // out while nothing it depends on changed since the last one (the field
    // colour, a palette or the children of the window's widgets, a label it
    // cleared).
    void applyFieldColours();

    // The start of both loads: the rights, the day list's columns and bands,
    // the colours, the place, the organisation's database and the moves.
    void startLoad();

    // On entering the field the window takes its field colours, then the
    // field its focus colour (a box's text selected, a list's shown).
    void focusColour(QLineEdit* box);
    void focusColour(QComboBox* list);

    // The shared key and focus handling of the upper half; `accountGroup`
    // is the group the account master preselects on F3.
    void wireSharedFields(double accountGroup);
    void fillPersons();
    void fillIncomeAccounts();
    void txtEnvNo_Enter();
    void cboPersonName_Enter();
    // Selects the stored identifier; nothing when the list lacks it.
    static void selectStored(QComboBox* combo, const QVariant& id);
    // The entry's person as stored; one deleted since it was saved (a
    // deleted person's givings and pledges stay) is shown under the name the
    // entry holds, so that the entry can still be changed.
    static void selectStoredPerson(QComboBox* combo, const QVariant& id, const QVariant& name);

    void Form_Activate() override;
    // The field the focus starts in when the window is first shown.
    QWidget* initialFocus = nullptr;

    // Layout of the lower half, for the window's own layout to place.
    QWidget* buildLowerHalf(QWidget* extraButtons);

private:
    // The list's statement from " From" on, its parameters added to `params`.
    QString dayListFrom(QVariantList& params) const;
    // What decides the list's rows: the shown day and the four filters.
    struct ListedFor {
        QDateTime day;
        QStringList filters;
        bool operator==(const ListedFor&) const = default;
    };
    ListedFor dayListFor() const;
    // The date pattern of the date box; none when its read failed.
    std::optional<QString> datePattern() const;

    DayEntriesKind kind_;
    StoredRecord read_;
    // The list's order, term by term: a column, and whether it runs down.
    struct OrderTerm {
        QString column;
        bool down;
    };
    QList<OrderTerm> orderTerms() const;
    // "Select" with the list's columns and the order's columns it lacks;
    // `keyAt` receives each order term's field index, `columnCount` the
    // number of columns selected.
    QString listSelect(QList<int>& keyAt, int& columnCount) const;
    // Both made once from the kind.
    QList<OrderTerm> terms_;
    QList<int> keyAt_;
    QString select_;
    int columnCount_ = 0;
    // The amount columns' places in the select; -1 where it lacks them.
    int amountAt_ = -1;
    int secondAt_ = -1;
    // Whether a row of these order values comes before one of those.
    static bool before(const QList<OrderTerm>& terms, const QVariantList& a, const QVariantList& b);

    // What the list was last filled for; none while it is not whole.
    std::optional<ListedFor> listedFor_;
    // Beside each row of the list, in its place: its order's values and its
    // amounts, so that a save places its row and mends the totals without
    // reading the day again. A new entry goes in at the head of thousands:
    // a deque takes it there without moving the others.
    struct ListedRow {
        double id = 0;   // its VoucherID; NaN for none
        QVariantList key;
        double amount = 0;
        double second = 0;
    };
    std::deque<ListedRow> listedRows_;
    double total_ = 0;
    double secondTotal_ = 0;
    // The file as the list was read from it; and whether a row's tick may
    // have been set since.
    dao::ChangeStamp listedStamp_;
    bool ticksTouched_ = false;
    // The window's text boxes (their names begin "txt").
    const QList<QLineEdit*>& textBoxes();
    QList<QLineEdit*> textBoxes_;
    bool narrationsSized_ = false;
    // What the last colour pass left: whether it stands, the field colour
    // it gave, the labels it found clear; the watch on the widgets that
    // tells a change since, made again when the widgets change.
    bool coloursStand_ = false;
    bool coloursWatched_ = false;
    long fieldColour_ = 0;
    QList<QPointer<QLabel>> clearLabels_;
    QObject* colourWatch_ = nullptr;
    // The stamps on either side of the last save's write.
    dao::ChangeStamp savedBefore_;
    dao::ChangeStamp savedAfter_;
    // Set while a save clears the upper half for the boxes it rewrites.
    bool keepRewritten_ = false;
    // The kept reads: how many KeptReads are open, the file as the reads
    // were found (connection 0: none stands), whether the open one keeps
    // (not inside a transaction), whether a save was written inside it.
    int keeping_ = 0;
    bool keepable_ = false;
    bool wroteKeeping_ = false;
    dao::ChangeStamp keptStamp_;
    mutable QHash<QString, QVariant> kept_;
    // The last date shown, in its pattern.
    struct ShownDate {
        QString pattern;
        QDateTime day;
        QString text;
    };
    mutable ShownDate shownDate_;
};

// The box's text taken as a number, as the entry fields read it.
double boxNumber(const QLineEdit* box);
// A stored value as the day lists show it: plain text (a number as CStr
// writes it), or an amount in "0.00"; Null and Empty as nothing.
QString listText(const QVariant& v);
QString listAmount(const QVariant& v);

} // namespace palvo
