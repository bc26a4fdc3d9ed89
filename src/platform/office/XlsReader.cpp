#include "platform/office/Workbook.h"

#include "platform/vb/Date.h"
#include "platform/vb/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <freexl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace palvo::office {

namespace {

struct Handle {
    const void* h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

[[noreturn]] void notAWorkbook(const QString& path, int code)
{
    vb::Raise(NotAWorkbook, QStringLiteral("'%1' is not a workbook that can be read (code %2).")
                                .arg(QFileInfo(path).fileName())
                                .arg(code));
}

// The library gives dates and times as text: "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", "HH:MM:SS".
QVariant dateValue(const char* text)
{
    const QString s = QString::fromUtf8(text);
    if (s.size() == 8 && s[2] == QLatin1Char(':')) {
        const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        if (t.isValid())
            return vb::MakeDateTime(QDate(1899, 12, 30), t);
    }
    const QDateTime dt = QDateTime::fromString(s, s.size() > 10 ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
    if (dt.isValid())
        return vb::MakeDateTime(dt.date(), dt.time());
    return s;
}

// The library sets aside room for every cell that a sheet's dimensions
// declare, for every sheet, as soon as it opens the file: a few kilobytes
// declaring twenty full sheets ask for gigabytes. The declarations are read
// first, and a workbook that declares more cells than this is refused
// before the library sees it: 65,536 rows of 64 columns.
constexpr qint64 kMostDeclaredCells = qint64(1) << 22;

// The compound file an old-format workbook is: sectors chained through a
// table, a directory of streams, small streams in sectors of their own
// inside one stream. Only what finds the workbook streams is read; every
// count and chain is checked against the file's size.
class CompoundFile {
public:
    explicit CompoundFile(const QString& path) : file_(path) {}

    // Every stream named as workbooks are ("Workbook", or "Book" of Excel 95),
    // each as the places in the file of its pieces; false when the file is
    // no compound file that can be followed.
    bool workbookStreams(std::vector<std::vector<std::pair<qint64, qint64>>>& streams)
    {
        if (!file_.open(QIODevice::ReadOnly) || !header())
            return false;
        QByteArray directory;
        if (!readChain(firstDirectory_, directory))
            return false;
        const qsizetype entries = directory.size() / 128;
        if (entries == 0)
            return false;
        auto at32 = [&](qsizetype e, int off) { return qFromLittleEndian<quint32>(directory.constData() + e * 128 + off); };
        const quint32 miniStart = at32(0, 116);
        const qint64 miniSize = at32(0, 120);
        for (qsizetype e = 0; e < entries; ++e) {
            const char* entry = directory.constData() + e * 128;
            const quint16 nameBytes = qFromLittleEndian<quint16>(entry + 64);
            if (quint8(entry[66]) != 2 || nameBytes < 2 || nameBytes > 64)
                continue;
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(entry), nameBytes / 2 - 1);
            if (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) != 0
                && name.compare(QLatin1String("Book"), Qt::CaseInsensitive) != 0)
                continue;
            const quint32 start = at32(e, 116);
            const qint64 size = at32(e, 120);
            std::vector<std::pair<qint64, qint64>> pieces;
            if (size > file_.size())
                return false;
            if (size < miniCutoff_ ? !miniPieces(start, size, miniStart, miniSize, pieces) : !pieces_(start, size, pieces))
                return false;
            streams.push_back(std::move(pieces));
        }
        return true;
    }

private:
    static constexpr quint32 kEnd = 0xFFFFFFFE;

