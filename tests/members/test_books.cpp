#include "members/MembersFixture.h"
#include "common/modOpeners.h"
#include "members/MemberSearchStrip.h"
#include "members/frmFamilyBook.h"
#include "members/frmGivingBook.h"
#include "members/frmNeedBook.h"
#include "members/frmPersonBook.h"
#include "members/frmPledgeBook.h"
#include "members/frmPledgeSummary.h"
#include "platform/forms/DatePicker.h"
#include "common/FormatValue.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>

namespace palvo::test::members {

using namespace vb;

namespace {

QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC); }

// A window that stands in for an entry window opened by the books: it
// keeps the identifier it was asked to load.
class StandIn : public forms::Form, public RecordWindow {
public:
    static inline QList<double> loaded;
    void ModifyFields(double id) override { loaded << id; }
};

class Books : public MembersTest {
protected:
    void SetUp() override
    {
        MembersTest::SetUp();
        // Fixes today at 10 June 2024, the date the books are expected to open on. It has to be
        // set before a book opens, since tests compare the date pickers with it.
        vb::SetClockForTests(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
        // The group identifier decides where an account is offered: Tithe (26) and Building Fund
        // (27) are expected in the "On Account of" list and Rent (25) is not, while State Bank
        // (12) is chosen as a payment mode.
        exec(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID) Values (501, 'Tithe', 26)"));
        exec(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID) Values (502, 'Building Fund', 27)"));
        exec(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID) Values (503, 'State Bank', 12)"));
        exec(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID) Values (504, 'Rent', 25)"));
        StandIn::loaded.clear();
    }

    void TearDown() override
    {
        // The clock and the form registry are shared by the whole process, so what one test sets
        // must be undone here or it would reach the next. The names are removed whether or not the
        // test registered them.
        vb::SetClockForTests(QDateTime());
        for (const char* name : {"frmPledge", "frmGiving", "frmAccounts", "frmCRViewer"})
            forms::FormRegistry::instance().unregisterForm(QString::fromLatin1(name));
        MembersTest::TearDown();
    }

    // Inserts one pledge. Every pledge runs from 1 April 2024 to 31 March 2025, and the stored
    // account name is "Tithe" for 501 and "Building Fund" for any other identifier, even one with
    // no Account row such as 599.
    void pledge(double id, const QDateTime& date, double env, const QString& person, double amount, double account,
                const QString& frequency, const QString& type = QStringLiteral("Pledge"))
    {
        exec(QStringLiteral("Insert Into Pledge (VoucherID, TransactionType, EnvNo, [Date], AccountID, AccountName, PersonName,"
                            " FromDate, ToDate, TotalAmount, LongNarration, Frequency) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, type, env, date, account, account == 501 ? QStringLiteral("Tithe") : QStringLiteral("Building Fund"), person,
              day(2024, 4, 1), day(2025, 3, 31), amount, QStringLiteral("note"), frequency});
    }

    // Inserts one gift whose total is the amount plus the advantage, so 100 and 10 store 110. The
    // income account goes into PartyID and the payment mode into AccountID. Mode 1 is cash and
    // leaves the cheque number and date Null; any other mode stores cheque 778 and its date as
    // plain text.
    void giving(double id, const QDateTime& date, double env, const QString& person, double amount, double advantage,
                double income, double mode)
    {
        exec(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, [Date], EnvNo, PersonName, BasicAmount,"
                            " BillSundryAmount, TotalAmount, PartyID, PartyName, AccountID, AccountName, ChequeNo, ChequeDate)"
                            " Values (?, 'Giving', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, date, env, person, amount, advantage, amount + advantage, income,
              income == 501 ? QStringLiteral("Tithe") : QStringLiteral("Building Fund"), mode,
              mode == 1 ? QStringLiteral("Cash") : QStringLiteral("State Bank"), mode == 1 ? QVariant() : QVariant(QStringLiteral("778")),
              mode == 1 ? QVariant() : QVariant(QStringLiteral("12/06/2024"))});
    }

    // Chooses the menu item and returns the newest window of type T. Callers assert the pointer
    // before they use it.
    template <class T>
    T* openBook(const char* menu)
    {
        choose(QString::fromLatin1(menu));
        return newest<T>();
    }

    // The record rows of a money book (the blank rows left out).
    static QStringList column(controls::ZeroDave* g, int col)
    {
        // A row counts as a record when its first column has text. The test is on column 0 and not
        // on the column asked for, so an empty cell in a real record is still returned, as with
        // the name of a deleted account.
        QStringList out;
        for (int r = 0; r < g->Rows(); ++r)
            if (!g->CellText(r, 0).isEmpty())
                out << g->CellText(r, col);
        return out;
    }

    // A cell as the grid draws it, through its column's format.
    static QString shown(controls::ZeroDave* g, int row, int col)
    {
        // CellText gives the stored text, so tests that care about the drawn form apply the
        // column's format here: an empty sum in the summary reads "0.00". A column without a
        // format gives its text unchanged.
        const QString f = g->ColFormat(col);
        return f.isEmpty() ? g->CellText(row, col) : FormatValue(g->CellText(row, col), f).toString();
    }

