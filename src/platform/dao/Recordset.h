#pragma once

// A dynaset-like recordset. Rows are stepped from SQLite as the caller moves
// forward; moving back, counting, bookmarks and Find read the whole result
// once. A recordset over one table (no join, grouping, aggregate or
// Distinct) is updatable and keeps each row's rowid; others are read-only.

#include "platform/dao/Field.h"
#include "platform/dao/Types.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

namespace palvo::dao {

class Connection;
class Statement;
struct Translation;

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    void Move(long rows);
    long RecordCount();

    Field& Fields(QAnyStringView name);   // case-insensitive; 3265 when missing
    Field& Fields(int index);             // 0-based
    int FieldCount() const { return int(fields_.size()); }

    // The current row's cell as SQLite stores it, for loops over long
    // results that would otherwise build a QVariant per cell. Only while
    // reading forward with no edit and a current row; false otherwise, and
    // the caller reads Fields(index).Value() instead.
    struct Cell {
        enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
        qint64 integer = 0;
        double real = 0;
        QByteArrayView text;   // UTF-8, valid until the recordset moves
    };
    bool peek(int index, Cell& out) const;
    // The current row's cell as a number where SQLite stores one there;
    // false for a Null, a text or a blob, and wherever peek is.
    bool peekNumber(int index, double& out) const
    {
        Cell cell;
        if (!peek(index, cell))
            return false;
        if (cell.kind == Cell::Integer)
            out = double(cell.integer);
        else if (cell.kind == Cell::Real)
            out = cell.real;
        else
            return false;
        return true;
    }
    // Fields(index).Value() put into `into`; reading forward, a Null cell
    // (the commonest in a long read) is put in without building a value.
    void read(int index, QVariant& into);

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const { return editMode_; }
    bool Updatable() const;

    void FindFirst(const QString& criteria);
    void FindNext(const QString& criteria);
    void FindLast(const QString& criteria);
    void FindPrevious(const QString& criteria);
    bool NoMatch() const { return noMatch_; }

    QByteArray Bookmark();
    void SetBookmark(const QByteArray& bookmark);

    void Requery();
    void Close();

private:
    friend class Database;
    friend class Field;
    friend void ReleaseHeldReads();
    // Reads the rest now where it holds a read of a journalled file outside
    // a transaction.
    void letGo();
    Recordset(std::shared_ptr<Connection> connection, std::shared_ptr<const Translation> translation, Params params);
    void open();
    void ensureOpen() const;
    void buildFields();
    std::vector<Field> layoutOf(sqlite3_stmt* st, int visible) const;

    QVariant value(int field) const;
    // Reading forward: the statement on a row, nothing edited or deleted.
    bool readingForward() const;
    QVariant forwardValue(int field, sqlite3_value* cell) const;
    void setValue(int field, const QVariant& value);

    bool hasCurrent() const;
    void requireCurrent() const;
    void materialise();
    QVariant readRow(std::vector<QVariant>& into) const;   // from the statement; returns the rowid
    std::vector<QVariant> fetchRow(qint64 rowid);
    // The current row as this recordset last read or wrote it.
    std::vector<QVariant> cachedRow() const;
    // 3167 when the current row is gone, 3197 when its row id now holds
    // other values (SQLite hands a freed row id to the next row inserted).
    void requireSameRow();
    qint64 currentRowid() const;
    void find(const QString& criteria, bool forward, long from);
    bool matches(const QByteArray& sql, long row);

    std::shared_ptr<Connection> conn_;
    std::shared_ptr<const Translation> tr_;
    Params params_;
    std::unique_ptr<Statement> st_;
    std::vector<std::unique_ptr<Field>> fields_;
    int columns_ = 0;   // SQLite columns, the hidden rowid included

    // Forward reading straight from the statement.
    bool materialised_ = false;
    long forwardRow_ = 0;
    std::vector<QVariant> override_;   // the current row after an Edit through this recordset
    // The last text of each column read forward: long results repeat their
    // kinds, names and narrations row after row, and a repeat is handed out
    // again without converting it.
    struct TextMemo {
        std::string bytes;
        QVariant value;
    };
    mutable std::vector<TextMemo> texts_;
    bool forwardDeleted_ = false;

    // The whole result, once read.
    std::vector<QVariant> cells_;
    std::vector<qint64> rowids_;
    std::vector<char> deleted_;
    long rows_ = 0;

    long pos_ = 0;
    bool bof_ = true;
    bool eof_ = true;

    int editMode_ = dbEditNone;
    std::vector<QVariant> pending_;   // values to store, converted
    std::vector<char> assigned_;
    bool noMatch_ = false;
    QHash<QString, QByteArray> criteria_;
    struct NameHit {
        const void* data = nullptr;
        int encoding = 0;
        QByteArray bytes;
        int index = 0;
    };
    std::array<NameHit, 8> hits_;
    unsigned nextHit_ = 0;
    bool closed_ = false;
};

} // namespace palvo::dao
