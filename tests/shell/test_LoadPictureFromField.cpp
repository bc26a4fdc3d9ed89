// Pictures stored in the branding database's fields.

#include "common/LoadLogoPicture.h"
#include "platform/dao/dao.h"
#include "platform/sys/sys.h"
#include "support/TempProgramFolder.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

namespace palvo::test {

namespace {

// Writes a value into the LogoPicture field of a temporary Package.mdb, reads the row back as a
// recordset and checks what LoadPictureFromField does with a QLabel: a JPEG made in memory must
// arrive at its own size, while bytes that are no image, an empty array and a null must return
// false.
QByteArray jpegBytes()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

class PictureFieldTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        sys::EnsureProgramFolder(shareFolder());
        db = dao::OpenDatabase(programFolder.file(QStringLiteral("Package.mdb")));
    }
    std::unique_ptr<dao::Recordset> rowWith(const QVariant& logo)
    {
        // The table is emptied first, so the recordset opens on the row inserted here.
        db->Execute(QStringLiteral("Delete From Develop"));
        db->Execute(QStringLiteral("Insert Into Develop (LogoPicture) Values (?)"), {logo});
        return db->OpenRecordset(QStringLiteral("SELECT * FROM Develop"));
    }
    std::shared_ptr<dao::Database> db;
};

TEST_F(PictureFieldTest, JpegFieldBecomesThePicture)
{
    const QByteArray jpeg = jpegBytes();
    ASSERT_FALSE(jpeg.isEmpty());
    auto rs = rowWith(jpeg);
    QLabel image;
    EXPECT_TRUE(LoadPictureFromField(&image, *rs, QStringLiteral("LogoPicture")));
    // JPEG is lossy, so the check is on the size drawn in jpegBytes, not on colours.
    EXPECT_EQ(image.pixmap().size(), QSize(40, 30));
}

TEST_F(PictureFieldTest, FieldWithoutAPictureLeavesTheTargetAlone)
{
    QPixmap before(8, 8);
    before.fill(Qt::blue);
    for (const QVariant& value : {QVariant(QByteArray("not a picture")), QVariant(QByteArray()), QVariant::fromValue(nullptr)}) {
        auto rs = rowWith(value);
        QLabel image;
        image.setPixmap(before);
        EXPECT_FALSE(LoadPictureFromField(&image, *rs, QStringLiteral("LogoPicture")));
        // An equal cacheKey means the label still shows the same pixmap, not a blank or a copy
        // redrawn.
        EXPECT_EQ(image.pixmap().cacheKey(), before.cacheKey());
    }
}

} // namespace palvo::test