    // The member books' counterpart of column: a row is a record when its row data is not zero, so
    // a record with an empty first cell is kept and the blank filler rows are dropped.
    static QStringList cells(controls::ZeroDave* g, int col)
    {
        QStringList out;
        for (int r = 0; r < g->Rows(); ++r)
            if (g->RowData(r) != 0)
                out << g->CellText(r, col);
        return out;
    }

    // Only sets the two pickers. The list follows at the next click on cmdOK.
    static void period(MoneyBookFrame* w, const QDateTime& from, const QDateTime& to)
    {
        w->dtpFromDate->setValue(from);
        w->dtpToDate->setValue(to);
    }
};

} // namespace

TEST_F(Books, EachMoneyBookOpensFromItsMenuOnTodayWithBlankRowsAndZeroTotals)
{
    // Both records are dated 9 June, the day before the fixed today. The pledge and giving books
    // open on today alone and so list nothing, while the summary ignores the dates and lists one
    // account.
    pledge(1, day(2024, 6, 9), 5, QStringLiteral("Mary"), 100, 501, QStringLiteral("Weekly"));
    giving(10, day(2024, 6, 9), 5, QStringLiteral("Mary"), 100, 10, 501, 1);
    struct Case {
        const char* menu;
        const char* header;
        int records;   // the summary covers every pledge
        int totals;
    };
    for (const Case& c : {Case{"mnuPledgeBook", "PLEDGE BOOK", 0, 1}, Case{"mnuPledgeSummary", "PLEDGE SUMMARY", 1, 4},
                          Case{"mnuGivingBook", "GIVING BOOK", 0, 2}}) {
        SCOPED_TRACE(c.menu);
        auto* a = openBook<MoneyBookFrame>(c.menu);
        // Choosing the menu a second time must give a second window and not bring the first to the
        // front; the checks below are made on the second.
        auto* b = openBook<MoneyBookFrame>(c.menu);
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, b);
        EXPECT_EQ(b->headerText(), QString::fromLatin1(c.header));
        EXPECT_EQ(b->dtpFromDate->Value().date(), QDate(2024, 6, 10));
        EXPECT_EQ(b->dtpToDate->Value().date(), QDate(2024, 6, 10));
        // Twenty blank rows follow the records, so the grid has 20 rows for the two empty books
        // and 21 for the summary. Row number c.records is then the first blank one.
        EXPECT_EQ(b->LV1->Rows(), c.records + 20);
        EXPECT_EQ(b->LV1->CellText(c.records, 0), QString());
        QList<QLineEdit*> totals{b->txtV1, b->txtV2, b->txtV3, b->txtV4};
        // The zero check is left out where a record is listed, because the summary's weekly total
        // is then not zero.
        for (int i = 0; i < c.totals && c.records == 0; ++i)
            EXPECT_EQ(totals[i]->text(), QStringLiteral("0.00"));
        EXPECT_EQ(b->cboAccountName->itemText(0), QStringLiteral("-----On Account of-----"));
        // Index 0 is the heading, so a real account is found at 1 or later, and -1 means it is not
        // offered.
        EXPECT_GE(b->cboAccountName->findText(QStringLiteral("Tithe")), 1);
        EXPECT_GE(b->cboAccountName->findText(QStringLiteral("Building Fund")), 1);
        EXPECT_EQ(b->cboAccountName->findText(QStringLiteral("Rent")), -1);
        b->Unload();
        a->Unload();
        settle();
    }
}

TEST_F(Books, PledgeBookFiltersOrdersAndTotals)
{
    pledge(1, day(2024, 5, 2), 12, QStringLiteral("John"), 1000, 501, QStringLiteral("Weekly"));
    pledge(2, day(2024, 5, 2), 7, QStringLiteral("joseph"), 500, 502, QStringLiteral("BiWeekly"));
    pledge(3, day(2024, 5, 1), 12, QStringLiteral("Benjo"), 5000, 501, QStringLiteral("Monthly"));
    pledge(4, day(2024, 5, 3), 0, QStringLiteral("Anna"), 750, 501, QStringLiteral("Yearly"));
    pledge(5, day(2024, 7, 1), 12, QStringLiteral("John"), 999, 501, QStringLiteral("Weekly"));   // after the period
    pledge(6, day(2024, 5, 2), 12, QStringLiteral("John"), 1000, 501, QStringLiteral("Weekly"), QStringLiteral("Other"));
    auto* w = openBook<frmPledgeBook>("mnuPledgeBook");
    ASSERT_TRUE(w);
    // May leaves out pledge 5 of July. Pledge 6 lies inside the period but has another transaction
    // type, so it must be missing too.
    period(w, day(2024, 5, 1), day(2024, 5, 31));
    click(w->cmdOK);
    // By date, then the newest first on one day.
    EXPECT_EQ(column(w->LV1, 0), (QStringList{"3", "2", "1", "4"}));
    // The sum of the four listed pledges: 5000 + 500 + 1000 + 750.
    EXPECT_EQ(w->txtV1->text(), QStringLiteral("7250.00"));
    EXPECT_EQ(w->LV1->CellText(0, 6), QStringLiteral("01/04/2024"));   // the date text, unformatted

    struct Filter {
        const char* env;
        const char* name;
        const char* amount;
        const char* account;
        int frequency;
        QStringList ids;
    };
    // The envelope box is read as a leading number: "12abc" gives 12, and "abc" gives 0, which
    // finds Anna's envelope 0. Names match from the start without regard to case, so "Jo" finds
    // John and joseph but not Benjo. "1000-5000" includes both ends, and "500,1000" is a list of
    // two amounts, so 750 is left out.
    const Filter filters[] = {
        {"12abc", "", "", "", 0, {"3", "1"}},
        {"abc", "", "", "", 0, {"4"}},
        {"", "Jo", "", "", 0, {"2", "1"}},
        {"", "", "1000-5000", "", 0, {"3", "1"}},
        {"", "", "500,1000", "", 0, {"2", "1"}},
        {"", "", "", "Building Fund", 0, {"2"}},
        {"", "", "", "", 2, {"2"}},      // "BiWeekly"
        {"", "J?s", "", "", 0, {"2"}},   // the wild card stays one
    };
    for (const Filter& f : filters) {
        SCOPED_TRACE(std::string(f.env) + "|" + f.name + "|" + f.amount);
        // Each pass sets all five filters, so nothing is carried over from the pass before.
        w->txtSearch->setText(QString::fromLatin1(f.env));
        w->txtSearch1->setText(QString::fromLatin1(f.name));
        w->txtSearch2->setText(QString::fromLatin1(f.amount));
        // An empty account name selects index 0, the heading, which means no filter on the
        // account.
        w->cboAccountName->setCurrentIndex(*f.account ? w->cboAccountName->findText(QString::fromLatin1(f.account)) : 0);
        w->cboFrequency->setCurrentIndex(f.frequency);
        click(w->cmdOK);
        EXPECT_EQ(column(w->LV1, 0), f.ids);
    }
    // A search that finds nothing: the blank rows and "0.00".
    w->txtSearch1->setText(QStringLiteral("Zed"));
    // The last pass left the other filters empty, so the name alone is what finds nothing here.
    click(w->cmdOK);
    EXPECT_EQ(w->LV1->Rows(), 20);
    EXPECT_EQ(w->txtV1->text(), QStringLiteral("0.00"));
}

