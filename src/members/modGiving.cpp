#include "members/modGiving.h"

#include "accounts/modQuickEntry.h"
#include "common/Connections.h"
#include "common/RecordIdentifiers.h"
#include "common/StoredRecord.h"
#include "platform/dao/dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/report/RecordsetSource.h"
#include "platform/report/Report.h"
#include "platform/vb/vb.h"
#include "reports/ReportDesigns.h"

#include <cmath>

namespace palvo {

namespace {

const QString GivingType = QStringLiteral("Giving");

// The giver or pledger read inside the save's transaction: still there
// (raises when another desk deleted the person), under the name stored now.
// An entry changed that named him already keeps him once he is deleted (a
// deleted person's givings and pledges stay), under the name it holds:
// `kept` reads that name by the entry's identifier and person.
QString storedPersonName(dao::Database& db, double PersonID, const QString& shown, double replaceVoucherID,
                         const QString& kept)
{
    if (replaceVoucherID != 0 && db.OpenRecordset(StoredNameRead(kReferredPerson), {PersonID})->Eof()) {
        auto held = db.OpenRecordset(kept, {replaceVoucherID, PersonID});
        if (!held->Eof())
            return vb::IsNullOrEmpty(held->Fields(0).Value()) ? QString() : vb::CStr(held->Fields(0).Value());
    }
    return StoredName(db, kReferredPerson, PersonID, shown);
}

QVariant textOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QVariant(QString()) : QVariant(vb::CStr(v)); }

// The giving as the quick entry its save writes, without its postings.
QuickEntry givingEntry(const Giving& g, double replaceVoucherID)
{
    QuickEntry e;
    e.TransactionType = GivingType;
    // A new giving always takes the next number of its series in the save.
    e.VchNo = replaceVoucherID != 0 ? vb::Val(g.VchNo) : 0;
    e.PurchaseBillNo = g.VchNo;
    e.numberingMode = QStringLiteral("Automatic");
    e.Date = g.Date;
    e.AccountID = g.ModeID;
    e.AccountName = g.ModeName;
    e.PartyID = g.IncomeID;
    e.PartyName = g.IncomeName;
    e.ChequeNo = g.ChequeNo;
    e.ChequeDate = g.ChequeDate;
    e.BankName = g.BankName;
    // Money as the Currency type holds it: 18482.92 + 0, not 18482.920000000002.
    e.TotalAmount = (vb::CurrencyFromDouble(g.Amount) + vb::CurrencyFromDouble(g.Advantage)).toDouble();
    e.BasicAmount = g.Amount;
    e.BillSundryAmount = g.Advantage;
    e.LongNarration = g.Comment;
    e.OD1 = g.ChequeValue;
    e.voucherColumns = {{QStringLiteral("EnvNo"), g.EnvNo},
                        {QStringLiteral("PersonID"), g.PersonID},
                        {QStringLiteral("PersonName"), g.PersonName}};
    return e;
}

} // namespace

double SaveGiving(dao::Database& db, const Giving& g, double replaceVoucherID, const StoredRecord* read,
                  double* storedNumber)
{
    QuickEntry e = givingEntry(g, replaceVoucherID);
    QString advantageName;
    if (g.Advantage != 0) {
        const QVariant name = g.AdvantageName ? QVariant(*g.AdvantageName) : AdvantageAccountName(db);
        // Never a posting to an account that is not there.
        if (name.isNull())
            vb::Raise(3021, QStringLiteral("The advantage account (") + vb::CStr(AdvantageAccountID) +
                                QStringLiteral(") is missing."));
        advantageName = name.toString();
    }
    // Credit the income account with the whole, debit the mode with the
    // amount and account 42 with the advantage.
    e.postings = quickPostings(false, e, advantageName);
    dao::Transaction tx(db);
    for (auto& column : e.voucherColumns)
        if (column.first == QLatin1String("PersonName"))
            column.second = storedPersonName(db, g.PersonID, g.PersonName, replaceVoucherID,
                                             QStringLiteral("Select PersonName From Voucher Where VoucherID = ? And PersonID = ?"));
    const double id = SaveQuickEntry(db, e, replaceVoucherID, storedNumber, read);
    tx.Commit();
    return id;
}

