#pragma once

// Jet SQL to SQLite. Statements are tokenized and parsed (never rewritten by
// patterns), names resolved against the catalogue, and printed back as
// SQLite text with every name quoted. Translations are cached by their text.

#include "platform/dao/Catalogue.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace palvo::dao {

class Field;

struct Translation {
    enum Kind { Select, Insert, InsertSelect, Update, Delete, AlterAdd, CreateTable, DropTable, CreateIndex, DropIndex };
    Kind kind = Select;
    QByteArray sql;   // the SQLite statement; parameters are ?1, ?2 ... in the caller's order

    // How a caller's value is bound: as given, converted for a comparison with
    // a column, or converted for storing into a column (the writing rules).
    struct Param {
        enum Mode { Plain, Compare, Assign };
        Mode mode = Plain;
        ColumnInfo column;
        QString table;
    };
    std::vector<Param> params;   // one per caller's value

    // Select: the result columns as far as the translator knows them. type 0
    // means "take the declared type SQLite reports".
    struct Column {
        QString name;
        int type = 0;
        long size = 0;
        QString source;    // the table column it shows, for updates
    };
    std::vector<Column> columns;
    bool columnsKnown = false;   // false when a * could not be expanded
    QString table;               // the one table of an updatable recordset
    bool hiddenRowid = false;    // the last SQLite column is that table's rowid
    // A recordset's fields as the first one opened built them: later ones
    // copy them (the translation goes with any schema change).
    mutable std::shared_ptr<const std::vector<Field>> fieldLayout;

    // Insert ... Select (also In 'file'): the target and the select that feeds it.
    QString targetTable;
    QString inFile;
    bool hasInFile = false;
    QStringList targetColumns;   // empty: matched by name

    // Alter Table ... Add: one ADD COLUMN per entry, all or nothing.
    std::vector<std::pair<QString, QByteArray>> addColumns;   // name, ALTER statement
};

class Translator {
public:
    explicit Translator(Catalogue& catalogue) : catalogue_(catalogue) {}

    // The cached translation of a statement; raises 3075 and the like for
    // text the layer refuses. The result stays valid until clear().
    std::shared_ptr<const Translation> translate(const QString& jet);

    // A Find criteria over a recordset's fields: a SELECT of one value, with
    // field i bound as parameter i + 1.
    struct Field {
        QString name;
        int type;
    };
    QByteArray translateCriteria(const QString& criteria, const std::vector<Field>& fields);

    void clear() { cache_.clear(); }
    qsizetype cacheSize() const { return cache_.size(); }

private:
    Catalogue& catalogue_;
    QHash<QString, std::shared_ptr<const Translation>> cache_;
};

} // namespace palvo::dao
