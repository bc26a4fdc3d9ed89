/*
 * Looks up single values by identifier and gathers bill numbers across linked vouchers. The
 * getters for a named column share lookup and differ in table, key and what a missing row or a
 * Null gives. Their table and key names are fixed, but the column comes from the caller and
 * becomes part of the SQL text, so columnName has to pass it first. GetChallanBillNos catches
 * database errors itself; from the other functions they travel on to the caller.
 */
#include "common/modRecordFields.h"

#include "common/Connections.h"
#include "common/RecordIdentifiers.h"
#include "common/ShowError.h"
#include "platform/vb/vb.h"

#include <QRegularExpression>
#include <QStringList>

namespace palvo {

namespace {

// Asked for on every call instead of being kept, so the connection in use is the current one.
dao::Database& organisation() { return require(connections().OrganisationDatabase); }

// The column as a quoted name; only a plain name passes.
QString columnName(const QString& column)
{
    // A column name cannot be sent as a query parameter, so its form is checked instead: PrintName
    // passes, while Print Name with a space raises before any SQL is built.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(column).hasMatch())
        vb::Raise(vb::err::ItemNotFound, QStringLiteral("Item not found in this collection."));
    return QLatin1Char('[') + column + QLatin1Char(']');
}

// What lookup does when no row has the identifier. Raise throws nothing itself: it lets the read
// go ahead at the end of the recordset, and the error from that read reaches the caller.
enum class Missing { EmptyText, Unset, Raise };

// The last two arguments cover different cases: missing is for no row at all, nullAsEmptyText for
// a row whose value is Null. Accounts, vouchers, persons and families give empty text for both,
// while for items the two stay apart as Empty and Null.
QVariant lookup(const QString& table, const QString& key, double id, const QString& column, Missing missing,
                bool nullAsEmptyText)
{
    auto rs = organisation().OpenRecordset(QStringLiteral("SELECT ") + columnName(column) + QStringLiteral(" as a from ")
                                               + table + QStringLiteral(" Where ") + key + QStringLiteral(" = ?"),
                                           {id});
    if (rs->Eof()) {
        switch (missing) {
        case Missing::EmptyText:
            return QString(QLatin1String(""));
        case Missing::Unset:
            return vb::Empty();
        case Missing::Raise:
            break;
        }
    }
    const QVariant value = rs->Fields("a").Value();   // 3021 without a row
    if (nullAsEmptyText && vb::IsNull(value))
        return QString(QLatin1String(""));
    return value;
}

// Kinds whose StockID points to the voucher they belong to. For other kinds GetChallanBillNos
// searches in the opposite direction.
const QStringList& challanKinds()
{
    static const QStringList kinds = {QStringLiteral("Sale Challan"), QStringLiteral("Clear Sale Challan"),
                                      QStringLiteral("Purchase Challan"), QStringLiteral("Clear Purchase Challan")};
    return kinds;
}

} // namespace

QVariant GetAccountField(double AccountID, const QString& column)
{
    return lookup(QStringLiteral("Account"), QStringLiteral("AccountID"), AccountID, column, Missing::EmptyText, true);
}

// The second query runs only when PrintName is empty. A PrintName of one blank counts as a name.
QString PrintedAccountName(double AccountID)
{
    const QString printName = vb::CStr(GetAccountField(AccountID, QStringLiteral("PrintName")));
    return printName.isEmpty() ? vb::CStr(GetAccountField(AccountID, QStringLiteral("AccountName"))) : printName;
}

QVariant GetVoucherField(double VoucherID, const QString& column)
{
    return lookup(QStringLiteral("Voucher"), QStringLiteral("VoucherID"), VoucherID, column, Missing::EmptyText, true);
}

QVariant GetPersonField(double PersonID, const QString& column)
{
    return lookup(QStringLiteral("Person"), QStringLiteral("PersonID"), PersonID, column, Missing::EmptyText, true);
}

QVariant GetFamilyField(double FamilyID, const QString& column)
{
    return lookup(QStringLiteral("Family"), QStringLiteral("FamilyID"), FamilyID, column, Missing::EmptyText, true);
}

QVariant GetItemField(double ItemID, const QString& column)
{
    return lookup(QStringLiteral("Items"), QStringLiteral("ItemID"), ItemID, column, Missing::Unset, false);
}

QVariant GetBillSundryField(double BillSundryID, const QString& column)
{
    return lookup(QStringLiteral("BillSundry"), QStringLiteral("BillSundryID"), BillSundryID, column, Missing::Raise,
                  false);
}

// A missing voucher and a Null bill number both come back as empty text, so a caller cannot tell
// them apart.
QString GetPurchaseBillNo(double VoucherID)
{
    auto rs = organisation().OpenRecordset(QStringLiteral("Select * From Voucher Where VoucherID = ?"), {VoucherID});
    if (rs->Eof())
        return QString();
    return vb::CStr(vb::Nz(rs->Fields("PurchaseBillNo").Value(), QString()));   // a Null number reads empty
}

QVariant GetChallanBillNos(double VoucherID)
{
    try {
        dao::Database& db = organisation();
        auto voucher = db.OpenRecordset(QStringLiteral("Select * From Voucher Where VoucherID = ?"), {VoucherID});
        const QVariant kind = voucher->Fields("TransactionType").Value();   // 3021 without a row
        if (vb::IsStringValue(kind) && challanKinds().contains(kind.toString())) {
            const QVariant link = voucher->Fields("StockID").Value();
            // A query with a Null parameter would just find nothing; raising here makes an
            // unlinked challan end in the error box with Empty.
            if (vb::IsNull(link))
                vb::Raise(vb::err::InvalidUseOfNull);
            auto bills = db.OpenRecordset(
                QStringLiteral("Select * From Voucher Where VoucherID = ? Order By VoucherID"), {link});
            // Stays empty text, not Empty, when the linked voucher no longer exists.
            QString last;
            for (; !bills->Eof(); bills->MoveNext())
                last = vb::CStr(bills->Fields("PurchaseBillNo").Value());
            return last;
        }
        // A range of one value: with most StockIDs Null an analysed database
        // counts the equality as a match for every row and scans the table.
        auto challans = db.OpenRecordset(
            QStringLiteral("Select * From Voucher Where StockID Between ? And ? Order By VoucherID"), {VoucherID, VoucherID});
        // If challans 31 and 35 are linked to voucher 20 with bills A1 and A2, the result is "A1,
        // A2, " with the trailing separator. A Null bill adds only its separator, so a Null on 31
        // gives ", A2, ".
        QString all;
        for (; !challans->Eof(); challans->MoveNext()) {
            const QVariant bill = challans->Fields("PurchaseBillNo").Value();
            if (!vb::IsNull(bill))
                all += vb::CStr(bill);
            all += QStringLiteral(", ");
        }
        return all;
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
    }
    return vb::Empty();
}

double GetNextAttachmentId() { return NextIdentifier(organisation(), QStringLiteral("Attachment")); }

} // namespace palvo