void PrepareGivingSave(dao::Database& db, const QDateTime& day)
{
    Giving g;
    g.Date = day;
    PrepareQuickEntrySave(db, givingEntry(g, 0));
    try {
        AdvantageAccountName(db);
        // The save's check of the financial year.
        db.Prepare(QStringLiteral("Select * From FinancialYear"));
    } catch (const std::exception&) {
    }
}

QVariant AdvantageAccountName(dao::Database& db)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select AccountName From Account Where AccountID = ?"), {AdvantageAccountID});
    return rs->Eof() ? QVariant() : QVariant(textOf(rs->Fields(0).Value()));
}

QList<double> DeleteGivings(dao::Database& db, const QList<double>& voucherIDs)
{
    return DeleteQuickEntries(db, voucherIDs, GivingType);
}

double SavePledge(dao::Database& db, const Pledge& p, double replaceVoucherID, const StoredRecord* read)
{
    dao::Transaction tx(db);
    if (read)
        read->check(db);
    const QString personName = storedPersonName(db, p.PersonID, p.PersonName, replaceVoucherID,
                                                QStringLiteral("Select PersonName From Pledge Where VoucherID = ? And PersonID = ?"));
    const QString accountName = StoredName(db, kReferredAccount, p.AccountID, p.AccountName);
    double id = replaceVoucherID;
    if (id != 0) {
        // Never a pledge written again that is gone.
        RequireWritten(db, db.Execute(QStringLiteral("Delete From Pledge Where VoucherID = ?"), {id}),
                       QStringLiteral("pledge"));
    } else {
        id = TakeIdentifier(db, QStringLiteral("Pledge"));
    }
    db.Execute(QStringLiteral("Insert Into Pledge (VoucherID, TransactionType, EnvNo, [Date], AccountID, AccountName,"
                              " PersonID, PersonName, FromDate, ToDate, TotalAmount, LongNarration, Frequency)"
                              " Values (?, 'Pledge', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, p.EnvNo, p.Date, p.AccountID, accountName, p.PersonID, personName, p.FromDate, p.ToDate,
                p.TotalAmount, p.LongNarration, p.Frequency});
    tx.Commit();
    return id;
}

QList<double> DeletePledges(dao::Database& db, const QList<double>& voucherIDs)
{
    QList<double> deleted;
    dao::Transaction tx(db);
    for (double id : voucherIDs)
        if (db.Execute(QStringLiteral("Delete From Pledge Where VoucherID = ?"), {id}) > 0)
            deleted << id;
    tx.Commit();
    return deleted;
}

int PrintGivingReceipts(const forms::ListView* dayList, const QDateTime& windowDate, report::Destination destination)
{
    const QList<DayListRow> rows = tickedDayRows(dayList);
    if (rows.isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("No Giving selected to Print."), vb::vbInformation);
        return 0;
    }
    // The giver is the payer: the name on the giving, the family's address.
    auto giver = [](dao::Database& org, dao::Recordset& v) {
        QVariantList payer{textOf(v.Fields(QStringLiteral("PersonName")).Value())};
        auto family = org.OpenRecordset(
            QStringLiteral("Select Family.FAddress1, Family.FAddress2, Family.FCity, Family.FState From Person"
                           " INNER JOIN Family ON Person.FamilyID = Family.FamilyID Where Person.PersonID = ?"),
            {vb::Nz(v.Fields(QStringLiteral("PersonID")).Value(), 0)});
        for (int i = 0; i < 4; ++i)
            payer << (family->Eof() ? QVariant(QString()) : textOf(family->Fields(i).Value()));
        return payer;
    };
    const int staged = StageAdvices(rows, windowDate, [](const QVariant&, const QVariant&) { return quickAdviceTexts(true); }, giver);
    if (staged <= 0)
        return 0;
    dao::Database& list = require(connections().CompanyListDatabase);
    const report::Design design = loadReportFile(QStringLiteral("Tran.rpt"));
    report::run(design, std::make_shared<const report::DataSet>(report::readStagingTable(list, QStringLiteral("Printing"))),
                destination);
    return staged;
}

} // namespace palvo
