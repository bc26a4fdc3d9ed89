#pragma once

// What every step of the structure upgrade shares: the column lists that the
// creators build from, the one way a table is made, and the upgrade's own box.

#include "platform/dao/dao.h"
#include "platform/vb/Error.h"
#include "schema/UpdateDatabaseStructure.h"

#include <QString>
#include <memory>
#include <vector>

namespace palvo::upgrade {

// DAO type codes of the columns the creators make.
enum ColumnType : int {
    Boolean = 1,
    Byte = 2,
    Double = 7,
    Date = 8,
    Text = 10,
    Memo = 12,
};

using Column = UpgradeTableColumn;
using ColumnList = std::vector<Column>;

// Builds a column list in creation order. Text columns allow the empty text;
// other types do not unless made with the ...ZeroLength variant.
class Columns {
public:
    Columns& dbl(const QString& name) { return add(name, Double, false); }
    Columns& text(const QString& name) { return add(name, Text, true); }
    Columns& memo(const QString& name) { return add(name, Memo, false); }
    Columns& memoZeroLength(const QString& name) { return add(name, Memo, true); }
    Columns& date(const QString& name) { return add(name, Date, false); }
    Columns& byte(const QString& name) { return add(name, Byte, false); }
    Columns& boolean(const QString& name) { return add(name, Boolean, false); }
    // prefix + from .. prefix + to, all of one type.
    Columns& run(const QString& prefix, int from, int to, int type, bool zeroLength);
    Columns& run(const QString& prefix, int from, int to, int type) { return run(prefix, from, to, type, type == Text); }
    Columns& append(const ColumnList& more);

    operator ColumnList() const { return list_; }
    const ColumnList& list() const { return list_; }

private:
    Columns& add(const QString& name, int type, bool zeroLength);
    ColumnList list_;
};

// The database held by the variable; error 91 when it holds none, as a
// query on an unset object variable raises.
dao::Database& use(const std::shared_ptr<dao::Database>& db);

// Creates one field on `td` by the creators' rule (Text: size 255 and the
// empty text allowed; any other type: no size) and appends it.
void appendColumn(dao::TableDef& td, const Column& column);

// The creators' procedure: a table definition of `name`, its columns in
// order, appended to the database's table definitions, then a refresh.
// Nothing reaches the database before the append.
void createTable(dao::Database& db, const QString& name, const ColumnList& columns);

// The upgrade's own box: the number, a lone carriage return, the
// description; information icon, no title of its own.
void showUpgradeError(const vb::Error& e);

// Runs a creator body; an error ends it with the upgrade's box.
template <class Body>
void runCreator(Body&& body)
{
    try {
        body();
    } catch (const vb::Error& e) {
        showUpgradeError(e);
    }
}

// Keeps a successful probe's result set in the probe recordset, closed: an
// open statement would hold a read lock on the file and keep the program's
// other connections from writing to it.
void keepProbeResult(std::unique_ptr<dao::Recordset> result);

// The table probe: reopens the organisation database, queries the whole
// table into the probe recordset and calls `creator` when the table is not
// found. Every other error is dropped.
void probeTable(std::shared_ptr<dao::Database>& db, const QString& table,
                void (*creator)(std::shared_ptr<dao::Database>&));

// Name, type code and size of each column of `source`, in its order, as a
// new table `name` with `extra` after them; raises what the engine raises.
void copyTableStructure(dao::Database& db, const QString& name, const QString& source, const ColumnList& extra);

// One fixed account and the row writer that adds it to Account (its 37
// columns in their order); raises what the engine raises.
struct FixedAccount {
    qint16 id;
    const char* name;
    qint16 groupId;
    const char* groupName;
};
void addAccountRow(dao::Database& db, const FixedAccount& account);
// Accounts 990 and 991, as the upgrade files them.
const std::vector<FixedAccount>& interestAccounts();

// Numbers Transaction.TransactionID 1, 2, 3 ... by Date, then VoucherID,
// rewriting only the rows whose number differs; raises what the engine
// raises. The caller holds the transaction.
void numberTransactionRows(dao::Database& db);

// The column lists of the created tables, one per table (a few tables share
// one list under another name).
ColumnList titleColumns();              // Title, TradingSettings
ColumnList iFormSettingColumns();       // IFormSetting, IFormSettingDetails
ColumnList itemGroupSettingColumns();
ColumnList salePurchaseSettingsColumns();
ColumnList partyCompanyDiscountColumns();
ColumnList partyRatesColumns();
ColumnList stdNarrationColumns();
ColumnList templateColumns();
ColumnList reminderColumns();
ColumnList callColumns();
ColumnList transaction4ChargeColumns(); // after the columns copied from Transaction
ColumnList classSettingColumns();       // ClassSetting, Grading, ClassSubject
ColumnList certificateColumns();
ColumnList documentColumns();           // Document, DocumentDetails
ColumnList clusterColumns();            // Cluster, ClusterFields
ColumnList serviceColumns();
ColumnList attendanceColumns();
ColumnList identifierSequenceColumns();

} // namespace palvo::upgrade
