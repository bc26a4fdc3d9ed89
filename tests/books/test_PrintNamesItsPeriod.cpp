// Every book window whose dates can be typed: the period typed into its
// boxes (left by Tab or Enter) is the period its rows are built for and the
// period its print names; dates typed after the build never rename the rows
// printed.

#include "BooksFixture.h"

#include "books/AccountBook.h"
#include "books/InterestForms.h"
#include "books/frmLogBook.h"
#include "books/frmPeriodFrame.h"
#include "common/modVoucherModify.h"
#include "platform/forms/ComboBox.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ListView.h"
#include "platform/forms/ModelListView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <functional>

namespace palvo::test::books {
namespace {

class PrintNamesItsPeriod : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        registerInterestForms();
        writeCashDay();
        // A capital account moved in May, for the capital accounts statement.
        write().account(401, QStringLiteral("Partner A"), 1);
        write().voucher(6, day(2024, 5, 5), QStringLiteral("Journal"), {{1, "Cash", "D", 100}, {401, "Partner A", "C", 100}});
        // A second month, so that a period that is not the one built shows.
        VoucherWriter w = write();
        w.voucher(4, day(2024, 6, 10), QStringLiteral("Receipt"), {{1, "Cash", "D", 75}, {104, "Sales", "C", 75}});
        db().Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, Date, VchNo, TransactionType, AccountName, ItemID, ItemName,"
                                    " ShortNarration, Qty, Price, Subtotal, ON1) Values (5, ?, '7', 'Purchase', 'Party', 1, 'Rice',"
                                    " 'bags', 2, 40, 80, 0)"),
                     {day(2024, 5, 1)});
        OpenCompanyListDatabase();
    }

    // Every text of every staged row, one text a row.
    static QStringList stagedTexts(dao::Database& from)
    {
        QStringList out;
        auto rs = from.OpenRecordset(QStringLiteral("Select * From Printing"));
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QVariant v = rs->Fields(i).Value();
                row << (vb::IsNullOrEmpty(v) || v.typeId() == QMetaType::QByteArray ? QString() : vb::CStr(v));
            }
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }

    double cashGroup() { return vb::CDbl(db().OpenRecordset(QStringLiteral("Select AccountsGroupID From Account Where AccountID = 1"))->Fields(0).Value()); }

    static void type(QLineEdit* box, const QString& date, const QString& leave)
    {
        focus(box);
        // An account list that dropped open as it took the focus: closed as the user closes it.
        while (QApplication::activePopupWidget())
            pressKey(Qt::Key_Escape);
        replaceText(box, date, true);
        typeText(leave);
        settle();
    }
};

struct BookCase {
    const char* form;
    const char* header;                              // the caption a menu command sets, or none
    std::function<void(forms::Form*)> choose;        // the account, where the book has one
    std::function<void(forms::Form*)> run;           // OK, as the user clicks it
    std::function<void(forms::Form*)> print;
    bool companyList = false;                        // staged in the company list's Printing
    bool namesTo = true;                             // the title names the To date too, not the From date alone
};

template <class W>
static std::function<void(forms::Form*)> clickOk()
{
    return [](forms::Form* f) { static_cast<W*>(f)->cmdOK->click(); };
}

static void chooseCash(QComboBox* box)
{
    box->setCurrentIndex(box->findText(QStringLiteral("Cash")));
    ASSERT_GE(box->currentIndex(), 0);
}

