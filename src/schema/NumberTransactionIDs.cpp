// Numbers the item lines of Transaction 1, 2, 3 ... in date order for the
// serial-number tracking, for as long as Serials holds no row.

#include "schema/UpgradeSupport.h"

#include "platform/vb/Variant.h"

namespace palvo {

using namespace upgrade;

namespace {

// True when every line already carries its number. Reads the one column
// only, so that the run at every login stays cheap on a large table; any
// failure here leaves the decision to the numbering itself.
bool alreadyNumbered(dao::Database& d)
{
    try {
        auto rs = d.OpenRecordset(QStringLiteral("Select TransactionID From Transaction Order By Date, VoucherID"));
        double counter = 1;
        for (; !rs->Eof(); rs->MoveNext(), counter += 1) {
            const QVariant current = rs->Fields(0).Value();
            if (!(vb::IsNumberValue(current) && current.toDouble() == counter))
                return false;
        }
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace

void upgrade::numberTransactionRows(dao::Database& d)
{
    auto rs = d.OpenRecordset(QStringLiteral("Select * From Transaction Order By Date, VoucherID"));
    double counter = 1;
    while (!rs->Eof()) {
        const QVariant current = rs->Fields(QStringLiteral("TransactionID")).Value();
        if (!(vb::IsNumberValue(current) && current.toDouble() == counter)) {
            rs->Edit();
            rs->Fields(QStringLiteral("TransactionID")).SetValue(counter);
            rs->Update();
        }
        rs->MoveNext();
        counter += 1;
    }
}

void NumberTransactionIDs(DatabaseVariable& db)
{
    runCreator([&] {
        dao::Database& d = use(db);
        // Any row at all ends the step; no need to count a large table.
        if (!d.OpenRecordset(QStringLiteral("Select * From Serials"))->Eof())
            return;
        if (alreadyNumbered(d))
            return;
        // This runs at every login: all rows or none are renumbered, and a
        // row that already has its number is not rewritten.
        dao::Transaction tx(d);
        numberTransactionRows(d);
        tx.Commit();
    });
}

} // namespace palvo
