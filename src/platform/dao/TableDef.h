#pragma once

// Table definitions: the TableDefs collection of a database, a TableDef and
// its Fields. A TableDef made by CreateTableDef exists only in memory until
// TableDefs().Append writes it as one CREATE TABLE.

#include "platform/dao/Field.h"

#include <QAnyStringView>
#include <QString>

#include <memory>
#include <vector>

namespace palvo::dao {

class Connection;
class TableDef;

class Fields {
public:
    int Count();
    Field& operator()(int index) { return Item(index); }
    Field& operator()(QAnyStringView name) { return Item(name); }
    Field& Item(int index);               // 3265 when out of range
    Field& Item(QAnyStringView name);     // case-insensitive; 3265 when missing
    // Adds a field: to the definition, or (for a table that exists) to the
    // table itself. A name already present raises 3191.
    void Append(const std::shared_ptr<Field>& field);
    void Refresh();

private:
    friend class TableDef;
    friend class TableDefs;
    explicit Fields(TableDef* owner) : owner_(owner) {}
    void sync();
    int find(QAnyStringView name);

    TableDef* owner_;
    std::vector<std::shared_ptr<Field>> items_;
    std::vector<std::shared_ptr<Field>> dropped_;   // keeps references given out valid
    quint64 generation_ = 0;
};

class TableDef {
public:
    explicit TableDef(const QString& name);
    ~TableDef();

    QString Name() const { return name_; }
    std::shared_ptr<Field> CreateField(const QString& name, int type, long size = 0);
    dao::Fields& Fields() { return *fields_; }
    // The table's row count (3219 before the table exists).
    long RecordCount();
    bool Exists() const { return bool(connection_); }

private:
    friend class Fields;
    friend class TableDefs;

    QString name_;
    std::shared_ptr<Connection> connection_;
    std::unique_ptr<dao::Fields> fields_;
};

class TableDefs {
public:
    int Count();
    TableDef& operator()(int index) { return Item(index); }
    TableDef& operator()(const QString& name) { return Item(name); }
    TableDef& Item(int index);
    TableDef& Item(const QString& name);   // case-insensitive; 3265 when missing
    // Creates the table: 3010 when one of that name exists, 3264 without fields.
    void Append(const std::shared_ptr<TableDef>& table);
    void Delete(const QString& name);      // 3265 when missing
    void Refresh();

private:
    friend class Database;
    explicit TableDefs(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}
    void sync();
    int find(const QString& name);

    std::shared_ptr<Connection> connection_;
    std::vector<std::shared_ptr<TableDef>> items_;
    std::vector<std::shared_ptr<TableDef>> dropped_;
    quint64 generation_ = 0;
};

} // namespace palvo::dao
