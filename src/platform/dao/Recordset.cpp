/*
 * Steps through the rows of a translated SELECT and writes changes back to its table by rowid.
 * open() runs the statement and stands on the first row; while the caller moves forward, values
 * come straight from that statement. Going back, searching, bookmarking or adding a row calls
 * materialise(), which runs the query again and keeps its rows in memory, with pos_ as index from
 * then on. Edits gather in pending_ and assigned_ between Edit or AddNew and Update. Living
 * recordsets stand in a shared registry, so that ReleaseHeldReads can end reads still under way.
 */
#include "platform/dao/Recordset.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Errors.h"
#include "platform/dao/HeldReads.h"
#include "platform/dao/Translator.h"
#include "platform/dao/Values.h"

#include "platform/vb/Variant.h"

#include <QDataStream>
#include <QIODevice>
#include <QSet>

#include <cstring>
#include <mutex>
#include <type_traits>

#include <sqlite3.h>

namespace palvo::dao {

namespace {

// The recordsets alive, for ReleaseHeldReads.
std::mutex& openRecordsetsMutex()
{
    static std::mutex m;
    return m;
}

QSet<Recordset*>& openRecordsets()
{
    static auto* open = new QSet<Recordset*>;   // never destroyed, as the connections' registry
    return *open;
}

} // namespace

// Registers before open() has made a statement; letGo passes over a recordset whose st_ is still
// null.
Recordset::Recordset(std::shared_ptr<Connection> connection, std::shared_ptr<const Translation> translation, Params params)
    : conn_(std::move(connection)), tr_(std::move(translation)), params_(std::move(params))
{
    const std::lock_guard lock(openRecordsetsMutex());
    openRecordsets().insert(this);
}

// Waits for a ReleaseHeldReads in progress, so the registry is not walked while an entry goes
// away.
Recordset::~Recordset()
{
    const std::lock_guard lock(openRecordsetsMutex());
    openRecordsets().remove(this);
}

// Ends a read in progress by taking the rows into memory, so that writers are no longer kept out;
// the caller's position stays. A statement that has run to its end or was reset is not busy and is
// left alone, and so is a recordset with an edit pending.
void Recordset::letGo()
{
    if (closed_ || materialised_ || !st_ || !*st_ || editMode_ != dbEditNone || !conn_ || !conn_->readsKeepWritersOut() ||
        !sqlite3_stmt_busy(st_->get()))
        return;
    try {
        materialise();
    } catch (const vb::Error&) {
        // Part read and not to be trusted: its next use raises, rather than
        // stepping on from the start.
        Close();
    }
}

// The registry lock is held for the whole walk and is not recursive: nothing reached from letGo
// may create or destroy a Recordset.
void ReleaseHeldReads()
{
    const std::lock_guard lock(openRecordsetsMutex());
    for (Recordset* rs : openRecordsets())
        rs->letGo();
}

// The first step is taken here, so that Bof and Eof are known at once. Parameters have to be bound
// before it, while the fields need just the prepared statement.
void Recordset::open()
{
    st_ = std::make_unique<Statement>(conn_, tr_->sql);
    bindParams(st_->get(), *tr_, params_);
    buildFields();
    const int rc = st_->step();
    pos_ = 0;
    forwardRow_ = 0;
    // Both flags together mean an empty result; the Move methods and materialise() test for that
    // pair.
    bof_ = eof_ = rc != SQLITE_ROW;
}

// The hidden rowid, when the translation adds one, is the last column and gets no field: 4 columns
// with it give 3 fields. The layout is kept on the translation, so later recordsets on it copy the
// fields rather than work them out; a differing column count has it made anew.
void Recordset::buildFields()
{
    sqlite3_stmt* st = st_->get();
    columns_ = sqlite3_column_count(st);
    const int visible = columns_ - (tr_->hiddenRowid ? 1 : 0);
    if (!tr_->fieldLayout || int(tr_->fieldLayout->size()) != visible)
        tr_->fieldLayout = std::make_shared<const std::vector<Field>>(layoutOf(st, visible));
    fields_.clear();
    fields_.reserve(size_t(visible));
    texts_.assign(size_t(visible), {});
    for (const Field& laid : *tr_->fieldLayout) {
        std::unique_ptr<Field> f(new Field(laid));
        f->recordset_ = this;
        fields_.push_back(std::move(f));
    }
}

// Finds the type of a column from the declared type, else from what the translator knows, else
// takes text of 255 with readType_ 0 for "not known". Where the column comes straight from a table
// column, the catalogue's entry then overrides these.
std::vector<Field> Recordset::layoutOf(sqlite3_stmt* st, int visible) const
{
    const TableInfo* table = tr_->table.isEmpty() ? nullptr : conn_->catalogue().table(tr_->table);
    std::vector<Field> layout;
    layout.reserve(size_t(visible));
    for (int i = 0; i < visible; ++i) {
        Field f;
        f.index_ = i;
        f.fixed_ = true;
        f.info_.name = QString::fromUtf8(sqlite3_column_name(st, i));
        // folded_ stays empty for a name with any character beyond ASCII; matchName takes that as
        // the sign to leave the comparison to Qt.
        bool ascii = true;
        for (QChar ch : f.info_.name)
            ascii = ascii && ch.unicode() < 128;
        if (ascii)
            f.folded_ = f.info_.name.toLatin1().toLower();
        const Translation::Column* known = tr_->columnsKnown && size_t(i) < tr_->columns.size() ? &tr_->columns[size_t(i)] : nullptr;
        if (const char* decl = sqlite3_column_decltype(st, i)) {
            typeFromDeclared(QString::fromUtf8(decl), f.info_.type, f.info_.size);
            f.readType_ = f.info_.type;
        } else if (known && known->type != 0) {
            f.info_.type = known->type;
            f.info_.size = known->size ? known->size : defaultSize(known->type);
            f.readType_ = known->type;
        } else {
            f.info_.type = dbText;
            f.info_.size = 255;
            f.readType_ = 0;
        }
        f.info_.allowZeroLength = isTextType(f.info_.type);
        f.info_.attributes = 0;
        // This is where source_ is set. A field without it, such as a computed column, cannot be
        // assigned and is passed over when rows are compared or written.
        if (table && known && !known->source.isEmpty()) {
            if (const ColumnInfo* c = table->column(known->source)) {
                f.info_.type = c->type;
                f.info_.size = c->size;
                f.info_.allowZeroLength = c->allowZeroLength;
                f.info_.required = c->required;
                f.info_.defaultValue = c->defaultValue;
                f.info_.attributes = c->attributes;
                f.readType_ = c->type;
                f.source_ = c->name;
            }
        }
        layout.push_back(std::move(f));
    }
    return layout;
}

// A connection closed underneath counts as closed too, even when the rows are already in memory.
void Recordset::ensureOpen() const
{
    if (closed_ || !conn_->isOpen())
        raise(jet::ObjectClosed);
}

bool Recordset::Eof() const
{
    ensureOpen();
    return eof_;
}

bool Recordset::Bof() const
{
    ensureOpen();
    return bof_;
}

// Changes address their row by rowid, hence the need for both a table and the hidden rowid column.
bool Recordset::Updatable() const { return !tr_->table.isEmpty() && tr_->hiddenRowid && !conn_->readOnly; }

bool Recordset::hasCurrent() const
{
    if (bof_ || eof_)
        return false;
    return materialised_ ? !deleted_[size_t(pos_)] : !forwardDeleted_;
}

// Tells standing on no row apart from standing on a row deleted through this recordset, which
// stays current until the caller moves.
void Recordset::requireCurrent() const
{
    if (bof_ || eof_)
        raise(jet::NoCurrentRecord);
    if (materialised_ ? deleted_[size_t(pos_)] != 0 : forwardDeleted_)
        raise(jet::RecordDeleted);
}

namespace {

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Field names are looked up on every read: ASCII names (nearly all) are
// compared here without going through Unicode case folding.
template <typename View>
int compareAscii(View name, const QByteArray& folded)
{
    // The result is 0 for equal, 1 for different and -1 for undecided.
    if (qsizetype(name.size()) != folded.size())
        return 1;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const auto c = name[i];
        const char16_t u = char16_t(QChar(c).unicode());
        // A character beyond ASCII settles nothing here, as it may fold to an ASCII letter: the
        // Kelvin sign folds to k. Fields() then makes the full comparison.
        if (u > 127 || asciiLower(char(u)) != folded[i])
            return u > 127 ? -1 : 1;
    }
    return 0;
}

// Same results as compareAscii: 0 equal, 1 different, -1 when the caller must compare with full
// case folding. UTF-8 has its own branch because its view is walked by bytes; Latin-1 and UTF-16
// go by characters.
int matchName(QAnyStringView name, const QByteArray& folded)
{
    if (folded.isEmpty())
        return -1;
    return name.visit([&](auto view) {
        using V = decltype(view);
        if constexpr (std::is_same_v<V, QUtf8StringView>) {
            if (qsizetype(view.size()) != folded.size())
                return 1;
            for (qsizetype i = 0; i < folded.size(); ++i) {
                const char c = char(view.data()[i]);
                if (uchar(c) > 127)
                    return -1;
                if (asciiLower(c) != folded[i])
                    return 1;
            }
            return 0;
        } else {
            return compareAscii(view, folded);
        }
    });
}

} // namespace

