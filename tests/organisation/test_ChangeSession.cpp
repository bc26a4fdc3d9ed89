// The new school session: the promotion list built in the window, the
// students moved class by class, their outstanding fees; a student's fees
// balance.

#include "RollOverFixture.h"

#include "common/modStudentFees.h"
#include "organisation/frmChangeSession.h"

#include <QAbstractItemView>
#include <QProgressBar>
#include <QTest>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::org;

namespace {

// Rolls a small school into a new session through the real window, then reads the new database
// back to see who moved and what was carried. The school is built first, then the window is
// opened, rows are added to its promotion list and the transfer button is clicked. Each expected
// message box has its answer queued before the click that raises it. The fees balance tests at the
// end skip the window and call the balance function on an opened organisation database.
class ChangeSession : public RollOverTest {
protected:
    // Classes I to IV and two students in each, accounts 2001.. (class c:
    // 2000 + 10c + 1 and + 2).
    void makeSchool()
    {
        makeOldYear(QStringLiteral("St Mark School"));
        const char* const names[] = {"I", "II", "III", "IV"};
        // Class 3 gives accounts 2031 and 2032, named "Student 31" and "Student 32". The class
        // name is stored beside its ID on each account, so a promotion has two columns to change.
        for (int c = 1; c <= 4; ++c) {
            sql(QStringLiteral("Insert Into Class (ClassID, ClassName) Values (?, ?)"), {c, QString::fromLatin1(names[c - 1])});
            for (int s = 1; s <= 2; ++s)
                sql(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, ClassID, ClassName)"
                                   " Values (?, ?, 97, 0, 'D', ?, ?)"),
                    {2000 + 10 * c + s, QStringLiteral("Student %1%2").arg(c).arg(s), c, QString::fromLatin1(names[c - 1])});
        }
    }

    frmChangeSession* pickSchool() { return openAndPick<frmChangeSession>("frmChangeSession"); }

    // The list drops down as the box gets the focus: the class is clicked in it.
    static void pickClass(QComboBox* combo, const QString& text)
    {
        combo->setFocus(Qt::OtherFocusReason);
        settle();
        // showPopup is only for a list that the focus change did not open. The list has to be on
        // screen before visualRect can give the place to click.
        if (!combo->view()->isVisible())
            combo->showPopup();
        settle();
        QAbstractItemView* view = combo->view();
        // A text that is not in the list gives findText -1 and so an invalid index; the check on
        // the current text at the end reports the miss.
        const QPoint at = view->visualRect(view->model()->index(combo->findText(text), 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
        EXPECT_EQ(combo->currentText(), text);
    }

    // Does not check that the row was taken, so it serves the refused rows too; callers check the
    // list's count themselves.
    void addRow(frmChangeSession* w, const QString& from, const QString& to)
    {
        pickClass(w->cboClassName, from);
        pickClass(w->cboClassName1, to);
        click(w->cmdAddItem);
        settle();
    }

    // Expects a successful transfer and exactly one box. Boxes recorded earlier count as well, so
    // the record must be empty on entry. The ASSERT leaves only this helper: the calling test goes
    // on after a failure.
    void transfer(frmChangeSession* w)
    {
        boxes.answer(QStringLiteral("Financial Year Changed Successfully"), vb::vbOK);
        click(w->cmdCreateCompany);
        settle();
        ASSERT_EQ(boxes.boxes().size(), 1) << messages().join(QLatin1Char('|')).toStdString();
    }

    // The class each student of the new session is in ("" when not carried).
    QString classOf(double student) const
    {
        const QVariant v = value(newDb(), QStringLiteral("Select ClassName From Account Where AccountID = ?"), {student});
        return v.isValid() ? v.toString() : QString();
    }
};

// Add drops the class list again; the click on "Ok, Transfer" right after
// closes it and transfers.
TEST_F(ChangeSession, TheTransferClickRightAfterAddIsTaken)
{
    makeSchool();
    auto* w = pickSchool();
    ASSERT_NE(w, nullptr);
    addRow(w, QStringLiteral("I"), QStringLiteral("II"));
    // The list must still be open here, or the next click would be an ordinary one and prove
    // nothing about closing and transferring at once.
    ASSERT_TRUE(w->cboClassName->view()->isVisible());
    boxes.answer(QStringLiteral("Financial Year Changed Successfully"), vb::vbOK);
    clickOnScreen(w->cmdCreateCompany);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_FALSE(isOpen("frmChangeSession"));
    EXPECT_EQ(classOf(2011), QStringLiteral("II"));
}

TEST_F(ChangeSession, PromotesEachStudentOneStepByItsRow)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> rows;
        const char* classes[4];   // where the students of I..IV end; "" not carried
    };
    const Case cases[] = {
        {"chain", {{"II", "III"}, {"I", "II"}}, {"II", "III", "", ""}},
        {"swap", {{"I", "II"}, {"II", "I"}}, {"II", "I", "", ""}},
        {"shared target", {{"I", "III"}, {"II", "III"}, {"IV", "IV"}}, {"III", "III", "", "IV"}},
        {"empty list", {}, {"", "", "", ""}},
    };
    for (const Case& k : cases) {
        // Names the case in a failure message, as all the cases share the assertions below.
        SCOPED_TRACE(k.name);
        makeSchool();
        auto* w = pickSchool();
        ASSERT_NE(w, nullptr);
        for (const auto& [from, to] : k.rows)
            addRow(w, QString::fromLatin1(from), QString::fromLatin1(to));
        // Checked before the transfer, so that a row the list did not take shows up here and not
        // as a wrongly moved student.
        ASSERT_EQ(w->lv1->ListItemsCount(), int(k.rows.size()));
        transfer(w);
        EXPECT_FALSE(isOpen("frmChangeSession"));
        for (int c = 1; c <= 4; ++c)
            for (int s = 1; s <= 2; ++s)
                EXPECT_EQ(classOf(2000 + 10 * c + s), QString::fromLatin1(k.classes[c - 1])) << c << s;
        // The ID must follow the name: student 2011 must hold the ID that the new Class table
        // gives to the class moved to.
        const QVariant id = value(newDb(), QStringLiteral("Select ClassID From Account Where AccountID = 2011"));
        // With the empty list student 2011 is not in the new database, so there is no ID to
        // compare.
        if (k.classes[0][0] != '\0') {
            EXPECT_EQ(id.toDouble(), value(newDb(), QStringLiteral("Select ClassID From Class Where ClassName = ?"),
                                           {QString::fromLatin1(k.classes[0])})
                                         .toDouble());
        }
        // Every other account and the masters come along whatever the list.
        EXPECT_EQ(count(newDb(), QStringLiteral("Select Count(*) From Account Where AccountsGroupID <> 97")),
                  count(oldDb, QStringLiteral("Select Count(*) From Account Where AccountsGroupID <> 97")));
        EXPECT_EQ(rowsOf(newDb(), QStringLiteral("Class")), rowsOf(oldDb, QStringLiteral("Class")));
        // The new organisation's OM1 holds the folder of the year it was rolled from.
        EXPECT_EQ(value(newDb(), QStringLiteral("Select OM1 From Company")).toString(), oldFolder);
        // The next case rolls a fresh school into the same number, in a
        // register as new (one that had held 2 would give 3).
        QDir(oldFolder).removeRecursively();
        QDir(newFolder()).removeRecursively();
        execute(companyList(), QStringLiteral("Delete From Company"));
        execute(companyList(), QStringLiteral("Delete From IdentifierSequence"));
        // transfer() insists on exactly one recorded box, so the box of this case must not be left
        // for the next one.
        boxes.clear();
    }
}