TEST_F(PrintNamesItsPeriod, EveryBookPrintsThePeriodItsRowsWereBuiltFor)
{
    const auto frame = [](forms::Form* f) { return static_cast<BookFrame*>(f); };
    const auto bookOk = [frame](forms::Form* f) { frame(f)->cmdOK->click(); };
    const auto bookPrint = [frame](forms::Form* f) { frame(f)->cmdPrint->click(); };
    const auto accountBook = [](forms::Form* f) { chooseCash(static_cast<AccountBookFrame*>(f)->cboAccountName); };
    const auto period = [](forms::Form* f) { return static_cast<PeriodFrame*>(f); };
    const auto periodOk = [period](forms::Form* f) { period(f)->cmdOK->click(); };
    const auto periodPrint = [period](forms::Form* f) { period(f)->cmdPrint->click(); };
    const auto interestAccount = [period](forms::Form* f) {
        chooseCash(period(f)->cboAccountName);
        period(f)->txtInterestRate->setText(QStringLiteral("12"));
    };
    const BookCase cases[] = {
        {"frmDayBookTotal", nullptr, {}, bookOk, bookPrint},
        {"frmPaymentRegister", "RECEIPT REGISTER", {}, bookOk, bookPrint},
        {"frmDayBookDetailed", nullptr, {}, bookOk, bookPrint},
        {"frmPurchaseRegister", nullptr, {}, bookOk, bookPrint, true},
        {"frmLedger2", nullptr, accountBook, bookOk, bookPrint},
        {"frmCashBook", nullptr, accountBook, bookOk, bookPrint},
        {"frmHandyCashBook", nullptr, accountBook, bookOk, bookPrint, false, false},
        {"frmLogBook", nullptr, [](forms::Form* f) { chooseCash(static_cast<frmLogBook*>(f)->cboAccountName); },
         [](forms::Form* f) { static_cast<frmLogBook*>(f)->cmdOK->click(); },
         [](forms::Form* f) { static_cast<frmLogBook*>(f)->cmdPrint->click(); }},
        {"frmSimpleInterest", nullptr, interestAccount, periodOk, periodPrint},
        {"frmIntrestCalculation", nullptr, interestAccount, periodOk, periodPrint},
        {"frmIntrestCalculationOnBalance", nullptr, interestAccount, periodOk, periodPrint},
        {"frmGroupLedger", nullptr,
         [this](forms::Form* f) {
             auto* box = static_cast<PeriodFrame*>(f)->cboAccountName;
             forms::setListIndex(box, FindComboIndexById(box, cashGroup()));
             ASSERT_GE(box->currentIndex(), 0);
         },
         periodOk, periodPrint},
        {"frmCapitalLedger", nullptr, {}, periodOk, periodPrint},
    };
    for (const BookCase& c : cases) {
        for (const char* leave : {"\t", "\r"}) {
            SCOPED_TRACE(std::string(c.form) + (leave[0] == '\t' ? " Tab" : " Enter"));
            db().Execute(QStringLiteral("Delete From Printing"));
            connections().CompanyListDatabase->Execute(QStringLiteral("Delete From Printing"));
            dao::Database& staged = c.companyList ? *connections().CompanyListDatabase : db();
            auto* w = openWindow<forms::Form>(QString::fromLatin1(c.form),
                                              c.header ? QString::fromLatin1(c.header) : QString());
            auto* from = w->findChild<QLineEdit*>(QStringLiteral("txtFromDate"));
            auto* to = w->findChild<QLineEdit*>(QStringLiteral("txtDate"));
            auto* toPicker = w->findChild<forms::DatePicker*>(QStringLiteral("dtpToDate"));
            ASSERT_TRUE(from && to && toPicker);
            if (c.choose)
                c.choose(w);
            showActive(w);
            settle();
            type(from, QStringLiteral("01/05/2024"), QString::fromLatin1(leave));
            type(to, QStringLiteral("31/05/2024"), QString::fromLatin1(leave));
            // Enter out of the To box may move on to OK; the click is the user's.
            c.run(w);
            settle();
            c.print(w);
            settle();
            QStringList rows = stagedTexts(staged);
            ASSERT_FALSE(rows.isEmpty());
            for (const QString& row : rows) {
                EXPECT_TRUE(row.contains(QStringLiteral("01-05-2024"))) << row.toStdString();
                EXPECT_TRUE(!c.namesTo || row.contains(QStringLiteral("31-05-2024"))) << row.toStdString();
                EXPECT_FALSE(row.contains(QStringLiteral("10-06-2024"))) << row.toStdString();
            }

            // Another period typed after the build: the rows of May are
            // printed under May, or nothing is printed.
            db().Execute(QStringLiteral("Delete From Printing"));
            connections().CompanyListDatabase->Execute(QStringLiteral("Delete From Printing"));
            type(from, QStringLiteral("01/06/2024"), QStringLiteral("\t"));
            type(to, QStringLiteral("30/06/2024"), QStringLiteral("\t"));
            ASSERT_EQ(toPicker->Value(), day(2024, 6, 30));
            c.print(w);
            settle();
            rows = stagedTexts(staged);
            for (const QString& row : rows) {
                EXPECT_TRUE(row.contains(QStringLiteral("01-05-2024"))) << row.toStdString();
                for (const char* other : {"01-06-2024", "30-06-2024", "10-06-2024"})
                    EXPECT_FALSE(row.contains(QLatin1String(other))) << other << ": " << row.toStdString();
            }
            w->Unload();
            settle();
        }
    }
}

} // namespace
} // namespace palvo::test::books
