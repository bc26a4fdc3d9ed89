#pragma once

// An organisation made from the built template, with helpers to add groups,
// accounts, vouchers, items and settings, and the books of known vouchers
// that the balance, group and profit tests compute by hand.

#include "common/Connections.h"
#include "common/Session.h"
#include "common/modOpeners.h"
#include "platform/dao/dao.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Form.h"
#include "platform/vb/vb.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTest.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <initializer_list>

namespace palvo::test {

inline QDateTime day(int y, int m, int d) { return vb::MakeDate(y, m, d); }

// Empty as the queries give it after an error, Null, and a number.
inline bool isEmptyResult(const QVariant& v) { return vb::IsEmpty(v); }
inline double amount(const QVariant& v) { return vb::IsNullOrEmpty(v) ? -999999 : vb::CDbl(v); }

// Copies the built template into `folder` (created) as Dazozorovi12.mdb.
inline void copyTemplate(const QString& folder)
{
    QDir().mkpath(folder);
    const QString target = folder + QStringLiteral("/Dazozorovi12.mdb");
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(QStringLiteral(PALVO_BUILD_DIR "/templates/base/Dazozorovi12.mdb"), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

struct Posting {
    double account;
    const char* dc;
    double amount;
};

// Rows of an organisation database.
class Books {
public:
    explicit Books(dao::Database& db) : db_(db) {}

    dao::Database& db() { return db_; }

    // The tables the structure upgrade adds, as far as the queries read
    // them, where the template lacks them.
    void addUpgradeTables()
    {
        const auto create = [&](const char* sql) {
            try {
                db_.Execute(QString::fromLatin1(sql));
            } catch (const vb::Error& e) {
                if (e.Number() != vb::err::TableExists)
                    throw;
            }
        };
        create("Create Table Title (TitleID Double, TitleName Text(255), GPRatio Double)");
        create("Create Table TradingSettings (TitleID Double, Side Text(255), AccountID Double, AccountName Text(255))");
        create("Create Table Transaction5 (ItemID Double, AccountID Double, TransactionType Text(255), SubType Text(255),"
               " Qty Double, Date DateTime)");
        create("Create Table Document (DocumentID Double, DocumentName Text(255), VchNo Double)");
    }

    void group(double id, const QString& name, double under)
    {
        db_.Execute(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup,"
                                   " UnderGroupID, Tag, DC) Values (?, ?, 'N', ?, 'Y', 'D')"),
                    {id, name, under});
    }

    void account(double id, const QString& name, double group, const QVariant& opBal, const QVariant& dc)
    {
        db_.Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, OM1)"
                                   " Values (?, ?, ?, ?, ?, '')"),
                    {id, name, group, opBal, dc});
    }

    void opening(double id, const QVariant& opBal, const QVariant& dc)
    {
        db_.Execute(QStringLiteral("Update Account Set OpBal = ?, DC = ? Where AccountID = ?"), {opBal, dc, id});
    }

    void voucher(double id, const QDateTime& date, const QString& type, std::initializer_list<Posting> postings = {})
    {
        db_.Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (?, ?, ?, ?)"),
                    {id, type, id, date});
        for (const Posting& p : postings)
            post(id, date, type, p.account, QString::fromLatin1(p.dc), p.amount);
    }

    void post(double voucher, const QDateTime& date, const QString& type, double account, const QString& dc, double amount)
    {
        db_.Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount)"
                                   " Values (?, ?, ?, ?, '', ?, ?)"),
                    {voucher, date, type, account, dc, amount});
    }

    // Every posting's AccountName from its account, as the entry windows write them.
    void nameTranAccounts()
    {
        db_.Execute(QStringLiteral("Update Tran Set AccountName = (Select AccountName From Account"
                                   " Where Account.AccountID = Tran.AccountID)"));
    }

    void option(const QString& column, const QVariant& value)
    {
        db_.Execute(QStringLiteral("Update Options Set ") + column + QStringLiteral(" = ?"), {value});
    }

    void financialYear(const QDateTime& start, const QDateTime& end)
    {
        db_.Execute(QStringLiteral("Delete From FinancialYear"));
        db_.Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"), {start, end});
    }

    void closingStock(int month, double value, const QString& dc = QStringLiteral("D"))
    {
        db_.Execute(QStringLiteral("Update ClosingStock Set ClosingStockValue = ?, DC = ? Where Month = ?"),
                    {value, dc, month});
    }

    // The books of known vouchers (financial year April 2024 to March 2025).
    //
    // Groups added: 200 Local Debtors under 16, 201 Town Debtors under 200,
    // 202 Freight under 22, 203 Office under 25, 204 Deep under 203,
    // 205 Bank Sub under 12.
    // Accounts (OpBal, DC): 1 Cash (1000 D), 2 Closing Stock (1000 D),
    // 101 Ram Traders g200 (500 C), 102 Town Party g201 (250 D), 103 Creditor
    // g17, 104 Sales g23 (C), 105 Freight In g202, 106 Stationery g203,
    // 107 Deep Expense g204, 108 Donations g27 (C), 109 Bank g12, 110 Bank Sub
    // Account g205, 111 Capital g1 (1000 C), 112 Blank Side g100 (50 ""),
    // 113 Lower Side g100 (70 "d"), 114 Tax Payable g21 (80 C), 115 Bank Two
    // g28 (100 D); template accounts 5 Purchases g22, 7 Bank Charges g25.
    void addKnownBooks()
    {
        dao::Transaction tx(db_);
        financialYear(day(2024, 4, 1), day(2025, 3, 31));
        group(200, QStringLiteral("Local Debtors"), 16);
        group(201, QStringLiteral("Town Debtors"), 200);
        group(202, QStringLiteral("Freight"), 22);
        group(203, QStringLiteral("Office"), 25);
        group(204, QStringLiteral("Deep"), 203);
        group(205, QStringLiteral("Bank Sub"), 12);
        opening(1, 1000.0, QStringLiteral("D"));
        opening(2, 1000.0, QStringLiteral("D"));
        account(101, QStringLiteral("Ram Traders"), 200, 500.0, QStringLiteral("C"));
        account(102, QStringLiteral("Town Party"), 201, 250.0, QStringLiteral("D"));
        account(103, QStringLiteral("Creditor A"), 17, 0.0, QStringLiteral("D"));
        account(104, QStringLiteral("Sales"), 23, 0.0, QStringLiteral("C"));
        account(105, QStringLiteral("Freight In"), 202, 0.0, QStringLiteral("D"));
        account(106, QStringLiteral("Stationery"), 203, 0.0, QStringLiteral("D"));
        account(107, QStringLiteral("Deep Expense"), 204, 0.0, QStringLiteral("D"));
        account(108, QStringLiteral("Donations"), 27, 0.0, QStringLiteral("C"));
        account(109, QStringLiteral("Bank"), 12, 0.0, QStringLiteral("D"));
        account(110, QStringLiteral("Bank Sub Account"), 205, 0.0, QStringLiteral("D"));
        account(111, QStringLiteral("Capital"), 1, 1000.0, QStringLiteral("C"));
        account(112, QStringLiteral("Blank Side"), 100, 50.0, QString(QLatin1String("")));
        account(113, QStringLiteral("Lower Side"), 100, 70.0, QStringLiteral("d"));
        account(114, QStringLiteral("Tax Payable"), 21, 80.0, QStringLiteral("C"));
        account(115, QStringLiteral("Bank Two"), 28, 100.0, QStringLiteral("D"));

        voucher(1, day(2024, 4, 10), QStringLiteral("Journal"), {{101, "D", 1200}, {104, "C", 1200}});
        voucher(2, day(2024, 5, 15), QStringLiteral("Receipt"), {{1, "D", 300}, {101, "C", 300}});
        voucher(3, day(2024, 6, 1), QStringLiteral("Journal"), {{5, "D", 5000}, {103, "C", 5000}});
        voucher(4, day(2025, 1, 15), QStringLiteral("Receipt"), {{1, "D", 6800}, {104, "C", 6800}});
        voucher(5, day(2024, 7, 1), QStringLiteral("Payment"), {{103, "D", 4300}, {1, "C", 4300}});
        voucher(6, day(2024, 8, 1), QStringLiteral("Payment"), {{7, "D", 1500}, {1, "C", 1500}});
        voucher(7, day(2024, 9, 1), QStringLiteral("Receipt"), {{1, "D", 300}, {108, "C", 300}});
        voucher(8, day(2024, 10, 1), QStringLiteral("Payment"), {{105, "D", 200}, {1, "C", 200}});
        voucher(9, day(2024, 5, 20), QStringLiteral("Payment"), {{106, "D", 100}, {1, "C", 100}});
        voucher(10, day(2024, 5, 25), QStringLiteral("Payment"), {{107, "D", 999}, {1, "C", 999}});
        voucher(11, day(2025, 4, 5), QStringLiteral("Journal"), {{101, "D", 50}, {104, "C", 50}});
        voucher(12, day(2024, 12, 1), QStringLiteral("Contra"), {{109, "D", 100}, {115, "C", 100}});

        // Stock valued by hand: opening from group 15, closing 2000 in March.
        option(QStringLiteral("BillFooter1"), QStringLiteral("Manual"));
        option(QStringLiteral("ClosingStockValuation"), QStringLiteral("Manual"));
        closingStock(3, 2000);
        tx.Commit();
    }

private:
    dao::Database& db_;
};

// A test with its own program folder, scripted boxes and an organisation
// opened from the template (with the upgrade's tables the queries read).
class OrganisationTest : public ::testing::Test {
protected:
    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    ScopedDialogs installBoxes{boxes};
    QString folder;

    void SetUp() override
    {
        resetConnections();
        resetSession();
        resetVoucherHandOff();
        folder = programFolder.path() + QStringLiteral("/Data 1");
        copyTemplate(folder);
        connections().OrganisationFolder = folder;
        OpenOrganisationDatabase();
        ASSERT_TRUE(connections().OrganisationDatabase);
        books().addUpgradeTables();
    }

    void TearDown() override
    {
        unloadAllWindows();
        resetVoucherHandOff();
        resetConnections();
    }

    dao::Database& db() { return *connections().OrganisationDatabase; }
    Books books() { return Books(db()); }

    // Expects the next error box; returns its text afterwards through `boxes`.
    void expectBox() { boxes.answer(vb::vbOK); }
};

} // namespace palvo::test