TEST_F(ChangeSession, CarriesBalancesFeesAndAccountsWithoutAGroup)
{
    makeSchool();
    sql(QStringLiteral("Update Account Set ON1 = 500, OpBal = 800, DC = 'D' Where AccountID = 2011"));
    // The new ON1 is the old one plus what the receipt changed: 500 + (300 - 500) = 300. OpBal is
    // a separate figure and stays 800.
    sql(QStringLiteral("Insert Into Voucher (VoucherID, AccountID, BalAmt, OldBalance, Date) Values (1, 2011, 300, 500, ?)"),
        {day(2023, 7, 1)});
    // AccountsGroupID is left Null here. In SQL a Null compared with 97 is neither equal nor
    // unequal, so a copy that filtered on "<> 97" alone would lose this account.
    sql(QStringLiteral("Insert Into Account (AccountID, AccountName, OpBal, DC) Values (3001, 'Loose', 40, 'C')"));
    // ON1 is carried as fees for students only: the 9 on this account must come out as 0 in the
    // new session.
    sql(QStringLiteral("Update Account Set ON1 = 9 Where AccountID = 1"));
    auto* w = pickSchool();
    ASSERT_NE(w, nullptr);
    addRow(w, QStringLiteral("I"), QStringLiteral("II"));
    transfer(w);
    EXPECT_DOUBLE_EQ(value(newDb(), QStringLiteral("Select ON1 From Account Where AccountID = 2011")).toDouble(), 300);
    EXPECT_DOUBLE_EQ(value(newDb(), QStringLiteral("Select ON1 From Account Where AccountID = 2012")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(value(newDb(), QStringLiteral("Select ON1 From Account Where AccountID = 1")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(opening(2011).opBal, 800);
    EXPECT_DOUBLE_EQ(opening(3001).opBal, 40);
    EXPECT_EQ(opening(3001).dc, QStringLiteral("C"));
    EXPECT_EQ(value(newDb(), QStringLiteral("Select EndDate From FinancialYear")).toDateTime().date(), QDate(2025, 3, 31));
}

TEST_F(ChangeSession, ThePromotionListRefusesAHalfRowAndASecondRowOfAClass)
{
    makeSchool();
    auto* w = pickSchool();
    ASSERT_NE(w, nullptr);
    pickClass(w->cboClassName, QStringLiteral("I"));
    boxes.answer(QStringLiteral("Please select both classes"), vb::vbOK);
    // Leaves the row with a class to move from and none to move to.
    w->cboClassName1->setCurrentIndex(-1);
    click(w->cmdAddItem);
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);

    addRow(w, QStringLiteral("I"), QStringLiteral("II"));
    // The rule is one row for each class moved from. The second row is refused although its target
    // differs, and the first keeps its target II.
    boxes.answer(QStringLiteral("I Class has been already entered\rPlease select another class"), vb::vbOK);
    addRow(w, QStringLiteral("I"), QStringLiteral("III"));
    ASSERT_EQ(w->lv1->ListItemsCount(), 1);
    EXPECT_EQ(w->lv1->ListItems(1).SubItems(3), QStringLiteral("II"));

    // A double click takes the row back into the lists.
    doubleClick(w->lv1, w->lv1->ListItems(1).item());
    settle();
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
    EXPECT_EQ(w->cboClassName->currentText(), QStringLiteral("I"));
    EXPECT_EQ(w->cboClassName1->currentText(), QStringLiteral("II"));
    pressKey(w->lv1, Qt::Key_Delete);   // an empty list: nothing happens
}

// A failure stops the session at once; the new session is removed and no
// success is reported.
TEST_F(ChangeSession, AFailureStopsAndLeavesNothing)
{
    makeSchool();
    // The missing table makes the transfer fail after it has started.
    sql(QStringLiteral("Drop Table RoutePlan"));
    auto* w = pickSchool();
    ASSERT_NE(w, nullptr);
    // Two boxes follow one click. The first is answered whatever its text, which is checked below;
    // the second must carry the given text. transfer() cannot be used here, as it expects a single
    // success box.
    boxes.answer(vb::vbOK);
    boxes.answer(QStringLiteral("Financial Year Not Changed: 1"), vb::vbOK);
    click(w->cmdCreateCompany);
    settle();
    ASSERT_EQ(boxes.boxes().size(), 2) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("Error No. : 3078\r"))) << boxes.boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes.boxes()[0].text.endsWith(QStringLiteral("please contact your Program vendor.")));
    // Only the old year's folder may remain under the root. The window also stays open, whereas a
    // successful transfer closes it.
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Data 1")});
    EXPECT_TRUE(isOpen("frmChangeSession"));
}

