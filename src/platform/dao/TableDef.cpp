/*
 * Keeps lists of tables and fields in step with the database schema, and turns Append and Delete
 * into CREATE TABLE, ALTER TABLE and DROP TABLE statements. Access to a list goes through sync,
 * which rebuilds it from the connection's catalogue when the connection's generation differs from
 * the one stored with the list. A rebuild reuses the object that has the same name, so a reference
 * handed out earlier sees the new schema. A TableDef without a connection is a mere definition,
 * whose fields sync leaves alone until TableDefs::Append creates the table.
 */
#include "platform/dao/TableDef.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Errors.h"

#include <sqlite3.h>

namespace palvo::dao {

namespace {

// Gate for both Append methods: a type not listed here raises InvalidFieldType before any SQL
// runs.
bool validType(int type)
{
    switch (type) {
    case dbBoolean:
    case dbByte:
    case dbInteger:
    case dbLong:
    case dbCurrency:
    case dbSingle:
    case dbDouble:
    case dbDate:
    case dbText:
    case dbLongBinary:
    case dbMemo:
        return true;
    default:
        return false;
    }
}

} // namespace

// ------------------------------------------------------------------ Fields

void Fields::sync()
{
    // Without an open connection there is nothing to compare with, so the list stays as the caller
    // built it.
    Connection* c = owner_->connection_.get();
    if (!c || !c->isOpen())
        return;
    c->checkSchema();
    if (generation_ == c->generation())
        return;
    const TableInfo* info = c->catalogue().table(owner_->name_);
    // Stored before the null check: when the catalogue lacks the table, the old fields stay and
    // the lookup is not repeated until the generation changes again.
    generation_ = c->generation();
    if (!info)
        return;
    std::vector<std::shared_ptr<Field>> fresh;
    for (const ColumnInfo& col : info->columns) {
        std::shared_ptr<Field> f;
        for (auto& old : items_)
            if (old && old->info_.name.compare(col.name, Qt::CaseInsensitive) == 0) {
                f = old;
                // Emptying the slot marks the field as taken, so whatever is still non-null after
                // the loop has no column any more. The null test in the loop condition is needed
                // because of this.
                old.reset();
                break;
            }
        if (!f)
            f.reset(new Field());
        // Also done for a reused field, which picks up a changed type or a new spelling of the
        // name.
        f->info_ = col;
        f->fixed_ = true;
        fresh.push_back(std::move(f));
    }
    for (auto& old : items_)
        if (old)
            dropped_.push_back(std::move(old));
    items_ = std::move(fresh);
}

// Does not sync by itself; callers do that first, or the index could refer to an outdated list.
int Fields::find(QAnyStringView name)
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (QAnyStringView::compare(name, items_[i]->info_.name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int Fields::Count()
{
    sync();
    return int(items_.size());
}

Field& Fields::Item(int index)
{
    sync();
    if (index < 0 || index >= int(items_.size()))
        raise(jet::ItemNotFound);
    return *items_[size_t(index)];
}

Field& Fields::Item(QAnyStringView name)
{
    sync();
    const int i = find(name);
    if (i < 0)
        raise(jet::ItemNotFound);
    return *items_[size_t(i)];
}

void Fields::Append(const std::shared_ptr<Field>& field)
{
    if (!field)
        raise(jet::InvalidArgument);
    sync();
    if (find(field->Name()) >= 0)
        raise(jet::FieldDefinedTwice, field->Name());
    if (!validType(field->Type()))
        raise(jet::InvalidFieldType);
    // A field of another table is copied, not shared.
    std::shared_ptr<Field> f = field->fixed_ ? std::make_shared<Field>(*field) : field;
    // Cuts the field loose from any recordset it was read through, so that it stands for a column
    // definition only.
    f->recordset_ = nullptr;
    f->index_ = -1;
    f->source_.clear();
    if (Connection* c = owner_->connection_.get()) {
        // An existing table takes no autoincrement field; one has to be part of the definition
        // given to TableDefs::Append.
        if (f->info_.attributes & dbAutoIncrField)
            raise(jet::InvalidOperation);
        // Runs before the list is touched, so an exception here leaves items_ as it was.
        c->run((QStringLiteral("ALTER TABLE ") + quoteIdentifier(owner_->name_) + QStringLiteral(" ADD COLUMN ") + columnDefinition(f->info_))
                   .toUtf8(),
               Doing::Other);
        c->schemaChanged();
        f->fixed_ = true;
    }
    items_.push_back(std::move(f));
}

void Fields::Refresh()
{
    generation_ = 0;
    sync();
}

// ------------------------------------------------------------------ TableDef

TableDef::TableDef(const QString& name) : name_(name), fields_(new dao::Fields(this)) {}

TableDef::~TableDef() = default;

// The new field belongs to no table until it is passed to Fields::Append.
std::shared_ptr<Field> TableDef::CreateField(const QString& name, int type, long size)
{
    return std::make_shared<Field>(name, type, size);
}

long TableDef::RecordCount()
{
    if (!connection_)
        raise(jet::InvalidOperation);
    connection_->ensureOpen();
    Statement st(connection_, "SELECT count(*) FROM " + quoteIdentifier(name_).toUtf8());
    // A count without GROUP BY gives exactly one row, even for an empty table, so one step is
    // enough.
    st.step();
    return long(sqlite3_column_int64(st.get(), 0));
}

// ------------------------------------------------------------------ TableDefs

void TableDefs::sync()
{
    connection_->checkSchema();
    if (generation_ == connection_->generation())
        return;
    const QStringList names = connection_->catalogue().tableNames();
    generation_ = connection_->generation();
    std::vector<std::shared_ptr<TableDef>> fresh;
    for (const QString& n : names) {
        std::shared_ptr<TableDef> t;
        for (auto& old : items_)
            if (old && old->name_.compare(n, Qt::CaseInsensitive) == 0) {
                t = old;
                old.reset();
                break;
            }
        if (!t) {
            t = std::make_shared<TableDef>(n);
            // The new TableDef's own field list is still empty with generation 0; its columns are
            // read when the fields are first used.
            t->connection_ = connection_;
        }
        t->name_ = n;
        fresh.push_back(std::move(t));
    }
    for (auto& old : items_)
        if (old)
            dropped_.push_back(std::move(old));
    items_ = std::move(fresh);
}

int TableDefs::find(const QString& name)
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->name_.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TableDefs::Count()
{
    sync();
    return int(items_.size());
}

TableDef& TableDefs::Item(int index)
{
    sync();
    if (index < 0 || index >= int(items_.size()))
        raise(jet::ItemNotFound);
    return *items_[size_t(index)];
}

TableDef& TableDefs::Item(const QString& name)
{
    sync();
    const int i = find(name);
    if (i < 0)
        raise(jet::ItemNotFound);
    return *items_[size_t(i)];
}

void TableDefs::Append(const std::shared_ptr<TableDef>& table)
{
    // A set connection means the table already belongs to a database, so the same TableDef cannot
    // be appended twice.
    if (!table || table->connection_)
        raise(jet::InvalidOperation);
    sync();
    // The catalogue is asked as well because find sees only the names that tableNames listed.
    if (find(table->name_) >= 0 || connection_->catalogue().table(table->name_))
        raise(jet::TableExists, table->name_);
    auto& fields = table->fields_->items_;
    if (fields.empty())
        raise(jet::NoFields);
    QStringList defs;
    int counters = 0;
    for (const auto& f : fields) {
        if (!validType(f->Type()))
            raise(jet::InvalidFieldType);
        // Counts autoincrement fields: one is accepted, two raise InvalidOperation below.
        counters += (f->info_.attributes & dbAutoIncrField) ? 1 : 0;
        defs << columnDefinition(f->info_);
    }
    if (counters > 1)
        raise(jet::InvalidOperation);
    // One CREATE TABLE: a failure leaves no table behind.
    connection_->run((QStringLiteral("CREATE TABLE ") + quoteIdentifier(table->name_) + QStringLiteral(" (") + defs.join(QStringLiteral(", "))
                      + u')')
                         .toUtf8(),
                     Doing::Other);
    connection_->schemaChanged();
    table->connection_ = connection_;
    // From here on Fields::Append copies these fields when they are given to another table,
    // instead of sharing them.
    for (auto& f : fields)
        f->fixed_ = true;
    table->fields_->generation_ = 0;
    items_.push_back(table);
}

void TableDefs::Delete(const QString& name)
{
    sync();
    const int i = find(name);
    if (i < 0)
        raise(jet::ItemNotFound);
    // Uses the stored name rather than the caller's spelling, which may differ in case.
    connection_->run("DROP TABLE " + quoteIdentifier(items_[size_t(i)]->name_).toUtf8(), Doing::DropTable);
    connection_->schemaChanged();
    // Must come before erase, which would otherwise release the list's hold on the TableDef while
    // callers may still have a reference from Item.
    dropped_.push_back(items_[size_t(i)]);
    items_.erase(items_.begin() + i);
}

void TableDefs::Refresh()
{
    // Back to the starting value, as if the list had never been loaded, so that sync does not take
    // it for current.
    generation_ = 0;
    sync();
}

} // namespace palvo::dao