// Where two fields share a name, the one further to the left is found. A name that matches none
// raises ItemNotFound.
Field& Recordset::Fields(QAnyStringView name)
{
    // Loops read the same few names again and again, mostly from literals:
    // a name seen before, at the same address with the same bytes, is found
    // without comparing it to every field.
    const void* data = name.data();
    const qsizetype bytes = name.size_bytes();
    // The encoding is part of the key, since the same bytes spell different names in UTF-16 and in
    // Latin-1.
    const int encoding = name.visit([](auto v) {
        using V = decltype(v);
        return std::is_same_v<V, QStringView> ? 2 : std::is_same_v<V, QUtf8StringView> ? 1 : 0;
    });
    // The address alone proves nothing, as a buffer may be filled with another name later; so the
    // bytes are compared with the copy kept in the hit.
    for (const NameHit& hit : hits_)
        if (hit.data == data && hit.encoding == encoding && hit.bytes.size() == bytes && std::memcmp(hit.bytes.constData(), data, size_t(bytes)) == 0)
            return *fields_[size_t(hit.index)];
    for (size_t k = 0; k < fields_.size(); ++k) {
        Field& f = *fields_[k];
        const int m = matchName(name, f.folded_);
        if (m == 0 || (m < 0 && QAnyStringView::compare(name, f.info_.name, Qt::CaseInsensitive) == 0)) {
            // The slots are filled in turn, the oldest entry giving way.
            NameHit& slot = hits_[nextHit_++ % hits_.size()];
            slot.data = data;
            slot.encoding = encoding;
            slot.bytes = QByteArray(static_cast<const char*>(data), bytes);
            slot.index = int(k);
            return f;
        }
    }
    raise(jet::ItemNotFound);
}