TEST_F(Books, PledgeBookOpensThePledgeButNotABlankRowNorWithoutTheViewRight)
{
    forms::registerForm(QStringLiteral("frmPledge"), [] { return static_cast<forms::Form*>(new StandIn); });
    pledge(7, day(2024, 6, 10), 3, QStringLiteral("Ruth"), 250, 501, QStringLiteral("Monthly"));
    auto* w = openBook<frmPledgeBook>("mnuPledgeBook");
    ASSERT_TRUE(w);
    // One pledge dated today and twenty blank rows, which makes row 0 the record and row 5 blank.
    ASSERT_EQ(w->LV1->Rows(), 21);
    // Raised by hand so that the check below can see that opening a pledge lowers it again.
    session().BooksNeedRefresh = true;
    w->LV1->RowColSet(5, 1);   // a blank row
    emit w->LV1->DblClick();
    EXPECT_TRUE(StandIn::loaded.isEmpty());
    w->LV1->RowColSet(0, 1);
    int enter = vbKeyReturn, shift = 0;
    // The Enter key must open the record just as a double click does. The identifier passed on is
    // that of the current row, here 7.
    emit w->LV1->KeyDown(enter, shift);
    EXPECT_EQ(StandIn::loaded, QList<double>{7});
    EXPECT_FALSE(session().BooksNeedRefresh);
    EXPECT_TRUE(w->isLoaded());   // the book stays

    // The last of the five flags is the right to view. Row 0 is still current, so only the missing
    // right can keep the count at one.
    rights(QStringLiteral("Account Vouchers"), {"Y", "Y", "Y", "Y", "N"});
    emit w->LV1->DblClick();
    EXPECT_EQ(StandIn::loaded.size(), 1);
}

