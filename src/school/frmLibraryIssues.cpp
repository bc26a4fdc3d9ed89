// The library's issue and return of a book: the member found by admission
// number, the book by accession number, the entry saved, changed, deleted and
// stepped through. Issues and returns share one table and one identifier
// series; each keeps serial numbers of its own.

#include "school/frmLibrary.h"
#include "common/RecordIdentifiers.h"
#include "school/LibraryBuilder.h"

#include "accounts/modVoucher.h"
#include "common/Connections.h"
#include "common/dbModule.h"
#include "common/modAmountText.h"
#include "common/modSeriesNumber.h"
#include "controls/button/DrawnButton.h"
#include "members/memberWidgets.h"
#include "platform/dao/dao.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

namespace palvo {

using controls::DrawnButton;
using forms::dialogs;
using memberWidgets::text;
using namespace vb;

namespace {

const QString kOwnTitle;   // the window's caption, which is empty
const QString kIssue = QStringLiteral("Issue");
const QString kReceive = QStringLiteral("Receive");

// Identifiers and serials travel as doubles. Fixed notation with no decimals keeps them readable
// as whole numbers, where the default format would turn 1234567 into 1.23457e+06.
QString whole(double v) { return QString::number(v, 'f', 0); }

} // namespace

// The boxes an issue and a return share, named as each panel names them:
// the serial, date, admission and accession boxes, the member's six and the
// book's four, and the hidden identifiers.
struct frmLibrary::EntryNames {
    // The members are plain pointers, filled from string literals in the two tables below, so
    // nothing here owns or frees its text.
    const char* frame;
    const char* title;
    const char* fields;
    const char* srNo;
    const char* date;
    const char* dateCaption;
    const char* admission;
    const char* accession;
    const char* suffix;      // of the member's and book's boxes: "txtStudent" + suffix + n
    // These three name boxes that are never shown. The saves and deletes read the identifiers back
    // from them as text.
    const char* voucherId;
    const char* cardId;
    const char* bookId;
    const char* save;
    const char* saveCaption;
    const char* buttons;     // of the delete and stepping buttons: "cmdDelete" + buttons
};

namespace {

// The values are positional and must follow the order of EntryNames. The empty suffix gives
// "txtStudent1" to "txtStudent6", while the last value, "1", gives "cmdDelete1", "cmdFirst1" and
// so on.
const frmLibrary::EntryNames kIssueNames{"fraBookIssue", "ISSUE BOOK", "fraIssue", "txtSrNo", "dtpDate", "Date Of Issue", "txtAdmissionNo",
                             "txtAccessionNo1", "", "txtBookVoucherID", "txtCardID2", "txtBookID2", "cmdIssue", "&Issue", "1"};
// Here the suffix "1" comes before the box's own number, so the boxes run from "txtStudent11" to
// "txtStudent16" and from "txtBook11" to "txtBook14".
const frmLibrary::EntryNames kReceiveNames{"fraReceive", "RECEIVE BOOK", "fraBookReceive", "txtSrNo1", "dtpDate1", "Date",
                               "txtAdmissionNo2", "txtAccessionNo2", "1", "txtBookVoucherID1", "txtCardID3", "txtBookID3",
                               "cmdReceive", "&Receive", "2"};

} // namespace

// Builds one panel from its table of names and writes each widget's pointer through the slots into
// the window's own members. The inner frame and its grid go back to the caller, which may add rows
// of its own. The buttons come back in a fixed order: save, delete, first, previous, next, last.
QFrame* frmLibrary::buildEntryPanel(const EntryNames& n, const EntrySlots& into, QFrame*& fields, QGridLayout*& grid,
                                    DrawnButton* (&buttons)[6])
{
    LibraryBuilder make(this);
    QFrame* f = make.frame(n.frame);
    auto* v = new QVBoxLayout(f);
    v->addWidget(make.title(QString::fromLatin1(n.title)));
    fields = make.frame(n.fields);
    auto* g = grid = new QGridLayout(fields);
    // A caption takes the given column and its box the next one, so callers pass column 0 for the
    // left half and column 2 for the right.
    const auto place = [&](const char* caption, QWidget* w, int row, int col) {
        g->addWidget(make.label(QString::fromLatin1(caption)), row, col);
        g->addWidget(w, row, col + 1);
    };
    // The assignment's value is the new widget itself, so one expression both stores the pointer
    // in the window's member and places the widget.
    place("Sr No.", *into.srNo = make.box(n.srNo), 0, 0);
    place(n.dateCaption, *into.date = make.picker(n.date), 0, 2);
    place("Admission No.", *into.admission = make.box(n.admission), 1, 0);
    place("Accession No.", *into.accession = make.box(n.accession), 1, 2);
    const char* const studentCaptions[] = {"Name", "Class", "Roll No.", "Father's Name", "Contact No.", "Remarks"};
    const char* const bookCaptions[] = {"Title", "Author", "Subject", "Publisher"};
    // The arrays are used from 1, to match the numbers in the control names. Slot 0 is set to null
    // so that it never holds a stray pointer.
    into.student[0] = into.book[0] = nullptr;
    // The member's boxes take rows 2 to 7 of the left half, as box i sits in row 1 + i.
    for (int i = 1; i <= 6; ++i)
        place(studentCaptions[i - 1], into.student[i] = make.box(("txtStudent" + std::string(n.suffix) + std::to_string(i)).c_str()),
              1 + i, 0);
    // The book's four boxes end at row 5 of the right half. Rows 6 and 7 stay free there, and the
    // return panel uses them for its fine and remarks.
    for (int i = 1; i <= 4; ++i)
        place(bookCaptions[i - 1], into.book[i] = make.box(("txtBook" + std::string(n.suffix) + std::to_string(i)).c_str()),
              1 + i, 2);
    // The frame is hidden and put in no layout, so its boxes take no room, yet they live and die
    // with the panel.
    auto* hidden = new QFrame(f);
    hidden->hide();
    *into.voucherId = make.box(n.voucherId, hidden);
    *into.cardId = make.box(n.cardId, hidden);
    *into.bookId = make.box(n.bookId, hidden);
    auto* row = new QHBoxLayout;
    // A std::string is needed here so that the button names can be joined with +. Each joined name
    // is a temporary that lasts only for the call it is passed to.
    const std::string suffix = n.buttons;
    buttons[0] = make.button(n.save, QString::fromLatin1(n.saveCaption));
    buttons[1] = make.button(("cmdDelete" + suffix).c_str(), QStringLiteral("&Delete"));
    buttons[2] = make.button(("cmdFirst" + suffix).c_str(), QStringLiteral("|<<"));
    buttons[3] = make.button(("cmdPrev" + suffix).c_str(), QStringLiteral("<<"));
    buttons[4] = make.button(("cmdNext" + suffix).c_str(), QStringLiteral(">>"));
    buttons[5] = make.button(("cmdLast" + suffix).c_str(), QStringLiteral(">>|"));
    for (DrawnButton* b : buttons) {
        b->setMinimumSize(90, 32);
        row->addWidget(b);
    }
    row->addStretch();
    v->addWidget(fields);
    v->addLayout(row);
    v->addStretch();
    return f;
}

QFrame* frmLibrary::buildIssue()
{
    QGridLayout* g = nullptr;
    DrawnButton* b[6];
    // The slots are positional, and buildReceive lists its members in the same order. Two text
    // boxes swapped here would still compile and would send text to the wrong box.
    QFrame* f = buildEntryPanel(kIssueNames,
                                {&dtpDate, &txtSrNo, &txtAdmissionNo, &txtAccessionNo1,
                                 &txtBookVoucherID, &txtCardID2, &txtBookID2, txtStudent, txtBook},
                                fraIssue, g, b);
    // The indexes follow the button order that buildEntryPanel fixes. A change there must be
    // repeated here and in buildReceive.
    cmdIssue = b[0], cmdDelete1 = b[1], cmdFirst1 = b[2], cmdPrev1 = b[3], cmdNext1 = b[4], cmdLast1 = b[5];
    return f;
}

QFrame* frmLibrary::buildReceive()
{
    QGridLayout* g = nullptr;
    DrawnButton* b[6];
    // The shared part of the panel comes first, because it creates the grid g that the return's
    // own boxes are added to below.
    QFrame* f = buildEntryPanel(kReceiveNames,
                                {&dtpDate1, &txtSrNo1, &txtAdmissionNo2,
                                 &txtAccessionNo2, &txtBookVoucherID1, &txtCardID3, &txtBookID3, txtStudent1x, txtBook1x},
                                fraBookReceive, g, b);
    cmdReceive = b[0], cmdDelete2 = b[1], cmdFirst2 = b[2], cmdPrev2 = b[3], cmdNext2 = b[4], cmdLast2 = b[5];
    LibraryBuilder make(this);
    txtFine = make.box("txtFine");
    txtRemarks2 = make.box("txtRemarks2");
    lblIssuedOn = make.label(QString(), "lblIssuedOn");
    // The right half is free from row 6 on, below the book's four boxes. The line for the issue
    // date goes in row 8, under both halves, and spans all four columns.
    g->addWidget(make.label(QStringLiteral("Fine (If Any)")), 6, 2);
    g->addWidget(txtFine, 6, 3);
    g->addWidget(make.label(QStringLiteral("Remarks")), 7, 2);
    g->addWidget(txtRemarks2, 7, 3);
    g->addWidget(lblIssuedOn, 8, 0, 1, 4);
    auto* hidden = new QFrame(f);
    hidden->hide();
    // Holds the identifier of the issue that a return answers. FillReceiveBook or
    // LoadReceiveVoucher fills it, and saveReceive stores it with the entry.
    txtIssueID1 = make.box("txtIssueID1", hidden);
    return f;
}

void frmLibrary::connectIssues()
{
    // The lookups, saves and stepping report in the window's own box.
    const auto trapped = [this](std::function<void()> f) {
        // The handler runs long after connectIssues has returned, so it keeps its own copy of f.
        // Only vb::Error is caught here; other exceptions pass through.
        return [this, f] {
            try {
                f();
            } catch (const vb::Error& e) {
                vendorError(e.Number(), e.Description());
            }
        };
    };
    // Return in a number box runs the look-up at once. The handler copies trapped for the same
    // reason, as the local is gone by then. The look-up's result is dropped here; it matters to
    // the saves, which run the look-up again.
    hooks(txtAdmissionNo).KeyDown = [this, trapped](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn)
            trapped([this] { FillIssueMember(); })();
    };
    hooks(txtAccessionNo1).KeyDown = [this, trapped](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn)
            trapped([this] { FillIssueBook(); })();
    };
    hooks(txtAdmissionNo2).KeyDown = [this, trapped](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn)
            trapped([this] { FillReceiveMember(); })();
    };
    hooks(txtAccessionNo2).KeyDown = [this, trapped](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn)
            trapped([this] { FillReceiveBook(); })();
    };
    for (QLineEdit* b : {txtAdmissionNo, txtAccessionNo1, txtAdmissionNo2, txtAccessionNo2})
        hooks(b).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    hooks(cmdIssue).Click = trapped([this] { saveIssue(); });
    hooks(cmdDelete1).Click = trapped([this] { deleteIssue(); });
    hooks(cmdReceive).Click = trapped([this] { saveReceive(); });
    hooks(cmdDelete2).Click = trapped([this] { deleteReceive(); });
    // A button's place in these arrays is the direction stepTo expects: 0 first, 1 previous, 2
    // next, 3 last. The order must not change on one side alone.
    const DrawnButton* const issueSteps[] = {cmdFirst1, cmdPrev1, cmdNext1, cmdLast1};
    const DrawnButton* const receiveSteps[] = {cmdFirst2, cmdPrev2, cmdNext2, cmdLast2};
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value, so each button keeps its own direction after the loop
        // has moved on.
        hooks(const_cast<DrawnButton*>(issueSteps[i])).Click = trapped([this, i] { stepIssue(i); });
        hooks(const_cast<DrawnButton*>(receiveSteps[i])).Click = trapped([this, i] { stepReceive(i); });
    }
}

