/*
 * Builds the change-of-session window and carries a school's data into the database of the next
 * session. The user pairs classes in lv1, source class against next class, and
 * CreateNextSessionCompany runs the roll-over with CarryForwardSessionData as its callback. That
 * method copies the master tables and the accounts that are not students, then PromoteStudents
 * adds the students of the listed classes under their new class. Balances and fees come last,
 * because they are written to account rows that must already exist. The list is the one link
 * between the window and the promotion, and it is read when the run reaches that point.
 */
#include "organisation/frmChangeSession.h"

#include "common/Connections.h"
#include "common/modListView.h"
#include "common/modStudentFees.h"
#include "common/modVoucherModify.h"
#include "organisation/clsHuffman.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/NoTab.h"
#include "platform/vb/vb.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>

namespace palvo {

using rollover::Carry;
using rollover::CopyRows;
using rollover::Nulls;
using rollover::namedLabel;

namespace {

// The tables the session carries through CopyTable, in their order.
const char* const SessionTables[] = {"Category",  "Caste",         "Class",        "House",    "Section",
                                     "Route",     "RoutePlan",     "Fees",         "FeesHeadGroup", "FeesPlan",
                                     "Book",      "BookVoucher",   "Card",         "Options",  "Users",
                                     "Position",  "UserProfile",   "AccountsGroup", "BillSundry", "VoucherNumbering",
                                     "StdNarration", "Activity",   "Assessment",   "Evaluation", "FA",
                                     "Grade",     "Group1",        "Magazine",     "Items",    "Setting"};

// Given to the hidden picGrdClr label, which Form_Load passes to BandListViewRows.
constexpr long BandColour = 0xF3F3ED;

// The list holds identifiers as text, and cmdAddItem_Click finds duplicates by comparing that
// text. Rows must be written and compared through this same function, or equal identifiers could
// differ as strings.
QString digits(double id) { return vb::CStr(id); }

// The list's own short box, for a row it cannot take: nothing is selected.
void noRowSelected()
{
    forms::dialogs().MsgBox(QStringLiteral("Error No. : 91\r") + vb::ErrorText(vb::err::ObjectNotSet), vb::vbOKOnly);
}

// The last item carrying the identifier, else the first.
void selectById(QComboBox* combo, double id)
{
    const int index = FindComboIndexById(combo, id);
    // An index of -1 leaves a combo box without a selection, which is the outcome when it has no
    // items at all.
    combo->setCurrentIndex(index >= 0 ? index : (combo->count() > 0 ? 0 : -1));
}

} // namespace

// Creates the controls in the order of the four steps the user follows, then connects the
// handlers. Huffman and the company-list database wait for Form_Load.
frmChangeSession::frmChangeSession()
{
    forms::setTakesNoTab(this);   // never a tab in the main window's strip
    setObjectName(QStringLiteral("frmChangeSession"));
    setCaption(QStringLiteral("Change Session"));
    createHeader(QStringLiteral("CHANGE SESSION"));

    cmdSelectCompany = rollover::rollOverButton(this, "cmdSelectCompany", QStringLiteral("&Select School"));
    cmdClose = rollover::rollOverButton(this, "cmdClose", QString());
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));

    Frame4 = new QGroupBox(QStringLiteral("Current Session Info"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    txtCompanyName = namedBox(Frame4, "txtCompanyName", true);
    txtCompany = namedBox(Frame4, "txtCompany", true);
    txtFinancialYear = namedBox(Frame4, "txtFinancialYear", true);
    ProgressBar1 = new QProgressBar(Frame4);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    auto* current = new QFormLayout(Frame4);
    current->addRow(namedLabel(Frame4, "Label1(2)", QStringLiteral("School Name")), txtCompanyName);
    current->addRow(namedLabel(Frame4, "Label1(3)", QStringLiteral("Database Path")), txtCompany);
    current->addRow(namedLabel(Frame4, "Label1(4)", QStringLiteral("Current Session")), txtFinancialYear);
    current->addRow(ProgressBar1);

    Frame1 = new QGroupBox(QStringLiteral("New Session Info"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    dtpStartDate = rollover::rollOverDatePicker(Frame1, "dtpStartDate");
    dtpEndDate = rollover::rollOverDatePicker(Frame1, "dtpEndDate");
    auto* dates = new QHBoxLayout(Frame1);
    dates->addWidget(namedLabel(Frame1, "Label1(7)", QStringLiteral("Step  -  2")));
    dates->addWidget(namedLabel(Frame1, "Label4", QStringLiteral("From")));
    dates->addWidget(dtpStartDate);
    dates->addWidget(namedLabel(Frame1, "Label5", QStringLiteral("To")));
    dates->addWidget(dtpEndDate);
    dates->addStretch();

    cboClassName = new QComboBox(this);
    cboClassName->setObjectName(QStringLiteral("cboClassName"));
    cboClassName1 = new QComboBox(this);
    cboClassName1->setObjectName(QStringLiteral("cboClassName1"));
    cmdAddItem = rollover::rollOverButton(this, "cmdAddItem", QStringLiteral("&Add"));
    lv1 = new forms::ListView(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    // The two identifier columns have width 0, so the user sees just the class names. The first
    // column is the item's Text and the others are SubItems 1 to 3; the handlers and
    // PromoteStudents read them by these positions, so the column order must not change.
    lv1->addColumnHeader(QStringLiteral("ClassID"), 0);
    lv1->addColumnHeader(QStringLiteral("Class"), 3000);
    lv1->addColumnHeader(QStringLiteral("ClassID1"), 0);
    lv1->addColumnHeader(QStringLiteral("Higher Class"), 3000);
    cmdCreateCompany = rollover::rollOverButton(this, "cmdCreateCompany", QStringLiteral("&Ok, Transfer these Students to next session"));

    fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("fra"));
    txtCompanyID = namedBox(fra, "txtCompanyID", true);
    txtPath = namedBox(fra, "txtPath", true);
    auto* fraLayout = new QFormLayout(fra);
    fraLayout->addRow(namedLabel(fra, "Label1(1)", QStringLiteral("Company ID")), txtCompanyID);
    fraLayout->addRow(namedLabel(fra, "Label11", QStringLiteral("Database Path")), txtPath);
    picGrdClr = new QLabel(this);
    picGrdClr->setObjectName(QStringLiteral("picGrdClr"));
    forms::setBackColor(picGrdClr, BandColour);
    picGrdClr->hide();

    auto* grid = new QGridLayout(this);
    // As the grid is filled, the widget that ends a row carries the row++; anything added beside
    // it has to be placed before it.
    int row = 0;
    grid->addWidget(lblHeader, row++, 0, 1, 3);
    grid->addWidget(namedLabel(this, "Label1(6)", QStringLiteral("Step  -   1")), row, 0);
    grid->addWidget(cmdSelectCompany, row++, 1);
    grid->addWidget(Frame4, row++, 0, 1, 3);
    grid->addWidget(Frame1, row++, 0, 1, 3);
    grid->addWidget(namedLabel(this, "Label1(8)", QStringLiteral("Step  -   3")), row++, 0);
    grid->addWidget(namedLabel(this, "Label36", QStringLiteral("Select Class in current session")), row, 0);
    grid->addWidget(cboClassName, row++, 1);
    grid->addWidget(namedLabel(this, "Label3", QStringLiteral("Shift students to this Next Class (for next session)")), row, 0);
    grid->addWidget(cboClassName1, row, 1);
    grid->addWidget(cmdAddItem, row++, 2);
    grid->addWidget(lv1, row++, 0, 1, 3);
    grid->addWidget(namedLabel(this, "Label1(9)", QStringLiteral("Step  -   4")), row, 0);
    grid->addWidget(cmdCreateCompany, row++, 1, 1, 2);
    grid->addWidget(fra, row++, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, row++, 0, 1, 3);
    resize(720, 640);

    hooks(cmdSelectCompany).Click = [] { openOrganisationPicker(28); };
    hooks(cmdClose).Click = [this] { Unload(); };
    hooks(cmdAddItem).Click = [this] { cmdAddItem_Click(); };
    hooks(cmdCreateCompany).Click = [this] { CreateNextSessionCompany(); };
    hooks(cboClassName).GotFocus = [this] { ComboGotFocus(cboClassName); };
    hooks(cboClassName1).GotFocus = [this] { ComboGotFocus(cboClassName1); };
    hooks(lv1).KeyDown = [this](int& KeyCode, int Shift) { lv1_KeyDown(KeyCode, Shift); };
    hooks(lv1).DblClick = [this] { lv1_DblClick(); };
    // The signal is connected directly and not through hooks, so the handler gets its own
    // forms::guard.
    connect(dtpStartDate, &forms::DatePicker::Change, this, [this] { forms::guard(this, [this] { dtpStartDate_Change(); }); });
}

void frmChangeSession::showError(long number, const QString& description) { rollover::ShowLongError(number, description); }

void frmChangeSession::Form_Load()
{
    // Banded once with a row, so that the empty list shows its bands.
    lv1->addItem(QString());
    BandListViewRows(lv1, picGrdClr, false, -1);
    // The row added above has served its purpose and must go, or the list would start with a blank
    // pair that the roll-over would read as class 0.
    lv1->clearItems();
    ApplyFormColours(this);
    Move(0, 12);
    OpenCompanyListDatabase();
    Huffman = new clsHuffman(this);
}

void frmChangeSession::dtpStartDate_Change()
{
    // Keeps the end one year after the start, so a start in 2024 puts the end in 2025 with its day
    // and month unchanged. The year 9999 has no valid successor and is left alone.
    if (dtpStartDate->Year() != 9999)
        dtpEndDate->setYear(dtpStartDate->Year() + 1);
}

// Adds a pair of source class and next class to the list, after checking that both are chosen and
// that the source is not listed yet.
void frmChangeSession::cmdAddItem_Click()
{
    // An identifier of 0 is taken to mean that no class is selected.
    const double source = GetComboId(cboClassName);
    const double target = GetComboId(cboClassName1);
    // A row without its two classes could only fail the roll-over later.
    if (source == 0 || target == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Please select both classes"), vb::vbOKOnly | vb::vbInformation);
        return;
    }
    // List items are counted from 1, so the loop runs up to and including the count.
    for (int i = 1; i <= lv1->ListItemsCount(); ++i) {
        // Only the source class has to be unique, because PromoteStudents looks up the target by
        // it. With 5 to 6 in the list, 5 to 7 is refused, while 7 to 6 is accepted and merges two
        // classes into one.
        if (lv1->ListItems(i).Text() == digits(source)) {
            forms::dialogs().MsgBox(cboClassName->currentText() + QStringLiteral(" Class has been already entered")
                                        + QStringLiteral("\r") + QStringLiteral("Please select another class"),
                                    vb::vbOKOnly);
            return;
        }
    }
    forms::ListItem item = lv1->addItem(digits(source));
    item.setSubItems(1, cboClassName->currentText());
    item.setSubItems(2, digits(target));
    item.setSubItems(3, cboClassName1->currentText());
    // Puts the focus back on the source class, ready for the next pair.
    cboClassName->setFocus();
    lv1->update();
}

void frmChangeSession::lv1_KeyDown(int& KeyCode, int)
{
    // Other keys, and Delete on an empty list, pass without a message; the message box is kept for
    // a list that has rows but no selected one.
    if (KeyCode != vb::vbKeyDelete || lv1->ListItemsCount() == 0)
        return;
    const forms::ListItem item = lv1->SelectedItem();
    if (!item)
        return noRowSelected();
    lv1->removeItem(item.Index());
}

// Takes a pair back for editing: its classes return to the combo boxes and the row leaves the
// list. The pair counts again only after it has been added anew.
void frmChangeSession::lv1_DblClick()
{
    if (lv1->ListItemsCount() == 0)
        return;
    const forms::ListItem item = lv1->SelectedItem();
    if (!item)
        return noRowSelected();
    // The position is noted before the combo boxes are changed, and the row is removed by it at
    // the end, after its texts have been read.
    const int position = item.Index();
    // Val turns the stored text back into the number. A class the combo box does not hold falls
    // back to its first item, as selectById does.
    selectById(cboClassName, vb::Val(item.Text()));
    selectById(cboClassName1, vb::Val(item.SubItems(2)));
    lv1->removeItem(position);
}

void frmChangeSession::CreateNextSessionCompany()
{
    // Unlike the financial-year form, this one uses the policy that stops at the first failing
    // step, so later steps do not build on an incomplete copy.
    rollover::Steps steps(rollover::Steps::Policy::StopAtFirst, ProgressBar1);
    const rollover::Window w{txtCompany, txtCompanyID, txtPath, dtpStartDate->Value(), dtpEndDate->Value(),
                             Huffman,    ProgressBar1, false,   false};
    // The window closes on success alone; after a failure the class pairs are still in the list
    // for another try.
    if (rollover::RunRollOver(w, steps, [this](Carry& c) { CarryForwardSessionData(c); }))
        Unload();
}

void frmChangeSession::CopyTable(Carry& c, const QString& table)
{
    CopyRows(c, table, Nulls::Skip);
    c.steps.progress();
}

// Fills the new session's database. Account is deliberately not among the SessionTables: it is
// copied in two parts, and everything that writes balances comes after both.
void frmChangeSession::CarryForwardSessionData(Carry& c)
{
    rollover::CopyCompanyRow(c);
    rollover::WriteFinancialYear(c);
    for (const char* table : SessionTables)
        CopyTable(c, QString::fromLatin1(table));
    // Here the master tables go through CopyTable too, so each of them moves the progress bar.
    for (const QString& table : rollover::ChurchMasterTables())
        CopyTable(c, table);

    // Every account but the students (an account without a group too), then
    // the students of the listed classes.
    CopyRows(c, QStringLiteral("Account"), Nulls::Copy,
             QStringLiteral(" Where AccountsGroupID <> 97 Or AccountsGroupID Is Null"));
    // Collects the AccountID of each student who was carried, for the fees pass further down.
    QList<double> students;
    PromoteStudents(c, students);
    c.steps.progress();

    // Has to wait for PromoteStudents; called earlier, it would run while the students' accounts
    // were still absent.
    rollover::ClosingBalances(c);

    // The copied rows bring their old ON1 along. It is cleared on all accounts first, so that
    // afterwards a figure other than 0 can come only from the loop below.
    c.steps.run([&] { c.to.Execute(QStringLiteral("Update Account Set ON1 = 0")); });
    for (double id : students) {
        c.steps.run([&] {
            // Each student's fees balance is worked out from the account identifier and stored in
            // ON1, rounded to two decimals: 1250.456 becomes 1250.46. A negative balance is
            // written as well; a zero one needs no update after the clearing above.
            const double fees = vb::CDbl(GetStudentFeesBalance(id));
            if (fees != 0)
                c.to.Execute(QStringLiteral("Update Account Set ON1 = ? Where AccountID = ?"), {vb::Round(fees, 2), id});
        });
    }

    rollover::NetResultToCapital(c);
    rollover::ClosingStockToAccount(c);
}

// Copies the students of the listed classes into the new Account table under their next class and
// adds their identifiers to students. Students of classes not in the list are not carried.
void frmChangeSession::PromoteStudents(Carry& c, QList<double>& students)
{
    // Source class -> target class and its name, from the list; each student
    // moves by its own row only, whatever the order of the rows.
    QHash<double, double> promotion;
    // Starts with the names shown in the list; they serve as a fallback for a target class that
    // the old Class table does not have.
    QHash<double, QString> targetName;
    for (int i = 1; i <= lv1->ListItemsCount(); ++i) {
        const forms::ListItem item = lv1->ListItems(i);
        const double target = vb::Val(item.SubItems(2));
        // cmdAddItem_Click keeps source classes unique, so no insert here replaces an earlier
        // pair.
        promotion.insert(vb::Val(item.Text()), target);
        targetName.insert(target, item.SubItems(3));
    }
    std::unique_ptr<dao::Recordset> from;
    std::unique_ptr<dao::Recordset> to;
    std::vector<std::pair<int, int>> pairs;
    int classId = -1;
    int className = -1;
    if (!c.steps.run([&] {
            auto classes = c.from.OpenRecordset(QStringLiteral("Select ClassID, ClassName From Class"));
            for (; !classes->Eof(); classes->MoveNext()) {
                const double id = vb::CDbl(classes->Fields(0).Value());
                // Takes the current name from the old database for classes that are the target of
                // some pair; other classes are ignored.
                if (targetName.contains(id))
                    targetName[id] = vb::CStr(classes->Fields(1).Value());
            }
            from = c.from.OpenRecordset(QStringLiteral("Select * From Account Where AccountsGroupID = 97"));
            to = c.to.OpenRecordset(QStringLiteral("Select * From Account"));
            // Matches the columns of the two Account tables by name without regard to case and
            // keeps the pairs of positions. A column found only in the old table is dropped, and
            // one found only in the new table is left unset by the copy.
            QHash<QString, int> target;
            for (int j = 0; j < to->FieldCount(); ++j)
                target.insert(to->Fields(j).Name().toLower(), j);
            for (int i = 0; i < from->FieldCount(); ++i) {
                const auto hit = target.constFind(from->Fields(i).Name().toLower());
                if (hit != target.cend())
                    pairs.emplace_back(i, *hit);
            }
            classId = target.value(QStringLiteral("classid"), -1);
            className = target.value(QStringLiteral("classname"), -1);
            // The promotion cannot be written without both class columns, so the step fails here,
            // before a single student has been added.
            if (classId < 0 || className < 0)
                vb::Raise(vb::err::ItemNotFound);
        }))
        return;
    const QString table = QStringLiteral("Account");
    rollover::forEachRow(c.steps, *from, [&] {
        // A student without a class, or in a class that is not listed, is passed over without an
        // error and without being counted.
        const QVariant cls = from->Fields(QStringLiteral("ClassID")).Value();
        if (vb::IsNull(cls) || !promotion.contains(vb::CDbl(cls)))
            return;
        // Looked up once, from the class in the old row. With 5 to 6 and 6 to 7 in the list, a
        // student of class 5 ends in 6 and is not moved on to 7, since the new rows are never read
        // back.
        const double target = promotion.value(vb::CDbl(cls));
        // Added to the count and not set, because the accounts that are not students have already
        // gone into the same table.
        c.rowsExpected[table] += 1;
        c.steps.run([&] {
            to->AddNew();
            for (const auto& [i, j] : pairs)
                to->Fields(j) = from->Fields(i).Value();
            // Must follow the copying loop, which has just put the old class into these two
            // columns; placed before it, the new class would be overwritten.
            to->Fields(classId) = target;
            to->Fields(className) = targetName.value(target);
            to->Update();
            // Comes after Update, so a student whose row could not be saved is not in the list
            // used for the fees.
            students << vb::CDbl(from->Fields(QStringLiteral("AccountID")).Value());
        });
    });
}

} // namespace palvo
