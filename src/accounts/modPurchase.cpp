/*
 * Turns a purchase bill into its voucher, item, charge and ledger rows, and stores the charge
 * heads and item sets beside it. The three saves each open a transaction, check the record the
 * window read, settle identifier and names, then write and commit. A stored bill or item set is
 * deleted and inserted anew under its old identifier, while a stored charge head is updated in
 * place. The account SaveChargeHead stores on a head is the one later bill saves post that head's
 * charges to.
 */
#include "accounts/modPurchase.h"

#include "accounts/modVoucher.h"
#include "common/RecordIdentifiers.h"
#include "organisation/modCarriedForward.h"
#include "platform/dao/dao.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"

namespace palvo {

namespace {

constexpr Referred kReferredChargeHead{"charge head", "BillSundry", "BillSundryID", "BillSundryName"};
constexpr Referred kReferredItem{"item", "Items", "ItemID", "ItemName"};

// No row gives an invalid QVariant, so callers pass the result through Nz, textOf or IsNullOrEmpty
// instead of using it directly.
QVariant firstValue(dao::Database& db, const QString& sql, const dao::Params& params = {})
{
    auto rs = db.OpenRecordset(sql, params);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}


// Opens no transaction itself: it must run inside the caller's, or a failure between two tables
// would leave part of a bill behind.
void deleteBillRows(dao::Database& db, double id)
{
    for (const char* table : {"Voucher", "[Transaction]", "BillSundryTransaction", "Tran"})
        db.Execute(QStringLiteral("Delete From ") + QLatin1String(table) + QStringLiteral(" where VoucherID = ?"), {id});
}

// The names of the item's primary and alternate units ("" for none).
QPair<QString, QString> unitNames(dao::Database& db, double itemId)
{
    auto item = db.OpenRecordset(QStringLiteral("Select PrimaryUnitID, AlternateUnitID From Items Where ItemID = ?"),
                                 {itemId});
    if (item->Eof())
        return {};
    auto name = [&](int field) {
        const QVariant unit = item->Fields(field).Value();
        // An item without this unit gives "" and needs no lookup.
        if (vb::IsNullOrEmpty(unit))
            return QString();
        return textOf(firstValue(db, QStringLiteral("Select UnitName From Unit Where UnitID = ?"), {unit}));
    };
    return {name(0), name(1)};
}

} // namespace

// Halves go to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38.
double roundPaise(double x) { return vb::Round(x, 2); }

// The condition keeps the series to this one voucher type, so the same VchNo on another type is no
// clash.
NumberSeries purchaseSeries()
{
    return {QStringLiteral("Voucher"), QStringLiteral("VchNo"), QStringLiteral("VoucherID"),
            QStringLiteral("TransactionType = ?"), {QStringLiteral("Purchase")}};
}

double SavePurchaseBill(dao::Database& db, PurchaseBill& bill, const QString& numberingMode, const StoredRecord* read)
{
    dao::Transaction tx(db);
    // This has to precede deleteBillRows, which removes the very rows a stored bill is made of.
    if (read)
        read->check(db);
    // The party and the charge heads, read inside the save: one deleted at
    // another desk refuses the bill, and the names written are those stored now.
    bill.AccountName = StoredName(db, kReferredAccount, bill.AccountID, bill.AccountName);
    for (PurchaseChargeLine& c : bill.charges)
        c.name = StoredName(db, kReferredChargeHead, c.headId, c.name);
    double id = bill.VoucherID;
    if (id != 0)
        deleteBillRows(db, id);
    else
        id = NewVoucherID(db);
    const NumberSeries series = purchaseSeries();
    // Settled before the first insert, because VchNo is copied into the Voucher and item rows
    // alike. Under "Manual" a number of 0 is not tested, and under any other mode the number is
    // kept as given. The throw comes after the old rows were deleted, so it is the uncommitted
    // transaction that preserves them.
    if (numberingMode == QLatin1String("Automatic"))
        bill.VchNo = TakeSeriesNumber(db, series, bill.VchNo, id);
    else if (numberingMode == QLatin1String("Manual") && bill.VchNo != 0 && SeriesNumberTaken(db, series, bill.VchNo, id))
        throw PurchaseNumberTaken{bill.VchNo};

    // Columns and parameters match by position alone: a new column needs its name, its mark and
    // its value at the same place.
    db.Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, [Date], VehicleNo, AccountID,"
                              " AccountName, TotalNug, TotalKg, ItemsAmount, BillSundryAmount, TotalAmount, Transport,"
                              " GRRRNo, Freight, Station, PaymentTerms, LongNarration)"
                              " Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, bill.TransactionType, bill.VchNo, bill.Date, bill.VehicleNo, bill.AccountID, bill.AccountName,
                bill.TotalNug, bill.TotalKg, bill.ItemsAmount, bill.BillSundryAmount, bill.TotalAmount, bill.Transport,
                bill.GRRRNo, bill.Freight, bill.Station, bill.PaymentTerms, bill.LongNarration});
    for (PurchaseItemLine& l : bill.items) {
        // Never a line of an item deleted at another desk, nor one without
        // its units.
        l.itemName = StoredName(db, kReferredItem, l.itemId, l.itemName);
        const auto [primary, alternate] = unitNames(db, l.itemId);
        // The primary unit, the price and the amount each fill two columns. A line of 10 at 25
        // with amount 250 stores 25 as Price and SelectedPrice, and 250 as Subtotal and
        // BasicAmount; the amount is taken from the line, not recomputed.
        db.Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, [Date], VchNo, TransactionType, AccountID,"
                                  " AccountName, ItemID, ItemName, ShortNarration, Qty, Price, Subtotal, ON1,"
                                  " per, PrimaryUnitName, AlternateUnitName, SelectedPrice, BasicAmount)"
                                  " Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, bill.Date, bill.VchNo, bill.TransactionType, bill.AccountID, bill.AccountName, l.itemId,
                    l.itemName, l.remark, l.qty, l.price, l.amount, double(l.row), primary, primary, alternate,
                    l.price, l.amount});
    }
    for (const PurchaseChargeLine& c : bill.charges)
        db.Execute(QStringLiteral("Insert Into BillSundryTransaction (VoucherID, BillSundryID, BillSundryName, OnValue,"
                                  " Percentage, BillSundryType, Amount) Values (?, ?, ?, ?, ?, ?, ?)"),
                   {id, c.headId, c.name, c.onValue, c.rate, c.sign, c.amount});

    auto post = [&](double account, const QString& name, double amount, const QString& dc, const QVariant& narration) {
        db.Execute(QStringLiteral("Insert Into Tran (VoucherID, [Date], TranType, AccountID, AccountName, Amount, DC,"
                                  " ShortNarration) Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {id, bill.Date, bill.TransactionType, account, name, amount, dc, narration});
    };
    auto accountName = [&](double account) {
        return textOf(firstValue(db, QStringLiteral("Select AccountName From Account Where AccountID = ?"), {account}));
    };
    // The party is credited with the total and purchases debited with the items; a negative figure
    // swaps the side and is posted as its absolute value. With items 1000, a "+" charge of 50 and
    // a "-" charge of 20, the total is 1030: debits 1000 + 50 equal credits 1030 + 20. The rows
    // balance only if the caller's total agrees with its items and charges in this way.
    const double t = bill.TotalAmount, b = bill.ItemsAmount;
    post(bill.AccountID, bill.AccountName, std::abs(t), t >= 0 ? QStringLiteral("C") : QStringLiteral("D"),
         bill.LongNarration);
    post(PurchasesAccountID, accountName(PurchasesAccountID), std::abs(b),
         b >= 0 ? QStringLiteral("D") : QStringLiteral("C"), bill.LongNarration);
    // The charge line holds no account, so it is read from the stored head at save time. A "+"
    // charge is debited, any other sign credited.
    for (const PurchaseChargeLine& c : bill.charges) {
        auto head = db.OpenRecordset(QStringLiteral("Select AccountID, AccountName From BillSundry Where BillSundryID = ?"),
                                     {c.headId});
        if (head->Eof())
            vb::RaiseNoCurrentRecord(QStringLiteral("bill sundry head ") + vb::CStr(c.headId));
        // The head's account takes the charge: one deleted meanwhile would
        // leave it posted nowhere.
        const double account = vb::CDbl(vb::Nz(head->Fields(0).Value(), 0));
        post(account, StoredName(db, kReferredAccount, account, textOf(head->Fields(1).Value())), c.amount,
             c.sign == QLatin1String("+") ? QStringLiteral("D") : QStringLiteral("C"), QVariant());
    }
    tx.Commit();
    carried::TellIfYearCarriedForward(db);
    // Set only after the commit, so a new bill whose save failed still has 0 and is inserted, not
    // replaced, on the next try.
    bill.VoucherID = id;
    return id;
}

// Rows are not counted, so an identifier without rows raises nothing here.
void DeletePurchaseBill(dao::Database& db, double VoucherID)
{
    dao::Transaction tx(db);
    deleteBillRows(db, VoucherID);
    tx.Commit();
    carried::TellIfYearCarriedForward(db);
}

double SaveChargeHead(dao::Database& db, const ChargeHead& h, const StoredRecord* read)
{
    dao::Transaction tx(db);
    if (read)
        read->check(db);
    double id = h.BillSundryID;
    // The head's charges go to its account: one chosen here is never one
    // deleted at another desk. The account a stored head keeps is its own
    // (an account a head uses is not deleted).
    const bool chosen = id == 0 || vb::CDbl(vb::Nz(firstValue(db, QStringLiteral("Select AccountID From BillSundry"
                                                                                  " Where BillSundryID = ?"),
                                                               {id}),
                                                    0)) != h.AccountID;
    // With account 12 stored, saving 12 again keeps the caller's name, while saving 15 reads the
    // name of 15 from its account. Account 0 means none and is not looked up.
    const QString accountName =
        chosen && h.AccountID != 0 ? StoredName(db, kReferredAccount, h.AccountID, h.AccountName) : h.AccountName;
    // Both statements below list these columns in this order; the identifier goes in front for the
    // insert and at the end for the update's Where.
    const dao::Params values{h.BillSundryName, h.Percentage, h.Symbol, h.BillSundryType, h.AccountID, accountName,
                             h.ApplyOn, QStringLiteral("E"), h.OT1, double(h.YN1), h.ON1};
    if (id == 0) {
        id = TakeIdentifier(db, QStringLiteral("BillSundry"));
        dao::Params p{id};
        p << values;
        db.Execute(QStringLiteral("Insert Into BillSundry (BillSundryID, BillSundryName, Percentage, Symbol,"
                                  " BillSundryType, AccountID, AccountName, ApplyOn, IE, OT1, YN1, ON1)"
                                  " Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   p);
    } else {
        dao::Params p = values;
        p << id;
        // An update that matches no row is no error in SQL, so the count goes to RequireWritten to
        // keep a vanished head from passing as saved.
        RequireWritten(db,
                       db.Execute(QStringLiteral("Update BillSundry Set BillSundryName = ?, Percentage = ?, Symbol = ?,"
                                                 " BillSundryType = ?, AccountID = ?, AccountName = ?, ApplyOn = ?, IE = ?,"
                                                 " OT1 = ?, YN1 = ?, ON1 = ? Where BillSundryID = ?"),
                                  p),
                       QStringLiteral("bill sundry"));
    }
    tx.Commit();
    return id;
}

// Selects the very column it filters on, so a matching row cannot yield Null and an empty result
// means no charge line.
bool ChargeHeadInUse(dao::Database& db, double BillSundryID)
{
    return !vb::IsNullOrEmpty(
        firstValue(db, QStringLiteral("Select BillSundryID From BillSundryTransaction Where BillSundryID = ?"),
                   {BillSundryID}));
}

// Does not ask ChargeHeadInUse itself; that test is left to the caller, before this call.
void DeleteChargeHead(dao::Database& db, double BillSundryID)
{
    dao::Transaction tx(db);
    db.Execute(QStringLiteral("Delete From BillSundry Where BillSundryID = ?"), {BillSundryID});
    tx.Commit();
}

double SaveItemSet(dao::Database& db, double SettingID, const QString& name, const QList<ItemSetLine>& lines,
                   const StoredRecord* read)
{
    dao::Transaction tx(db);
    if (read)
        read->check(db);
    double id = SettingID;
    // The delete doubles as the test that the set is still stored. A set exists only as its line
    // rows, so saving a stored one with no lines removes it.
    if (id != 0)
        RequireWritten(db, db.Execute(QStringLiteral("Delete From Setting Where SettingID = ?"), {id}),
                       QStringLiteral("item set"));
    else
        id = TakeIdentifier(db, QStringLiteral("Setting"));
    double k = 0;
    // Here ON1 is the item, OT1 its name, ON2 the quantity and ON3 the rate, with the set's name
    // repeated on each row. Items 7, 3, 7 get SerialOrder 1, 2, 3: a repeated item keeps both
    // lines.
    for (const ItemSetLine& l : lines)
        db.Execute(QStringLiteral("Insert Into Setting (SettingID, SettingName, ON1, OT1, ON2, ON3, SerialOrder)"
                                  " Values (?, ?, ?, ?, ?, ?, ?)"),
                   {id, name, l.itemId, StoredName(db, kReferredItem, l.itemId, l.itemName), l.qty, l.rate, ++k});
    tx.Commit();
    return id;
}

void DeleteItemSet(dao::Database& db, double SettingID)
{
    dao::Transaction tx(db);
    db.Execute(QStringLiteral("Delete From Setting Where SettingID = ?"), {SettingID});
    tx.Commit();
}

} // namespace palvo
