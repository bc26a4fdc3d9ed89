#pragma once

// A small chart for the ledger and the cash books: cash (1), a bank (201),
// petty cash in a group under cash (202), a party with an opening balance,
// a city, phones and an audit date (203), a donations income (204), two
// expenses (205, 206) and a discount account (207); and a fortnight of
// vouchers of the common kinds, a discounted quick payment and a giving.

#include "BooksFixture.h"

#include <QComboBox>
#include <QTest>

namespace palvo::test::books {

class LedgerTest : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        db().Execute(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID, Tag, DC)"
                                    " Values (210, 'Petty Cash Boxes', 'N', 11, 'Y', 'D')"));
        VoucherWriter w = write();
        w.account(201, QStringLiteral("Bank SBI"), 12);
        w.account(202, QStringLiteral("Petty Cash"), 210);
        w.account(203, QStringLiteral("Ram Traders"), 16);
        w.account(204, QStringLiteral("Donations"), 27);
        w.account(205, QStringLiteral("Electricity"), 25);
        w.account(206, QStringLiteral("Rent"), 25);
        w.account(207, QStringLiteral("Discount"), 27);
        db().Execute(QStringLiteral("Update Account Set OpBal = 1000, DC = 'D', City = 'Pune', Phone = '2345', Mobile = '98765',"
                                    " OD1 = ? Where AccountID = 203"),
                     {day(2024, 3, 31)});
        w.voucher(1, day(2024, 5, 1), QStringLiteral("Receipt"), {{1, "Cash", "D", 500}, {204, "Donations", "C", 500}},
                  QStringLiteral("Sunday offering"));
        w.voucher(2, day(2024, 5, 1), QStringLiteral("Payment"),
                  {{205, "Electricity", "D", 600}, {206, "Rent", "D", 400}, {1, "Cash", "C", 1000}}, QStringLiteral("Bills"));
        quickPayment(3, day(2024, 5, 2));
        w.voucher(4, day(2024, 5, 3), QStringLiteral("Giving"), {{1, "Cash", "D", 300}, {204, "Donations", "C", 300}});
        // Cash and bank debited together: the cash row is not the whole side.
        w.voucher(5, day(2024, 5, 3), QStringLiteral("Journal"),
                  {{1, "Cash", "D", 200}, {201, "Bank SBI", "D", 100}, {203, "Ram Traders", "C", 300}});
        w.voucher(6, day(2024, 6, 1), QStringLiteral("Receipt"), {{1, "Cash", "D", 50}, {203, "Ram Traders", "C", 50}});
    }

    // Settles 1000 of Ram Traders' bill with 950 in cash and 50 discount.
    void quickPayment(double id, const QDateTime& date)
    {
        db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (?, 'Quick Payment', ?, ?)"),
                     {id, id, date});
        const QString tran = QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount, ON2, ON3)"
                                            " Values (?, ?, 'Quick Payment', ?, ?, ?, ?, ?, ?)");
        db().Execute(tran, {id, date, 203.0, QStringLiteral("Ram Traders"), QStringLiteral("D"), 1000.0, 950.0, 50.0});
        db().Execute(tran, {id, date, 1.0, QStringLiteral("Cash"), QStringLiteral("C"), 950.0, vb::Null(), vb::Null()});
        db().Execute(tran, {id, date, 207.0, QStringLiteral("Discount"), QStringLiteral("C"), 50.0, vb::Null(), vb::Null()});
    }

    // A key on an account list: its focus drops the list down, which the key
    // reaches closed again.
    static void keyOn(QComboBox* combo, Qt::Key key)
    {
        showActive(combo->window());
        combo->setFocus(Qt::OtherFocusReason);
        settle();
        combo->hidePopup();
        settle();
        QTest::keyPress(combo, key);
        settle();
        QTest::keyRelease(combo, key);
        settle();
    }

    // Makes the organisation mapped to a previous year's database in `name`,
    // its financial year 2023-24, and returns that database.
    std::shared_ptr<dao::Database> mapPreviousYear(const QString& name = QStringLiteral("Data 0"))
    {
        const QString previous = programFolder.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(placeTemplate(previous));
        auto old = dao::OpenDatabase(previous + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
        old->Execute(QStringLiteral("Delete From FinancialYear"));
        old->Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"), {day(2023, 4, 1), day(2024, 3, 31)});
        db().Execute(QStringLiteral("Update Company Set OM1 = ?, ON1 = 1"), {previous});
        return old;
    }
};

} // namespace palvo::test::books