namespace {

// Both kinds draw on this one series, so an identifier names one entry whatever its kind. The
// saves call it inside their transaction.
double nextVoucherId(dao::Database& db) { return TakeIdentifier(db, QStringLiteral("BookVoucher")); }

// Issues and returns each number their entries in a series of their own.
NumberSeries serialSeries(const QString& type)
{
    // The filter on TransactionType splits one column into two series, so an issue with serial 5
    // and a return with serial 5 can stand side by side. Whoever looks an entry up by serial must
    // give its kind too.
    return {QStringLiteral("BookVoucher"), QStringLiteral("SrNo"), QStringLiteral("BookVoucherID"),
            QStringLiteral("TransactionType = ?"), {type}};
}

void nextSerial(dao::Database& db, const QString& type, QLineEdit* box)
{
    // This number is only a proposal for the panel. The number stored is decided by settledSerial
    // during the save.
    box->setText(whole(NextSeriesNumber(db, serialSeries(type))));
}

// A new entry's serial, settled inside its save's transaction: another
// instance may have stored the number the panel proposed since.
double settledSerial(dao::Database& db, const QString& type, const QLineEdit* box)
{
    // The result can differ from the number in the box. The saves therefore keep both and hand
    // them to savedNumberNote for the closing message.
    return *SettleSeriesNumber(db, serialSeries(type), QStringLiteral("Automatic"), Val(box->text()), QVariant());
}

// The member by admission number into the panel's boxes; false (with its
// message) when no account has it.
bool fillMember(dao::Database& db, QLineEdit* admission, QLineEdit* cardId, QLineEdit** student)
{
    // An empty box counts as success and leaves the other boxes as they are, so Return in an empty
    // box brings no message. The saves reject an empty number before they call this.
    if (admission->text().isEmpty())
        return true;
    // The order of the columns matters: field 0 is the identifier, and fields 1 to 6 go into the
    // boxes with the same numbers. If several accounts share an admission number, the one with the
    // lowest AccountID is taken.
    auto rs = db.OpenRecordset(QStringLiteral("Select AccountID, FirstName, ClassName, RollNo, FName, FMobile, Remarks1"
                                              " From Account Where RegnNo = ? Order By AccountID"),
                               {admission->text()});
    // The member's boxes are not cleared on a miss and still show whoever was there before. A
    // caller that means to store them has to stop on false.
    if (rs->Eof()) {
        dialogs().MsgBox(QStringLiteral("Admission No. is not valid"), vbOKOnly);
        admission->setFocus();
        return false;
    }
    cardId->setText(text(rs->Fields(0).Value()));
    for (int i = 1; i <= 6; ++i)
        student[i]->setText(text(rs->Fields(i).Value()));
    return true;
}

// The member's admission number as the boxes show it: the account's own by
// its identifier (the stored card number keeps only leading digits).
QString admissionOf(dao::Database& db, const QVariant& cardId, const QVariant& cardNo)
{
    // The stored card number is the fallback when the account is gone or has no admission number.
    // For a member numbered "12/A" the entry holds 12, but the box shows "12/A" as long as the
    // account exists.
    auto rs = db.OpenRecordset(QStringLiteral("Select RegnNo From Account Where AccountID = ?"), {cardId});
    return rs->Eof() || IsNullOrEmpty(rs->Fields(0).Value()) ? text(cardNo) : text(rs->Fields(0).Value());
}

constexpr Referred kReferredBook{"book", "Book", "BookID", "Title"};

// The book and the member of an issue or return, read inside its save:
// another desk may have deleted either since the look-up filled the boxes.
void referredEntry(dao::Database& db, const QLineEdit* bookId, const QLineEdit* title, const QLineEdit* cardId,
                   const QLineEdit* name)
{
    // Nothing is taken over from these calls. The names that entryRow writes are still the ones in
    // the boxes.
    StoredName(db, kReferredBook, Val(bookId->text()), title->text());
    StoredName(db, kReferredAccount, Val(cardId->text()), name->text());
}

// Who has a book that is out, and since when.
QString issuedTo(const QString& name, const QString& cardNo, const QString& issueDate)
{
    // The \r breaks the message into lines. The look-up and the save's refusal share this wording.
    return QStringLiteral("Book has been already issued to: \r") + name + QStringLiteral("\rCard No:") + cardNo +
           QStringLiteral("\rAs on: ") + issueDate;
}

// Inside an issue's save: the book still on the shelf, as the look-up found
// it. Another desk may have issued it since.
void stillOnShelf(dao::Database& db, double bookId)
{
    // A missing book passes here because referredEntry has dealt with that case earlier in the
    // same transaction. With a row present, any status other than "Available" refuses the issue.
    auto rs = db.OpenRecordset(QStringLiteral("Select Status, Name, CardNo, IssueDate From Book Where BookID = ?"), {bookId});
    if (rs->Eof() || text(rs->Fields(0).Value()) == QLatin1String("Available"))
        return;
    RefuseReferred(QStringLiteral("This book was issued at another desk since it was looked up; nothing was saved.\r") +
                   issuedTo(text(rs->Fields(1).Value()), text(rs->Fields(2).Value()), text(rs->Fields(3).Value())));
}

// Inside a return's save: the book still out to the member on the issue the
// look-up found. Another desk may have taken it back since.
void stillOut(dao::Database& db, double bookId, double issueId, double cardId)
{
    // All three values must still match. Suppose the look-up found issue 40 to this member, and
    // the book has since come back and gone out to the same member as issue 52. Status and card
    // still agree, but 52 is not 40, so the return is refused instead of being booked against the
    // wrong issue.
    auto rs = db.OpenRecordset(QStringLiteral("Select Status, IssueID, CardID From Book Where BookID = ?"), {bookId});
    if (rs->Eof() || (text(rs->Fields(0).Value()) == QLatin1String("Issue") && Val(text(rs->Fields(1).Value())) == issueId &&
                      Val(text(rs->Fields(2).Value())) == cardId))
        return;
    RefuseReferred(QStringLiteral("This book was returned at another desk since it was looked up; nothing was saved."));
}

} // namespace