// The bar reaches its end as the success message shows.
TEST_F(ChangeSession, TheProgressBarStandsAtItsEndOnTheSuccessMessage)
{
    // Reads the bar from inside the MsgBox call, because the window closes after a success and the
    // bar could not be read later. The call is then passed on, so the queued answers work as
    // usual.
    struct BarAtBox : ScriptedDialogs {
        QProgressBar* bar = nullptr;
        // If no box appears both numbers stay -1 and would still equal each other; the separate
        // check for 100 catches that.
        std::pair<int, int> seen{-1, -1};
        int MsgBox(const QString& prompt, int buttons, const std::optional<QString>& title) override
        {
            seen = {bar->value(), bar->maximum()};
            return ScriptedDialogs::MsgBox(prompt, buttons, title);
        }
    };
    makeSchool();
    auto* w = pickSchool();
    ASSERT_NE(w, nullptr);
    BarAtBox recorder;
    recorder.bar = w->ProgressBar1;
    // From here the boxes go to the recorder, so the answer is queued on it and not on the
    // fixture's own dialogs, which transfer() uses.
    ScopedDialogs scope(recorder);
    recorder.answer(QStringLiteral("Financial Year Changed Successfully"), vb::vbOK);
    click(w->cmdCreateCompany);
    settle();
    EXPECT_EQ(recorder.seen.first, recorder.seen.second);
    EXPECT_EQ(recorder.seen.second, 100);
}