Field& Recordset::Fields(int index)
{
    if (index < 0 || index >= int(fields_.size()))
        raise(jet::ItemNotFound);
    return *fields_[size_t(index)];
}

// True when the statement's current row is exactly what the caller should see: not copied to
// memory, not being edited, not deleted and not replaced by the values of an Update.
bool Recordset::readingForward() const
{
    return !materialised_ && editMode_ == dbEditNone && !bof_ && !eof_ && !forwardDeleted_ && override_.empty() && !closed_ &&
           conn_->isOpen();
}

// Gives what columnValue would be asked for, with short ways for Null, Long, Double and text. A
// value whose stored kind does not fit the field's type falls through to the general conversion.
QVariant Recordset::forwardValue(int i, sqlite3_value* v) const
{
    const int type = fields_[size_t(i)]->readType_;
    // The kinds most columns hold, without the general conversion.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return nullValue();
    case SQLITE_INTEGER:
        if (type == dbLong) {
            const qint64 n = sqlite3_value_int64(v);
            // SQLite integers have 64 bits: 3000000000 in a Long column does not fit an int and
            // goes on to columnValue.
            if (n >= -2147483647 - 1 && n <= 2147483647)
                return QVariant(int(n));
        }
        break;
    case SQLITE_FLOAT:
        if (type == dbDouble)
            return QVariant(sqlite3_value_double(v));
        break;
    case SQLITE_TEXT:
        if (type != dbLongBinary) {
            // The text is asked for before its length, because asking may convert the value and so
            // change its byte count.
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const auto n = size_t(sqlite3_value_bytes(v));
            // Each field remembers its last text. A column that repeats a value from row to row
            // then shares one QString instead of decoding the same bytes again.
            TextMemo& m = texts_[size_t(i)];
            if (!m.value.isValid() || m.bytes.size() != n || std::memcmp(m.bytes.data(), p, n) != 0) {
                m.bytes.assign(p, n);
                m.value = QString::fromUtf8(p, qsizetype(n));
            }
            return m.value;
        }
        break;
    default:
        break;
    }
    return columnValue(v, type);
}

// The sources are tried from newest to oldest: the pending edit, the rows in memory, the values an
// Update left in override_, the statement.
QVariant Recordset::value(int i) const
{
    // Reading forward, straight from the statement: the common case, kept short.
    if (readingForward())
        return forwardValue(i, sqlite3_column_value(st_->get(), i));
    ensureOpen();
    const Field& f = *fields_[size_t(i)];
    // During Edit an unassigned field still shows the current row. During AddNew every field comes
    // from pending_, and as this precedes requireCurrent, a new row can be read back while the
    // recordset stands on no row.
    if (editMode_ != dbEditNone) {
        if (assigned_[size_t(i)] || editMode_ == dbEditAdd)
            return typedValue(pending_[size_t(i)], f.readType_);
    }
    requireCurrent();
    // Cells lie row after row in one vector: with 5 fields, field 3 of row 2 is at 2 * 5 + 3 = 13.
    if (materialised_)
        return cells_[size_t(pos_) * fields_.size() + size_t(i)];
    if (!override_.empty())
        return override_[size_t(i)];
    return columnValue(st_->get(), i, f.readType_);
}

// Saves the caller a new QVariant per row where it can: an `into` that already holds Null is left
// as it is. An index out of range, or any state but plain forward reading, takes the ordinary way
// through Fields().
void Recordset::read(int i, QVariant& into)
{
    if (i >= 0 && i < int(fields_.size()) && readingForward()) {
        sqlite3_value* v = sqlite3_column_value(st_->get(), i);
        if (sqlite3_value_type(v) != SQLITE_NULL)
            into = forwardValue(i, v);
        else if (!vb::IsNull(into))
            into = nullValue();
        return;
    }
    into = Fields(i).Value();
}