frmLibrary::EntryBoxes frmLibrary::issueBoxes()
{
    // Gathers the issue panel's boxes so that loadEntry and entryRow can serve both panels. The
    // order matches receiveBoxes.
    return {dtpDate, txtSrNo, txtAdmissionNo, txtAccessionNo1, txtBookVoucherID, txtCardID2, txtBookID2, txtStudent, txtBook};
}

frmLibrary::EntryBoxes frmLibrary::receiveBoxes()
{
    return {dtpDate1, txtSrNo1, txtAdmissionNo2, txtAccessionNo2, txtBookVoucherID1, txtCardID3, txtBookID3, txtStudent1x,
            txtBook1x};
}

namespace {

// Column i - 1 belongs to box i. Some names differ from the captions: the class is kept in
// GroupName, the father's name in Contact1 and the contact number in Contact2. Both loadEntry and
// entryRow go by this table, so reordering it would mix up stored data.
const char* const kStudentColumns[] = {"Name", "GroupName", "RollNo", "Contact1", "Contact2", "Remarks"};
const char* const kBookColumns[] = {"Title", "Author", "Subject", "Publisher"};

} // namespace

// Fills the boxes that both panels have and hands the open recordset back, so that the return's
// loader can take its extra columns from the same read.
std::unique_ptr<dao::Recordset> frmLibrary::loadEntry(const EntryBoxes& b, double id)
{
    b.voucherId->setText(whole(id));
    auto rs = db().OpenRecordset(QStringLiteral("Select * From BookVoucher Where BookVoucherID = ?"), {id});
    // An entry that is gone raises an error, which the two loaders catch and show. The identifier
    // box has been set by then, but the other boxes have not been touched.
    if (rs->Eof())
        RaiseNoCurrentRecord(QStringLiteral("book entry ") + whole(id));
    const auto v = [&rs](const char* name) { return rs->Fields(QLatin1String(name)).Value(); };
    // The column is read as a date and time, and only its day goes into the picker.
    b.date->setValue(v("Date").toDateTime().date());
    b.srNo->setText(text(v("SrNo")));
    b.cardId->setText(text(v("CardID")));
    // The admission box gets the account's number rather than the stored CardNo, because a later
    // update looks the member up again by this very text.
    b.admission->setText(admissionOf(db(), v("CardID"), v("CardNo")));
    b.accession->setText(text(v("AccessionNo")));
    for (int i = 1; i <= 6; ++i)
        b.student[i]->setText(text(v(kStudentColumns[i - 1])));
    b.bookId->setText(text(v("BookID")));
    for (int i = 1; i <= 4; ++i)
        b.book[i]->setText(text(v(kBookColumns[i - 1])));
    return rs;
}

