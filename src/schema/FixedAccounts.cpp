// The fixed accounts that interest, old-balance and job-charge postings rely
// on: 990 and 991, 92 and 989.

#include "common/ShowError.h"
#include "schema/UpgradeSupport.h"

#include <initializer_list>

namespace palvo {

using namespace upgrade;

namespace {

bool accountExists(dao::Database& d, qint16 id)
{
    return d.OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ") + QString::number(id))->RecordCount() != 0;
}

// Each account is looked for by its own id, so that one present account of
// a pair neither hides the other nor is added a second time.
void addMissingAccounts(DatabaseVariable& db, std::initializer_list<FixedAccount> accounts)
{
    try {
        dao::Database& d = use(db);
        for (const FixedAccount& a : accounts) {
            if (!accountExists(d, a.id))
                addAccountRow(d, a);
        }
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
    }
}

} // namespace

// Adds one row: the 37 columns in their order, numbers as 16-bit constants,
// every other text the empty string.
void upgrade::addAccountRow(dao::Database& d, const FixedAccount& a)
{
    const QString name = QString::fromLatin1(a.name);
    const QString empty = QStringLiteral("");
    const QVariant zero = QVariant::fromValue(qint16(0));
    auto rs = d.OpenRecordset(QStringLiteral("Select * From Account"));
    rs->AddNew();
    auto put = [&](const char* column, const QVariant& value) { rs->Fields(QString::fromLatin1(column)).SetValue(value); };
    put("AccountID", QVariant::fromValue(a.id));
    put("AccountName", name);
    put("PrintName", name);
    put("AccountsGroupID", QVariant::fromValue(a.groupId));
    put("AccountsGroupName", QString::fromLatin1(a.groupName));
    put("PartyType", QStringLiteral("N.A."));
    put("OpBal", zero);
    put("DC", QStringLiteral("D"));
    put("OpBal1", zero);
    put("DC1", QStringLiteral("D"));
    for (const char* column : {"Address", "Address2", "City", "State", "Phone", "Mobile", "Email", "CSTNo", "ITPAN", "TINNo"})
        put(column, empty);
    put("Tag", QStringLiteral("Y"));
    put("DLNo1", empty);
    put("DLNo2", empty);
    for (const char* column : {"CreditLimit", "BillLimit", "BillByBill", "CreditDaysSale", "CreditDaysPurchase", "TDSCategoryID"})
        put(column, zero);
    put("TDSCategoryName", empty);
    put("PayeeID", zero);
    put("PayeeName", empty);
    put("AnnualDR", zero);
    put("HalfYearlyDR", zero);
    put("OT1", empty);
    put("OT2", empty);
    put("OT3", empty);
    rs->Update();
}

const std::vector<FixedAccount>& upgrade::interestAccounts()
{
    static const std::vector<FixedAccount> accounts = {
        {990, "Interest Receivable A/c", 14, "Loans & Advances (Asset)"},
        {991, "Interest Payable A/c", 25, "Expenses (Indirect/Admn.)"}};
    return accounts;
}

void AddInterestAccounts(DatabaseVariable& db)
{
    addMissingAccounts(db, {interestAccounts()[0], interestAccounts()[1]});
}

void AddOldBalanceAccount(DatabaseVariable& db)
{
    addMissingAccounts(db, {{92, "Old Balance A/c", 16, "Sundry Debtors"}});
}

void AddJobChargesAccount(DatabaseVariable& db)
{
    addMissingAccounts(db, {{989, "Job Charges", 25, "Expenses (Indirect/Admn.)"}});
}

} // namespace palvo