TEST_F(Books, PledgeSummarySumsEachAccountByFrequency)
{
    // This pledge of 2023 is counted with that of 2024, which gives Building Fund 100 + 50 = 150
    // in the weekly column, because the summary has no period.
    pledge(1, day(2023, 1, 1), 1, QStringLiteral("A"), 100, 502, QStringLiteral("Weekly"));
    pledge(2, day(2024, 5, 1), 2, QStringLiteral("B"), 50, 502, QStringLiteral("Weekly"));
    pledge(3, day(2024, 5, 1), 3, QStringLiteral("C"), 1200, 502, QStringLiteral("Yearly"));
    pledge(4, day(2024, 5, 1), 4, QStringLiteral("D"), 30, 501, QStringLiteral("BiWeekly"));
    pledge(5, day(2024, 5, 1), 5, QStringLiteral("E"), 40, 501, QStringLiteral("Daily"));     // no column
    pledge(6, day(2024, 5, 1), 6, QStringLiteral("F"), 70, 599, QStringLiteral("Monthly"));   // a deleted account
    auto* w = openBook<frmPledgeSummary>("mnuPledgeSummary");
    ASSERT_TRUE(w);
    // The date pickers are switched off, since the dates play no part in the summary.
    EXPECT_FALSE(w->dtpFromDate->isEnabled());
    // In order of account identifier, whatever the name or the date.
    EXPECT_EQ(column(w->LV1, 0), (QStringList{"501", "502", "599"}));
    // The pledge helper stored "Building Fund" with account 599, yet the name shown is empty: the
    // summary takes names from the Account table and keeps the row when the account is gone.
    EXPECT_EQ(column(w->LV1, 1), (QStringList{"Tithe", "Building Fund", ""}));
    EXPECT_EQ(w->LV1->ColHeading(5), QStringLiteral("Yearly"));
    const QStringList tithe{shown(w->LV1, 0, 2), shown(w->LV1, 0, 3), shown(w->LV1, 0, 4), shown(w->LV1, 0, 5)};
    // The columns from 2 on are weekly, biweekly, monthly and yearly. Tithe has 30 biweekly; its
    // daily pledge of 40 falls in none of them and is not added anywhere.
    EXPECT_EQ(tithe, (QStringList{"0.00", "30.00", "0.00", "0.00"}));
    EXPECT_EQ(shown(w->LV1, 1, 2), QStringLiteral("150.00"));
    EXPECT_EQ(shown(w->LV1, 2, 4), QStringLiteral("70.00"));
    EXPECT_EQ(w->txtV1->text(), QStringLiteral("150.00"));
    EXPECT_EQ(w->txtV2->text(), QStringLiteral("30.00"));
    EXPECT_EQ(w->txtV3->text(), QStringLiteral("70.00"));
    EXPECT_EQ(w->txtV4->text(), QStringLiteral("1200.00"));

    // The account and the amount range narrow both the list and the sums.
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(QStringLiteral("Building Fund")));
    // The amount filter works on single pledges before they are summed. Of the weekly pledges 100
    // and 50 only the first is above 60, so the total falls from 150 to 100, while the yearly 1200
    // stays.
    w->txtSearch2->setText(QStringLiteral(">60"));
    click(w->cmdOK);
    EXPECT_EQ(column(w->LV1, 0), QStringList{"502"});
    EXPECT_EQ(w->txtV1->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w->txtV4->text(), QStringLiteral("1200.00"));
    emit w->LV1->DblClick();   // opens nothing
    EXPECT_EQ(boxes.messages(), QStringList());
}

TEST_F(Books, GivingBookFiltersOnAmountWithAdvantageAndPaymentMode)
{
    giving(1, day(2024, 6, 3), 8, QStringLiteral("Mary"), 100, 10, 501, 1);
    giving(2, day(2024, 6, 3), 9, QStringLiteral("Paul"), 200, 0, 501, 503);
    giving(3, day(2024, 6, 1), 8, QStringLiteral("Mary"), 50, 0, 502, 503);
    giving(4, day(2024, 7, 1), 8, QStringLiteral("Mary"), 70, 0, 502, 503);   // after the period
    auto* w = openBook<frmGivingBook>("mnuGivingBook");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cboPaymentMode->itemText(0), QStringLiteral("-----Payment Mode-----"));
    period(w, day(2024, 6, 1), day(2024, 6, 30));
    click(w->cmdOK);
    // By date, and on the same day the higher identifier first: gift 3 is of 1 June, gifts 2 and 1
    // are of 3 June.
    EXPECT_EQ(column(w->LV1, 0), (QStringList{"3", "2", "1"}));
    // The gift's date is drawn through the column format with dashes, unlike the cheque date,
    // which is text and keeps its slashes.
    EXPECT_EQ(shown(w->LV1, 0, 1), QStringLiteral("01-06-2024"));
    EXPECT_EQ(w->LV1->CellText(1, 10), QStringLiteral("12/06/2024"));   // the cheque date as stored
    // Gift 1 was paid in cash, so its Null cheque number shows as empty text.
    EXPECT_EQ(w->LV1->CellText(2, 9), QString());
    // The first total adds the basic amounts, 100 + 200 + 50, and leaves the advantage out; that
    // is summed in the second.
    EXPECT_EQ(w->txtV1->text(), QStringLiteral("350.00"));
    EXPECT_EQ(w->txtV2->text(), QStringLiteral("10.00"));

    // Gift 1 has the basic amount 100 and the advantage 10. The search compares the sum, so 110
    // finds it and 100 finds nothing.
    w->txtSearch2->setText(QStringLiteral("110"));
    click(w->cmdOK);
    EXPECT_EQ(column(w->LV1, 0), QStringList{"1"});
    w->txtSearch2->setText(QStringLiteral("100"));
    click(w->cmdOK);
    EXPECT_EQ(column(w->LV1, 0), QStringList());
    w->txtSearch2->clear();
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(QStringLiteral("Tithe")));
    click(w->cmdOK);
    EXPECT_EQ(column(w->LV1, 0), (QStringList{"2", "1"}));
    // The Tithe filter is still set, so the two are combined: gift 3 was also paid through State
    // Bank but belongs to Building Fund and stays out.
    chooseComboItem(w->cboPaymentMode, QStringLiteral("State Bank"));
    click(w->cmdOK);
    EXPECT_EQ(column(w->LV1, 0), QStringList{"2"});
}

TEST_F(Books, NewOpensTheEntryWindowAndClosesTheBook)
{
    forms::registerForm(QStringLiteral("frmGiving"), [] { return static_cast<forms::Form*>(new StandIn); });
    forms::registerForm(QStringLiteral("frmPledge"), [] { return static_cast<forms::Form*>(new StandIn); });
    for (const char* menu : {"mnuGivingBook", "mnuPledgeBook"}) {
        auto* w = openBook<MoneyBookFrame>(menu);
        ASSERT_TRUE(w);
        // The closed window may be destroyed while events settle. QPointer then turns null, so the
        // check below never touches a deleted object; the book counts as closed if it is gone or
        // merely unloaded.
        QPointer<MoneyBookFrame> alive(w);
        click(w->cmdNew);
        settle();
        EXPECT_TRUE(!alive || !alive->isLoaded());
    }
    EXPECT_EQ(forms::loadedForms().size(), 2);
}