// Builds the column names and their values as two parallel lists, in which position n of one
// belongs to position n of the other. saveReceive appends its own columns afterwards and has to
// keep them in step.
void frmLibrary::entryRow(const EntryBoxes& b, const QString& type, double srNo, QStringList& columns, QVariantList& values)
{
    // Date is a reserved word in Access SQL, hence the brackets. They travel with the name into
    // both the insert and the update.
    columns = QStringList{QStringLiteral("[Date]"), QStringLiteral("SrNo"), QStringLiteral("TransactionType"),
                          QStringLiteral("CardID"), QStringLiteral("CardNo"), QStringLiteral("AccessionNo"),
                          QStringLiteral("BookID")};
    // CardNo takes only the numeric start of the admission number, so "12/A" is stored as 12.
    // CardID is what ties the entry to the account.
    values = QVariantList{dayOf(b.date), srNo, type, Val(b.cardId->text()), Val(b.admission->text()),
                          b.accession->text(), Val(b.bookId->text())};
    // The member's remarks go with an issue only; a return keeps its own.
    for (int i = 1; i <= (type == kIssue ? 6 : 5); ++i) {
        columns << QString::fromLatin1(kStudentColumns[i - 1]);
        values << b.student[i]->text();
    }
    for (int i = 1; i <= 4; ++i) {
        columns << QString::fromLatin1(kBookColumns[i - 1]);
        values << b.book[i]->text();
    }
}

// Writes one row from the parallel lists, as an insert or an update. Values go in as parameters,
// but table, key and column names are joined into the statement, so they must come from the code
// and never from user input.
void frmLibrary::writeRow(dao::Database& db, const QString& table, const QString& key, const QVariant& id,
                          const QStringList& columns, const QVariantList& values, bool adding)
{
    if (adding) {
        QStringList marks;
        // The loop runs once more than there are columns, because the key is listed as well: three
        // columns need four marks.
        for (int i = 0; i <= columns.size(); ++i)
            marks << QStringLiteral("?");
        // The key's name leads the column list, so the identifier has to lead the values too.
        db.Execute(QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + key + QStringLiteral(", ") +
                       columns.join(QStringLiteral(", ")) + QStringLiteral(") Values (") + marks.join(QStringLiteral(", ")) +
                       u')',
                   QVariantList{id} + values);
        return;
    }
    // Joining with " = ?, " leaves the last column without its mark, and the text after the join
    // supplies it: A and B become "A = ?, B = ? Where key = ?". The identifier is the last mark
    // here, so it follows the values instead of leading them.
    RequireWritten(db,
                   db.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set ") +
                                  columns.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? Where ") + key +
                                  QStringLiteral(" = ?"),
                              values + QVariantList{id}),
                   QStringLiteral("book entry"));
}

void frmLibrary::SetNextIssueSrNo() { nextSerial(db(), kIssue, txtSrNo); }

void frmLibrary::SetNextReceiveSrNo() { nextSerial(db(), kReceive, txtSrNo1); }

bool frmLibrary::FillIssueMember() { return fillMember(db(), txtAdmissionNo, txtCardID2, txtStudent); }

bool frmLibrary::FillReceiveMember() { return fillMember(db(), txtAdmissionNo2, txtCardID3, txtStudent1x); }

// Looks the book up and, for a new issue, also says whether it may go out. False means that a
// message has been shown and the caller must stop.
bool frmLibrary::FillIssueBook()
{
    if (txtAccessionNo1->text().isEmpty())
        return true;
    auto rs = db().OpenRecordset(QStringLiteral("Select * From Book Where AccessionNo = ? Order By BookID"),
                                 {txtAccessionNo1->text()});
    if (rs->Eof()) {
        dialogs().MsgBox(QStringLiteral("Accession No. is not valid"), vbOKOnly);
        txtAccessionNo1->setFocus();
        return false;
    }
    const auto f = [&rs](const char* name) { return text(rs->Fields(QLatin1String(name)).Value()); };
    // The boxes are filled before the status is looked at, so a book that is out still shows its
    // details. What keeps it from being issued is the false below, which saveIssue obeys.
    txtBookID2->setText(f("BookID"));
    txtBook[1]->setText(f("Title"));
    txtBook[2]->setText(f("Author"));
    txtBook[3]->setText(f("Subject"));
    txtBook[4]->setText(f("Publisher"));
    // A saved issue's own book is normally out, to this very member, so its status says nothing
    // against an update. Whether it is still the same book is checked in saveIssue.
    if (cmdIssue->Caption() == QLatin1String("&Update") || f("Status") == QLatin1String("Available"))
        return true;
    dialogs().MsgBox(issuedTo(f("Name"), f("CardNo"), f("IssueDate")), vbInformation);
    txtAccessionNo1->setFocus();
    return false;
}

