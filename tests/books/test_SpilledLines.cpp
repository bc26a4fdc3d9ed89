// A long book's lines kept beyond the first ones in a temporary file: every
// line reads back as it went in, in any order, after the file has taken
// several blocks and the last one is still being filled.

#include "books/SpilledLines.h"

#include "platform/vb/Error.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace palvo::books {
namespace {

BookLine lineNumber(int i)
{
    return BookLine{double(i), qint64(i) * 7 - 3, 45000 + i / 50, i % 3 ? 'D' : 'C', i % 5 == 0,
                    i % 5 == 0 ? QStringLiteral("Pmnt") : QString(), QStringLiteral("Account %1").arg(i % 300),
                    i % 11 ? QString() : QStringLiteral("Narration of line %1 ").repeated(i % 4 + 1).arg(i)};
}

void expectLine(const BookLine& l, int i)
{
    const BookLine e = lineNumber(i);
    ASSERT_EQ(l.voucherId, e.voucherId) << i;
    EXPECT_EQ(l.paise, e.paise) << i;
    EXPECT_EQ(l.day, e.day) << i;
    EXPECT_EQ(l.dc, e.dc) << i;
    EXPECT_EQ(l.first, e.first) << i;
    EXPECT_EQ(l.type, e.type) << i;
    EXPECT_EQ(l.account, e.account) << i;
    EXPECT_EQ(l.narration, e.narration) << i;
}

TEST(SpilledLines, EveryLineReadsBackAsItWentInWhateverTheOrder)
{
    SpilledLines lines;
    const int n = SpilledLines::kHead + 5 * SpilledLines::kBlock + 17;
    for (int i = 0; i < n; ++i)
        lines.append(lineNumber(i));
    ASSERT_EQ(lines.size(), size_t(n));
    for (int i = 0; i < n; ++i)
        expectLine(lines.at(size_t(i)), i);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> any(0, n - 1);
    for (int k = 0; k < 2000; ++k) {
        const int i = any(rng);
        expectLine(lines.at(size_t(i)), i);
    }
    lines.clear();
    EXPECT_TRUE(lines.empty());
    lines.append(lineNumber(1));
    expectLine(lines.at(0), 1);
}

// A temporary file the disk has no room for is said as a full disk, and goes.
TEST(SpilledLines, ADiskWithoutRoomIsSaidFull)
{
    QTemporaryDir tmp;
    const QByteArray was = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    {
        const palvo::test::FileSizeLimit limit(256 * 1024);
        SpilledLines lines;
        try {
            for (int i = 0; i < SpilledLines::kHead + 40 * SpilledLines::kBlock; ++i)
                lines.append(lineNumber(i));
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::err::DiskFull);
            EXPECT_EQ(e.Description().toStdString(),
                      QStringLiteral("The disk of the folder \"%1\" is full.").arg(QDir::toNativeSeparators(tmp.path())).toStdString());
        }
    }
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList());
    was.isNull() ? void(qunsetenv("TMPDIR")) : void(qputenv("TMPDIR", was));
}

} // namespace
} // namespace palvo::books