TEST_F(Books, PrintAccountLabelsStagesTheAccountsOfASummary)
{
    // With PrintName Null the label has to fall back on the account name, which is why "Tithe" is
    // expected in T1 below.
    exec(QStringLiteral("Update Account Set PrintName = Null, Birthday = ?, City = 'Kochi' Where AccountID = 501"), {day(1980, 3, 5)});
    // Leaves exactly one company, so the name copied to each label row is certain.
    exec(QStringLiteral("Delete From Company"));
    exec(QStringLiteral("Insert Into Company (CompanyName) Values ('St Mary')"));
    // Gives the report viewer's name a plain form, so that printing has a window to open and the
    // test can look at the staged rows alone.
    forms::registerForm(QStringLiteral("frmCRViewer"), [] { return new forms::Form; });
    pledge(1, day(2024, 5, 1), 1, QStringLiteral("A"), 100, 501, QStringLiteral("Weekly"));
    pledge(2, day(2024, 5, 1), 2, QStringLiteral("B"), 100, 598, QStringLiteral("Weekly"));   // no such account
    pledge(3, day(2024, 5, 1), 3, QStringLiteral("C"), 100, 502, QStringLiteral("Weekly"));
    auto* w = openBook<frmPledgeSummary>("mnuPledgeSummary");
    ASSERT_TRUE(w);
    w->PrintAccountLabels();
    // The labels are staged in the Printing table of the company list database, not in the
    // database that holds the accounts and pledges.
    dao::Database& list = *connections().CompanyListDatabase;
    auto rs = list.OpenRecordset(QStringLiteral("Select T1, T2, T5, T11, c1 From Printing"));
    QStringList rows;
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList r;
        // Null is written as "-" so that a field left Null can be told from one holding empty
        // text.
        for (int i = 0; i < 5; ++i)
            r << (IsNull(rs->Fields(i).Value()) ? QStringLiteral("-") : CStr(rs->Fields(i).Value()));
        rows << r.join(u'|');
    }
    // Blank rows and the missing account give no row.
    EXPECT_EQ(rows, (QStringList{"Tithe|-|Kochi|05-03-1980|St Mary", "Building Fund|-|-|-|St Mary"}));
}

// ---- the member books ----

namespace {

// Adds three families and four persons to the accounts of Books. The gaps are deliberate: Baker
// has no phone, address, city or persons, and some persons lack a mobile number or dates, to show
// that Null fields do not drop a row from the lists.
class MemberBooks : public Books {
protected:
    void SetUp() override
    {
        Books::SetUp();
        family(1, QStringLiteral("Abraham"), QStringLiteral("9447"), QStringLiteral("Main Road"), QStringLiteral("Kochi"));
        family(2, QStringLiteral("Baker"), QVariant(), QVariant(), QVariant());   // no phone, address or city
        family(3, QStringLiteral("Cherian"), QStringLiteral("0484"), QStringLiteral("Hill"), QStringLiteral("Kottayam"));
        person(11, 1, QStringLiteral("joseph"), QStringLiteral("98"), QStringLiteral("Married"), day(1970, 2, 1), day(1995, 5, 6));
        // The status in small letters and the missing marriage date matter: the family book must
        // treat "married" differently from "Married".
        person(12, 1, QStringLiteral("Benjo"), QVariant(), QStringLiteral("married"), day(1972, 3, 4), QVariant());
        person(13, 3, QStringLiteral("Jo"), QStringLiteral("77"), QStringLiteral("Single"), QVariant(), QVariant());
        person(14, 9, QStringLiteral("Orphan"), QStringLiteral("55"), QStringLiteral("Single"), QVariant(), QVariant());   // no family row
    }

    void family(double id, const QString& name, const QVariant& phone, const QVariant& address, const QVariant& city)
    {
        // Zip code and state are the same for every family, so only phone, address and city tell
        // them apart in a search.
        exec(QStringLiteral("Insert Into Family (FamilyID, FamilyName, FPhone1, FAddress1, FCity, FZipcode, FState) Values (?, ?, ?, ?, ?, '682', 'Kerala')"),
             {id, name, phone, address, city});
    }

    void person(double id, double familyId, const QString& name, const QVariant& mobile, const QString& status,
                const QVariant& dob, const QVariant& dom)
    {
        exec(QStringLiteral("Insert Into Person (PersonID, FamilyID, PersonName, Mobile, MaritalStatusName, DOB, DOM, Authority,"
                            " Employer) Values (?, ?, ?, ?, ?, ?, ?, 'Contact', Null)"),
             {id, familyId, name, mobile, status, dob, dom});
    }

    // Types into a search box as a user would: focus comes first because entering a box clears its
    // placeholder, and events are settled so that the search has run before the lists are read.
    static void type(MemberSearchStrip& s, int box, const QString& text)
    {
        focus(s.txtSearch[box]);
        s.txtSearch[box]->setText(text);
        settle();
    }
};

} // namespace