// Tells the outcomes apart instead of giving a plain yes or no. Only MayReturn, for a new return,
// and Loaded, for a saved one, let saveReceive go on.
frmLibrary::ReceiveBook frmLibrary::FillReceiveBook()
{
    if (txtAccessionNo2->text().isEmpty())
        return ReceiveBook::Empty;
    auto rs = db().OpenRecordset(QStringLiteral("Select * From Book Where AccessionNo = ? Order By BookID"),
                                 {txtAccessionNo2->text()});
    if (rs->Eof()) {
        dialogs().MsgBox(QStringLiteral("Accession No. is not valid"), vbOKOnly);
        txtAccessionNo2->setFocus();
        return ReceiveBook::NoSuchBook;
    }
    const auto f = [&rs](const char* name) { return text(rs->Fields(QLatin1String(name)).Value()); };
    txtBookID3->setText(f("BookID"));
    txtBook1x[1]->setText(f("Title"));
    txtBook1x[2]->setText(f("Author"));
    txtBook1x[3]->setText(f("Subject"));
    txtBook1x[4]->setText(f("Publisher"));
    // A saved return has already put its book back, and the book may be out with someone else by
    // now, so its status is not tested. Leaving here also keeps txtIssueID1 as the loaded entry
    // had it.
    if (cmdReceive->Caption() == QLatin1String("&Update"))
        return ReceiveBook::Loaded;
    if (f("Status") == QLatin1String("Issue")) {
        // The comparison needs the member's identifier, so the member has to be looked up first.
        // With no member yet, Val of the empty box is 0 and a book out to card 7 is reported as
        // issued to someone else.
        if (Val(f("CardID")) == Val(txtCardID3->text())) {
            // From here the issue's identifier passes through the hidden box to stillOut, which
            // confirms it, and then into the return's own IssueID column.
            txtIssueID1->setText(f("IssueID"));
            lblIssuedOn->setText(QStringLiteral("Issued On: ") + f("IssueDate"));
            return ReceiveBook::MayReturn;
        }
        dialogs().MsgBox(QStringLiteral("Book has not been issued to this person"), vbInformation);
        txtAccessionNo2->setFocus();
        return ReceiveBook::OtherMember;
    }
    dialogs().MsgBox(QStringLiteral("Book has not been issued, hence can not be returned"), vbInformation);
    txtAccessionNo2->setFocus();
    return ReceiveBook::NotIssued;
}

// Takes a copy of the entry as stored at this moment. The loaders keep it, and the later save or
// delete compares against it to notice a change made at another desk.
StoredRecord frmLibrary::entryRecord(double id)
{
    StoredRecord read(QStringLiteral("entry"), {{QStringLiteral("Select * From BookVoucher Where BookVoucherID = ?"), {id}}});
    // An issue and a return share the identifiers; each kind has its numbers.
    read.identifiedBy({QStringLiteral("Select TransactionType, SrNo From BookVoucher Where BookVoucherID = ?"), {id}});
    // The read comes last, after the record has been told how the entry is identified.
    read.read(db());
    return read;
}

// Turns the answer round: true means the save must stop. The reload callback lets the window show
// the entry as it now stands.
bool frmLibrary::entryStopsAtDesk(StoredRecord& read, const std::function<void(double)>& reload, double id)
{
    return !CheckAtDesk(db(), read, [&] { reload(id); });
}

void frmLibrary::saveIssue()
{
    // The hidden identifier is filled by a look-up or by loading an entry. A typed number with no
    // identifier behind it has not been matched to an account yet.
    if (txtCardID2->text().isEmpty() || txtAdmissionNo->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Invalid Admission No."), vbInformation);
        txtAdmissionNo->setFocus();
        return;
    }
    if (txtAccessionNo1->text().isEmpty() || txtBookID2->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Invalid Accession No."), vbInformation);
        txtAccessionNo1->setFocus();
        return;
    }
    // A lookup that refuses or warns stops the save: else it would store the
    // previous member's or book's details, or issue a book already out. The
    // remark is the user's, not the member's stored one the lookup brings.
    const QString remark = txtStudent[6]->text();
    // The remark is put back before the result is tested, so the user's text survives a failed
    // look-up as well.
    const bool member = FillIssueMember();
    txtStudent[6]->setText(remark);
    // The book is looked up only when the member was found, so the user gets one message at a
    // time.
    if (!member || !FillIssueBook())
        return;
    // The button's caption is the panel's mode: "&Issue" adds an entry and "&Update" changes the
    // loaded one. LoadIssueVoucher sets the second; a finished save or delete goes back to the
    // first. Changing the caption text elsewhere would change what this save does.
    const bool adding = cmdIssue->Caption() == QLatin1String("&Issue");
    if (!adding && cmdIssue->Caption() != QLatin1String("&Update"))
        return;
    // An update writes the BookVoucher row alone and leaves the Book row as it is. If another book
    // or member were let through, the Book table would go on naming the old one.
    if (!adding && (Val(txtCardID2->text()) != issueCard_ || Val(txtBookID2->text()) != issueBook_)) {
        dialogs().MsgBox(QStringLiteral("The book and the member of a saved issue can not be changed.\r"
                                        "Delete the issue and issue the book again."),
                         vbInformation, kOwnTitle);
        return;
    }
    // Kept from before the save, so that the message can tell the user when the stored serial
    // turned out different.
    const double shown = Val(txtSrNo->text());
    dao::Database& d = db();
    // This first check can reload the entry and leave before a transaction is opened. The same
    // record is checked again inside the transaction, since another desk may write between the
    // two.
    if (!adding && entryStopsAtDesk(issueRead_, [this](double id) { LoadIssueVoucher(id); }, Val(txtBookVoucherID->text())))
        return;
    // Declared outside the block because the identifier and the settled serial are still needed
    // after it has ended.
    double id = 0, srNo = 0;
    if (!SavedUnlessDiskFull([&] {
            // The checks, the entry and the book's status belong together. An error raised by any
            // of them leaves the block before Commit, so an entry is not stored without its change
            // to the book.
            dao::Transaction tx(d);
            if (!adding)
                issueRead_.check(d);
            referredEntry(d, txtBookID2, txtBook[1], txtCardID2, txtStudent[1]);
            if (adding)
                stillOnShelf(d, Val(txtBookID2->text()));
            // A new entry gets its identifier and serial only after the checks have passed. An
            // update keeps the identifier it was loaded with and the serial shown in the box.
            id = adding ? nextVoucherId(d) : Val(txtBookVoucherID->text());
            srNo = adding ? settledSerial(d, kIssue, txtSrNo) : shown;
            QStringList columns;
            QVariantList values;
            entryRow(issueBoxes(), kIssue, srNo, columns, values);
            writeRow(d, QStringLiteral("BookVoucher"), QStringLiteral("BookVoucherID"), id, columns, values, adding);
            // The Book row carries a copy of the borrower and the issue's identifier.
            // FillIssueBook can then name who has the book, and FillReceiveBook can find the
            // issue, without reading BookVoucher. The date is kept here as day-month-year text,
            // the form in which both show it.
            if (adding)
                d.Execute(QStringLiteral("Update Book Set Status = 'Issue', IssueID = ?, Name = ?, RollNo = ?, CardID = ?,"
                                         " CardNo = ?, IssueDate = ? Where BookID = ?"),
                          {id, txtStudent[1]->text(), txtStudent[3]->text(), Val(txtCardID2->text()),
                           Val(txtAdmissionNo->text()), dtpDate->Value().toString(QStringLiteral("dd-MM-yyyy")),
                           Val(txtBookID2->text())});
            tx.Commit();
        }))
        return;
    txtBookVoucherID->setText(whole(id));
    if (adding) {
        dialogs().MsgBox(QStringLiteral("Book has been issued successfully.") + savedNumberNote(shown, srNo), vbInformation,
                         kOwnTitle);
    } else {
        cmdIssue->setCaption(QStringLiteral("&Issue"));
        cmdDelete1->setEnabled(false);
        dialogs().MsgBox(QStringLiteral("Entry updated"), vbInformation, kOwnTitle);
    }
    ClearLibraryFields();
    // Asked for after the commit, so the proposal takes the entry just stored into account.
    SetNextIssueSrNo();
    dtpDate->setFocus();
    cmdDelete1->setEnabled(false);
}

