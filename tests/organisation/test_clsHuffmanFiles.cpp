#include "organisation/clsHuffman.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Error.h"
#include "schema/InterimConnections.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    writeFile(dir.filePath("old.bk"), QByteArray(100000, 'z'));
    codec.EncodeFile(dir.filePath("source.mdb"), dir.filePath("old.bk"));
    EXPECT_EQ(readFile(dir.filePath("old.bk")), packed(data));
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

} // namespace
