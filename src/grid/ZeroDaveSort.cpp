// Sorting, search, filter and the CSV export.

#include "grid/ZeroDave.h"

#include "platform/forms/Dialogs.h"
#include "platform/office/SpreadsheetText.h"
#include "platform/sys/Folders.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Error.h"

#include <QCollator>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <cmath>

namespace palvo::controls {

namespace {

// Holds the one opener that ExportGrid calls, made on first use and shared by all grids of the
// process. It is returned by reference so that setFileOpener can replace it in place; the default
// hands the path to the desktop as a local file URL.
ZeroDave::FileOpener& fileOpener()
{
    static ZeroDave::FileOpener opener = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return opener;
}

// A stable merge sort of `order` by `before` (a goes before b). It needs no
// more of `before` than an answer per pair, so a host's custom comparison
// that is not consistent cannot make it read outside the range.
template <class Before>
void StableSort(std::vector<int>& order, size_t first, size_t last, Before before)
{
    // Both ends are inclusive positions in `order`, so first 2 and last 5 give n = 4. The counts
    // are unsigned: a last below first would wrap round, which is why SortRowRange turns such
    // ranges away.
    const size_t n = last - first + 1;
    if (n < 2)
        return;
    std::vector<int> buffer(n);
    int* a = order.data() + first;
    int* b = buffer.data();
    // Merges neighbouring runs from the bottom up, doubling their width on each pass. Five rows
    // take three passes, of widths 1, 2 and 4, the last one merging four rows with the single one
    // left over.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            // Both ends are cut to n, so a run without a partner is just copied: with n = 5, width
            // 2 and lo = 4, mid and hi are both 5 and the right-hand run is empty.
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            // The right-hand row is taken only when it goes strictly before the left one. On a tie
            // the left one goes first, which is what keeps rows with equal keys in the order they
            // had.
            while (i < mid && j < hi)
                b[k++] = before(a[j], a[i]) ? a[j++] : a[i++];
            while (i < mid)
                b[k++] = a[i++];
            while (j < hi)
                b[k++] = a[j++];
        }
        // The two arrays change roles after each pass, so an odd number of passes leaves the
        // result in the buffer. Five rows take three passes and are copied back below; four rows
        // take two and already lie in `order`.
        std::swap(a, b);
    }
    if (a != order.data() + first)
        std::copy(a, a + n, order.data() + first);
}

} // namespace