// Lends the raw value without making a QVariant. False means the caller has to use another way to
// read, not that the value is Null. Text points into the statement's own memory and is good until
// the recordset moves or closes; for a blob just the kind is told.
bool Recordset::peek(int i, Cell& out) const
{
    if (i < 0 || i >= int(fields_.size()) || !readingForward())
        return false;
    sqlite3_value* v = sqlite3_column_value(st_->get(), i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out.kind = Cell::Integer;
        out.integer = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        out.kind = Cell::Real;
        out.real = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT: {
        out.kind = Cell::Text;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        out.text = QByteArrayView(p, sqlite3_value_bytes(v));
        break;
    }
    case SQLITE_BLOB:
        out.kind = Cell::Blob;
        break;
    default:
        out.kind = Cell::Null;
        break;
    }
    return true;
}

// Converts at once, so a value that does not fit raises at the assignment and not at Update.
// Computed and autonumber fields are refused.
void Recordset::setValue(int i, const QVariant& v)
{
    ensureOpen();
    if (editMode_ == dbEditNone)
        raise(jet::UpdateWithoutEdit);
    const Field& f = *fields_[size_t(i)];
    if (f.source_.isEmpty() || (f.info_.attributes & dbAutoIncrField))
        raise(jet::FieldNotUpdatable);
    pending_[size_t(i)] = convertForColumn(v, f.info_);
    assigned_[size_t(i)] = 1;
}

// Appends to `into` without clearing it, which lets materialise() gather all rows in one vector.
// The result is the hidden rowid, or an invalid QVariant when the query has none.
QVariant Recordset::readRow(std::vector<QVariant>& into) const
{
    sqlite3_stmt* st = st_->get();
    for (size_t i = 0; i < fields_.size(); ++i)
        into.push_back(columnValue(st, int(i), fields_[i]->readType_));
    return tr_->hiddenRowid ? QVariant(qint64(sqlite3_column_int64(st, columns_ - 1))) : QVariant();
}

// Needs a current row and a hidden rowid column; without the latter the last column would be an
// ordinary field.
qint64 Recordset::currentRowid() const
{
    if (materialised_)
        return rowids_[size_t(pos_)];
    return sqlite3_column_int64(st_->get(), columns_ - 1);
}

// Runs the query again from its start, as a statement cannot step back to rows already passed, and
// then finds the caller's place again by row number and rowid. Does nothing when the rows are
// already in memory.
void Recordset::materialise()
{
    if (materialised_)
        return;
    // The place must be noted before the reset: afterwards the statement stands on no row and has
    // no rowid to give.
    const bool wasEof = eof_;
    const bool wasEmpty = bof_ && eof_;
    const long wasRow = forwardRow_;
    const bool wasDeleted = forwardDeleted_;
    const bool knowRowid = tr_->hiddenRowid && !wasEof && !wasEmpty && !wasDeleted;
    const qint64 rowid = knowRowid ? currentRowid() : 0;
    // Values changed through this recordset are read anew from the table.
    st_->reset();
    cells_.clear();
    rowids_.clear();
    deleted_.clear();
    rows_ = 0;
    while (st_->step() == SQLITE_ROW) {
        const QVariant id = readRow(cells_);
        // -1 stands for a row without a rowid.
        rowids_.push_back(id.isValid() ? id.toLongLong() : -1);
        deleted_.push_back(0);
        ++rows_;
    }
    // Set after the loop, so an error raised while reading does not leave a part of the rows
    // passing for the whole.
    materialised_ = true;
    override_.clear();
    forwardDeleted_ = false;
    if (wasEmpty && rows_ == 0) {
        bof_ = eof_ = true;
        pos_ = 0;
        return;
    }
    // A caller past the end stays past the end, even if the second run found more rows.
    if (wasEof || wasEmpty) {
        bof_ = false;
        eof_ = true;
        pos_ = rows_;
        return;
    }
    pos_ = std::min(wasRow, rows_);
    // The second run no longer returns the deleted row, so a placeholder takes its place. With row
    // 2 of 5 deleted, 4 rows come back, the placeholder goes in at 2, and MoveNext reaches 3, the
    // row that followed it before.
    if (wasDeleted) {
        // Keep the deleted row as the current one until the caller moves.
        cells_.insert(cells_.begin() + qsizetype(pos_) * qsizetype(fields_.size()), fields_.size(), vb::Null());
        rowids_.insert(rowids_.begin() + pos_, -1);
        deleted_.insert(deleted_.begin() + pos_, 1);
        ++rows_;
    } else if (knowRowid && (pos_ >= rows_ || rowids_[size_t(pos_)] != rowid)) {
        // Row numbers shift when rows before this one went away. If row 1 was deleted and the
        // caller stands on row 3, that row now comes back as row 2 and is found by its rowid. If
        // no row has the rowid, the old row number stands.
        for (long r = 0; r < rows_; ++r)
            if (rowids_[size_t(r)] == rowid) {
                pos_ = r;
                break;
            }
    }
    if (pos_ >= rows_) {
        eof_ = true;
        pos_ = rows_;
    }
    bof_ = false;
}

