#include "organisation/clsHuffman.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Error.h"
#include "schema/InterimConnections.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <utility>

using palvo::clsHuffman;

namespace {

constexpr long kCodecError = -2147221504L;

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Bytes that start like a database of this program.
QByteArray databaseBytes(const QByteArray& tag)
{
    QByteArray b("SQLite format 3", 16);
    b += QByteArray(200, '\0') + tag + QByteArray(3000, 'x');
    return b;
}

// Inputs of some blocks' length, the same on every machine: text like a
// database's, bytes of every value (the stored form), and a skewed spread
// that gives codes of some twenty bits.
QByteArray generated(const char* kind, qsizetype n)
{
    std::mt19937 rng(20240613);
    static const char* words[] = {"received ", "from ", "paid ", "to ", "being ", "the ", "amount ", "for ",
                                  "Tithes ", "Offerings ", "cheque ", "no ", "\0\0\0\x01", "Cash ", "1250.00 "};
    QByteArray b;
    b.reserve(n + 16);
    while (b.size() < n) {
        const quint32 r = rng();
        if (qstrcmp(kind, "text") == 0)
            b.append(words[r % 15], r % 15 == 12 ? 4 : qstrlen(words[r % 15]));
        else if (qstrcmp(kind, "uniform") == 0)
            b.append(char(r));
        else
            b.append(char(r == 0 ? 32 : qCountTrailingZeroBits(r) + (rng() & 1) * 64));
    }
    b.truncate(n);
    return b;
}

// Byte value i as often as the i-th Fibonacci number, mixed: codes of up to
// 30 bits, longer than a lookup of the unpacking takes and than several
// codes gathered in one word of the packing.
QByteArray deepCodes()
{
    QByteArray b;
    for (qsizetype i = 1, f = 1, g = 1; i <= 31; ++i, f = std::exchange(g, f + g))
        b.append(f, char(i));
    std::shuffle(b.begin(), b.end(), std::mt19937(20240613));
    return b;
}

QByteArray packed(const QByteArray& data)
{
    clsHuffman h;
    QByteArray b = data;
    h.EncodeByte(b, static_cast<qint32>(b.size()));
    return b;
}

class clsHuffmanFiles : public palvo::test::ScriptedDialogsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("org"));
        palvo::resetConnections();
        palvo::connections().OrganisationFolder = org();
    }
    void TearDown() override { palvo::resetConnections(); }

    QString org() const { return dir.filePath(QStringLiteral("org")); }
    QString orgFile(const char* name) const { return org() + QLatin1Char('/') + QLatin1String(name); }
    QString temp() const { return orgFile("Dazozorovi12_bk.mdb"); }

    // Both database files hold `old`; oldUntouched tells whether they still do.
    void installOld()
    {
        writeFile(orgFile("Dazozorovi12.mdb"), old);
        writeFile(orgFile("ExaminationDB.mdb"), old);
    }
    bool oldUntouched() const
    {
        return readFile(orgFile("Dazozorovi12.mdb")) == old && readFile(orgFile("ExaminationDB.mdb")) == old
            && !QFile::exists(temp());
    }

    QTemporaryDir dir;
    const QByteArray old = databaseBytes("old organisation");
    clsHuffman codec;
};