void frmLibrary::deleteIssue()
{
    if (txtBookVoucherID->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("No Entry to delete."), vbInformation, kOwnTitle);
        return;
    }
    const double id = Val(txtBookVoucherID->text());
    dao::Database& d = db();
    auto rs = d.OpenRecordset(QStringLiteral("Select Title, Name From BookVoucher Where BookVoucherID = ?"), {id});
    // Gone since it was read (deleted at another desk): asked about as the
    // window shows it, and the delete says it went.
    const bool gone = rs->Eof();
    // Its return would name an issue that no longer exists. Asked again
    // inside the delete: another desk may take the return while the question
    // is up.
    const auto returned = [&]() -> QString {
        // A return keeps the identifier of its issue. If issue 40 came back through entry 41, row
        // 41 has IssueID 40 and is found here, so issue 40 has to stay.
        if (!d.OpenRecordset(QStringLiteral("Select BookVoucherID From BookVoucher Where IssueID = ? And TransactionType = ?"),
                             {id, kReceive})
                 ->Eof())
            return QStringLiteral("This book has been returned against this issue, hence the issue can not be deleted");
        return {};
    };
    // One way of showing a refusal, used for the check made here and handed to DeleteAtDesk for
    // the one made during the delete.
    const auto refuse = [](const QString& text) { dialogs().MsgBox(text, vbInformation, kOwnTitle); };
    if (const QString use = returned(); !use.isEmpty()) {
        refuse(use);
        return;
    }
    const QString question = QStringLiteral("Title: ") + (gone ? txtBook[1]->text() : text(rs->Fields(0).Value())) +
                             QStringLiteral("\rName: ") + (gone ? txtStudent[1]->text() : text(rs->Fields(1).Value())) +
                             QStringLiteral("\r\rAre you sure you want to Delete this Contact?");
    // Closed before the question: an open read keeps other desks from saving.
    rs->Close();
    if (dialogs().MsgBox(question, vbYesNo | vbQuestion, kOwnTitle) != vbYes)
        return;
    // The book is found by IssueID and not by its own identifier, so it is freed only while it is
    // still tied to this issue. A book that has moved on to another issue is left alone.
    const auto del = [&] {
        d.Execute(QStringLiteral("Update Book Set Status = 'Available', IssueID = 0, CardID = 0, CardNo = 0, Name = '',"
                                 " IssueDate = '', RollNo = '' Where IssueID = ?"),
                  {id});
        d.Execute(QStringLiteral("Delete From BookVoucher Where BookVoucherID = ?"), {id});
    };
    // False means the entry was not deleted, and the panel is left without the clearing and the
    // message below.
    if (!DeleteAtDesk(d, issueRead_, id, del, [&] { LoadIssueVoucher(id); }, returned, refuse))
        return;
    ClearLibraryFields();
    dialogs().MsgBox(QStringLiteral("Book Issue Entry Deleted."), vbInformation, kOwnTitle);
    cmdDelete1->setEnabled(false);
    // The panel goes back to adding. Left at "&Update", the next save would be taken as a change
    // to the deleted entry.
    cmdIssue->setCaption(QStringLiteral("&Issue"));
    SetNextIssueSrNo();
    dtpDate->setFocus();
}

// Puts a stored issue into the panel for changing or deleting. An error is shown here and not
// passed on, so openIssueRow and stepIssue need no handling of their own.
void frmLibrary::LoadIssueVoucher(double id)
{
    try {
        cmdDelete1->setEnabled(true);
        cmdIssue->setCaption(QStringLiteral("&Update"));
        loadEntry(issueBoxes(), id);
        // The copy and the two identifiers below record the entry as loaded. saveIssue measures a
        // later change against them, so they are taken after loadEntry has filled the boxes.
        issueRead_ = entryRecord(id);
        issueCard_ = Val(txtCardID2->text());
        issueBook_ = Val(txtBookID2->text());
    } catch (const vb::Error& e) {
        vendorError(e.Number(), e.Description());
    }
}

bool frmLibrary::entryStoredSinceListed(double id)
{
    return StoredSinceListed(db(), QStringLiteral("Select BookVoucherID From BookVoucher Where BookVoucherID = ?"), id,
                             QStringLiteral("entry"));
}

// Serves more than one list: column says where that list keeps the entry's identifier, and from is
// remembered as the place the user came from. An empty list or no selection does nothing.
void frmLibrary::openIssueRow(forms::ModelListView* list, int column, int from)
{
    if (list->ListItemsCount() == 0)
        return;
    const int row = list->selectedRow();
    if (row < 0)
        return;
    const double id = Val(list->text(row, column));
    if (!entryStoredSinceListed(id)) {
        // The row is out of date, so the list it came from is filled again and the panel stays as
        // it was. lv4 belongs to the book ledger; another list passed here belongs to the issue
        // register.
        list == lv4 ? FillBookLedger() : FillIssueRegister();
        return;
    }
    OpenedFromList = from;
    choosePanel(cmdIssueBook);
    LoadIssueVoucher(id);
}