// Drops a pending edit without saving it. In memory, deleted rows are skipped: from row 1 with row
// 2 deleted it goes to 3. Reading forward, it steps the statement and forgets what Update or
// Delete noted about the row left behind.
void Recordset::MoveNext()
{
    ensureOpen();
    if (eof_)
        raise(jet::NoCurrentRecord);
    editMode_ = dbEditNone;
    if (materialised_) {
        long p = bof_ ? 0 : pos_ + 1;
        while (p < rows_ && deleted_[size_t(p)])
            ++p;
        bof_ = false;
        pos_ = p;
        eof_ = p >= rows_;
        return;
    }
    override_.clear();
    forwardDeleted_ = false;
    ++forwardRow_;
    pos_ = forwardRow_;
    const int rc = sqlite3_step(st_->get());
    if (rc == SQLITE_ROW)
        return;
    // Set before a failure is raised too: SQLite would start a finished statement again from its
    // first row at the next step, and eof_ makes the next MoveNext raise instead.
    eof_ = true;
    if (rc != SQLITE_DONE)
        conn_->fail(rc);
}

// Needs the rows in memory. Past the end pos_ equals rows_, so one step back lands on the last
// row; before the first row pos_ is -1.
void Recordset::MovePrevious()
{
    ensureOpen();
    if (bof_)
        raise(jet::NoCurrentRecord);
    editMode_ = dbEditNone;
    materialise();
    long p = pos_ - 1;
    while (p >= 0 && deleted_[size_t(p)])
        --p;
    eof_ = false;
    pos_ = p;
    bof_ = p < 0;
    if (bof_)
        pos_ = -1;
}

void Recordset::MoveFirst()
{
    ensureOpen();
    editMode_ = dbEditNone;
    if (bof_ && eof_)
        raise(jet::NoCurrentRecord);
    if (!materialised_ && forwardRow_ == 0 && !eof_ && !forwardDeleted_)
        return;   // still on the first row: no need to read everything
    // Once past the first row, going back to it costs a full read of the query.
    materialise();
    long p = 0;
    while (p < rows_ && deleted_[size_t(p)])
        ++p;
    if (p >= rows_)
        raise(jet::NoCurrentRecord);
    pos_ = p;
    bof_ = eof_ = false;
}

// Reads every row into memory, even if the caller wants the last one alone.
void Recordset::MoveLast()
{
    ensureOpen();
    editMode_ = dbEditNone;
    if (bof_ && eof_)
        raise(jet::NoCurrentRecord);
    materialise();
    long p = rows_ - 1;
    while (p >= 0 && deleted_[size_t(p)])
        --p;
    if (p < 0)
        raise(jet::NoCurrentRecord);
    pos_ = p;
    bof_ = eof_ = false;
}

// Running into either end is no error: Move(10) from row 2 of 5 stops at Eof. It raises when the
// recordset already stands at the end it is asked to go towards. Move(0) checks the current row
// and keeps a pending edit.
void Recordset::Move(long rows)
{
    ensureOpen();
    if (rows == 0) {
        requireCurrent();
        return;
    }
    if ((rows > 0 && eof_) || (rows < 0 && bof_))
        raise(jet::NoCurrentRecord);
    // Moving ahead needs no rows in memory, so a forward read stays one.
    if (rows > 0 && !materialised_) {
        for (long k = 0; k < rows && !eof_; ++k)
            MoveNext();
        return;
    }
    materialise();
    for (long k = 0; k < std::labs(rows); ++k) {
        if (rows > 0 && eof_)
            break;
        if (rows < 0 && bof_)
            break;
        if (rows > 0)
            MoveNext();
        else
            MovePrevious();
    }
}

// Leaves the position alone. In memory it counts the rows not deleted; otherwise a second
// statement counts the whole query, rows not yet reached included, which costs a run of the query
// at each call.
long Recordset::RecordCount()
{
    ensureOpen();
    if (materialised_) {
        long n = 0;
        for (char d : deleted_)
            n += d ? 0 : 1;
        return n;
    }
    Statement count(conn_, "SELECT count(*) FROM (" + tr_->sql + ")");
    bindParams(count.get(), *tr_, params_);
    count.step();
    return long(sqlite3_column_int64(count.get(), 0));
}

