#pragma once

// The parsed form of a Jet statement: expressions, SELECT with its FROM tree,
// and the data and definition statements the layer accepts. The parser keeps
// Jet's precedence and the user's parentheses; the translator prints SQLite.

#include "platform/dao/Catalogue.h"
#include "platform/dao/Tokenizer.h"

#include <memory>
#include <vector>

namespace palvo::dao::ast {

struct Select;

struct Expr {
    enum Kind { Number, String, Null, Bool, Date, Param, Column, Unary, Binary, Like, Between, In, IsNull, Call, Subquery, Exists, Paren, Star };
    Kind kind;
    QString text;          // number text, string, operator, function name (lower case), column name
    QString qualifier;     // table or alias of a column
    bool bracketed = false;
    bool negated = false;  // NOT LIKE, NOT IN, NOT BETWEEN, IS NOT NULL
    double value = 0;      // date literal, True (-1) / False (0)
    int param = -1;        // caller's parameter index
    int pos = 0;
    std::vector<std::unique_ptr<Expr>> args;
    std::unique_ptr<Select> select;   // sub-select of In, Subquery, Exists

    // Filled by the resolver.
    const ColumnInfo* column = nullptr;
    int aliasItem = -1;    // refers to the select item with this alias
    int field = -1;        // criteria of Find: a field of the recordset
    bool opaque = false;   // may be a column of a table the catalogue cannot see

    explicit Expr(Kind k) : kind(k) {}
    // Takes a long chain of operands (a + b + c ...) apart in a loop.
    ~Expr();
};
using ExprP = std::unique_ptr<Expr>;

struct TableRef {
    QString name;
    QString alias;
    std::unique_ptr<Select> derived;   // (SELECT ...) AS x
    const TableInfo* info = nullptr;

    const QString& refName() const { return alias.isEmpty() ? name : alias; }
};

struct FromNode {
    enum Kind { Table, Join, Paren };
    Kind kind = Table;
    TableRef table;
    std::unique_ptr<FromNode> left, right;
    QString joinType;   // "INNER", "LEFT", "RIGHT"
    ExprP on;
};

struct SelectItem {
    ExprP expr;          // null for a star
    QString alias;
    bool star = false;
    QString starQualifier;
};

struct OrderItem {
    ExprP expr;
    bool desc = false;
};

struct Select {
    bool distinct = false;
    bool distinctRow = false;
    std::vector<SelectItem> items;
    std::vector<std::unique_ptr<FromNode>> from;   // comma list
    ExprP where;
    std::vector<ExprP> groupBy;
    ExprP having;
    std::vector<OrderItem> orderBy;
    Select* parent = nullptr;
    std::vector<TableRef*> scope;   // every table of the FROM tree
};

struct ColumnDef {
    ColumnInfo info;
    bool counter = false;
    bool primaryKey = false;
    bool unique = false;
};

struct Statement {
    enum Kind { Select, Insert, Update, Delete, AlterAdd, CreateTable, DropTable, CreateIndex, DropIndex };
    Kind kind = Select;
    std::unique_ptr<ast::Select> select;      // Select; Insert ... Select
    TableRef table;                            // target of Insert, Update, Delete, DDL
    QString inFile;                            // Insert Into T In 'file'
    bool hasInFile = false;
    QStringList columns;                       // Insert column list; index columns
    std::vector<bool> descending;              // index columns
    std::vector<ExprP> values;                 // Insert ... Values
    std::vector<std::pair<QString, ExprP>> sets;   // Update
    ExprP where;                               // Update, Delete
    std::vector<ColumnDef> columnDefs;         // Create Table, Alter Table Add
    QStringList primaryKey;                    // table constraint
    std::vector<QStringList> uniques;
    QString indexName;
    bool uniqueIndex = false;
};

// Parses one statement (a final ';' allowed); raises 3075 naming what is
// wrong or what is refused. `params` receives every parameter candidate (?
// marks and bracketed names) in text order.
std::unique_ptr<Statement> parseStatement(const QString& sql, std::vector<Expr*>& params);
// Parses a Find criteria text: one expression.
ExprP parseCriteria(const QString& criteria, std::vector<Expr*>& params);

} // namespace palvo::dao::ast
