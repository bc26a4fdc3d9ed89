// The grid's tables, rows, columns and cells.

#include "grid/ZeroDave.h"

#include "grid/GridImageList.h"
#include "grid/ZeroDaveToolTip.h"
#include "common/FormatValue.h"
#include "platform/forms/Units.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Error.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QSettings>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>

namespace palvo::controls {

using vb::Raise;
namespace err = vb::err;

namespace {

// Holds the grid's rows, columns and cells and carries out the reads and writes on them. Records
// sit in RowTable and ColumnTable, while RowOrder and ColumnOrder map display positions to them,
// so a new order leaves the records where they are. Colours, font name and image of a cell are an
// entry in the shared, reference-counted FormatPool; tags and pictures lie in extras made on
// demand. A typical setter resolves its reference with FixRef, changes the tables and calls
// DrawGrid with PaintEnabled. ColumnTotals is kept up by adding and subtracting rVal of the cell
// texts, so insertion, editing and removal have to read a text the same way.
int RoundEven(double x) { return int(std::nearbyint(x)); }

// The number text of rVal as a double; false when it is no number.
bool ReadNumberText(const char* n, size_t e, double& out)
{
    if (e > 1 && n[0] == '&')
        return vb::detail::ReadNumber(QString::fromLatin1(n, qsizetype(e)), out);
    // Each input character puts at most one character into s, so 400 of them and the closing zero
    // fit. Longer text is refused, which rVal turns into 0.
    if (e > 400)
        return false;
    char s[512];
    size_t k = 0;
    size_t i = 0;
    if (i < e && (n[i] == '-' || n[i] == '+')) {
        if (n[i] == '-')
            s[k++] = '-';
        ++i;
    }
    int digits = 0, intDigits = 0;
    for (; i < e; ++i) {
        const char c = n[i];
        if (c >= '0' && c <= '9') {
            s[k++] = c;
            ++digits;
            // A comma between digits is dropped as grouping, and the size of the groups is not
            // checked: "1,234" and "12,34" both give 1234.
            ++intDigits;
        } else if (c == ',' && intDigits > 0 && i + 1 < e && n[i + 1] >= '0' && n[i + 1] <= '9') {
            // digit grouping
        } else {
            break;
        }
    }
    if (i < e && n[i] == '.') {
        s[k++] = '.';
        for (++i; i < e && n[i] >= '0' && n[i] <= '9'; ++i) {
            s[k++] = n[i];
            ++digits;
        }
    }
    // A sign or a point alone is no number.
    if (digits == 0)
        return false;
    if (i < e) {
        // rVal has already made the letters upper case. Other text left over at this point makes
        // the whole input fail, so "12-3" does not count as 12.
        if (n[i] != 'E')
            return false;
        s[k++] = 'e';
        ++i;
        if (i < e && (n[i] == '+' || n[i] == '-'))
            s[k++] = n[i++];
        int exp = 0;
        for (; i < e && n[i] >= '0' && n[i] <= '9'; ++i, ++exp)
            s[k++] = n[i];
        // An E needs at least one digit after it and nothing behind those digits.
        if (exp == 0 || i < e)
            return false;
    }
    s[k] = 0;
    char* end = nullptr;
    out = std::strtod(s, &end);
    // An exponent too large for a double, as in "1E999", gives infinity and is refused.
    return std::isfinite(out);
}

} // namespace

// --- rVal ------------------------------------------------------------------

double ZeroDave::rVal(const QString& vString)
{
    // Reads a number leniently in two steps: the loop below copies the usable characters to n,
    // then ReadNumberText parses them. "$1,250.50" becomes "1,250.50" and then 1250.5. Text
    // without a number gives 0 and raises nothing.
    qsizetype b = 0, e = vString.size();
    while (b < e && vString[b] == u' ')
        ++b;
    while (e > b && vString[e - 1] == u' ')
        --e;
    if (b == e)
        return 0.0;
    // The number text is ASCII and never longer than the text.
    char small[128];
    std::string large;
    char* n = small;
    // Short texts stay on the stack, which matters because rVal runs for each filled cell of a new
    // row. The copy is at most as long as the trimmed text, so both buffers suffice.
    if (e - b >= qsizetype(sizeof(small))) {
        large.resize(size_t(e - b) + 1);
        n = large.data();
    }
    size_t len = 0;
    qsizetype i = b;
    auto upper = [](char16_t u) -> char16_t { return u >= 'a' && u <= 'z' ? char16_t(u - 32) : u; };
    // The prefix is kept in upper case, so "&hff" reaches ReadNumberText as "&HFF". The letters A
    // to F are let through below after &H alone.
    if (e - b >= 2 && vString[b] == u'&' && (upper(vString[b + 1].unicode()) == u'H' || upper(vString[b + 1].unicode()) == u'O')) {
        n[len++] = '&';
        n[len++] = char(upper(vString[b + 1].unicode()));
        i = b + 2;
    }
    const bool hex = len == 2 && n[1] == 'H';
    for (; i < e; ++i) {
        const char16_t u = upper(vString[i].unicode());
        // Digits, E, comma, minus and point are kept; the dollar and pound signs, blanks and
        // slashes are skipped. The first other character ends the number, so "12 kg" leaves "12".
        if ((u >= '0' && u <= '9') || u == 'E' || u == ',' || u == '-' || u == '.')
            n[len++] = char(u);
        else if (u == '$' || u == 163 || u == ' ' || u == '/')
            continue;
        else if (hex && u >= 'A' && u <= 'F')
            n[len++] = char(u);
        else
            break;
    }
    if (len != 0) {
        double x = 0;
        // A failure or a zero leads to a second try with the points turned into commas, which then
        // count as grouping. "1.234.567" fails at its second point, becomes "1,234,567" and gives
        // 1234567.
        if (ReadNumberText(n, len, x) && x != 0.0)
            return x;
        for (size_t k = 0; k < len; ++k)
            if (n[k] == '.')
                n[k] = ',';
        if (ReadNumberText(n, len, x))
            return x;
        return 0.0;
    }
    // Only "True" (any case) counts -1; the test copies nothing.
    if (e - b == 4 && QStringView(vString).mid(b, 4).compare(u"TRUE", Qt::CaseInsensitive) == 0)
        return -1.0;
    return 0.0;
}

QString ZeroDave::GetInfo(int lInfo)
{
    // LOCALE_SENGLANGUAGE is the only code asked for.
    if (lInfo == 0x1001)
        return QLocale::languageToString(QLocale::system().language());
    return QString();
}

// --- Storage -----------------------------------------------------------------

bool ZeroDave::FixRef(int& row, int& column) const
{
    // Resolves a caller's reference in place. A negative row means the current row, or row 0
    // without one, and a row past the end becomes the last: with 5 rows, 9 turns into 4. A column
    // too high is refused, not clamped. A negative column becomes the column index behind the
    // current display position, or 0.
    if (LastRowIndex == -1)
        return false;
    if (row < 0)
        row = CurrentRow >= 0 ? CurrentRow : 0;
    else if (row > LastRowIndex)
        row = LastRowIndex;
    if (column >= 0)
        return column <= Cols() - 1;
    column = CurrentColumn >= 0 && CurrentColumn < int(ColumnOrder.size()) ? ColumnOrder[size_t(CurrentColumn)] : 0;
    return true;
}

void ZeroDave::SetFlagBits(qint16& word, int bits, bool on)
{
    word = on ? qint16(word | bits) : qint16(word & ~bits);
}

// Searches ColumnOrder backwards from index to position. An index that is not found also gives 0,
// so the result does not show whether the column exists.
int ZeroDave::ColumnDisplayPosition(int columnIndex) const
{
    for (int p = 0; p < Cols(); ++p)
        if (ColumnOrder[size_t(p)] == columnIndex)
            return p;
    return 0;
}

bool ZeroDave::HasRowIconArea(int columnIndex) const
{
    // CalcRowMetrics leaves the width at 3 when neither check boxes nor row images need the area,
    // hence the test for 4.
    return RowIconAreaWidth >= 4 && columnIndex == 0;
}

void ZeroDave::CheckRow(int row) const
{
    if (row < 0 || row > LastRowIndex)
        Raise(err::SubscriptOutOfRange);
}

void ZeroDave::CheckColumn(int column) const
{
    if (column < 0 || column >= Cols())
        Raise(err::SubscriptOutOfRange);
}

void ZeroDave::CheckPosition(int position) const
{
    CheckColumn(position);
}

// The pointer leads into FormatPool and does not survive ApplyCellFormat adding entries. A cell
// without a format has index -1 and gives null.
const ZeroDave::CellFormat* ZeroDave::FormatOf(const CellRecord& cell) const
{
    if (cell.FormatIndex < 0 || size_t(cell.FormatIndex) >= FormatPool.size())
        return nullptr;
    return &FormatPool[size_t(cell.FormatIndex)];
}

// Here s is the row's slot in RowTable, not its display position; callers translate through
// RowOrder. The wanted format is built as a copy, because changing the entry in place would alter
// the other cells that share it.
void ZeroDave::ApplyCellFormat(int s, int c, int kind, const QVariant& value)
{
    if (LastRowIndex == -1)
        return;
    CellRecord& cell = RowTable[size_t(s)].Cells[size_t(c)];
    const int old = cell.FormatIndex;
    CellFormat wanted;
    if (const CellFormat* f = FormatOf(cell)) {
        wanted = *f;
    } else {
        // A cell without a format starts from the grid's own colours and font, so setting one
        // property gives the rest a defined value.
        wanted.BackColor = Prop.BackColor;
        wanted.ForeColor = Prop.ForeColor;
        wanted.FontName = Prop.Font.family();
    }
    switch (kind) {
    case fkBackColor: wanted.BackColor = long(value.toLongLong()); break;
    case fkForeColor: wanted.ForeColor = long(value.toLongLong()); break;
    case fkImage: wanted.Image = qint16(value.toInt()); break;
    case fkFontName: wanted.FontName = value.toString(); break;
    case fkHandPointer: wanted.HandPointer = value.toBool(); break;
    default: break;
    }
    auto equal = [&](const CellFormat& f) {
        return f.ForeColor == wanted.ForeColor && f.BackColor == wanted.BackColor && f.HandPointer == wanted.HandPointer
            && f.FontName == wanted.FontName && f.Image == wanted.Image;
    };
    int target = -1;
    for (size_t i = 0; i < FormatPool.size(); ++i) {
        // Takes the first entry that either matches or is unused. An entry with a count of 0 may
        // hold any old values, as the fields are all written below.
        if (equal(FormatPool[i]) || FormatPool[i].RefCount == 0) {
            target = int(i);
            break;
        }
    }
    if (target < 0) {
        // FormatIndex is a 16-bit signed number, so the pool must not grow past 32768 entries.
        if (FormatPool.size() + 10 > 32768)
            Raise(err::Overflow);
        target = int(FormatPool.size());
        FormatPool.resize(FormatPool.size() + 10);
    }
    CellFormat& t = FormatPool[size_t(target)];
    t.BackColor = wanted.BackColor;
    t.ForeColor = wanted.ForeColor;
    t.FontName = wanted.FontName;
    t.HandPointer = wanted.HandPointer;
    t.Image = wanted.Image;
    // When the target differs, the reference moves from the old entry to the new one. A missed
    // decrement would keep an entry from being reused, and a missed increment would let another
    // format overwrite it.
    if (target != old) {
        ++t.RefCount;
        if (old != -1 && size_t(old) < FormatPool.size())
            --FormatPool[size_t(old)].RefCount;
        cell.FormatIndex = qint16(target);
    }
}

// Creates the extra on first use and keeps its position in the cell, not a pointer, because the
// vector can move when it grows. For the same reason the returned reference must not be held
// across another call that adds an extra. The index is 16 bits wide, which sets the limit.
ZeroDave::CellExtra& ZeroDave::RowRecord::ExtraOf(CellRecord& cell)
{
    if (cell.ExtraIndex < 0) {
        RowExtra& e = Extras();
        if (e.CellExtras.size() >= 32767)
            Raise(err::Overflow);
        cell.ExtraIndex = qint16(e.CellExtras.size());
        e.CellExtras.emplace_back();
    }
    return Extra->CellExtras[size_t(cell.ExtraIndex)];
}

void ZeroDave::ResizeCells(RowRecord& row, size_t count)
{
    CellBlock& b = row.Cells;
    if (count > b.Capacity) {
        // Doubling keeps repeated AddColumn calls from reallocating each time: a block for 4 cells
        // asked for 5 gets room for 8.
        const size_t capacity = std::max(count, size_t(b.Capacity) * 2);
        auto* data = static_cast<CellRecord*>(CellPool.allocate(capacity * sizeof(CellRecord), alignof(CellRecord)));
        if (b.Size)
            std::memcpy(static_cast<void*>(data), b.Data, b.Size * sizeof(CellRecord));
        // The old block is freed after its cells were copied. FreeCells leaves Size as it was, so
        // the loop below constructs just the cells behind the copied ones.
        FreeCells(row);
        b.Data = data;
        b.Capacity = quint32(capacity);
    }
    for (size_t i = b.Size; i < count; ++i)
        new (&b.Data[i]) CellRecord();
    b.Size = quint32(count);
}

void ZeroDave::FreeCells(RowRecord& row)
{
    CellBlock& b = row.Cells;
    // The pool has to be given the same byte count that ResizeCells allocated, which is the
    // capacity and not the size.
    if (b.Data)
        CellPool.deallocate(b.Data, b.Capacity * sizeof(CellRecord), alignof(CellRecord));
    // Size survives on purpose: ResizeCells goes on from it after the swap.
    b = CellBlock{nullptr, b.Size, 0};
}

void ZeroDave::GrowRowTables()
{
    // LastRowIndex must already count the new row. With an increment of 10 and the last slot at 0,
    // row index 1 moves the slot to 11, and the next step comes at index 12.
    if (LastRowIndex > RowTableLastSlot) {
        RowTableLastSlot = LastRowIndex + Prop.CacheIncrement;
        if (size_t(RowTableLastSlot + 1) > RowTable.capacity()) {
            // The vector itself grows geometrically; the slot count keeps the
            // growth points of the tables.
            const size_t want = std::max(size_t(RowTableLastSlot + 1), RowTable.capacity() * 2);
            RowTable.reserve(want);
            RowOrder.reserve(want);
        }
    }
}

void ZeroDave::ShrinkRowTables()
{
    if (LastRowIndex + Prop.CacheIncrement < RowTableLastSlot) {
        RowTableLastSlot = LastRowIndex;
        // Memory is given back when the capacity exceeds four times the rows plus 64, so a grid
        // that shrinks and grows a little does not reallocate each time. With 100 rows the limit
        // is 464.
        if (RowTable.capacity() > 4 * RowTable.size() + 64) {
            RowTable.shrink_to_fit();
            RowOrder.shrink_to_fit();
        }
    }
}

bool ZeroDave::RowChanged(int vRow) const
{
    // Unlike the accessors that go through FixRef, this one raises for a row out of range and does
    // not take -1 as the current row.
    CheckRow(vRow);
    return HasFlagBits(RowAt(vRow).Flags, rfChanged);
}

// --- Rows ----------------------------------------------------------------------

int ZeroDave::AddItem(const QString& vstrItem, int vRow, bool vbRowChecked, bool vbMarkAsNew, bool vbRowLocked,
                      bool vbRowVisible, int vRowData)
{
    return AddRow(vstrItem, vRow, vbRowChecked, vbMarkAsNew, vbRowLocked, vbRowVisible, vRowData);
}

int ZeroDave::AddRow(const QString& vstrItem, int vRow, bool vbRowChecked, bool vbMarkAsNew, bool vbRowLocked,
                     bool vbRowVisible, int vRowData)
{
    // A text that does not own its characters is copied once, so that the
    // cells never refer to memory of the caller.
    const QString line = vstrItem.capacity() > 0 ? vstrItem : Detached(vstrItem);
    qsizetype next = 0;
    // Yields one field per call as offset and length within line, and returns whether another
    // follows. "ab\tc" gives offset 0 with length 2, then offset 3 with length 1. InsertRow stops
    // calling after false, so the -1 in next is not used as a start.
    auto span = [&line, &next](int, qsizetype& from, qsizetype& len) {
        from = next;
        const qsizetype tab = line.indexOf(u'\t', from);
        len = (tab < 0 ? line.size() : tab) - from;
        next = tab < 0 ? -1 : tab + 1;
        return tab >= 0;
    };
    return InsertRow(line, span, vRow, vbRowChecked, vbMarkAsNew, vbRowLocked, vbRowVisible, vRowData);
}

int ZeroDave::AddItemCells(const QStringList& cells, int vRow, bool vbRowChecked, bool vbMarkAsNew, bool vbRowLocked,
                           bool vbRowVisible, int vRowData)
{
    // The texts are joined without a separator and found again by their lengths, so a cell may
    // itself contain a tab. {"ab", "c"} becomes "abc" with the spans 0 to 2 and 2 to 3.
    const QString line = cells.join(QString());
    qsizetype next = 0;
    auto span = [&cells, &next](int j, qsizetype& from, qsizetype& len) {
        from = next;
        len = j < cells.size() ? cells[j].size() : 0;
        next += len;
        return j + 1 < cells.size();
    };
    return InsertRow(line, span, vRow, vbRowChecked, vbMarkAsNew, vbRowLocked, vbRowVisible, vRowData);
}

// Shared by AddRow and AddItemCells, which differ in how span cuts the line. The cells keep
// offsets into rec.Line instead of strings of their own. Fields beyond the last column are
// dropped, and missing ones leave empty cells. The result is the display position of the new row.
template <class Span>
int ZeroDave::InsertRow(const QString& line, Span span, int vRow, bool vbRowChecked, bool vbMarkAsNew, bool vbRowLocked,
                        bool vbRowVisible, int vRowData)
{
    // This has to happen before LastRowIndex is raised: AddColumn would otherwise try to extend
    // the cells of a row that is not in RowTable yet.
    if (Cols() == 0)
        AddColumn(QString(), float(VisibleWidth()), 4, 0, QString(), QString(), 4, false, 0, true, false);
    ++LastRowIndex;
    GrowRowTables();
    const int s = LastRowIndex;
    RowTable.emplace_back();
    // The record goes to the end of RowTable whatever the position; RowOrder alone decides where
    // it shows. With three rows, inserting at 1 turns {0, 1, 2} into {0, 3, 1, 2}. A negative
    // position or one past the end appends.
    if (vRow < 0 || vRow >= LastRowIndex) {
        RowOrder.push_back(s);
        vRow = LastRowIndex;
    } else {
        RowOrder.insert(RowOrder.begin() + vRow, s);
    }
    RowRecord& rec = RowTable.back();
    rec.Line = line;
    rec.Height = DefaultRowHeight;
    const int cols = Cols();
    ResizeCells(rec, size_t(cols));
    bool more = true;
    for (int j = 0; j < cols; ++j) {
        CellRecord& cell = rec.Cells[size_t(j)];
        const ColumnRecord& col = ColumnTable[size_t(j)];
        cell.Alignment = qint16(col.Alignment);
        cell.FormatIndex = -1;
        // Column flags such as word wrap are copied once here, so a later change to the column
        // does not reach this cell.
        cell.Flags = col.Flags;
        if (j == 0) {
            // The back and fore colours and font of a new cell are the
            // grid's own, which one call already gives.
            ApplyCellFormat(s, 0, fkBackColor, QVariant::fromValue<qlonglong>(Prop.BackColor));
        } else {
            // Every new cell starts from the same defaults, so it lands on the
            // entry the first cell found.
            cell.FormatIndex = rec.Cells[0].FormatIndex;
            if (cell.FormatIndex >= 0)
                ++FormatPool[size_t(cell.FormatIndex)].RefCount;
        }
        if (more) {
            qsizetype from = 0, len = 0;
            more = span(j, from, len);
            if (len > 0) {
                cell.TextFrom = qint32(from);
                cell.TextLength = qint32(len);
            }
            // An empty cell counts as 0. In a check box column the same number sets the checked
            // bit, so "True", read as -1, and "1" both check the cell.
            const double v = len > 0 ? rVal(rec.TextOf(cell)) : 0.0;
            if (col.DataType == dtCheckBox)
                SetFlagBits(cell.Flags, cfChecked, v != 0.0);
            ColumnTotals[size_t(j)] += v;
        }
    }
    rec.RowData = vRowData;
    if (vbRowChecked)
        SetFlagBits(rec.Flags, rfChecked, true);
    if (vbRowLocked)
        SetFlagBits(rec.Flags, rfLocked, true);
    if (vbMarkAsNew)
        SetFlagBits(rec.Flags, rfAdded, true);
    rec.Visible = vbRowVisible;
    // AutoRowHeight takes the display position, which is why vRow was replaced by the real
    // position above.
    if (Prop.AllowWordWrap)
        AutoRowHeight(vRow);
    RefreshIfRedraw();
    emit RowCountChanged();
    return vRow;
}

void ZeroDave::RemoveRow(int vRow)
{
    if (LastRowIndex == -1)
        return;
    // -1 stands for the current row. If there is none, CheckRow raises.
    if (vRow == -1)
        vRow = CurrentRow;
    CheckRow(vRow);
    const int s = RowOrder[size_t(vRow)];
    RowRecord& rec = RowTable[size_t(s)];
    const bool wasSelected = HasFlagBits(rec.Flags, rfSelected);
    // Both shared tables are settled while the cells still exist: each cell gives back its format
    // reference and takes its number out of the column total.
    for (int c = 0; c < Cols(); ++c) {
        const CellRecord& cell = rec.Cells[size_t(c)];
        if (cell.FormatIndex >= 0 && size_t(cell.FormatIndex) < FormatPool.size())
            --FormatPool[size_t(cell.FormatIndex)].RefCount;
        ColumnTotals[size_t(c)] -= rVal(rec.TextOf(cell));
    }
    FreeCells(rec);
    RowTable.erase(RowTable.begin() + s);
    RowOrder.erase(RowOrder.begin() + vRow);
    // Erasing a record moves the later ones down a slot, so their entries in RowOrder must follow.
    // With {2, 0, 1}, removing position 1 erases slot 0; {2, 1} is left and becomes {1, 0}.
    for (int& o : RowOrder)
        if (o > s)
            --o;
    --LastRowIndex;
    if (LastRowIndex == -1) {
        Clear();
    } else {
        ShrinkRowTables();
        if (wasSelected) {
            // With single selection the mark passes to the row that moved into the gap, or to the
            // new last row when the end was removed. With multiple selection the rest stays as it
            // is and the change is signalled.
            if (Prop.MultiSelect != 0)
                emit SelectionChanged();
            else if (vRow > LastRowIndex)
                SetFlagBits(RowAt(LastRowIndex).Flags, rfSelected, true);
            else
                SetFlagBits(RowAt(vRow).Flags, rfSelected, true);
        }
        if (vRow > LastRowIndex)
            SetCurrentCell(CurrentRow - 1, CurrentColumn, false, true);
    }
    SetPaintEnabled(true);
    RefreshIfRedraw();
    emit RowCountChanged();
}

void ZeroDave::DeleteSelected()
{
    if (Prop.MultiSelect == 0) {
        RemoveRow(-1);
        return;
    }
    if (LastRowIndex == -1)
        return;
    SetPaintEnabled(false);
    // After a removal the next row stands at the same position, so i advances only past a row that
    // is kept. LastRowIndex is read again on each round because RemoveRow lowers it.
    int i = 0;
    while (i <= LastRowIndex) {
        if (HasFlagBits(RowAt(i).Flags, rfSelected))
            RemoveRow(i);
        else
            ++i;
    }
    RowColSet(0, -1);
    SetPaintEnabled(true);
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::Clear()
{
    RowTable.clear();
    RowOrder.clear();
    // The pool drops all cell blocks at once, so the rows that point into it are cleared first.
    CellPool.release();
    RowTable.shrink_to_fit();
    RowOrder.shrink_to_fit();
    RowTable.reserve(1);
    RowOrder.reserve(1);
    RowTableLastSlot = 0;
    FormatPool.assign(1, CellFormat());
    ColumnTotals.assign(size_t(Cols()), 0.0);
    LastRowIndex = -1;
    CurrentRow = -1;
    CurrentColumn = -1;
    MouseRow = -1;
    SortColumn1 = -1;
    SortColumn2 = -1;
    HotHeaderColumn = -1;
    SwapColumn = -1;
    DragColumn = -1;
    ResizeColumn = -1;
    ResizeRow = -1;
    // The timers are stopped, as the rows and positions they worked with no longer exist.
    AutoScrollTimer.stop();
    ToolTipTimer.stop();
    CancelEdit();
    AnyCellChanged = false;
    if (picToolTip)
        picToolTip->hide();
    // Redrawing stays off after Clear, so a caller can fill the grid without a pass per row and
    // has to switch it on again afterwards.
    RedrawSetting = false;
    PaintEnabled = false;
    // The empty grid is drawn once.
    DrawGrid(true, false);
    PaintEnabled = false;
}

void ZeroDave::ClearAll()
{
    // The columns go before Clear, which sizes ColumnTotals by the column count. ColumnOrder keeps
    // one placeholder entry that AddColumn overwrites for the first column.
    ColumnTable.clear();
    TotalsLineSetup.clear();
    ColumnOrder.assign(1, 0);
    FormatPool.assign(1, CellFormat());
    Clear();
}

int ZeroDave::RowData(int vRow) const
{
    // A column of -1 lets FixRef check the row alone; the row accessors below use the same device.
    // In an empty grid they return a default and raise nothing.
    int c = -1;
    return FixRef(vRow, c) ? RowAt(vRow).RowData : 0;
}

void ZeroDave::setRowData(int vRow, int value)
{
    int c = -1;
    if (FixRef(vRow, c))
        RowAt(vRow).RowData = value;
}

QString ZeroDave::RowTag(int vRow) const
{
    int c = -1;
    if (!FixRef(vRow, c))
        return QString();
    const RowRecord& rec = RowAt(vRow);
    // Reading does not create the extra record; setRowTag does that through Extras.
    return rec.Extra ? rec.Extra->Tag : QString();
}

void ZeroDave::setRowTag(int vRow, const QString& value)
{
    int c = -1;
    if (FixRef(vRow, c))
        RowAt(vRow).Extras().Tag = value;
}

bool ZeroDave::RowVisible(int vRow) const
{
    int c = -1;
    return FixRef(vRow, c) && RowAt(vRow).Visible;
}

void ZeroDave::setRowVisible(int vRow, bool value)
{
    int c = -1;
    if (!FixRef(vRow, c) || RowAt(vRow).Visible == value)
        return;
    RowAt(vRow).Visible = value;
    // A row shown or hidden changes the total height, and with it the scroll range, so the bars
    // are updated before drawing.
    UpdateScrollBars();
    DrawGrid(PaintEnabled, false);
}

bool ZeroDave::RowLocked(int vRow) const
{
    int c = -1;
    // A row that cannot be resolved counts as locked, as does any row while RowMoveRefused is set.
    if (!FixRef(vRow, c) || RowMoveRefused)
        return true;
    return HasFlagBits(RowAt(vRow).Flags, rfLocked);
}

void ZeroDave::setRowLocked(int vRow, bool value)
{
    int c = -1;
    if (!FixRef(vRow, c))
        return;
    SetFlagBits(RowAt(vRow).Flags, rfLocked, value);
    DrawGrid(PaintEnabled, false);
}

bool ZeroDave::RowSelected(int vRow) const
{
    int c = -1;
    return FixRef(vRow, c) && HasFlagBits(RowAt(vRow).Flags, rfSelected);
}

void ZeroDave::setRowSelected(int vRow, bool value)
{
    int c = -1;
    if (!FixRef(vRow, c))
        return;
    SetFlagBits(RowAt(vRow).Flags, rfSelected, value);
    DrawGrid(PaintEnabled, false);
}

bool ZeroDave::RowChecked(int vRow) const
{
    int c = -1;
    return FixRef(vRow, c) && HasFlagBits(RowAt(vRow).Flags, rfChecked);
}

void ZeroDave::setRowChecked(int vRow, bool value)
{
    int c = -1;
    if (!FixRef(vRow, c))
        return;
    SetFlagBits(RowAt(vRow).Flags, rfChecked, value);
    DrawGrid(PaintEnabled, false);
}

bool ZeroDave::RowGroupHeader(int vRow) const
{
    int c = -1;
    return FixRef(vRow, c) && RowAt(vRow).GroupHeader;
}

void ZeroDave::setRowGroupHeader(int vRow, bool value)
{
    int c = -1;
    if (FixRef(vRow, c))
        RowAt(vRow).GroupHeader = value;
}

float ZeroDave::RowHeight(int vRow) const
{
    int c = -1;
    return FixRef(vRow, c) ? float(RowAt(vRow).Height) : 0.0f;
}

void ZeroDave::setRowHeight(int vRow, float value)
{
    int c = -1;
    if (!FixRef(vRow, c))
        return;
    // -1 asks for the height to be measured from the content; other values are taken as pixels.
    if (value != -1.0f)
        RowAt(vRow).Height = RoundEven(value);
    else
        AutoRowHeight(vRow);
    UpdateScrollBars();
    DrawGrid(PaintEnabled, false);
}

QVariant ZeroDave::RowImage(int vRow) const
{
    int c = -1;
    if (!FixRef(vRow, c))
        return QVariant();
    // The sign tells how the image was given: a number is stored as it is, a key as its negated
    // index. A key at index 3 is stored as -3 and comes back here as the key.
    const int image = RowAt(vRow).Image;
    if (image < 0)
        return ImageListRef ? ImageListRef->KeyOf(-image) : QString();
    return image;
}

void ZeroDave::setRowImage(int vRow, const QVariant& value)
{
    int c = -1;
    if (!FixRef(vRow, c))
        return;
    RowRecord& rec = RowAt(vRow);
    bool isNumber = false;
    // A string is taken as a key even when it looks like a number. A key that is not found leaves
    // 0, which means no image.
    const int number = value.typeId() == QMetaType::QString ? 0 : value.toInt(&isNumber);
    if (isNumber) {
        rec.Image = number;
    } else {
        const int index = ImageListRef ? ImageListRef->IndexOfKey(value.toString()) : 0;
        rec.Image = -index;
        if (index == 0)
            return;
    }
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setRowBackColor(int vRow, long colour)
{
    int c = -1;
    if (!FixRef(vRow, c))
        return;
    // The cell setters each call DrawGrid, so painting is off during the loop and the row is drawn
    // once at the end. The row and the loops for the fore colour and bold text below work alike.
    SetPaintEnabled(false);
    for (int col = 0; col < Cols(); ++col)
        setCellBackColor(vRow, col, colour);
    SetPaintEnabled(true);
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setRowForeColor(int vRow, long colour)
{
    int c = -1;
    if (!FixRef(vRow, c))
        return;
    SetPaintEnabled(false);
    for (int col = 0; col < Cols(); ++col)
        setCellForeColor(vRow, col, colour);
    SetPaintEnabled(true);
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setRowFontBold(int vRow, bool value)
{
    int c = -1;
    if (!FixRef(vRow, c))
        return;
    SetPaintEnabled(false);
    for (int col = 0; col < Cols(); ++col)
        setCellFontBold(vRow, col, value);
    SetPaintEnabled(true);
    DrawGrid(PaintEnabled, false);
}

bool ZeroDave::RowAdded(int vRow) const
{
    CheckRow(vRow);
    return HasFlagBits(RowAt(vRow).Flags, rfAdded);
}

int ZeroDave::CheckedCount() const
{
    int n = 0;
    for (int s = 0; s <= LastRowIndex; ++s)
        if (HasFlagBits(RowTable[size_t(s)].Flags, rfChecked))
            ++n;
    return n;
}

int ZeroDave::SelectedCount() const
{
    int n = 0;
    for (int s = 0; s <= LastRowIndex; ++s)
        if (HasFlagBits(RowTable[size_t(s)].Flags, rfSelected))
            ++n;
    return n;
}

void ZeroDave::SelectedClearAll()
{
    // Goes through the slots, since the display order does not matter here. Nothing is drawn.
    for (int s = 0; s <= LastRowIndex; ++s)
        SetFlagBits(RowTable[size_t(s)].Flags, rfSelected, false);
}

void ZeroDave::setRowCheckBoxes(bool value)
{
    Prop.RowCheckBoxes = value;
    Notify("CheckBoxes");
    RefreshIfRedraw();
}

void ZeroDave::setCenterRowImage(bool value)
{
    Prop.CenterRowImage = value;
    Notify("CenterRowImage");
}

QVariant ZeroDave::ExpandRowImage() const
{
    if (Prop.ExpandRowImage < 0)
        return ImageListRef ? ImageListRef->KeyOf(-Prop.ExpandRowImage) : QString();
    return int(Prop.ExpandRowImage);
}

void ZeroDave::setExpandRowImage(const QVariant& value)
{
    bool isNumber = false;
    const int number = value.typeId() == QMetaType::QString ? 0 : value.toInt(&isNumber);
    if (isNumber) {
        Prop.ExpandRowImage = qint16(number);
    } else {
        const int index = ImageListRef ? ImageListRef->IndexOfKey(value.toString()) : 0;
        if (index == 0)
            return;
        Prop.ExpandRowImage = qint16(index);
    }
    DrawGrid(PaintEnabled, false);
}

// --- Columns ---------------------------------------------------------------

float ZeroDave::ScaleToPixelsX(float value) const
{
    // Converts through twips, of which an inch has 1440 and a point 20. Code 3 is already in
    // pixels, and an unlisted code is taken as twips. At 15 twips per pixel one inch gives 1440 /
    // 15 = 96 pixels.
    const double tpp = forms::twipsPerPixel();
    switch (Prop.ScaleUnits) {
    case 2: return float(value * 20.0 / tpp);
    case 3: return value;
    case 4: return float(value * 120.0 / tpp);
    case 5: return float(value * 1440.0 / tpp);
    case 6: return float(value * 1440.0 / 25.4 / tpp);
    case 7: return float(value * 1440.0 / 2.54 / tpp);
    default: return float(value / tpp);
    }
}

float ZeroDave::PixelsToScaleX(float pixels) const
{
    // The conversion is linear, so the size of one unit is enough to reverse it.
    const float one = ScaleToPixelsX(1.0f);
    return one == 0.0f ? pixels : pixels / one;
}

float ZeroDave::ScaleToPixelsY(float value) const
{
    // The character unit is the one that differs by direction: 240 twips high against 120 wide.
    if (Prop.ScaleUnits == 4)
        return float(value * 240.0 / forms::twipsPerPixel());
    return ScaleToPixelsX(value);
}

int ZeroDave::AddColumn(const QString& Caption, float Width, int Alignment, int DataType, const QString& MyFrmt,
                        const QString& InputFilter, int ImageAlignment, bool WordWrap, int Index, bool bVisible,
                        bool bLocked)
{
    // The new column takes the next index n, and existing indexes stay valid. Index is a display
    // position, and so is the result.
    const int n = Cols();
    ColumnTable.emplace_back();
    if (n == 0)
        ColumnOrder.assign(1, 0);
    else
        ColumnOrder.push_back(0);
    TotalsLineSetup.emplace_back();
    ColumnTotals.push_back(0.0);
    int result;
    // Makes room in the display order: with three columns and Index 1, {0, 1, 2} becomes {0, 3, 1,
    // 2} and the result is 1. An Index of 0, a negative one or one past the end appends.
    if (Index > 0 && Index < n) {
        for (int p = n; p > Index; --p)
            ColumnOrder[size_t(p)] = ColumnOrder[size_t(p - 1)];
        ColumnOrder[size_t(Index)] = n;
        result = Index;
    } else {
        ColumnOrder[size_t(n)] = n;
        result = n;
    }
    ColumnRecord& col = ColumnTable.back();
    col.Caption = Caption;
    col.Width = Width + 1;
    col.PixelWidth = RoundEven(ScaleToPixelsX(col.Width));
    col.Alignment = Alignment;
    col.ImageAlignment = ImageAlignment;
    col.DataType = qint16(DataType);
    col.SortState = 0;
    col.Format = MyFrmt;
    // Without a filter of its own, a numeric or date column accepts the characters that such
    // values are written with.
    if (!InputFilter.isEmpty())
        col.InputFilter = InputFilter;
    else if (DataType == dtNumeric)
        col.InputFilter = QStringLiteral("1234567890.-,");
    else if (DataType == dtDate)
        col.InputFilter = QStringLiteral("1234567890./-");
    col.Flags = WordWrap ? qint16(cfWordWrap) : qint16(0);
    col.Visible = bVisible;
    col.Locked = bLocked;
    col.MoveControl = 0;
    if (LastRowIndex == -1) {
        RefreshIfRedraw();
        return result;
    }
    SetPaintEnabled(false);
    // Each existing row needs a cell for the new column, since other methods index Cells by column
    // without testing its size.
    for (int s = 0; s <= LastRowIndex; ++s) {
        RowRecord& rec = RowTable[size_t(s)];
        ResizeCells(rec, rec.Cells.size() + 1);
        rec.Cells[rec.Cells.size() - 1].Alignment = qint16(Alignment);
    }
    // Gives the new cells a format entry. CellBackColor and the similar reads raise for a cell
    // that has none.
    FormatCells(0, -1, n, n, fkBackColor, QString::number(Prop.BackColor));
    FormatCells(0, -1, n, n, fkForeColor, QString::number(Prop.ForeColor));
    FormatCells(0, -1, n, n, fkFontName, Prop.Font.family());
    SetPaintEnabled(true);
    RefreshIfRedraw();
    return result;
}

int ZeroDave::Col() const
{
    if (Cols() == 0)
        return 0;
    if (CurrentColumn < 0)
        return -1;
    // CurrentColumn is a display position, but callers get the column index: with the order {2, 0,
    // 1} and position 0 the result is 2.
    return ColumnOrder[size_t(CurrentColumn)];
}

void ZeroDave::setCol(int value)
{
    RowColSet(-1, value);
    DrawGrid(PaintEnabled, false);
}

// Common body of the plain column reads. vCol is the column index, not the display position, and
// one out of range raises.
#define ZD_COLUMN_GET(name, field) \
    CheckColumn(vCol);             \
    return ColumnTable[size_t(vCol)].field;

int ZeroDave::ColAlignment(int vCol) const { ZD_COLUMN_GET(ColAlignment, Alignment) }
QString ZeroDave::ColFormat(int vCol) const { ZD_COLUMN_GET(ColFormat, Format) }
QString ZeroDave::ColHeading(int vCol) const { ZD_COLUMN_GET(ColHeading, Caption) }
int ZeroDave::ColImageAlignment(int vCol) const { ZD_COLUMN_GET(ColImageAlignment, ImageAlignment) }
QString ZeroDave::ColInputFilter(int vCol) const { ZD_COLUMN_GET(ColInputFilter, InputFilter) }
QString ZeroDave::ColTag(int vCol) const { ZD_COLUMN_GET(ColTag, Tag) }
int ZeroDave::ColType(int vCol) const { ZD_COLUMN_GET(ColType, DataType) }
bool ZeroDave::ColVisible(int vCol) const { ZD_COLUMN_GET(ColVisible, Visible) }
float ZeroDave::ColWidth(int vCol) const { ZD_COLUMN_GET(ColWidth, Width) }
#undef ZD_COLUMN_GET

bool ZeroDave::ColLocked(int vCol) const
{
    // -1 stands for no column and counts as locked, so it must be caught before CheckColumn would
    // raise.
    if (vCol == -1 || ColMoveRefused)
        return true;
    CheckColumn(vCol);
    return ColumnTable[size_t(vCol)].Locked;
}

bool ZeroDave::ColWordWrap(int vCol) const
{
    CheckColumn(vCol);
    return HasFlagBits(ColumnTable[size_t(vCol)].Flags, cfWordWrap);
}

void ZeroDave::setColAlignment(int vCol, int value)
{
    CheckColumn(vCol);
    // Rows already present keep the alignment stored in their cells; rows inserted later copy this
    // one.
    ColumnTable[size_t(vCol)].Alignment = value;
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setColFormat(int vCol, const QString& value)
{
    CheckColumn(vCol);
    ColumnTable[size_t(vCol)].Format = value;
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setColHeading(int vCol, const QString& value)
{
    CheckColumn(vCol);
    ColumnTable[size_t(vCol)].Caption = value;
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setColImageAlignment(int vCol, int value)
{
    CheckColumn(vCol);
    ColumnTable[size_t(vCol)].ImageAlignment = value;
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setColInputFilter(int vCol, const QString& value)
{
    CheckColumn(vCol);
    ColumnTable[size_t(vCol)].InputFilter = value;
}

void ZeroDave::setColLocked(int vCol, bool value)
{
    CheckColumn(vCol);
    ColumnTable[size_t(vCol)].Locked = value;
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setColTag(int vCol, const QString& value)
{
    CheckColumn(vCol);
    ColumnTable[size_t(vCol)].Tag = value;
}

void ZeroDave::setColType(int vCol, int value)
{
    CheckColumn(vCol);
    // Texts and checked bits already stored are not converted to the new type.
    ColumnTable[size_t(vCol)].DataType = qint16(value);
}

void ZeroDave::setColVisible(int vCol, bool value)
{
    CheckColumn(vCol);
    ColumnTable[size_t(vCol)].Visible = value;
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setColWidth(int vCol, float value)
{
    // An invalid column is ignored here, whereas most column setters raise.
    if (vCol < 0 || vCol >= Cols())
        return;
    ColumnTable[size_t(vCol)].Width = value;
    // PixelWidth is derived from Width, and the geometry works with pixels, so the two have to be
    // written together.
    ColumnTable[size_t(vCol)].PixelWidth = RoundEven(ScaleToPixelsX(value));
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setColWordWrap(int vCol, bool value)
{
    CheckColumn(vCol);
    // Cells copy the flag when their row is inserted, so this reaches later rows and leaves the
    // bits of existing cells alone.
    SetFlagBits(ColumnTable[size_t(vCol)].Flags, cfWordWrap, value);
}

void ZeroDave::ColWidthAutoSize(int vCol)
{
    if (vCol == -1) {
        for (int c = 0; c < Cols(); ++c)
            AutoSizeColumn(c);
    } else {
        AutoSizeColumn(vCol);
    }
    UpdateScrollBars();
}

void ZeroDave::AutoSizeColumn(int c)
{
    if (c < 0 || c >= Cols())
        return;
    const ColumnRecord& col = ColumnTable[size_t(c)];
    if (col.DataType == dtCheckBox) {
        setColWidth(c, 480);
        return;
    }
    if (col.DataType == dtProgressBar || col.DataType == dtButton || LastRowIndex == -1)
        return;
    // Measures what the column format would show. A value that the format cannot take is measured
    // as plain text, so one bad cell does not end the sizing.
    auto formatted = [&](const QVariant& v) {
        try {
            return FormatValue(v, col.Format).toString();
        } catch (const vb::Error&) {
            return v.toString();
        }
    };
    int widest = 0;
    if (Prop.TotalsLineShow && col.DataType == dtNumeric) {
        const QFontMetrics fm(Prop.Font);
        // The totals line can be wider than the cells above it, so its caption and formatted total
        // start the comparison.
        widest = fm.horizontalAdvance(TotalsLineSetup[size_t(c)].Caption + formatted(ColumnTotals[size_t(c)]));
    }
    for (int s = 0; s <= LastRowIndex; ++s) {
        const RowRecord& rec = RowTable[size_t(s)];
        const CellRecord& cell = rec.Cells[size_t(c)];
        // The font is asked for per cell, because bold text or another font name changes the
        // width.
        const QFontMetrics fm(CellFont(cell));
        int w = fm.horizontalAdvance(formatted(rec.TextOf(cell)));
        const CellFormat* f = FormatOf(cell);
        // The first column shows the image of the row, the others the image of the cell format.
        if (ImageListRef && ((c == 0 && rec.Image != 0) || (c != 0 && f && f->Image != 0)))
            w += ImageListRef->ImageWidth();
        widest = std::max(widest, w);
    }
    const double t = forms::twipsPerPixel();
    // Adds a margin of t pixels and multiplies back: with 15 twips per pixel a widest text of 85
    // gives (85 + 15) * 15 = 1500.
    setColWidth(c, float((widest + t) * t));
}

void ZeroDave::ColForceFit()
{
    // A hidden grid has no settled size yet, so the request is noted and showEvent carries it out.
    if (!isVisible()) {
        FitWhenShown = true;
        return;
    }
    FitWhenShown = false;
    SetPaintEnabled(false);
    double total = 0;
    for (const ColumnRecord& col : ColumnTable)
        if (col.Visible)
            total = std::nearbyint(total + col.Width);
    // This must be set before VisibleWidth is called, which subtracts the row number area from the
    // width to share out.
    if (Prop.ShowRowNumbers && RowNumberWidth == 0)
        RowNumberWidth = 19;
    if (total != 0) {
        // A row measured at the widths before the fit is measured again at
        // the new ones: else the first edit in it would change its height,
        // and the rows below would move from under the user's next click. A
        // height set by hand stays.
        std::vector<bool> measured;
        if (Prop.AllowWordWrap) {
            measured.reserve(size_t(LastRowIndex + 1));
            for (int r = 0; r <= LastRowIndex; ++r)
                measured.push_back(RowAt(r).Height == MeasuredRowHeight(r));
        }
        const double visible = VisibleWidth();
        // Each width is scaled by the same factor, so the proportions stay: widths of 1000 and
        // 3000 in 6000 visible units become 1500 and 4500. Hidden columns are scaled too but do
        // not count in the total.
        for (int c = 0; c < Cols(); ++c)
            setColWidth(c, float(ColumnTable[size_t(c)].Width * visible / total));
        for (int r = 0; r < int(measured.size()); ++r)
            if (measured[size_t(r)])
                AutoRowHeight(r);
    }
    MetricsPending = true;
    SetPaintEnabled(true);
    if (RedrawSetting)
        Refresh();
}

QString ZeroDave::SettingsApplicationName()
{
    // Serves as the organization argument of QSettings, with the grid's name as the application.
    // The fallback keeps that argument from being empty.
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Palvo") : name;
}

void ZeroDave::ColOrderSave(const QString& UniqueGridName)
{
    CheckColumn(0);
    QSettings store(SettingsApplicationName(), UniqueGridName);
    // Count holds the last index and not the number of columns, so four columns store "3". The
    // numbered keys are display positions and their values column indexes.
    store.setValue(QStringLiteral("Count"), QString::number(Cols() - 1));
    for (int p = 0; p < Cols(); ++p)
        store.setValue(QString::number(p), QString::number(ColumnOrder[size_t(p)]));
}

void ZeroDave::ColOrderLoad(const QString& UniqueGridName)
{
    CheckColumn(0);
    QSettings store(SettingsApplicationName(), UniqueGridName);
    // An order saved for another number of columns is ignored and the present one stays. A missing
    // Count reads as 0, which matches a grid of one column; there the missing position below falls
    // back to itself.
    const int count = RoundEven(rVal(store.value(QStringLiteral("Count"), QString()).toString()));
    if (count != Cols() - 1)
        return;
    std::vector<int> order(static_cast<size_t>(Cols()), 0);
    std::vector<bool> seen(size_t(Cols()), false);
    bool permutation = true;
    for (int p = 0; p < Cols(); ++p) {
        const QVariant v = store.value(QString::number(p));
        const int c = v.isValid() ? RoundEven(rVal(v.toString())) : p;
        // Each column has to appear exactly once. {0, 2, 2} fails at its third entry, as 2 has
        // been seen by then.
        if (c < 0 || c >= Cols() || seen[size_t(c)]) {
            permutation = false;
            break;
        }
        seen[size_t(c)] = true;
        order[size_t(p)] = c;
    }
    // A damaged store gives the index order rather than an order that names
    // a column twice or one that does not exist.
    if (!permutation)
        for (int p = 0; p < Cols(); ++p)
            order[size_t(p)] = p;
    ColumnOrder = order;
    RefreshIfRedraw();
    emit ColumnOrderChanged(0, 0);
}

void ZeroDave::ColOrderRestore(const QString&)
{
    CheckColumn(0);
    if (Cols() == 1)
        return;
    // Returns to the index order in memory only. The store is not touched, so a saved order comes
    // back with the next ColOrderLoad.
    for (int p = 0; p < Cols(); ++p)
        ColumnOrder[size_t(p)] = p;
    RowColSet(-1, TargetEditColumn);
    RefreshIfRedraw();
    emit ColumnOrderChanged(0, 0);
}

void ZeroDave::ColWidthsSave(const QString& UniqueGridName)
{
    CheckColumn(0);
    QSettings store(SettingsApplicationName(), UniqueGridName);
    // The key is the column index, so a width stays with its column when the display order
    // changes.
    for (int c = 0; c < Cols(); ++c)
        store.setValue(QStringLiteral("W%1").arg(c), QLocale().toString(ColumnTable[size_t(c)].Width, 'g', 7).remove(QLocale().groupSeparator()));
}

void ZeroDave::ColWidthsLoad(const QString& UniqueGridName)
{
    CheckColumn(0);
    QSettings store(SettingsApplicationName(), UniqueGridName);
    for (int c = 0; c < Cols(); ++c) {
        const QString key = QStringLiteral("W%1").arg(c);
        const QVariant v = store.value(key);
        // A column without a stored width keeps its present one. Going through setColWidth keeps
        // the pixel width in step.
        const float w = v.isValid() ? float(rVal(v.toString())) : ColumnTable[size_t(c)].Width;
        setColWidth(c, w);
    }
}

void ZeroDave::setFreezeAtCol(int value)
{
    Prop.FreezeAtCol = value;
    Notify("FreezeAtCol");
    // The first scrolled column has to lie behind the frozen ones: freezing up to column 1 moves a
    // smaller position to 2.
    if (GetScrollValue(SB_HORZ) < value + 1)
        SetScrollValue(SB_HORZ, value + 1);
}

void ZeroDave::setColumnHeaders(bool value)
{
    Prop.ColumnHeaders = value;
    Notify("ShowColumnHeaders");
    // HeaderHeight depends on this setting, and rows are placed below it, so the metrics come
    // before the refresh.
    CalcRowMetrics();
    RefreshIfRedraw();
}

void ZeroDave::setColumnHeaderLines(int value)
{
    if (value <= 0) {
        // At least one header line is kept, so 0 and negative values become 1.
        Prop.ColumnHeaderLines = 1;
    } else {
        Prop.ColumnHeaderLines = value;
        Notify("ColumnHeaderLines");
    }
    CalcRowMetrics();
    RefreshIfRedraw();
}

void ZeroDave::setColumnHeaderSmall(bool value)
{
    // HeaderHeight follows at the next CalcRowMetrics; nothing is recalculated or drawn here.
    Prop.ColumnHeaderSmall = value;
}

double ZeroDave::TotalsCol(int vCol) const
{
    // Reads the running sum without visiting the rows. An unknown column gives 0 and does not
    // raise.
    if (vCol < 0 || vCol >= Cols())
        return 0.0;
    return ColumnTotals[size_t(vCol)];
}

QString ZeroDave::TotalsLineCaption(int Index) const
{
    CheckColumn(Index);
    return TotalsLineSetup[size_t(Index)].Caption;
}

void ZeroDave::setTotalsLineCaption(int Index, const QString& value)
{
    // An invalid index is ignored on writing, while the matching read raises.
    if (Index >= 0 && Index < Cols())
        TotalsLineSetup[size_t(Index)].Caption = value;
    DrawGrid(PaintEnabled, false);
}

bool ZeroDave::TotalsLineColAvg(int Index) const
{
    CheckColumn(Index);
    return TotalsLineSetup[size_t(Index)].Average;
}

void ZeroDave::setTotalsLineColAvg(int Index, bool value)
{
    if (Index >= 0 && Index < Cols())
        TotalsLineSetup[size_t(Index)].Average = value;
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setTotalsLineShow(bool value)
{
    Prop.TotalsLineShow = value;
    Notify("TotalsLineShow");
    DrawGrid(PaintEnabled, false);
}

// --- Cells -----------------------------------------------------------------

void ZeroDave::MarkCellChanged(int row, int col, bool on)
{
    // The change is noted on three levels, cell, row and grid, so a search for edits can skip what
    // is untouched. row is a display position and col a column index.
    RowRecord& rec = RowAt(row);
    SetFlagBits(rec.Cells[size_t(col)].Flags, cfChanged, on);
    AnyCellChanged = true;
    SetFlagBits(rec.Flags, rfChanged, true);
}

void ZeroDave::SetTextKeepingTotal(int row, int column, const QString& text)
{
    RowRecord& rec = RowAt(row);
    CellRecord& cell = rec.Cells[size_t(column)];
    // Adds the difference, which needs the old text, so it has to run before SetText. Changing
    // "10" to "15" adds 5. RemoveRow later subtracts the number of the text then stored, and the
    // total comes out right.
    ColumnTotals[size_t(column)] += rVal(text) - rVal(rec.TextOf(cell));
    rec.SetText(cell, text);
}

QString ZeroDave::CellText(int vRow, int vCol) const
{
    if (!FixRef(vRow, vCol))
        return QString();
    // The copy is detached, so the caller's string does not depend on the row's own text storage.
    return Detached(TextAt(vRow, vCol));
}

void ZeroDave::setCellText(int vRow, int vCol, const QString& value)
{
    if (!FixRef(vRow, vCol))
        return;
    CellRecord& cell = CellAt(vRow, vCol);
    if (ColumnTable[size_t(vCol)].DataType == dtCheckBox)
        SetFlagBits(cell.Flags, cfChecked, rVal(value) != 0.0);
    SetTextKeepingTotal(vRow, vCol, value);
    // The height is measured from the new text, so this has to follow the text change.
    AutoRowHeight(vRow);
    MarkCellChanged(vRow, vCol, true);
    DrawGrid(PaintEnabled, false);
}

QVariant ZeroDave::CellValue(int vRow, int vCol) const
{
    if (!FixRef(vRow, vCol))
        return QVariant();
    const QString text = TextAt(vRow, vCol);
    // A check box column gives a bool: an empty text is false, and a text that cannot be read as
    // one gives an invalid variant. The other types give the number from rVal, which is 0 for
    // plain words.
    if (ColumnTable[size_t(vCol)].DataType == dtCheckBox) {
        if (text.isEmpty())
            return false;
        try {
            return vb::CBool(text);
        } catch (const vb::Error&) {
            return QVariant();
        }
    }
    return rVal(text);
}

void ZeroDave::setCellValue(int vRow, int vCol, const QVariant& value)
{
    if (!FixRef(vRow, vCol))
        return;
    const QString text = vb::CStr(value);
    const double v = rVal(text);
    CellRecord& cell = CellAt(vRow, vCol);
    if (ColumnTable[size_t(vCol)].DataType == dtCheckBox)
        SetFlagBits(cell.Flags, cfChecked, v != 0.0);
    // Stores the number that was read and not the text given: "12 kg" is kept as 12. In a check
    // box column any number but 0 also sets the checked bit.
    SetTextKeepingTotal(vRow, vCol, vb::CStr(v));
    AutoRowHeight(vRow);
    MarkCellChanged(vRow, vCol, true);
    DrawGrid(PaintEnabled, false);
}

bool ZeroDave::CellChecked(int vRow, int vCol) const
{
    if (!FixRef(vRow, vCol))
        return false;
    return HasFlagBits(CellAt(vRow, vCol).Flags, cfChecked);
}

void ZeroDave::setCellChecked(int vRow, int vCol, bool value)
{
    if (!FixRef(vRow, vCol))
        return;
    CellRecord& cell = CellAt(vRow, vCol);
    SetFlagBits(cell.Flags, cfChecked, value);
    // In a check box column the text has to follow the bit, because CellValue reads the text and
    // CellChecked the bit. In other columns the bit alone changes.
    if (ColumnTable[size_t(vCol)].DataType == dtCheckBox) {
        RowAt(vRow).SetText(cell, value ? QStringLiteral("True") : QStringLiteral("False"));
        AutoRowHeight(vRow);
    }
    MarkCellChanged(vRow, vCol, true);
    DrawGrid(PaintEnabled, false);
}

QString ZeroDave::CellTag(int vRow, int vCol) const
{
    if (!FixRef(vRow, vCol))
        return QString();
    // A read does not create an extra, so a cell that was given neither tag nor picture costs no
    // memory for one and gives an empty string.
    const CellExtra* extra = RowAt(vRow).ExtraOf(CellAt(vRow, vCol));
    return extra ? extra->Tag : QString();
}

void ZeroDave::setCellTag(int vRow, int vCol, const QString& value)
{
    if (FixRef(vRow, vCol))
        RowAt(vRow).ExtraOf(CellAt(vRow, vCol)).Tag = value;
}

void ZeroDave::CellPicture(const QPixmap& vNewValue, int vRow, int vCol)
{
    if (!FixRef(vRow, vCol))
        return;
    // A null pixmap clears the picture by dropping the shared pointer, and CellPictureGet then
    // returns a null pixmap.
    RowAt(vRow).ExtraOf(CellAt(vRow, vCol)).Picture = vNewValue.isNull() ? nullptr : std::make_shared<const QPixmap>(vNewValue);
}

QPixmap ZeroDave::CellPictureGet(int vRow, int vCol) const
{
    if (!FixRef(vRow, vCol))
        return QPixmap();
    const CellExtra* extra = RowAt(vRow).ExtraOf(CellAt(vRow, vCol));
    return extra && extra->Picture ? *extra->Picture : QPixmap();
}

// Reads by display position.
#define ZD_CELL_BY_POSITION                       \
    CheckRow(vRow);                               \
    CheckPosition(vCol);                          \
    const CellRecord& cell = CellAt(vRow, ColumnOrder[size_t(vCol)]);

// vCol is a display position in this group of reads, whereas the setters take the column index.
// With the order {2, 0, 1}, reading position 0 gives the cell that a setter reaches as column 2.
int ZeroDave::CellAlignment(int vRow, int vCol) const
{
    ZD_CELL_BY_POSITION
    return cell.Alignment;
}

long ZeroDave::CellBackColor(int vRow, int vCol) const
{
    ZD_CELL_BY_POSITION
    const CellFormat* f = FormatOf(cell);
    // A cell without a pool entry has no colour to report. The reads of fore colour, font name,
    // hand pointer and image raise in the same way.
    if (!f)
        Raise(err::SubscriptOutOfRange);
    return f->BackColor;
}

long ZeroDave::CellForeColor(int vRow, int vCol) const
{
    ZD_CELL_BY_POSITION
    const CellFormat* f = FormatOf(cell);
    if (!f)
        Raise(err::SubscriptOutOfRange);
    return f->ForeColor;
}

QString ZeroDave::CellFontName(int vRow, int vCol) const
{
    ZD_CELL_BY_POSITION
    const CellFormat* f = FormatOf(cell);
    if (!f)
        Raise(err::SubscriptOutOfRange);
    return f->FontName;
}

bool ZeroDave::CellHandPointer(int vRow, int vCol) const
{
    ZD_CELL_BY_POSITION
    const CellFormat* f = FormatOf(cell);
    if (!f)
        Raise(err::SubscriptOutOfRange);
    return f->HandPointer;
}

int ZeroDave::CellImage(int vRow, int vCol) const
{
    ZD_CELL_BY_POSITION
    const CellFormat* f = FormatOf(cell);
    if (!f)
        Raise(err::SubscriptOutOfRange);
    return f->Image;
}

bool ZeroDave::CellWordWrap(int vRow, int vCol) const
{
    ZD_CELL_BY_POSITION
    return HasFlagBits(cell.Flags, cfWordWrap);
}

bool ZeroDave::CellChanged(int vRow, int vCol) const
{
    ZD_CELL_BY_POSITION
    return HasFlagBits(cell.Flags, cfChanged);
}
#undef ZD_CELL_BY_POSITION

// Reads by column index.
bool ZeroDave::CellFontBold(int vRow, int vCol) const
{
    CheckRow(vRow);
    CheckColumn(vCol);
    return HasFlagBits(CellAt(vRow, vCol).Flags, cfBold);
}

bool ZeroDave::CellFontItalic(int vRow, int vCol) const
{
    // A row or column out of range raises here; a negative one does not stand for the current cell
    // as it does in setCellFontItalic.
    CheckRow(vRow);
    CheckColumn(vCol);
    return HasFlagBits(CellAt(vRow, vCol).Flags, cfItalic);
}

bool ZeroDave::CellFontUnderline(int vRow, int vCol) const
{
    CheckRow(vRow);
    CheckColumn(vCol);
    return HasFlagBits(CellAt(vRow, vCol).Flags, cfUnderline);
}

void ZeroDave::setCellAlignment(int vRow, int vCol, int value)
{
    if (!FixRef(vRow, vCol))
        return;
    // The alignment is stored in 16 bits, so a larger value raises before the cast could change
    // it.
    if (value < -32768 || value > 32767)
        Raise(err::Overflow);
    CellAt(vRow, vCol).Alignment = qint16(value);
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setCellBackColor(int vRow, int vCol, long value)
{
    if (!FixRef(vRow, vCol))
        return;
    // FixRef leaves a display row, but ApplyCellFormat works on slots, so RowOrder translates. The
    // same holds for the other format setters below.
    ApplyCellFormat(RowOrder[size_t(vRow)], vCol, fkBackColor, QVariant::fromValue<qlonglong>(value));
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setCellForeColor(int vRow, int vCol, long value)
{
    if (!FixRef(vRow, vCol))
        return;
    ApplyCellFormat(RowOrder[size_t(vRow)], vCol, fkForeColor, QVariant::fromValue<qlonglong>(value));
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setCellFontName(int vRow, int vCol, const QString& value)
{
    if (!FixRef(vRow, vCol))
        return;
    ApplyCellFormat(RowOrder[size_t(vRow)], vCol, fkFontName, value);
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setCellHandPointer(int vRow, int vCol, bool value)
{
    if (!FixRef(vRow, vCol))
        return;
    ApplyCellFormat(RowOrder[size_t(vRow)], vCol, fkHandPointer, value);
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setCellImage(int vRow, int vCol, const QVariant& value)
{
    if (!FixRef(vRow, vCol))
        return;
    int index = 0;
    const int t = value.typeId();
    // A numeric value is an image index, rounded half to even, so 2.5 gives 2; one outside 16 bits
    // becomes 0. A string is looked up as a key even if it consists of digits, and without an
    // image list it gives 0.
    if (t != QMetaType::QString && t != QMetaType::UnknownType && value.canConvert<double>()) {
        const double d = std::nearbyint(value.toDouble());
        index = d >= -32768 && d <= 32767 ? int(d) : 0;
    } else if (ImageListRef) {
        index = ImageListRef->IndexOfKey(value.toString());
    }
    ApplyCellFormat(RowOrder[size_t(vRow)], vCol, fkImage, index);
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::SetCellFlag(int vRow, int vCol, int bit, bool on)
{
    if (!FixRef(vRow, vCol))
        return;
    // Changes one bit in the cell itself, so word wrap, bold, italic and underline need no entry
    // in the format pool.
    SetFlagBits(CellAt(vRow, vCol).Flags, bit, on);
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setCellWordWrap(int vRow, int vCol, bool value) { SetCellFlag(vRow, vCol, cfWordWrap, value); }
void ZeroDave::setCellFontBold(int vRow, int vCol, bool value) { SetCellFlag(vRow, vCol, cfBold, value); }
void ZeroDave::setCellFontItalic(int vRow, int vCol, bool value) { SetCellFlag(vRow, vCol, cfItalic, value); }
void ZeroDave::setCellFontUnderline(int vRow, int vCol, bool value) { SetCellFlag(vRow, vCol, cfUnderline, value); }

int ZeroDave::CellProgressValue(int vRow, int vCol) const
{
    CheckRow(vRow);
    CheckColumn(vCol);
    // vCol is taken as the column index both for the type and for the cell.
    if (ColumnTable[size_t(vCol)].DataType != dtProgressBar)
        return 0;
    // In a progress bar column the whole flag word is the percentage, so its bits do not mean bold
    // or checked there.
    return CellAt(vRow, vCol).Flags;
}

void ZeroDave::setCellProgressValue(int vRow, int vCol, int value)
{
    if (!FixRef(vRow, vCol))
        return;
    if (ColumnTable[size_t(vCol)].DataType != dtProgressBar)
        return;
    // Replaces all the flag bits with the value, limited to 0 to 100: 130 is stored as 100.
    CellAt(vRow, vCol).Flags = qint16(std::clamp(value, 0, 100));
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setCellProgressBarColor(long value)
{
    Prop.CellProgressBarColor = value;
    Notify("ProgressBarColor");
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::FormatCells(int RowFrom, int RowTo, int ColFrom, int ColTo, int Mode, const QString& vNewValue,
                           int vNewAlign)
{
    if (LastRowIndex == -1)
        return;
    // -1 as an upper end means the last row or column. The lower ends have no such meaning.
    if (RowTo == -1)
        RowTo = LastRowIndex;
    if (ColTo == -1)
        ColTo = Cols() - 1;
    // The value arrives as text and is read once for the whole range; the switch-like modes count
    // any number but 0 as on, so "True" works as well as "1".
    const double number = rVal(vNewValue);
    const bool on = number != 0.0;
    // A blank font name would replace the font of the whole range with nothing, so the call ends
    // here.
    if (Mode == 16 && vNewValue.trimmed().isEmpty())
        return;
    for (int r = RowFrom; r <= RowTo; ++r) {
        for (int c = ColFrom; c <= ColTo; ++c) {
            // The try block stands inside the loops, so an error ends one cell and not the range.
            try {
                switch (Mode) {
                case 1: setCellBackColor(r, c, long(std::nearbyint(number))); break;
                case 4: setCellForeColor(r, c, long(std::nearbyint(number))); break;
                case 8: setCellImage(r, c, number); break;
                case 16: setCellFontName(r, c, vNewValue); break;
                case 32: setCellFontBold(r, c, on); break;
                case 64: setCellFontItalic(r, c, on); break;
                case 128: setCellFontUnderline(r, c, on); break;
                case 256: setCellHandPointer(r, c, on); break;
                case 512: setCellAlignment(r, c, vNewAlign); break;
                // The mode is the same for all cells, so an unknown one ends the whole call at the
                // first.
                default: return;
                }
            } catch (const vb::Error&) {
                // a failing cell is passed over
            }
        }
    }
}

void ZeroDave::FormatCellsAlignment(int RowFrom, int RowTo, int ColFrom, int ColTo, int vAlignment)
{
    if (LastRowIndex == -1)
        return;
    if (RowTo == -1)
        RowTo = LastRowIndex;
    if (ColTo == -1)
        ColTo = Cols() - 1;
    for (int s = RowFrom; s <= RowTo; ++s) {
        for (int c = ColFrom; c <= ColTo; ++c) {
            // Unlike FormatCells, this raises at the first bad row, column or alignment. Cells
            // handled before it keep the new value, and the draw at the end is then not reached.
            if (s < 0 || s > LastRowIndex || c < 0 || c >= Cols())
                Raise(err::SubscriptOutOfRange);
            if (vAlignment < -32768 || vAlignment > 32767)
                Raise(err::Overflow);
            RowTable[size_t(s)].Cells[size_t(c)].Alignment = qint16(vAlignment);
        }
    }
    DrawGrid(PaintEnabled, false);
}

} // namespace palvo::controls