// The defaults put in pending_ are there to be read back. assigned_ stays 0 for them, so Update
// leaves those columns out of the INSERT and the table fills them in. A default that does not
// convert reads as Null.
void Recordset::AddNew()
{
    ensureOpen();
    if (!Updatable())
        raise(jet::NotUpdatable);
    editMode_ = dbEditAdd;
    pending_.assign(fields_.size(), vb::Null());
    assigned_.assign(fields_.size(), 0);
    for (size_t i = 0; i < fields_.size(); ++i) {
        const QVariant& d = fields_[i]->info_.defaultValue;
        if (d.isValid()) {
            try {
                pending_[i] = convertForColumn(d, fields_[i]->info_);
            } catch (const vb::Error&) {
                pending_[i] = vb::Null();
            }
        }
    }
}

// Refuses to start when the row in the table no longer matches the one the caller has been
// reading. The Nulls in pending_ are not shown: value() looks there during Edit just for assigned
// fields.
void Recordset::Edit()
{
    ensureOpen();
    if (!Updatable())
        raise(jet::NotUpdatable);
    requireCurrent();
    requireSameRow();
    editMode_ = dbEditInProgress;
    pending_.assign(fields_.size(), vb::Null());
    assigned_.assign(fields_.size(), 0);
}

// The pending values may stay behind, as the next Edit or AddNew fills both vectors afresh.
void Recordset::CancelUpdate()
{
    ensureOpen();
    if (editMode_ == dbEditNone)
        raise(jet::UpdateWithoutEdit);
    editMode_ = dbEditNone;
}

// Reads one row anew from the table itself, not through the query. Fields without a source column
// are selected as NULL, which keeps column i in line with field i. Raises RecordDeleted when the
// rowid is gone.
std::vector<QVariant> Recordset::fetchRow(qint64 rowid)
{
    const TableInfo* table = conn_->catalogue().table(tr_->table);
    QStringList cols;
    for (const auto& f : fields_)
        cols << (f->source_.isEmpty() ? QStringLiteral("NULL") : quoteIdentifier(f->source_));
    const QByteArray sql = (QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + quoteIdentifier(tr_->table)
                            + QStringLiteral(" WHERE ") + (table ? table->rowidName : QStringLiteral("rowid")) + QStringLiteral(" = ?1"))
                               .toUtf8();
    Statement st(conn_, sql);
    sqlite3_bind_int64(st.get(), 1, rowid);
    std::vector<QVariant> row;
    if (st.step() != SQLITE_ROW)
        raise(jet::RecordDeleted);
    for (size_t i = 0; i < fields_.size(); ++i)
        row.push_back(columnValue(st.get(), int(i), fields_[i]->readType_));
    return row;
}

// The current row as this recordset last knew it, without the values pending in an edit.
std::vector<QVariant> Recordset::cachedRow() const
{
    std::vector<QVariant> row;
    row.reserve(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (materialised_)
            row.push_back(cells_[size_t(pos_) * fields_.size() + i]);
        else if (!override_.empty())
            row.push_back(override_[i]);
        else
            row.push_back(columnValue(st_->get(), int(i), fields_[i]->readType_));
    }
    return row;
}

// Compares the table's row with the one the caller saw, and raises DataChanged at the first
// difference. Computed fields are left out, since fetchRow gives Null for them.
void Recordset::requireSameRow()
{
    const std::vector<QVariant> now = fetchRow(currentRowid());
    const std::vector<QVariant> was = cachedRow();
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i]->source_.isEmpty())
            continue;
        // Null equals Null alone, so a Null on either side is settled before the values are
        // compared.
        const bool same = vb::IsNull(now[i]) || vb::IsNull(was[i]) ? vb::IsNull(now[i]) == vb::IsNull(was[i]) : now[i] == was[i];
        if (!same)
            raise(jet::DataChanged);
    }
}