    bool header()
    {
        const QByteArray h = file_.read(512);
        if (h.size() != 512 || !h.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
            return false;
        const quint16 shift = qFromLittleEndian<quint16>(h.constData() + 30);
        if ((shift != 9 && shift != 12) || qFromLittleEndian<quint16>(h.constData() + 32) != 6)
            return false;
        sectorSize_ = qint64(1) << shift;
        sectors_ = (file_.size() - 1) / sectorSize_;   // after the header, the last one maybe cut short
        const quint32 fatSectors = qFromLittleEndian<quint32>(h.constData() + 44);
        firstDirectory_ = qFromLittleEndian<quint32>(h.constData() + 48);
        miniCutoff_ = qFromLittleEndian<quint32>(h.constData() + 56);
        firstMiniFat_ = qFromLittleEndian<quint32>(h.constData() + 60);
        quint32 difat = qFromLittleEndian<quint32>(h.constData() + 68);
        // No more table sectors than it takes to chain every sector of the file.
        if (fatSectors == 0 || qint64(fatSectors) > sectors_ / (sectorSize_ / 4) + 1)
            return false;
        std::vector<quint32> fatAt;
        for (int i = 0; i < 109 && fatAt.size() < fatSectors; ++i)
            fatAt.push_back(qFromLittleEndian<quint32>(h.constData() + 76 + 4 * i));
        for (qint64 steps = 0; fatAt.size() < fatSectors; ++steps) {
            QByteArray sector;
            if (steps > sectors_ || !readSector(difat, sector))
                return false;
            const qsizetype perSector = sector.size() / 4 - 1;
            for (qsizetype i = 0; i < perSector && fatAt.size() < fatSectors; ++i)
                fatAt.push_back(qFromLittleEndian<quint32>(sector.constData() + 4 * i));
            difat = qFromLittleEndian<quint32>(sector.constData() + 4 * perSector);
        }
        for (const quint32 at : fatAt) {
            QByteArray sector;
            if (!readSector(at, sector))
                return false;
            for (qsizetype i = 0; i + 4 <= sector.size(); i += 4)
                fat_.push_back(qFromLittleEndian<quint32>(sector.constData() + i));
        }
        return true;
    }

    bool readSector(quint32 index, QByteArray& out)
    {
        if (qint64(index) >= sectors_ || !file_.seek((qint64(index) + 1) * sectorSize_))
            return false;
        out = file_.read(sectorSize_);
        return out.size() == sectorSize_;
    }

    // The sectors of the chain from `start`, in order; false at a loop or
    // a sector outside the file.
    bool chain(quint32 start, std::vector<quint32>& out, const std::vector<quint32>& table, qint64 most)
    {
        for (quint32 at = start; at != kEnd; at = table[at]) {
            if (qint64(at) >= qint64(table.size()) || qint64(out.size()) >= most)
                return false;
            out.push_back(at);
        }
        return true;
    }

    bool readChain(quint32 start, QByteArray& out)
    {
        std::vector<quint32> sectors;
        if (!chain(start, sectors, fat_, sectors_))
            return false;
        for (const quint32 s : sectors) {
            QByteArray sector;
            if (!readSector(s, sector))
                return false;
            out += sector;
        }
        return true;
    }

    bool pieces_(quint32 start, qint64 size, std::vector<std::pair<qint64, qint64>>& out)
    {
        std::vector<quint32> sectors;
        if (!chain(start, sectors, fat_, sectors_) || qint64(sectors.size()) * sectorSize_ < size)
            return false;
        for (qint64 i = 0; size > 0; ++i, size -= sectorSize_) {
            if (sectors[size_t(i)] >= sectors_)
                return false;
            out.emplace_back((qint64(sectors[size_t(i)]) + 1) * sectorSize_, std::min(size, sectorSize_));
        }
        return true;
    }

    // A small stream: pieces of 64 bytes inside the small streams' stream,
    // chained through their own table.
    bool miniPieces(quint32 start, qint64 size, quint32 miniStart, qint64 miniSize,
                    std::vector<std::pair<qint64, qint64>>& out)
    {
        QByteArray table;
        std::vector<std::pair<qint64, qint64>> container;
        if (!readChain(firstMiniFat_, table) || miniSize > file_.size() || !pieces_(miniStart, miniSize, container))
            return false;
        std::vector<quint32> miniFat(size_t(table.size() / 4));
        for (size_t i = 0; i < miniFat.size(); ++i)
            miniFat[i] = qFromLittleEndian<quint32>(table.constData() + 4 * i);
        std::vector<quint32> minis;
        if (!chain(start, minis, miniFat, miniSize / 64 + 1))
            return false;
        for (size_t i = 0; size > 0; ++i, size -= 64) {
            if (i >= minis.size())
                return false;
            const qint64 offset = qint64(minis[i]) * 64;
            const size_t piece = size_t(offset / sectorSize_);
            if (offset + 64 > miniSize || piece >= container.size())
                return false;
            out.emplace_back(container[piece].first + offset % sectorSize_, std::min<qint64>(size, 64));
        }
        return true;
    }

    QFile file_;
    qint64 sectorSize_ = 512;
    qint64 sectors_ = 0;
    quint32 firstDirectory_ = kEnd;
    quint32 firstMiniFat_ = kEnd;
    qint64 miniCutoff_ = 4096;
    std::vector<quint32> fat_;
};

// Reads a stream laid out in pieces of a file, front to back.
class PiecesReader {
public:
    PiecesReader(QFile& file, const std::vector<std::pair<qint64, qint64>>& pieces) : file_(file), pieces_(pieces) {}