// An empty function puts the default opener back, so the shared holder is not left empty and
// ExportGrid can call it without a test.
void ZeroDave::setFileOpener(FileOpener opener)
{
    fileOpener() = opener ? std::move(opener) : [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
}

// --- Sorting -----------------------------------------------------------------

void ZeroDave::Sort(int vCol1, int vCol1SortType, int vCol2, int vCol2SortType)
{
    if (LastRowIndex == -1)
        return;
    // Runs before any sort state is touched: when UpdateCell answers false, the sort stops with
    // its columns, states and row order as they were.
    if (!UpdateCell(false))
        return;
    if (vCol1 != -1)
        SortColumn1 = vCol1;
    if (vCol2 != -1)
        SortColumn2 = vCol2;
    // A second column without a first is promoted to first, and the same column given twice counts
    // once, because rows equal in it have nothing left to tell them apart.
    if (SortColumn1 == -1 && SortColumn2 != -1) {
        SortColumn1 = SortColumn2;
        SortColumn2 = -1;
    } else if (SortColumn1 == SortColumn2) {
        SortColumn2 = -1;
    }
    auto validColumn = [&](int c) { return c >= 0 && c < Cols(); };
    if (vCol1 == -1 && SortColumn1 != -1) {
        if (!validColumn(SortColumn1))
            return;
        SortColumn1 = ColumnOrder[size_t(SortColumn1)];
    }
    if (vCol2 == -1 && SortColumn2 != -1 && validColumn(SortColumn2))
        SortColumn2 = ColumnOrder[size_t(SortColumn2)];
    if (!validColumn(SortColumn1))
        return;
    // An unusable second column is merely dropped, while an unusable first one ends the sort above
    // without a signal.
    if (SortColumn2 != -1 && !validColumn(SortColumn2))
        SortColumn2 = -1;
    // A reference, so the changes below are stored in the column itself. Without an explicit type
    // each call steps the state from 0 to 2 to 1 and back to 0: ascending, descending, then
    // unsorted.
    int& state = ColumnTable[size_t(SortColumn1)].SortState;
    if (vCol1SortType == -1) {
        if (state == 0)
            state = 2;
        else if (state == 2)
            state = 1;
        else if (state == 1)
            state = 0;
    } else {
        state = vCol1SortType;
    }
    // Uses the state just settled for the first column, so both keys run the same way unless the
    // caller gave the second its own type.
    if (SortColumn2 != -1)
        ColumnTable[size_t(SortColumn2)].SortState = vCol2SortType == -1 ? state : vCol2SortType;
    // Remembers the current row by its storage index, because its position changes with the sort.
    // Without a current row, storage index 0 is used, which exists because an empty grid has
    // returned by now.
    const int remembered = CurrentRow >= 0 ? RowOrder[size_t(CurrentRow)] : 0;
    if (state != 0) {
        SortRowRange(0, LastRowIndex, SortColumn1, state);
        // Has to follow the first sort: it looks for runs of equal first keys, and those stand
        // together only once the rows are ordered by that column.
        SortSecondKey();
    } else {
        // Unsorted means storage order, so each position maps to itself again. Forgetting both
        // columns makes a later call without columns stop at the column check instead of sorting
        // by the old ones.
        for (int i = 0; i <= LastRowIndex; ++i)
            RowOrder[size_t(i)] = i;
        SortColumn1 = -1;
        SortColumn2 = -1;
    }
    for (int i = 0; i <= LastRowIndex; ++i) {
        if (RowOrder[size_t(i)] == remembered) {
            RowColSet(i, -1);
            break;
        }
    }
    emit SortComplete();
}

// Orders the positions first to last, both included, by one column. Only the indices in RowOrder
// move and RowTable stays as it is, so other rows are unaffected and SortSecondKey can use it on
// one group at a time.
void ZeroDave::SortRowRange(int first, int last, int column, int direction)
{
    if (first >= last)
        return;
    // Only 1 sorts downwards; any other value sorts upwards.
    const bool descending = direction == 1;
    const int type = ColumnTable[size_t(column)].DataType;
    // Keys are read once per row (by storage index) rather than at every comparison.
    auto text = [&](int s) { return SlotText(s, column); };
    switch (type) {
    case dtCheckBox: {
        // A checked cell counts as -1 and an unchecked one as 0, so ascending order puts the
        // checked rows first.
        auto key = [&](int s) { return HasFlagBits(RowTable[size_t(s)].Cells[size_t(column)].Flags, cfChecked) ? -1 : 0; };
        StableSort(RowOrder, size_t(first), size_t(last), [&](int a, int b) {
            return descending ? key(a) > key(b) : key(a) < key(b);
        });
        break;
    }
    case dtDate: {
        // Both arrays are indexed by storage index and so are as long as RowTable, even when only
        // a short range is sorted. A separate mark tells which rows have a date, because a key of
        // 0 is itself a valid moment, the start of 1970.
        std::vector<double> keys(RowTable.size());
        std::vector<char> has(RowTable.size(), 0);
        for (int i = first; i <= last; ++i) {
            const int s = RowOrder[size_t(i)];
            QDateTime d;
            if (vb::detail::ReadDate(text(s), d)) {
                has[size_t(s)] = 1;
                keys[size_t(s)] = double(d.toMSecsSinceEpoch());
            }
        }
        StableSort(RowOrder, size_t(first), size_t(last), [&](int a, int b) {
            // Rows without a readable date come first going up and last going down. Two such rows
            // answer false either way round, so they keep their order.
            if (!descending) {
                if (!has[size_t(a)])
                    return bool(has[size_t(b)]);
                return has[size_t(b)] && keys[size_t(a)] < keys[size_t(b)];
            }
            if (!has[size_t(a)])
                return false;
            return !has[size_t(b)] || keys[size_t(a)] > keys[size_t(b)];
        });
        break;
    }
    case dtNumeric: {
        std::vector<double> keys(RowTable.size());
        for (int i = first; i <= last; ++i) {
            const int s = RowOrder[size_t(i)];
            // Compared as numbers rather than text, so 9 goes before 10.
            keys[size_t(s)] = rVal(text(s));
        }
        StableSort(RowOrder, size_t(first), size_t(last), [&](int a, int b) {
            return descending ? keys[size_t(a)] > keys[size_t(b)] : keys[size_t(a)] < keys[size_t(b)];
        });
        break;
    }
    case dtCustomSort: {
        StableSort(RowOrder, size_t(first), size_t(last), [&](int a, int b) {
            bool ascending = descending;
            int col = column;
            QString v1 = Detached(text(a)), v2 = Detached(text(b));
            // The handler's answer is the comparison. StableSort asks about the lower row first,
            // so v1 is that row's text and true moves it ahead of v2's row. Starting from false,
            // an unanswered signal leaves the order alone.
            bool swap = false;
            emit CustomSort(ascending, col, v1, v2, swap);
            return swap;
        });
        break;
    }
    default: {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Folded first, so that case is ignored whatever collation the locale has.
        std::vector<QCollatorSortKey> keys;
        keys.reserve(RowTable.size());
        // Sort keys cannot be made empty and filled later, so they are appended in range order,
        // and this table maps a storage index to its place among them. The -1 entries belong to
        // rows outside the range, which are not compared.
        std::vector<int> slot(RowTable.size(), -1);
        for (int i = first; i <= last; ++i) {
            const int s = RowOrder[size_t(i)];
            slot[size_t(s)] = int(keys.size());
            keys.push_back(collator.sortKey(text(s).toCaseFolded()));
        }
        StableSort(RowOrder, size_t(first), size_t(last), [&](int a, int b) {
            const int r = keys[size_t(slot[size_t(a)])].compare(keys[size_t(slot[size_t(b)])]);
            return descending ? r > 0 : r < 0;
        });
        break;
    }
    }
}

void ZeroDave::SortSecondKey()
{
    if (SortColumn2 == -1)
        return;
    const int state = ColumnTable[size_t(SortColumn2)].SortState;
    auto key = [&](int i) { return RowAt(i).TextView(CellAt(i, SortColumn1)); };
    int start = 0;
    // Runs one step past the last row so that the final group is closed too; the bound is tested
    // first, so no key is read there. With first keys A, A, B, step 2 sorts rows 0 and 1, and step
    // 3 finds row 2 alone and leaves it.
    for (int i = 1; i <= LastRowIndex + 1; ++i) {
        if (i > LastRowIndex || key(i) != key(start)) {
            if (i - 1 > start)
                SortRowRange(start, i - 1, SortColumn2, state);
            start = i;
        }
    }
}

// --- Search and filter ---------------------------------------------------------

namespace {

// Compares exactly; FindItem and FilterOn have already raised both texts to upper case when case
// is to be ignored. Mode 1 accepts whatever sorts at or after the search text, and mode 4 also
// wants the same first character: searching "B", "CAT" passes 1 but not 4. An unlisted mode
// matches nothing.
bool Matches(const QString& t, const QString& s, int mode)
{
    switch (mode) {
    case 0: return t == s;
    case 1: return QString::compare(t, s, Qt::CaseSensitive) >= 0;
    case 2: return !t.isEmpty() && t.contains(s, Qt::CaseSensitive);
    case 4: return !t.isEmpty() && QString::compare(t, s, Qt::CaseSensitive) >= 0 && !s.isEmpty() && t[0] == s[0];
    case 5: return t.size() >= s.size() && QStringView(t).first(s.size()) == QStringView(s);
    // The length is tested first because QStringView::first may not be asked for more characters
    // than the view has; the same holds for last below.
    case 6: return t.size() >= s.size() && QStringView(t).last(s.size()) == QStringView(s);
    default: return false;
    }
}

} // namespace

int ZeroDave::FindItem(const QString& SearchText, int SearchColumn, int SearchMode, bool MatchCase, int StartingRow) const
{
    if (LastRowIndex == -1 || SearchText.isEmpty())
        return -1;
    // A start outside the rows means the top here, whereas FilterOn does nothing in that case.
    if (StartingRow < 0 || StartingRow > LastRowIndex)
        StartingRow = 0;
    if (SearchColumn == -1)
        SearchColumn = Prop.SearchColumn;
    if (SearchColumn < 0)
        return -1;
    CheckColumn(SearchColumn);
    const QString s = MatchCase ? SearchText : SearchText.toUpper();
    for (int r = StartingRow; r <= LastRowIndex; ++r) {
        const QString raw = TextAt(r, SearchColumn);
        if (Matches(MatchCase ? raw : raw.toUpper(), s, SearchMode))
            return r;
    }
    return -1;
}

// Only hides rows and shows none, so a second filter narrows the first; FilterOff brings rows
// back. Rows above StartingRow are left alone.
void ZeroDave::FilterOn(const QString& FilterText, int SearchColumn, int SearchMode, bool MatchCase, int StartingRow)
{
    if (LastRowIndex == -1 || StartingRow < 0 || StartingRow > LastRowIndex)
        return;
    // A column the grid does not have filters nothing.
    if (SearchColumn < 0 || SearchColumn >= Cols())
        return;
    // Painting is held back while row after row is hidden, and the grid is drawn once at the end.
    SetPaintEnabled(false);
    const QString s = MatchCase ? FilterText : FilterText.toUpper();
    for (int r = StartingRow; r <= LastRowIndex; ++r) {
        const QString raw = TextAt(r, SearchColumn);
        if (!Matches(MatchCase ? raw : raw.toUpper(), s, SearchMode))
            setRowVisible(r, false);
    }
    SetPaintEnabled(true);
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::FilterOff(int StartingRow)
{
    if (LastRowIndex == -1)
        return;
    // A start outside the rows is pulled to the nearest one: in a grid of ten rows, 50 becomes 9.
    StartingRow = std::clamp(StartingRow, 0, LastRowIndex);
    SetPaintEnabled(false);
    for (int r = StartingRow; r <= LastRowIndex; ++r)
        if (!RowAt(r).Visible)
            setRowVisible(r, true);
    SetPaintEnabled(true);
    SetScrollValue(SB_VERT, CurrentRow);
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setSearchColumn(int value)
{
    Prop.SearchColumn = value;
    Notify("SearchColumn");
}

// --- Export ------------------------------------------------------------------

namespace {

// A field as a spreadsheet reads it back: quoted when it holds a comma, a
// quote or a line break, its quotes doubled; a text that would start a
// formula kept as text.
QString CsvField(const QString& cell)
{
    // Done before the quoting, since the text it returns is what has to be tested for commas and
    // quotes.
    const QString text = office::SpreadsheetText(cell);
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString q = text;
    // Inner quotes are doubled before the outer pair goes on, or that pair would be doubled too:
    // a,"b" becomes "a,""b""".
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

} // namespace

void ZeroDave::ExportGrid(const QString& strGridName, bool vbVisibleColsOnly, bool vbVisibleRowsOnly, bool vbBooleanAsText)
{
    forms::Dialogs& boxes = forms::dialogs();
    if (LastRowIndex == -1) {
        boxes.MsgBox(QStringLiteral("No grid rows to export."), vb::vbOKOnly | vb::vbInformation);
        return;
    }
    const QString fileName = strGridName + QStringLiteral(".csv");
    QString folder = sys::DesktopFolder();
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(fileName);
    QFile file(path);
    QByteArray out;
    try {
        // A separator in the name would lead out of the folder, and an empty name or a leading dot
        // is refused as well. Raising inside the try sends these to the same error box as the file
        // errors.
        if (fileName.contains(u'/') || fileName.contains(u'\\') || strGridName.isEmpty() || strGridName.startsWith(u'.'))
            vb::Raise(vb::err::BadFileName);
        if (QFile::exists(path) && !QFile::remove(path))
            vb::Raise(vb::err::PermissionDenied);
        if (!file.open(QIODevice::WriteOnly))
            vb::Raise(vb::err::PathFileAccessError);
        // UTF-8 with a byte-order mark, so that names in every script survive.
        out = QByteArray("\xEF\xBB\xBF");
        // Collects into memory; the file itself gets everything in one write at the end.
        auto write = [&](const QString& s) { out += s.toUtf8(); };
        const QString eol = QStringLiteral("\r\n");
        if (!Prop.Caption.isEmpty())
            write(CsvField(Prop.Caption) + eol);
        // Captions, cells and totals all pass this test and walk ColumnOrder, so they line up
        // under each other in display order. Each field is followed by a comma, the last one
        // included.
        auto shown = [&](int c) { return !vbVisibleColsOnly || ColumnTable[size_t(c)].Visible; };
        for (int p = 0; p < Cols(); ++p) {
            const int c = ColumnOrder[size_t(p)];
            if (shown(c))
                write(CsvField(ColumnTable[size_t(c)].Caption) + u',');
        }
        write(eol);
        for (int r = 0; r <= LastRowIndex; ++r) {
            // A hidden row leaves an empty line in its place.
            if (vbVisibleRowsOnly && !RowAt(r).Visible) {
                write(eol);
                continue;
            }
            for (int p = 0; p < Cols(); ++p) {
                const int c = ColumnOrder[size_t(p)];
                if (!shown(c))
                    continue;
                const QString text = TextAt(r, c);
                if (vbVisibleColsOnly && !vbBooleanAsText && ColumnTable[size_t(c)].DataType == dtCheckBox)
                    write(vb::CBool(text) ? QStringLiteral("-1,") : QStringLiteral("0,"));
                else
                    write(CsvField(text) + u',');
            }
            write(eol);
        }
        if (Prop.TotalsLineShow) {
            for (int p = 0; p < Cols(); ++p) {
                const int c = ColumnOrder[size_t(p)];
                if (!shown(c))
                    continue;
                const QString& caption = TotalsLineSetup[size_t(c)].Caption;
                QString total;
                if (ColumnTable[size_t(c)].DataType == dtNumeric) {
                    // ColumnTotals holds a sum. With 300 over four rows LastRowIndex is 3, so the
                    // average is 300 / 4 = 75; hidden rows count as well.
                    double v = ColumnTotals[size_t(c)];
                    // The average is over the rows there are.
                    if (TotalsLineSetup[size_t(c)].Average)
                        v /= double(LastRowIndex + 1);
                    total = caption.isEmpty() ? vb::CStr(v) : caption + u' ' + vb::CStr(v);
                } else {
                    total = caption;
                }
                write(CsvField(total) + u',');
            }
        }
        const QByteArray written = out;
        // Emptied before the write, because the error path writes whatever `out` still holds:
        // after a short write the same content would otherwise go to the file again.
        out.clear();
        if (file.write(written) != written.size())
            vb::Raise(vb::err::DiskFull);
        // Closed before the question, so that the content is handed over in full before another
        // program opens it.
        file.close();
        const int answer = boxes.MsgBox(QStringLiteral("File ") + fileName + QStringLiteral(" was saved to your desktop.")
                                            + QStringLiteral("\r\n") + QStringLiteral("Do you want to open it?"),
                                        vb::vbYesNo | vb::vbQuestion);
        if (answer == vb::vbYes && !fileOpener()(path))
            boxes.MsgBox(QStringLiteral("Unable to open target file."), vb::vbOKOnly | vb::vbInformation);
    } catch (const vb::Error& e) {
        // What was written so far stays in the file.
        if (file.isOpen())
            file.write(out);
        file.close();
        boxes.MsgBox(QStringLiteral("Error# ") + QString::number(e.Number()) + QStringLiteral("\r\n") + e.Description(),
                     vb::vbOKOnly | vb::vbCritical, QStringLiteral("ZeroDave.Export"));
    }
}

} // namespace palvo::controls
