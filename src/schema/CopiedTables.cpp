// Transaction3, Transaction4, Transaction5 and Voucher1: copies of the
// columns that Transaction and Voucher have at the moment of the copy.

#include "schema/InterimConnections.h"
#include "schema/UpgradeSupport.h"

#include <QSet>

namespace palvo {

using namespace upgrade;

ColumnList upgrade::transaction4ChargeColumns()
{
    return Columns()
        .dbl(QStringLiteral("BillSundryID"))
        .text(QStringLiteral("BillSundryName"))
        .dbl(QStringLiteral("OnValue"))
        .dbl(QStringLiteral("Percentage"))
        .text(QStringLiteral("BillSundryType"))
        .text(QStringLiteral("Symbol"))
        .dbl(QStringLiteral("Amount"))
        .dbl(QStringLiteral("RowID"));
}

// Nothing but name, type code and size is carried over. A source column of
// the same name as an added one would make the append fail at every run; the
// copied column stands for it.
void upgrade::copyTableStructure(dao::Database& d, const QString& name, const QString& source, const ColumnList& extra)
{
    auto td = d.CreateTableDef(name);
    dao::TableDef& from = d.TableDefs(source);
    QSet<QString> copied;
    const int n = from.Fields().Count();
    for (qint16 i = 0; i < n; ++i) {
        dao::Field& f = from.Fields().Item(i);
        td->Fields().Append(td->CreateField(f.Name(), f.Type(), f.Size()));
        copied.insert(f.Name().toLower());
    }
    for (const Column& c : extra) {
        if (!copied.contains(c.name.toLower()))
            appendColumn(*td, c);
    }
    d.TableDefs().Append(td);
    d.TableDefs().Refresh();
}

namespace {

void copyTable(DatabaseVariable& db, const QString& name, const QString& source, const ColumnList& extra)
{
    OpenOrganisationDatabase();
    runCreator([&] { copyTableStructure(use(db), name, source, extra); });
}

} // namespace

void CreateTransaction3Table(DatabaseVariable& db)
{
    copyTable(db, QStringLiteral("Transaction3"), QStringLiteral("Transaction"), {});
}

void CreateTransaction4Table(DatabaseVariable& db)
{
    copyTable(db, QStringLiteral("Transaction4"), QStringLiteral("Transaction"), transaction4ChargeColumns());
}

void CreateTransaction5Table(DatabaseVariable& db)
{
    copyTable(db, QStringLiteral("Transaction5"), QStringLiteral("Transaction"), {});
}

void CreateVoucher1Table(DatabaseVariable& db)
{
    copyTable(db, QStringLiteral("Voucher1"), QStringLiteral("Voucher"), {});
}

} // namespace palvo