    // `n` bytes from where the reader stands; false past the stream's end.
    bool read(char* to, qint64 n)
    {
        while (n > 0) {
            if (piece_ >= pieces_.size())
                return false;
            const auto& [offset, length] = pieces_[piece_];
            const qint64 take = std::min(n, length - within_);
            if (!file_.seek(offset + within_) || file_.read(to, take) != take)
                return false;
            to += take;
            n -= take;
            skip(take);
        }
        return true;
    }
    void skip(qint64 n)
    {
        for (within_ += n; piece_ < pieces_.size() && within_ >= pieces_[piece_].second; ++piece_)
            within_ -= pieces_[piece_].second;
    }

private:
    QFile& file_;
    const std::vector<std::pair<qint64, qint64>>& pieces_;
    size_t piece_ = 0;
    qint64 within_ = 0;
};

// The cells the sheets of the workbook at `path` declare, all together; -1
// for a file whose records cannot be followed.
qint64 declaredCells(const QString& path)
{
    CompoundFile compound(path);
    std::vector<std::vector<std::pair<qint64, qint64>>> streams;
    if (!compound.workbookStreams(streams) || streams.empty())
        return -1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 cells = 0;
    for (const auto& pieces : streams) {
        PiecesReader in(file, pieces);
        char head[4];
        while (in.read(head, 4)) {
            const quint16 type = qFromLittleEndian<quint16>(head);
            const quint16 length = qFromLittleEndian<quint16>(head + 2);
            if (type != 0x0200) {   // DIMENSION
                in.skip(length);
                continue;
            }
            char body[14] = {};
            if (length < 8 || !in.read(body, std::min<qint64>(length, 14)))
                return -1;
            in.skip(length - std::min<qint64>(length, 14));
            // Rows in 32 bits from Excel 97 on, in 16 before.
            const qint64 rows = length >= 14 ? qFromLittleEndian<quint32>(body + 4) : qFromLittleEndian<quint16>(body + 2);
            const qint64 columns = length >= 14 ? qFromLittleEndian<quint16>(body + 10) : qFromLittleEndian<quint16>(body + 6);
            cells += rows * columns;
            if (cells > kMostDeclaredCells)
                return cells;
        }
    }
    return cells;
}

QVariant valueOf(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT: return double(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return dateValue(v.value.text_value);
    default: return QVariant();
    }
}

// The sheets of the workbook, the first alone when `firstOnly`, each with
// its cells within rows 1..lastRow and columns 1..lastColumn.
Workbook readXls(const QString& path, bool firstOnly, int lastRow, int lastColumn)
{
    if (!QFileInfo(path).isFile())
        vb::Raise(vb::err::FileNotFound);
    const qint64 declared = declaredCells(path);
    if (declared < 0)
        notAWorkbook(path, FREEXL_INVALID_CFBF_HEADER);
    if (declared > kMostDeclaredCells)
        vb::Raise(NotAWorkbook, QStringLiteral("'%1' declares sheets of more than %2 cells, which this program does not read "
                                               "from a workbook of the old kind. Save it as a workbook of the newer kind (.xlsx) "
                                               "and import that.")
                                    .arg(QFileInfo(path).fileName())
                                    .arg(kMostDeclaredCells));
    Handle book;
    int rc = freexl_open(QFile::encodeName(path).constData(), &book.h);
    if (rc != FREEXL_OK)
        notAWorkbook(path, rc);
    unsigned int count = 0;
    rc = freexl_get_info(book.h, FREEXL_BIFF_SHEET_COUNT, &count);
    if (rc != FREEXL_OK || count == 0)
        notAWorkbook(path, rc);

    Workbook result;
    for (unsigned int i = 0; i < (firstOnly ? 1u : count) && i <= 0xFFFF; ++i) {
        Sheet sheet;
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.h, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
            sheet.name = QString::fromUtf8(name);
        rc = freexl_select_active_worksheet(book.h, static_cast<unsigned short>(i));
        if (rc != FREEXL_OK)
            notAWorkbook(path, rc);
        unsigned int rows = 0;
        unsigned short columns = 0;
        rc = freexl_worksheet_dimensions(book.h, &rows, &columns);
        if (rc != FREEXL_OK)
            notAWorkbook(path, rc);
        const unsigned int lastR = std::min(rows, unsigned(std::max(lastRow, 0)));
        const unsigned int lastC = std::min(unsigned(columns), unsigned(std::max(lastColumn, 0)));
        for (unsigned int r = 0; r < lastR; ++r) {
            for (unsigned int c = 0; c < lastC; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(book.h, r, static_cast<unsigned short>(c), &v) == FREEXL_OK)
                    sheet.setCell(int(r) + 1, int(c) + 1, valueOf(v));
            }
        }
        result.sheets.append(sheet);
    }
    return result;
}

} // namespace

Workbook ReadXls(const QString& path) { return readXls(path, false, 65536, 256); }

Sheet ReadXlsFirstSheet(const QString& path, int lastRow, int lastColumn)
{
    return readXls(path, true, lastRow, lastColumn).sheets.front();
}

} // namespace palvo::office