// Checks everything before it writes. The edit mode ends once the row is written, so after a
// refusal the caller can correct the value and call Update again, or give up with CancelUpdate.
void Recordset::Update()
{
    ensureOpen();
    if (editMode_ == dbEditNone)
        raise(jet::UpdateWithoutEdit);
    const TableInfo* table = conn_->catalogue().table(tr_->table);
    if (!table)
        raise(jet::TableNotFound, tr_->table);
    const QString& t = table->name;

    // The engine's refusals, each naming its field.
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!assigned_[i])
            continue;
        const ColumnInfo& c = fields_[i]->info_;
        const QVariant& v = pending_[i];
        if (isTextType(c.type) && !c.allowZeroLength && vb::IsStringValue(v) && v.toString().isEmpty())
            raise(jet::ZeroLength, t + u'.' + c.name);
        if (c.required && vb::IsNull(v))
            raise(jet::RequiredNull, t + u'.' + c.name);
    }
    if (editMode_ == dbEditAdd) {
        // Looks at the columns of the table, not just the fields: a required column the query does
        // not select also stops the insert, with its name in the error. Columns with a default and
        // autonumbers are filled in without the caller.
        for (const ColumnInfo& c : table->columns) {
            if (!c.required || c.defaultValue.isValid() || (c.attributes & dbAutoIncrField))
                continue;
            bool given = false;
            for (size_t i = 0; i < fields_.size(); ++i)
                if (assigned_[i] && fields_[i]->source_.compare(c.name, Qt::CaseInsensitive) == 0)
                    given = true;
            if (!given)
                raise(jet::RequiredNull, t + u'.' + c.name);
        }
    }

    QStringList cols;
    // Field numbers in the order of the parameters: with fields 1 and 4 assigned, ?1 takes
    // pending_[1] and ?2 takes pending_[4].
    std::vector<size_t> bound;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (assigned_[i]) {
            cols << quoteIdentifier(fields_[i]->source_);
            bound.push_back(i);
        }
    }
    // Materialising after the INSERT would find the new row in the query already, and the append
    // below would add it a second time.
    if (editMode_ == dbEditAdd) {
        // The new row joins the recordset, so the rows read so far are taken in first.
        if (!materialised_)
            materialise();
        QString sql = QStringLiteral("INSERT INTO ") + quoteIdentifier(t);
        // SQL has no form for an empty column list, so a row with nothing assigned needs its own.
        if (cols.isEmpty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (qsizetype k = 0; k < cols.size(); ++k)
                marks << QStringLiteral("?%1").arg(k + 1);
            sql += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')';
        }
        {
            Statement st(conn_, sql.toUtf8(), Doing::Insert);
            for (size_t k = 0; k < bound.size(); ++k)
                bindValue(st.get(), int(k) + 1, pending_[bound[k]]);
            st.step();
        }
        // Has to be read before anything else inserts on this connection.
        const qint64 rowid = sqlite3_last_insert_rowid(conn_->db());
        editMode_ = dbEditNone;
        if (materialised_) {
            // Like a dynaset, the new row joins the end of the recordset.
            const std::vector<QVariant> row = fetchRow(rowid);
            const bool wasEof = eof_;
            cells_.insert(cells_.end(), row.begin(), row.end());
            rowids_.push_back(rowid);
            deleted_.push_back(0);
            ++rows_;
            // Past the end pos_ has to grow along: with 3 rows it was 3, which is now the index of
            // the new row, so it becomes 4. Elsewhere the current row stays as it was; adding does
            // not move to the new row.
            if (wasEof)
                pos_ = rows_;
            // An empty recordset now has a row: it stands after it, not in nowhere.
            if (bof_ && eof_)
                bof_ = false;
        }
        return;
    }

    requireCurrent();
    const qint64 rowid = currentRowid();
    // An Edit with nothing assigned writes nothing, but still picks up the row as it is now.
    if (!cols.isEmpty()) {
        QStringList sets;
        for (qsizetype k = 0; k < cols.size(); ++k)
            sets << cols[k] + QStringLiteral(" = ?%1").arg(k + 1);
        const QString sql = QStringLiteral("UPDATE ") + quoteIdentifier(t) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE ") + table->rowidName + QStringLiteral(" = ?%1").arg(cols.size() + 1);
        Statement st(conn_, sql.toUtf8());
        for (size_t k = 0; k < bound.size(); ++k)
            bindValue(st.get(), int(k) + 1, pending_[bound[k]]);
        // The rowid follows the values: with two columns set it is ?3.
        sqlite3_bind_int64(st.get(), int(cols.size()) + 1, rowid);
        st.step();
        // SQLite counts a matched row even when its values stay the same, so 0 means that the row
        // is gone.
        if (sqlite3_changes(conn_->db()) == 0)
            raise(jet::RecordDeleted);
    }
    editMode_ = dbEditNone;
    std::vector<QVariant> row = fetchRow(rowid);
    // fetchRow gave Null for computed fields; they keep the value they had, until the query runs
    // again.
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i]->source_.isEmpty())
            row[i] = materialised_ ? cells_[size_t(pos_) * fields_.size() + i]
                                   : (override_.empty() ? columnValue(st_->get(), int(i), fields_[i]->readType_) : override_[i]);
    }
    // The statement goes on showing the row as it was read, so in a forward read the new values
    // are laid over it until the next MoveNext.
    if (materialised_)
        std::copy(row.begin(), row.end(), cells_.begin() + qsizetype(pos_) * qsizetype(fields_.size()));
    else
        override_ = std::move(row);
}

// The row stays in place, marked as deleted: indexes and bookmarks of the other rows hold, and
// reading this one raises RecordDeleted until the caller moves.
void Recordset::Delete()
{
    ensureOpen();
    if (!Updatable())
        raise(jet::NotUpdatable);
    requireCurrent();
    requireSameRow();
    editMode_ = dbEditNone;
    const TableInfo* table = conn_->catalogue().table(tr_->table);
    const QByteArray sql = (QStringLiteral("DELETE FROM ") + quoteIdentifier(tr_->table) + QStringLiteral(" WHERE ")
                            + (table ? table->rowidName : QStringLiteral("rowid")) + QStringLiteral(" = ?1"))
                               .toUtf8();
    Statement st(conn_, sql);
    sqlite3_bind_int64(st.get(), 1, currentRowid());
    st.step();
    if (materialised_)
        deleted_[size_t(pos_)] = 1;
    else
        forwardDeleted_ = true;
}