TEST_F(MemberBooks, EachMemberBookOpensFromItsMenuWithItsTab)
{
    struct Case {
        const char* menu;
        const char* tab;
    };
    for (const Case& c : {Case{"mnuFamilyBook", "Family Book"}, Case{"mnuPersonBook", "List Of Persons"},
                          Case{"mnuNeedsReport", "NEED BOOK"}}) {
        SCOPED_TRACE(c.menu);
        choose(QString::fromLatin1(c.menu));
        // The menu is chosen twice and two windows with this tab are expected. Windows of earlier
        // cases stay open, so the count goes by the tab text and not by all loaded forms.
        choose(QString::fromLatin1(c.menu));
        int opened = 0;
        for (forms::Form* f : forms::loadedForms())
            if (f->headerText() == QString::fromLatin1(c.tab))
                ++opened;
        EXPECT_EQ(opened, 2);
    }
}

TEST_F(MemberBooks, FamilyBookSearchesAsTheUserTypesAndShowsDetails)
{
    choose(QStringLiteral("mnuFamilyBook"));
    auto* w = newest<frmFamilyBook>();
    ASSERT_TRUE(w);
    EXPECT_EQ(cells(w->Grid, 0), (QStringList{"Abraham", "Baker", "Cherian"}));
    EXPECT_EQ(w->Grid->Rows(), 3 + 26);
    // No persons are listed until a family is chosen.
    EXPECT_EQ(w->Grid1->Rows(), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->strip->txtSearch[i]->text(), MemberSearchStrip::placeholders()[i]);

    // Entering a box clears its placeholder and searches: the family
    // without phone, address or city stays listed, as one without persons.
    focus(w->strip->txtSearch[1]);
    settle();
    EXPECT_EQ(w->strip->txtSearch[1]->text(), QString());
    EXPECT_EQ(cells(w->Grid, 0), (QStringList{"Abraham", "Baker", "Cherian"}));
    focus(w->strip->txtSearch[0]);
    settle();
    // Box 1 was left empty, so its placeholder comes back when the focus moves on.
    EXPECT_EQ(w->strip->txtSearch[1]->text(), MemberSearchStrip::placeholders()[1]);

    // A family chosen: its persons, details and the stock picture.
    w->Grid->RowColSet(0, 0);
    emit w->Grid->Click();
    EXPECT_EQ(w->txtFamilyID->text(), QStringLiteral("1"));
    EXPECT_EQ(cells(w->Grid1, 0), (QStringList{"Benjo", "joseph"}));   // Null cell number listed
    EXPECT_EQ(w->Grid1->CellText(1, 1), QStringLiteral("Contact"));   // held, never seen
    EXPECT_LT(w->Grid1->ColWidth(1), 15.f);                           // under a pixel
    EXPECT_EQ(shown(w->Grid1, 1, 5), QStringLiteral("01-02-1970"));
    EXPECT_EQ(w->lblPerson[0]->text(), QStringLiteral("Abraham"));
    EXPECT_EQ(w->lblPerson[2]->text(), QStringLiteral("Kochi - 682 (Kerala)"));
    EXPECT_EQ(w->lblPerson[3]->text(), QStringLiteral(" - "));
    EXPECT_EQ(w->imgPhoto->toolTip(), QStringLiteral("No Picture has been selected, Click here to select"));

    // A person chosen by a key: exactly "Married" shows the marriage date.
    w->Grid1->RowColSet(1, 0);
    // 40 is the code of the down arrow key; moving through the persons with it must show their
    // details just as a click does.
    int down = 40, shift = 0;
    emit w->Grid1->KeyUp(down, shift);
    EXPECT_EQ(w->lblPerson[0]->text(), QStringLiteral("joseph"));
    EXPECT_EQ(w->lblPerson[1]->text(), QStringLiteral(" ()"));
    EXPECT_EQ(w->lblPerson[6]->text(), QStringLiteral("Married On : 06-05-1995"));
    w->Grid1->RowColSet(0, 0);
    emit w->Grid1->Click();
    EXPECT_EQ(w->lblPerson[6]->text(), QStringLiteral("Contact"));   // "married" is another status
    int enter = 13;
    w->Grid1->RowColSet(1, 0);
    // Enter is released on joseph's row, yet the labels must still show Benjo from the click
    // before.
    emit w->Grid1->KeyUp(enter, shift);   // other keys leave the details
    EXPECT_EQ(w->lblPerson[0]->text(), QStringLiteral("Benjo"));
    w->Grid->RowColSet(10, 0);   // a blank row does nothing
    emit w->Grid->Click();
    EXPECT_EQ(w->txtFamilyID->text(), QStringLiteral("1"));

    // Person boxes narrow the families to those with such persons, and the
    // current family's persons; a search leaves the details.
    type(*w->strip, MemberSearchStrip::PersonName, QStringLiteral("Jo"));
    // "Jo" matches the start of a name: joseph brings Abraham's family and Jo brings Cherian's,
    // while Baker has no persons and drops out.
    EXPECT_EQ(cells(w->Grid, 0), (QStringList{"Abraham", "Cherian"}));
    EXPECT_EQ(cells(w->Grid1, 0), QStringList{"joseph"});
    EXPECT_EQ(w->lblPerson[0]->text(), QStringLiteral("Benjo"));
    // The person name "Jo" remains in force, and the city is matched from its start without regard
    // to case, so "kott" finds Kottayam.
    type(*w->strip, MemberSearchStrip::City, QStringLiteral("kott"));
    EXPECT_EQ(cells(w->Grid, 0), QStringList{"Cherian"});
    EXPECT_EQ(cells(w->Grid1, 0), QStringList{"joseph"});   // the chosen family stays current
    // A box holding its own placeholder counts as empty.
    type(*w->strip, MemberSearchStrip::City, MemberSearchStrip::placeholders()[MemberSearchStrip::City]);
    EXPECT_EQ(cells(w->Grid, 0), (QStringList{"Abraham", "Cherian"}));
}