// Works like openIssueRow, but for a single list, so the identifier's column and the origin are
// fixed.
void frmLibrary::openReceiveRow()
{
    if (LV3->ListItemsCount() == 0)
        return;
    const int row = LV3->selectedRow();
    if (row < 0)
        return;
    const double id = Val(LV3->text(row, 0));
    if (!entryStoredSinceListed(id)) {
        FillReceiveRegister();
        return;
    }
    OpenedFromList = 6;
    choosePanel(cmdReceiveBook);
    LoadReceiveVoucher(id);
}

namespace {

// First 0, previous 1, next 2, last 3 of one kind's entries, by date.
double stepTo(dao::Database& db, const QString& type, double current, int direction)
{
    QString sql = QStringLiteral("Select BookVoucherID From BookVoucher Where TransactionType = ?");
    QVariantList params{type};
    // A current of 0 means no entry is loaded, so no limit is set. First and next then give the
    // earliest entry, previous and last the latest.
    if (current != 0) {
        // Backward steps look only at lower identifiers, forward steps only at higher ones. Take
        // entries 2, 3, 5, 8 and 9, dated in that order, with 5 loaded: first gives 2, previous 3,
        // next 8 and last 9.
        sql += direction < 2 ? QStringLiteral(" And BookVoucherID < ?") : QStringLiteral(" And BookVoucherID > ?");
        params << current;
    }
    // Only the top row is read, so the sort order makes the choice: ascending for first and next,
    // descending for previous and last.
    const bool first = direction == 0 || direction == 2;
    sql += first ? QStringLiteral(" Order By [Date], Vchno, BookVoucherID")
                 : QStringLiteral(" Order By [Date] Desc, Vchno Desc, BookVoucherID Desc");
    auto rs = db.OpenRecordset(sql, params);
    // Nothing lies in that direction, which also happens when first is pressed on the earliest
    // entry. The 0 returned tells the callers to leave the panel alone.
    if (rs->Eof()) {
        dialogs().MsgBox(QStringLiteral("No More Records"), vbInformation, QStringLiteral("That's All"));
        return 0;
    }
    return Val(rs->Fields(0).Value());
}

} // namespace

void frmLibrary::stepIssue(int direction)
{
    // The identifier is read before the fields are cleared, and they are cleared only once a
    // target is found. A step past the end therefore keeps the present entry on the panel.
    const double id = stepTo(db(), kIssue, Val(txtBookVoucherID->text()), direction);
    if (id == 0)
        return;
    ClearLibraryFields();
    UnlockEntryPanels();
    LoadIssueVoucher(id);
}

void frmLibrary::stepReceive(int direction)
{
    const double id = stepTo(db(), kReceive, Val(txtBookVoucherID1->text()), direction);
    if (id == 0)
        return;
    ClearLibraryFields();
    UnlockEntryPanels();
    LoadReceiveVoucher(id);
}

void frmLibrary::saveReceive()
{
    if (txtCardID3->text().isEmpty() || txtAdmissionNo2->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Invalid Admission No."), vbInformation);
        txtAdmissionNo2->setFocus();
        return;
    }
    if (txtAccessionNo2->text().isEmpty() || txtBookID3->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Invalid Accession No."), vbInformation);
        txtAccessionNo2->setFocus();
        return;
    }
    // The fine is free text: one that is not wholly an amount is refused,
    // never cut to its leading number.
    if (!BoxAmountsHeld({{txtFine, QStringLiteral("Fine (If Any)")}}))
        return;
    // The member comes before the book, because FillReceiveBook compares the book's borrower with
    // the card identifier this look-up sets.
    if (!FillReceiveMember())
        return;
    // Run again even if the user pressed Return in the box: for a new return it also fetches the
    // current issue identifier that is stored below. The outcomes not let through have shown their
    // message, apart from Empty, which was ruled out above.
    const ReceiveBook found = FillReceiveBook();
    if (found != ReceiveBook::MayReturn && found != ReceiveBook::Loaded)
        return;
    const bool adding = cmdReceive->Caption() == QLatin1String("&Receive");
    if (!adding && cmdReceive->Caption() != QLatin1String("&Update"))
        return;
    // As with an issue, an update leaves the Book row alone, so a different book or member here
    // would never reach it.
    if (!adding && (Val(txtCardID3->text()) != receiveCard_ || Val(txtBookID3->text()) != receiveBook_)) {
        dialogs().MsgBox(QStringLiteral("The book and the member of a saved return can not be changed.\r"
                                        "Delete the return and receive the book again."),
                         vbInformation, kOwnTitle);
        return;
    }
    const double shown = Val(txtSrNo1->text());
    dao::Database& d = db();
    if (!adding && entryStopsAtDesk(receiveRead_, [this](double id) { LoadReceiveVoucher(id); }, Val(txtBookVoucherID1->text())))
        return;
    double id = 0, srNo = 0;
    if (!SavedUnlessDiskFull([&] {
            dao::Transaction tx(d);
            if (!adding)
                receiveRead_.check(d);
            referredEntry(d, txtBookID3, txtBook1x[1], txtCardID3, txtStudent1x[1]);
            // Only a new return needs the book to be out. For a saved one it is normally back, and
            // this check would refuse every update.
            if (adding)
                stillOut(d, Val(txtBookID3->text()), Val(txtIssueID1->text()), Val(txtCardID3->text()));
            id = adding ? nextVoucherId(d) : Val(txtBookVoucherID1->text());
            srNo = adding ? settledSerial(d, kReceive, txtSrNo1) : shown;
            QStringList columns;
            QVariantList values;
            entryRow(receiveBoxes(), kReceive, srNo, columns, values);
            // entryRow stops at the fifth member column for a return, so Remarks appears once in
            // the statement and holds the return's own text. The three names and the three values
            // must stay in the same order.
            columns << QStringLiteral("TotalFine") << QStringLiteral("Remarks") << QStringLiteral("IssueID");
            // Text that is not an amount has been refused before this point, so the fallback
            // stores 0 for a return without a fine.
            values << BoxAmount(txtFine->text()).value_or(0) << txtRemarks2->text() << Val(txtIssueID1->text());
            writeRow(d, QStringLiteral("BookVoucher"), QStringLiteral("BookVoucherID"), id, columns, values, adding);
            // Done for a new return only. When an old return is changed, the book may already be
            // out to another member, and clearing its row would lose that loan.
            if (adding)
                d.Execute(QStringLiteral("Update Book Set Status = 'Available', IssueID = 0, CardID = 0, CardNo = 0,"
                                         " Name = '', IssueDate = '', RollNo = '' Where BookID = ?"),
                          {Val(txtBookID3->text())});
            tx.Commit();
        }))
        return;
    txtBookVoucherID1->setText(whole(id));
    if (adding) {
        dialogs().MsgBox(QStringLiteral("Book has been received successfully.") + savedNumberNote(shown, srNo), vbInformation,
                         kOwnTitle);
    } else {
        dialogs().MsgBox(QStringLiteral("Entry updated"), vbInformation, kOwnTitle);
    }
    ClearLibraryFields();
    SetNextReceiveSrNo();
    dtpDate1->setFocus();
    // Both outcomes end in adding mode, so the next press of the button stores a new return.
    cmdReceive->setCaption(QStringLiteral("&Receive"));
    cmdDelete2->setEnabled(false);
}