class StudentFees : public RollOverTest {};

TEST_F(StudentFees, OpeningFeesPlusWhatReceiptsLeftUnpaid)
{
    makeOldYear();
    // GetStudentFeesBalance is given only an account ID and reads from the shared connection, so
    // the organisation must be opened before the first call.
    connections().OrganisationFolder = oldFolder;
    OpenOrganisationDatabase();
    auto& db = *connections().OrganisationDatabase;
    db.Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, ON1) Values (40000, 'A', 97, Null)"));
    EXPECT_EQ(GetStudentFeesBalance(40000).toDouble(), 0);   // beyond a 16-bit identifier, no fees
    db.Execute(QStringLiteral("Update Account Set ON1 = 500 Where AccountID = 40000"));
    // Each receipt adds BalAmt - OldBalance to the opening fees in ON1. The first gives 500 + (300
    // - 500) = 300. The "Misc" one would add 1000 but is skipped, and the "misc" one adds 0 - 300,
    // which brings the balance to 0.
    auto receipt = [&](double id, const QVariant& ot1, const QVariant& bal, double old) {
        db.Execute(QStringLiteral("Insert Into Voucher (VoucherID, AccountID, OT1, BalAmt, OldBalance) Values (?, 40000, ?, ?, ?)"),
                   {id, ot1, bal, old});
    };
    receipt(1, vb::Null(), 300, 500);
    EXPECT_EQ(GetStudentFeesBalance(40000).toDouble(), 300);
    receipt(2, QStringLiteral("Misc"), 1000, 0);   // left out
    receipt(3, QStringLiteral("misc"), 0, 300);    // counted: the word must match exactly
    EXPECT_EQ(GetStudentFeesBalance(40000).toDouble(), 0);
    // A quick entry naming the student leaves both amounts empty: they count 0.
    receipt(4, vb::Null(), vb::Null(), 0);
    // OldBalance is not given at all, yet the 120 must count in full: 0 + 120. Plain SQL
    // arithmetic with a Null yields Null, which would drop the row from a sum.
    db.Execute(QStringLiteral("Insert Into Voucher (VoucherID, AccountID, BalAmt) Values (5, 40000, 120)"));
    EXPECT_EQ(GetStudentFeesBalance(40000).toDouble(), 120);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