TEST_F(clsHuffmanFiles, EncodeFileReplacesTheDestinationWithExactlyTheContainer)
{
    const QByteArray data = databaseBytes("backup");
    writeFile(dir.filePath("source.mdb"), data);
    for (bool waitForDisk : {true, false}) {
        writeFile(dir.filePath("old.bk"), QByteArray(100000, 'z'));
        codec.EncodeFile(dir.filePath("source.mdb"), dir.filePath("old.bk"), waitForDisk);
        clsHuffman::SyncToDisk(dir.filePath("old.bk"));
        EXPECT_EQ(readFile(dir.filePath("old.bk")), packed(data)) << waitForDisk;
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The containers of these inputs, as the codec wrote them before it packed
// files block by block: older backups and the restore rely on the layout.
// However many threads work on the file, and a check of each.
TEST_F(clsHuffmanFiles, EncodeFileWritesTheContainersItAlwaysWrote)
{
    const struct {
        const char* kind;
        qsizetype length;
        const char* sha256;
    } cases[] = {
        {"text", 2'621'447,
         "d9ebc6a65a28b893851dfd89b9d652be3ae882f8428e244714e8607c8bd4ad80"},
        {"uniform", 1'572'871,
         "ff37e8aba79ebf0a1e39df87a3a8f1454090559ce39fb941c4b29b0406c6dc58"},
        {"skewed", 3'145'733,
         "3deb7739315a5363962abdcf730157b203900160ee5a00aa4c094f4a57309d66"},
        {"text", 20'001,
         "58b5c176bb651ba37db0dc88592b0a21ab20c2dd12b3578b1477cdc84c3b5207"},
        {"text", 9'437'189, nullptr},   // more blocks than are worked on at once: as packed whole
        {"deep", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QByteArray data = qstrcmp(c.kind, "deep") == 0 ? deepCodes() : generated(c.kind, c.length);
        const QByteArray whole = packed(data);
        writeFile(dir.filePath("source.mdb"), data);
        for (int workers : {0, 1, 3, 16}) {   // 0: as many as the free cores
            SCOPED_TRACE(workers);
            clsHuffman::SetWorkersForTests(workers);
            codec.EncodeFile(dir.filePath("source.mdb"), dir.filePath("out.bk"));
            const QByteArray container = readFile(dir.filePath("out.bk"));
            if (c.sha256) {
                EXPECT_EQ(QCryptographicHash::hash(container, QCryptographicHash::Sha256).toHex().toStdString(), c.sha256)
                    << c.length << " bytes";
            }
            EXPECT_TRUE(container == whole);
            EXPECT_TRUE(codec.MatchesFile(dir.filePath("out.bk"), dir.filePath("source.mdb")));
        }
        clsHuffman::SetWorkersForTests(0);
    }

    // The organisation template, packed whole when it was built.
    const QString shipped = QStringLiteral(PALVO_BUILD_DIR "/share/palvo/DB/Dazozorovi12_Backup.bk");
    QByteArray database = readFile(shipped);
    ASSERT_FALSE(database.isEmpty());
    clsHuffman().DecodeByte(database, qint32(database.size()));
    writeFile(dir.filePath("source.mdb"), database);
    codec.EncodeFile(dir.filePath("source.mdb"), dir.filePath("out.bk"));
    EXPECT_TRUE(readFile(dir.filePath("out.bk")) == readFile(shipped));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The progress is given to the listener on the calling thread while the
// threads work: a window that takes its time to draw it holds none of them
// up, and the container is written whole meanwhile.
TEST_F(clsHuffmanFiles, AListenerThatTakesItsTimeHoldsUpNoneOfThePackingsThreads)
{
    const QByteArray data = generated("text", clsHuffman::BlockSize * 32 + 7);
    const QByteArray expected = packed(data);
    writeFile(dir.filePath("source.mdb"), data);
    const QString out = dir.filePath("out.bk");
    clsHuffman::SetWorkersForTests(1);
    bool waited = false;
    qint64 sizeAfter = 0;
    QObject::connect(&codec, &clsHuffman::Progress, [&](int p) {
        if (p <= 12 || std::exchange(waited, true))
            return;   // the counting pass
        QElapsedTimer drawing;
        drawing.start();
        // All but a last byte shared by two blocks.
        while (QFileInfo(out).size() < expected.size() - 1 && drawing.elapsed() < 10000)
            QThread::msleep(5);
        sizeAfter = QFileInfo(out).size();
    });
    codec.EncodeFile(dir.filePath("source.mdb"), out, false);
    clsHuffman::SetWorkersForTests(0);
    EXPECT_TRUE(waited);
    EXPECT_GE(sizeAfter, expected.size() - 1);
    EXPECT_TRUE(readFile(out) == expected);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(clsHuffmanFiles, EncodeFileReportsAMissingSourceInItsOwnBoxAndKeepsTheDestination)
{
    writeFile(dir.filePath("old.bk"), "keep me");
    boxes.answer(QStringLiteral("-2147221504\r\nSource file does not exist"), palvo::vb::vbOK);
    codec.EncodeFile(dir.filePath("missing.mdb"), dir.filePath("old.bk"));   // returns as if it succeeded
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().style, palvo::vb::vbOKOnly);
    EXPECT_FALSE(boxes.last().ownTitle);
    EXPECT_EQ(readFile(dir.filePath("old.bk")), "keep me");
}

TEST_F(clsHuffmanFiles, EncodeFileIntoAMissingFolderShowsTheFileErrorAndLeavesNothing)
{
    writeFile(dir.filePath("source.mdb"), databaseBytes("x"));
    boxes.answer(palvo::vb::vbOK);
    codec.EncodeFile(dir.filePath("source.mdb"), dir.filePath("no such folder/out.bk"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("76\r\nPath not found"))) << boxes.last().text.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("no such folder")));
}

TEST_F(clsHuffmanFiles, DecodeFileInstallsBothDatabaseFilesAndRemovesTheTemporaryOne)
{
    installOld();
    const QByteArray restored = databaseBytes("restored");
    writeFile(dir.filePath("backup.bk"), packed(restored));
    codec.DecodeFile(dir.filePath("backup.bk"), temp());
    EXPECT_EQ(readFile(orgFile("Dazozorovi12.mdb")), restored);
    EXPECT_EQ(readFile(orgFile("ExaminationDB.mdb")), restored);
    EXPECT_FALSE(QFile::exists(temp()));
    EXPECT_EQ(QDir(org()).entryList(QDir::Files).size(), 2);   // no stray temporary files
}

TEST_F(clsHuffmanFiles, DecodeFileWritesNothingForARefusedContainer)
{
    installOld();
    QByteArray damaged = packed(databaseBytes("restored"));
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 0x40);
    writeFile(dir.filePath("damaged.bk"), damaged);
    writeFile(dir.filePath("foreign.bk"), "PK\x03\x04 not a container");

    for (const char* name : {"damaged.bk", "foreign.bk", "missing.bk"}) {
        SCOPED_TRACE(name);
        try {
            codec.DecodeFile(dir.filePath(name), temp());
            ADD_FAILURE() << "not refused";
        } catch (const palvo::vb::Error& e) {
            EXPECT_EQ(e.Number(), kCodecError);
        }
        EXPECT_TRUE(oldUntouched());
    }
    try {
        codec.DecodeFile(dir.filePath("missing.bk"), temp());
    } catch (const palvo::vb::Error& e) {
        EXPECT_EQ(e.Source(), "clsHuffman.DecodeFile()");
        EXPECT_EQ(e.Description(), "Source file does not exist");
    }
}

TEST_F(clsHuffmanFiles, DecodeFileRefusesContentThatIsNoDatabaseOfThisProgram)
{
    installOld();
    QByteArray jet(4096, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    struct Case {
        const char* name;
        QByteArray content;
        const char* message;
    };
    const Case cases[] = {
        {"an old Access file", jet,
         "The backup holds an old Access database, which this program cannot open. Nothing has been replaced."},
        {"a text file", QByteArray("just some text\r\n").repeated(50),
         "The backup does not hold a database of this program. Nothing has been replaced."},
        {"an empty file", QByteArray(), "The backup does not hold a database of this program. Nothing has been replaced."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.filePath("other.bk"), packed(c.content));
        try {
            codec.DecodeFile(dir.filePath("other.bk"), temp());
            ADD_FAILURE() << "not refused";
        } catch (const palvo::vb::Error& e) {
            EXPECT_EQ(e.Number(), kCodecError);
            EXPECT_EQ(e.Source(), "clsHuffman.DecodeFile()");
            EXPECT_EQ(e.Description(), c.message);
        }
        EXPECT_TRUE(oldUntouched());
    }
}

// A container of some blocks unpacks block by block into both database
// files; damage anywhere in it leaves the organisation as it was.
TEST_F(clsHuffmanFiles, DecodeFileUnpacksAContainerOfSomeBlocks)
{
    installOld();
    const QByteArray data = databaseBytes("large") + generated("text", clsHuffman::BlockSize * 5 / 2);
    const QByteArray container = packed(data);
    QByteArray damaged = container;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x10);
    writeFile(dir.filePath("damaged.bk"), damaged);
    try {
        codec.DecodeFile(dir.filePath("damaged.bk"), temp());
        ADD_FAILURE() << "not refused";
    } catch (const palvo::vb::Error& e) {
        EXPECT_EQ(e.Number(), kCodecError);
    }
    EXPECT_TRUE(oldUntouched());
    EXPECT_EQ(QDir(org()).entryList(QDir::Files).size(), 2);

    writeFile(dir.filePath("backup.bk"), container);
    EXPECT_TRUE(codec.DecodeFile(dir.filePath("backup.bk"), temp()));
    EXPECT_TRUE(readFile(orgFile("Dazozorovi12.mdb")) == data);
    EXPECT_TRUE(readFile(orgFile("ExaminationDB.mdb")) == data);
    EXPECT_FALSE(QFile::exists(temp()));
}

// The check of a backup: the container, coded or stored, unpacks to exactly
// the file, no byte more or less; a damaged one does not.
TEST_F(clsHuffmanFiles, MatchesFileTellsWhetherTheContainerUnpacksToTheFile)
{
    // One value only is stored; long codes are unpacked beyond one lookup.
    for (const char* kind : {"text", "one value", "skewed", "deep"}) {
        SCOPED_TRACE(kind);
        const qsizetype n = clsHuffman::BlockSize * 9 + 5;
        const bool stored = qstrcmp(kind, "one value") == 0;
        const QByteArray data = stored ? QByteArray(n, 'z') : qstrcmp(kind, "deep") == 0 ? deepCodes() : generated(kind, n);
        const QByteArray container = packed(data);
        EXPECT_EQ(container.startsWith("HE3"), !stored);
        writeFile(dir.filePath("backup.bk"), container);
        QByteArray changed = data;
        changed[clsHuffman::BlockSize + 3] = char(changed[clsHuffman::BlockSize + 3] ^ 1);
        QByteArray damaged = container;
        damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x10);
        writeFile(dir.filePath("damaged.bk"), damaged);
        const struct {
            const char* name;
            const char* container;
            QByteArray file;
            bool matches;
        } cases[] = {
            {"the same", "backup.bk", data, true},
            {"one byte changed", "backup.bk", changed, false},
            {"one byte more", "backup.bk", data + 'x', false},
            {"one byte less", "backup.bk", data.left(data.size() - 1), false},
            {"empty", "backup.bk", QByteArray(), false},
            {"a damaged container", "damaged.bk", data, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            writeFile(dir.filePath("source.mdb"), c.file);
            EXPECT_EQ(codec.MatchesFile(dir.filePath(c.container), dir.filePath("source.mdb")), c.matches);
        }
    }
}

} // namespace