void frmLibrary::deleteReceive()
{
    if (txtBookVoucherID1->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("No Entry to delete."), vbInformation, kOwnTitle);
        return;
    }
    const double id = Val(txtBookVoucherID1->text());
    dao::Database& d = db();
    QVariantMap entry;
    {
        auto rs = d.OpenRecordset(QStringLiteral("Select * From BookVoucher Where BookVoucherID = ?"), {id});
        // Kept, not held open: an open read keeps other desks from saving
        // while the question is up. Gone since it was read (deleted at
        // another desk): asked about as the window shows it, and the delete
        // says it went.
        if (rs->Eof()) {
            // Only the two values the question needs are filled in. For the others v gives an
            // empty QVariant, as the map has no such keys.
            entry.insert(QStringLiteral("Title"), txtBook1x[1]->text());
            entry.insert(QStringLiteral("Name"), txtStudent1x[1]->text());
        } else {
            for (const char* name : {"Title", "Name", "BookID", "IssueID", "RollNo", "CardID", "CardNo"})
                entry.insert(QLatin1String(name), rs->Fields(QLatin1String(name)).Value());
        }
    }
    const auto v = [&entry](const char* name) { return entry.value(QLatin1String(name)); };
    if (dialogs().MsgBox(QStringLiteral("Title: ") + text(v("Title")) + QStringLiteral("\rName: ") + text(v("Name")) +
                             QStringLiteral("\r\rAre you sure you want to Delete this Contact?"),
                         vbYesNo | vbQuestion, kOwnTitle) != vbYes)
        return;
    // Without its return the issue is open again: the book goes back to its
    // borrower, unless it has been issued again since. Asked again inside the
    // delete: another desk may issue it while the question is up.
    bool onShelf = false;
    // Besides its answer this sets onShelf, which del reads. A book with status "Available" can go
    // back to its borrower; any other status gives a refusal. If the Book row is gone, onShelf
    // stays false and the return is deleted without touching a book.
    const auto issuedAgain = [&]() -> QString {
        auto book = d.OpenRecordset(QStringLiteral("Select Status From Book Where BookID = ?"), {v("BookID")});
        onShelf = !book->Eof() && text(book->Fields(0).Value()) == QLatin1String("Available");
        if (!book->Eof() && !onShelf)
            return QStringLiteral("This book has been issued again since it was returned, hence the return can not be deleted");
        return {};
    };
    const auto refuse = [](const QString& text) { dialogs().MsgBox(text, vbInformation, kOwnTitle); };
    if (const QString use = issuedAgain(); !use.isEmpty()) {
        refuse(use);
        return;
    }
    // The book needs the date of its issue, not of its return, so it is read from the issue's
    // entry and written as the same day-month-year text that saveIssue uses. It stays empty when
    // the issue is gone or has no date. The lambda closes the read as soon as the value is taken.
    const QString issuedOn = [&] {
        auto issue = d.OpenRecordset(QStringLiteral("Select [Date] From BookVoucher Where BookVoucherID = ?"), {v("IssueID")});
        return issue->Eof() || IsNullOrEmpty(issue->Fields(0).Value())
                   ? QString()
                   : issue->Fields(0).Value().toDateTime().toString(QStringLiteral("dd-MM-yyyy"));
    }();
    // Undoes what saveReceive did to the book. The return kept the member's details and the
    // issue's identifier, so deleting return 41 of issue 40 gives the Book row IssueID 40 and its
    // borrower again.
    const auto del = [&] {
        if (onShelf)
            d.Execute(QStringLiteral("Update Book Set Status = 'Issue', IssueID = ?, Name = ?, RollNo = ?, CardID = ?,"
                                     " CardNo = ?, IssueDate = ? Where BookID = ?"),
                      {v("IssueID"), text(v("Name")), text(v("RollNo")), v("CardID"), v("CardNo"), issuedOn, v("BookID")});
        d.Execute(QStringLiteral("Delete From BookVoucher Where BookVoucherID = ?"), {id});
    };
    // issuedAgain is passed along as well, so that its answer and onShelf can be renewed at the
    // time of the delete.
    if (!DeleteAtDesk(d, receiveRead_, id, del, [&] { LoadReceiveVoucher(id); }, issuedAgain, refuse))
        return;
    ClearLibraryFields();
    dialogs().MsgBox(QStringLiteral("Book Receive Entry Deleted."), vbInformation, kOwnTitle);
    cmdDelete2->setEnabled(false);
    cmdReceive->setCaption(QStringLiteral("&Receive"));
    SetNextReceiveSrNo();
    dtpDate1->setFocus();
}

// The counterpart of LoadIssueVoucher for returns. The extra columns come from the recordset that
// loadEntry leaves open on the row.
void frmLibrary::LoadReceiveVoucher(double id)
{
    try {
        cmdDelete2->setEnabled(true);
        cmdReceive->setCaption(QStringLiteral("&Update"));
        auto rs = loadEntry(receiveBoxes(), id);
        txtFine->setText(text(rs->Fields(QStringLiteral("TotalFine")).Value()));
        txtRemarks2->setText(text(rs->Fields(QStringLiteral("Remarks")).Value()));
        // Loaded so that an update writes the same issue back; in update mode FillReceiveBook does
        // not set it.
        txtIssueID1->setText(text(rs->Fields(QStringLiteral("IssueID")).Value()));
        receiveRead_ = entryRecord(id);
        // Taken from the boxes just filled. saveReceive compares them with the boxes at save time,
        // to refuse a change of book or member.
        receiveCard_ = Val(txtCardID3->text());
        receiveBook_ = Val(txtBookID3->text());
    } catch (const vb::Error& e) {
        vendorError(e.Number(), e.Description());
    }
}

} // namespace palvo