TEST_F(MemberBooks, FamilyBookShowsTheStoredPhotoAndTheStockOneForAMissingFile)
{
    const QString file = programFolder.file(QStringLiteral("family.png"));
    QImage img(8, 8, QImage::Format_RGB32);
    // A plain red picture lets a single pixel tell the stored photo from the stock one.
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(file));
    QString stored = file;
    stored.replace(u'/', u'\\');   // as a Windows path keeps it
    exec(QStringLiteral("Update Family Set PhotoPath = ? Where FamilyID = 1"), {stored});
    exec(QStringLiteral("Update Family Set PhotoPath = '/nowhere/gone.jpg' Where FamilyID = 3"));
    choose(QStringLiteral("mnuFamilyBook"));
    auto* w = newest<frmFamilyBook>();
    ASSERT_TRUE(w);
    w->Grid->RowColSet(0, 0);
    emit w->Grid->Click();
    // The tool tip keeps the path as stored, with backslashes, while the red pixel below shows
    // that the file was still found, so the path has to be converted before loading.
    EXPECT_EQ(w->imgPhoto->toolTip(), QStringLiteral("Picture located at : ") + stored);
    EXPECT_EQ(w->imgPhoto->pixmap().toImage().pixel(0, 0), QColor(Qt::red).rgb());
    w->Grid->RowColSet(2, 0);
    emit w->Grid->Click();
    EXPECT_EQ(w->imgPhoto->toolTip(), QStringLiteral("Picture located at : /nowhere/gone.jpg"));
    EXPECT_FALSE(w->imgPhoto->pixmap().isNull());
    // The picture must not be red: the photo of the family chosen before may not remain when the
    // new file is missing.
    EXPECT_NE(w->imgPhoto->pixmap().toImage().pixel(0, 0), QColor(Qt::red).rgb());
}

TEST_F(MemberBooks, PersonBookListsSearchesAndShowsTheFamilysPicture)
{
    // Jo gets a photo of his own while his family has none, so the tool tip checked below tells
    // which of the two the book uses.
    exec(QStringLiteral("Update Person Set PhotoPath = 'own.jpg' Where PersonID = 13"));
    choose(QStringLiteral("mnuPersonBook"));
    auto* w = newest<frmPersonBook>();
    ASSERT_TRUE(w);
    // Null cell numbers and family fields listed; no person without a family row.
    EXPECT_EQ(cells(w->Grid1, 0), (QStringList{"Benjo", "Jo", "joseph"}));
    EXPECT_EQ(w->Grid1->Rows(), 3 + 20);
    // Row 0 is current as soon as the book opens, but that does not count as a choice, so the
    // labels stay empty.
    EXPECT_EQ(w->Grid1->Row(), 0);
    EXPECT_EQ(w->lblPerson[0]->text(), QString());   // nothing picked yet
    EXPECT_EQ(w->Grid1->CellText(1, 1), QStringLiteral("Cherian"));
    EXPECT_EQ(w->Grid1->CellText(1, 3), QStringLiteral("Kottayam"));

    type(*w->strip, MemberSearchStrip::PersonName, QStringLiteral("jo"));
    EXPECT_EQ(cells(w->Grid1, 0), (QStringList{"Jo", "joseph"}));
    // "Ko" begins both Kochi and Kottayam, so both persons remain.
    type(*w->strip, MemberSearchStrip::City, QStringLiteral("Ko"));
    EXPECT_EQ(cells(w->Grid1, 0), (QStringList{"Jo", "joseph"}));
    // The phone searched is the family's: Jo's own number is 77, and he is found through Cherian's
    // 0484.
    type(*w->strip, MemberSearchStrip::Phone, QStringLiteral("04"));
    EXPECT_EQ(cells(w->Grid1, 0), QStringList{"Jo"});

    w->Grid1->RowColSet(0, 0);
    emit w->Grid1->Click();
    EXPECT_EQ(w->lblPerson[0]->text(), QStringLiteral("Jo"));
    // Jo has no date of birth, so only the caption is shown.
    EXPECT_EQ(w->lblPerson[5]->text(), QStringLiteral("Date of Birth : "));
    EXPECT_EQ(w->lblPerson[7]->text(), QStringLiteral("Hill "));
    EXPECT_EQ(w->lblPerson[10]->text(), QStringLiteral("0484"));
    // The family's (stock) picture, not the person's own.
    EXPECT_EQ(w->imgPhoto->toolTip(), QStringLiteral("No Picture has been selected, Click here to select"));

    // A pattern the engine refuses is reported; the list stays.
    type(*w->strip, MemberSearchStrip::Phone, QString());
    // The answer is queued before the text is typed, because the message box appears during the
    // search. The pattern "[a" is refused for its unclosed bracket.
    boxes.answer(vbOK);
    type(*w->strip, MemberSearchStrip::PersonName, QStringLiteral("[a"));
    EXPECT_EQ(cells(w->Grid1, 0), (QStringList{"Jo", "joseph"}));
    EXPECT_TRUE(boxes.last().title.startsWith(QLatin1String("Info No. : ")));
}