// Evaluates the criteria as SQL, with field i of the row bound to parameter i + 1. Null counts as
// no match, and any number but 0 as a match.
bool Recordset::matches(const QByteArray& sql, long row)
{
    Statement st(conn_, sql);
    // This is the highest parameter number used, so fields beyond it need no binding.
    const int params = sqlite3_bind_parameter_count(st.get());
    for (int i = 0; i < params && size_t(i) < fields_.size(); ++i)
        bindValue(st.get(), i + 1, cells_[size_t(row) * fields_.size() + size_t(i)]);
    if (st.step() != SQLITE_ROW || sqlite3_column_type(st.get(), 0) == SQLITE_NULL)
        return false;
    return sqlite3_column_double(st.get(), 0) != 0;
}

// The common part of the four Find methods: tests rows from `from` on, one way, passing over
// deleted ones. Without a match the position stays and noMatch_ tells. A pending edit is dropped
// either way.
void Recordset::find(const QString& criteria, bool forward, long from)
{
    ensureOpen();
    editMode_ = dbEditNone;
    materialise();
    // Criteria are translated once per text and kept, since loops tend to search with the same
    // one.
    auto it = criteria_.find(criteria);
    if (it == criteria_.end()) {
        std::vector<Translator::Field> desc;
        for (const auto& f : fields_)
            desc.push_back({f->info_.name, f->readType_ ? f->readType_ : f->info_.type});
        it = criteria_.insert(criteria, conn_->translator().translateCriteria(criteria, desc));
    }
    for (long r = from; forward ? r < rows_ : r >= 0; r += forward ? 1 : -1) {
        if (r < 0 || r >= rows_ || deleted_[size_t(r)])
            continue;
        if (matches(*it, r)) {
            pos_ = r;
            bof_ = eof_ = false;
            noMatch_ = false;
            return;
        }
    }
    noMatch_ = true;
}

void Recordset::FindFirst(const QString& criteria) { find(criteria, true, 0); }

void Recordset::FindLast(const QString& criteria)
{
    ensureOpen();
    // rows_ means nothing until the rows are in memory, so this comes before the start is worked
    // out; the same goes for the two methods below.
    materialise();
    find(criteria, false, rows_ - 1);
}

void Recordset::FindNext(const QString& criteria)
{
    ensureOpen();
    materialise();
    // The current row itself is not tested, so repeated calls go from match to match. Past the end
    // the start lies beyond rows_ and the search ends with no match.
    find(criteria, true, bof_ ? 0 : pos_ + 1);
}

void Recordset::FindPrevious(const QString& criteria)
{
    ensureOpen();
    materialise();
    find(criteria, false, eof_ ? rows_ - 1 : pos_ - 1);
}

// Holds the position and the rowid, so that after a Requery a bookmark whose place has gone to
// another row is refused. Rows without a rowid carry -1, and then the position alone decides.
// Taking a bookmark reads all rows into memory.
QByteArray Recordset::Bookmark()
{
    ensureOpen();
    materialise();
    requireCurrent();
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out << quint8('B') << qint64(pos_) << qint64(rowids_[size_t(pos_)]);
    return b;
}

void Recordset::SetBookmark(const QByteArray& bookmark)
{
    ensureOpen();
    materialise();
    QDataStream in(bookmark);
    quint8 tag = 0;
    qint64 pos = -1, rowid = 0;
    in >> tag >> pos >> rowid;
    // The range of pos is checked before it is used as an index. A refused bookmark leaves the
    // position and a pending edit as they were.
    if (in.status() != QDataStream::Ok || tag != 'B' || pos < 0 || pos >= rows_ || rowids_[size_t(pos)] != rowid || deleted_[size_t(pos)])
        raise(jet::NotValidBookmark);
    editMode_ = dbEditNone;
    pos_ = long(pos);
    bof_ = eof_ = false;
}

// Runs the same statement with the parameters bound in open(), and goes back to reading forward
// from the first row. Fields and translated criteria stay, as the query is the same.
void Recordset::Requery()
{
    ensureOpen();
    editMode_ = dbEditNone;
    st_->reset();
    materialised_ = false;
    cells_.clear();
    rowids_.clear();
    deleted_.clear();
    rows_ = 0;
    override_.clear();
    forwardDeleted_ = false;
    forwardRow_ = 0;
    pos_ = 0;
    noMatch_ = false;
    bof_ = eof_ = st_->step() != SQLITE_ROW;
}

// Destroying the statement ends its read. The recordset stays registered until it is destroyed,
// and closed_ makes letGo pass it over.
void Recordset::Close()
{
    st_.reset();
    closed_ = true;
}

} // namespace palvo::dao
