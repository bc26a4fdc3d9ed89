#include "platform/office/Workbook.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

using namespace palvo;
using namespace palvo::office;

namespace {

// A small binary workbook as an old spreadsheet program writes it: a BIFF8
// workbook stream inside a compound file, with a shared string table, a
// general and a date cell format, and two sheets.
class Biff {
public:
    void u8(int v) { data_.append(char(v)); }
    void u16(int v)
    {
        char b[2];
        qToLittleEndian<quint16>(quint16(v), b);
        data_.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        data_.append(b, 4);
    }
    void f64(double v)
    {
        char b[8];
        std::memcpy(b, &v, 8);
        data_.append(b, 8);
    }
    // A record: type, then the body `body` writes.
    template <class F>
    void record(int type, F&& body)
    {
        u16(type);
        const qsizetype lengthAt = data_.size();
        u16(0);
        const qsizetype start = data_.size();
        body();
        qToLittleEndian<quint16>(quint16(data_.size() - start), data_.data() + lengthAt);
    }
    void bof(int kind)
    {
        record(0x0809, [&] {
            u16(0x0600);
            u16(kind);
            u16(0x0DBB);
            u16(0x07CC);
            u32(0);
            u32(6);
        });
    }
    void eof() { record(0x000A, [] {}); }
    void xf(int format)
    {
        record(0x00E0, [&] {
            u16(0);
            u16(format);
            u16(0x0001);
            u8(0x20);
            u8(0);
            u8(0);
            u8(0);
            u32(0);
            u32(0);
            u16(0x20C0);
        });
    }
    void sheetEntry(const QByteArray& name, qsizetype& offsetAt)
    {
        record(0x0085, [&] {
            offsetAt = data_.size();
            u32(0);
            u8(0);
            u8(0);
            u8(int(name.size()));
            u8(0);
            data_.append(name);
        });
    }
    void patchOffset(qsizetype at) { qToLittleEndian<quint32>(quint32(data_.size()), data_.data() + at); }
    QByteArray& data() { return data_; }

private:
    QByteArray data_;
};

// The workbook of two sheets: the stream of whole sectors, or as it stands
// (under 4096 bytes, so that it lives among the small streams).
QByteArray workbookStream(bool wholeSectors = true)
{
    Biff b;
    b.bof(0x0005);
    b.record(0x0042, [&] { b.u16(0x04B0); });
    b.record(0x0022, [&] { b.u16(0); });
    for (int i = 0; i < 16; ++i)
        b.xf(0);   // the style formats every workbook carries
    b.xf(0);       // 16: general
    b.xf(14);      // 17: a date
    qsizetype first = 0, second = 0;
    b.sheetEntry("Accounts", first);
    b.sheetEntry("Notes", second);
    const QList<QByteArray> strings = {"Account Name", "Cash Book"};
    b.record(0x00FC, [&] {
        b.u32(quint32(strings.size()));
        b.u32(quint32(strings.size()));
        for (const QByteArray& s : strings) {
            b.u16(int(s.size()));
            b.u8(0);
            b.data().append(s);
        }
    });
    b.eof();

    b.patchOffset(first);
    b.bof(0x0010);
    b.record(0x0200, [&] {
        b.u32(0);
        b.u32(2);
        b.u16(0);
        b.u16(3);
        b.u16(0);
    });
    auto labelSst = [&](int row, int col, int index) {
        b.record(0x00FD, [&] {
            b.u16(row);
            b.u16(col);
            b.u16(16);
            b.u32(quint32(index));
        });
    };
    auto number = [&](int row, int col, int xf, double v) {
        b.record(0x0203, [&] {
            b.u16(row);
            b.u16(col);
            b.u16(xf);
            b.f64(v);
        });
    };
    labelSst(0, 0, 0);
    labelSst(1, 0, 1);
    number(1, 1, 16, 1500.5);
    number(1, 2, 17, 45387);   // 5 April 2024
    b.eof();

    b.patchOffset(second);
    b.bof(0x0010);
    b.record(0x0200, [&] {
        b.u32(0);
        b.u32(0);
        b.u16(0);
        b.u16(0);
        b.u16(0);
    });
    b.eof();
    QByteArray stream = b.data();
    if (wholeSectors)
        stream.append(QByteArray(4096 - stream.size() % 4096, '\0'));
    return stream;
}

// `sheets` sheets, each declaring `rows` rows of `columns` columns and
// holding a number in each of its first three rows and columns.
QByteArray declaringStream(int sheets, quint32 rows, int columns)
{
    Biff b;
    b.bof(0x0005);
    b.record(0x0042, [&] { b.u16(0x04B0); });
    for (int i = 0; i < 17; ++i)
        b.xf(0);
    std::vector<qsizetype> offsets(size_t(sheets), 0);
    for (int i = 0; i < sheets; ++i)
        b.sheetEntry("S" + QByteArray::number(i), offsets[size_t(i)]);
    b.eof();
    for (int i = 0; i < sheets; ++i) {
        b.patchOffset(offsets[size_t(i)]);
        b.bof(0x0010);
        b.record(0x0200, [&] {
            b.u32(0);
            b.u32(rows);
            b.u16(0);
            b.u16(columns);
            b.u16(0);
        });
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                b.record(0x0203, [&] {
                    b.u16(r);
                    b.u16(c);
                    b.u16(16);
                    b.f64(10 * r + c);
                });
        b.eof();
    }
    QByteArray stream = b.data();
    stream.append(QByteArray(4096 - stream.size() % 4096, '\0'));
    return stream;
}

// The compound file around the stream: header, one FAT sector, one
// directory sector, then the stream's sectors; a stream under 4096 bytes in
// 64-byte pieces of the small streams' stream, with their own table.
QByteArray compoundFile(const QByteArray& stream)
{
    const bool small = stream.size() < 4096;
    QByteArray padded = stream;
    padded.append(QByteArray((small ? 64 : 512) - (stream.size() - 1) % (small ? 64 : 512) - 1, '\0'));
    const int sectors = int((padded.size() + 511) / 512);
    padded.append(QByteArray(sectors * 512 - padded.size(), '\0'));
    QByteArray file(512, '\0');
    auto put32 = [](QByteArray& a, qsizetype at, quint32 v) { qToLittleEndian<quint32>(v, a.data() + at); };
    auto put16 = [](QByteArray& a, qsizetype at, quint16 v) { qToLittleEndian<quint16>(v, a.data() + at); };
    std::memcpy(file.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put16(file, 24, 0x003E);
    put16(file, 26, 0x0003);
    put16(file, 28, 0xFFFE);
    put16(file, 30, 9);
    put16(file, 32, 6);
    put32(file, 44, 1);            // FAT sectors
    put32(file, 48, 1);            // first directory sector
    put32(file, 56, 4096);         // mini stream cut-off
    put32(file, 60, small ? 2 : 0xFFFFFFFE);   // the mini FAT, sector 2
    put32(file, 64, small ? 1 : 0);
    put32(file, 68, 0xFFFFFFFE);   // no further FAT list
    put32(file, 76, 0);            // the FAT is sector 0
    for (int i = 1; i < 109; ++i)
        put32(file, 76 + 4 * i, 0xFFFFFFFF);

    // Sector 0 the FAT, 1 the directory, 2 the mini FAT when small, then the data.
    const int first = small ? 3 : 2;
    QByteArray fat(512, '\xFF');
    put32(fat, 0, 0xFFFFFFFD);
    put32(fat, 4, 0xFFFFFFFE);
    if (small)
        put32(fat, 8, 0xFFFFFFFE);
    for (int s = 0; s < sectors; ++s)
        put32(fat, 4 * (first + s), s + 1 < sectors ? quint32(first + 1 + s) : 0xFFFFFFFE);
    QByteArray miniFat(512, '\xFF');
    const int minis = int(padded.size() / 64);
    for (int m = 0; m < minis; ++m)
        put32(miniFat, 4 * m, m + 1 < minis ? quint32(m + 1) : 0xFFFFFFFE);

    QByteArray dir(512, '\0');
    auto entry = [&](int index, const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        const qsizetype at = index * 128;
        for (int i = 0; i < name.size(); ++i)
            put16(dir, at + 2 * i, name[i].unicode());
        put16(dir, at + 64, quint16(name.isEmpty() ? 0 : 2 * (name.size() + 1)));
        dir[at + 66] = char(type);
        dir[at + 67] = char(1);
        put32(dir, at + 68, 0xFFFFFFFF);
        put32(dir, at + 72, 0xFFFFFFFF);
        put32(dir, at + 76, child);
        put32(dir, at + 116, start);
        put32(dir, at + 120, size);
    };
    entry(0, QStringLiteral("Root Entry"), 5, 1, small ? 3 : 0xFFFFFFFE, small ? quint32(minis * 64) : 0);
    entry(1, QStringLiteral("Workbook"), 2, 0xFFFFFFFF, small ? 0 : 2, quint32(stream.size()));
    entry(2, QString(), 0, 0xFFFFFFFF, 0, 0);
    entry(3, QString(), 0, 0xFFFFFFFF, 0, 0);
    return file + fat + dir + (small ? miniFat : QByteArray()) + padded;
}

QString written(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("accounts.xls"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(Xls, ReadsTheSheetsOfABinaryWorkbook)
{
    for (const bool wholeSectors : {true, false}) {
        SCOPED_TRACE(wholeSectors ? "a stream of whole sectors" : "a small stream");
        QTemporaryDir dir;
        const QString path = written(dir, compoundFile(workbookStream(wholeSectors)));
        const Workbook book = ReadWorkbook(path);
        ASSERT_EQ(book.sheets.size(), 2);
        EXPECT_EQ(book.activeSheet, 0);
        const Sheet& s = book.ActiveSheet();
        EXPECT_EQ(s.name, QStringLiteral("Accounts"));
        EXPECT_EQ(s.cell(1, 1), QVariant(QStringLiteral("Account Name")));
        EXPECT_EQ(s.cell(2, 1), QVariant(QStringLiteral("Cash Book")));
        EXPECT_DOUBLE_EQ(s.cell(2, 2).toDouble(), 1500.5);
        EXPECT_EQ(s.cell(2, 3).toDateTime(), vb::MakeDate(2024, 4, 5));
        EXPECT_FALSE(s.cell(1, 2).isValid());
        EXPECT_EQ(book.sheets[1].name, QStringLiteral("Notes"));
        EXPECT_EQ(book.sheets[1].lastRow(), 0);
    }
}

// A few kilobytes may declare sheets of millions of cells, which the
// reader would set aside room for at once: such a workbook is refused with
// a word; one within bounds is read no further than the rows and columns
// asked for.
TEST(Xls, AWorkbookDeclaringMoreCellsThanItCouldHoldIsRefused)
{
    QTemporaryDir dir;
    const QString refused = QStringLiteral("'accounts.xls' declares sheets of more than 4194304 cells, which this program does "
                                           "not read from a workbook of the old kind. Save it as a workbook of the newer kind "
                                           "(.xlsx) and import that.");
    for (const auto& [sheets, rows, columns] : {std::tuple{1, 65536u, 256}, std::tuple{5, 16384u, 64}}) {
        SCOPED_TRACE(sheets);
        const QString path = written(dir, compoundFile(declaringStream(sheets, rows, columns)));
        ASSERT_LT(QFileInfo(path).size(), 8 * 1024);
        try {
            ReadActiveSheet(path, 10, 10);
            ADD_FAILURE() << "read";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), NotAWorkbook);
            EXPECT_EQ(e.Description(), refused);
        }
    }
    const QString path = written(dir, compoundFile(declaringStream(4, 4096, 64)));
    const Sheet s = ReadActiveSheet(path, 2, 3);
    EXPECT_EQ(s.name, QStringLiteral("S0"));
    EXPECT_EQ(s.lastRow(), 2);
    EXPECT_EQ(s.lastColumn(), 3);
    EXPECT_DOUBLE_EQ(s.cell(2, 3).toDouble(), 12);
    EXPECT_FALSE(s.cell(3, 1).isValid());
}