// A full name without a middle name is stored with two blanks: typed as
// people write it, with one, it is found in both books.
TEST_F(MemberBooks, ANameTypedWithOneBlankFindsTheNameStoredWithTwo)
{
    person(15, 2, QStringLiteral("Peter  D'Costa"), QVariant(), QStringLiteral("Single"), QVariant(), QVariant());
    person(16, 3, QString::fromUtf8("प्रिया  शर्मा"), QVariant(), QStringLiteral("Single"), QVariant(), QVariant());
    struct Case {
        const char* typed;
        const char* family;
        const char* person;
    };
    // Each text must find its person whether the gap is typed with one blank or two. The
    // apostrophe must not break the query, and the Devanagari name shows that the rule is not
    // limited to Latin letters.
    const Case cases[] = {
        {"Peter D'Costa", "Baker", "Peter  D'Costa"},
        {"Peter  D'C", "Baker", "Peter  D'Costa"},
        {"प्रिया शर्मा", "Cherian", "प्रिया  शर्मा"},
    };
    choose(QStringLiteral("mnuFamilyBook"));
    auto* families = newest<frmFamilyBook>();
    choose(QStringLiteral("mnuPersonBook"));
    auto* persons = newest<frmPersonBook>();
    ASSERT_TRUE(families && persons);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        for (MemberSearchStrip* strip : {families->strip.get(), persons->strip.get()}) {
            QLineEdit* box = strip->txtSearch[MemberSearchStrip::PersonName];
            focus(box);
            // Both books stay open through all cases, so the text of the case before has to be
            // removed first.
            box->clear();
            typeText(box, QString::fromUtf8(c.typed));
            settle();
        }
        EXPECT_EQ(cells(families->Grid, 0), QStringList{QString::fromUtf8(c.family)});
        EXPECT_EQ(cells(persons->Grid1, 0), QStringList{QString::fromUtf8(c.person)});
    }
}

TEST_F(MemberBooks, NeedBookListsEachPersonAndNeedAndChoosesANeedById)
{
    exec(QStringLiteral("Insert Into Need (NeedID, NeedName) Values (1, 'Prayer')"));
    exec(QStringLiteral("Insert Into Need (NeedID, NeedName) Values (2, 'Visit')"));
    // A Master row carries its own copies of the person and need names. The rows below give some
    // of them other names than the Person and Need tables hold, to show which source the book
    // reads.
    auto master = [&](double person, const QString& name, double familyId, double need, const QString& needName) {
        exec(QStringLiteral("Insert Into Master (PersonID, PersonName, FamilyID, MasterType, MasterID, MasterName) Values (?, ?, ?, 'Need', ?, ?)"),
             {person, name, familyId, need, needName});
    };
    master(11, QStringLiteral("Joe (old name)"), 1, 1, QStringLiteral("Prayer"));
    master(11, QStringLiteral("Joe (old name)"), 1, 2, QStringLiteral("Visit"));
    master(12, QStringLiteral("Benjo"), 1, 2, QStringLiteral("Old Visit Name"));
    master(13, QStringLiteral("Jo"), 3, 1, QStringLiteral("Prayer"));
    master(14, QStringLiteral("Orphan"), 9, 1, QStringLiteral("Prayer"));   // no family row
    master(99, QStringLiteral("Gone"), 1, 1, QStringLiteral("Prayer"));     // no person row
    choose(QStringLiteral("mnuNeedsReport"));
    auto* w = newest<frmNeedBook>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cboNeedName->itemText(0), QStringLiteral("----Select A Need----"));
    // Of six rows four are listed: person 14 has no family row and person 99 no person row. The
    // order follows the need name stored in the Master row.
    EXPECT_EQ(cells(w->Grid1, 0), (QStringList{"Old Visit Name", "Prayer", "Prayer", "Visit"}));
    EXPECT_EQ(w->Grid1->Rows(), 4 + 26);
    EXPECT_EQ(w->Grid1->Row(), 0);
    // The stored person name; the family's phone searched, the person's shown.
    EXPECT_TRUE(cells(w->Grid1, 1).contains(QStringLiteral("Joe (old name)")));

    chooseComboItem(w->cboNeedName, QStringLiteral("Visit"));
    EXPECT_EQ(cells(w->Grid1, 0).size(), 4);   // nothing until OK
    // The need, unlike the search boxes, takes effect only at this click.
    click(w->cmdOK);
    EXPECT_EQ(cells(w->Grid1, 0), (QStringList{"Old Visit Name", "Visit"}));   // by identifier
    type(*w->strip, MemberSearchStrip::PersonName, QStringLiteral("jos"));   // the current name
    // "jos" matches joseph in the Person table, though the name shown is the stored "Joe (old
    // name)", which does not begin with it. The chosen need still applies, so one of this person's
    // two rows is left.
    EXPECT_EQ(cells(w->Grid1, 1), QStringList{"Joe (old name)"});
    EXPECT_EQ(shown(w->Grid1, 0, 8), QStringLiteral("01-02-1970"));
}

} // namespace palvo::test::members
