/*
 * Tests two helpers that depend on something which may be absent: ShowReportViewer needs a window
 * registered as frmCRViewer, and LoadLogoPicture needs Package.mdb or the file 3.jpg in the
 * program folder. The report to show travels through the session's ReportNumber, so it has to be
 * set before the hand-off. The report tests register a small form under the viewer's name, and the
 * logo tests write the database and the picture file themselves to reach each case.
 */
#include "HelpersFixture.h"

#include "common/LoadLogoPicture.h"
#include "common/ShowReportViewer.h"
#include "platform/forms/MdiHost.h"
#include "support/WindowTest.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::helpers;

namespace {

// Stands in for the report window: builds "its report" when it loads.
class StandInViewer : public forms::Form {
public:
    StandInViewer() { createHeader(QStringLiteral("Report")); }
    // Filled only while the form loads, so a changed number proves that the form was loaded again
    // and not merely brought to the front.
    double shownReport = 0;

protected:
    void Form_Load() override { shownReport = session().ReportNumber; }
};

class ReportHandOff : public HelperOrganisation {
protected:
    void TearDown() override
    {
        // The registry is one shared instance. A form left registered here would still be found by
        // the test that expects the viewer to be unavailable.
        forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmCRViewer"));
        // The host is deleted by hand so that it and its windows are gone before the base class
        // takes the organisation down.
        delete host;
        settle();
        HelperOrganisation::TearDown();
    }
    QList<forms::Form*> viewers() { return forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCRViewer")); }
    forms::MdiHost* host = new forms::MdiHost;
};

class LogoPicture : public HelperOrganisation {
protected:
    // Encodes an 8 by 8 picture of one colour in memory, so the tests need no image files of their
    // own.
    QByteArray picture(const char* format, QColor colour)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }
    void writeLogoFile()
    {
        // The file object closes when the function returns, which puts the bytes on disk before a
        // test loads the logo. ASSERT_TRUE requires the function to return void.
        QFile f(programFolder.file(QStringLiteral("3.jpg")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(picture("JPG", Qt::blue));
    }
    // Package.mdb with a Develop table (when asked) and its rows.
    void writeBranding(bool withTable, const QList<QVariant>& logos)
    {
        auto package = dao::CreateDatabase(programFolder.file(QStringLiteral("Package.mdb")));
        if (!withTable)
            return;
        package->Execute(QStringLiteral("Create Table Develop (SplashPicture LongBinary, MainPicture LongBinary, LogoPicture LongBinary)"));
        // Each entry becomes one row with only the logo filled in. An empty list leaves a table
        // without rows, which is a different case from a row holding Null and from a missing
        // table.
        for (const QVariant& logo : logos)
            package->Execute(QStringLiteral("Insert Into Develop (LogoPicture) Values (?)"), {logo});
    }
    QLabel Image1;
};

} // namespace

TEST_F(ReportHandOff, NotAvailableUntilTheReportWindowRegisters)
{
    // Without a registration the helper names the window in a message and loads nothing.
    boxes.answer(QStringLiteral("frmCRViewer is not available."), vb::vbOK);
    ShowReportViewer();
    EXPECT_TRUE(viewers().isEmpty());
}

TEST_F(ReportHandOff, EveryHandOffShowsTheReportJustPrepared)
{
    forms::registerForm<StandInViewer>(QStringLiteral("frmCRViewer"), forms::Instancing::Single);
    session().ReportNumber = 5;
    ShowReportViewer();
    ASSERT_EQ(viewers().size(), 1);
    // The cast holds because StandInViewer is the only class registered under this name.
    EXPECT_EQ(static_cast<StandInViewer*>(viewers().front())->shownReport, 5);

    // The first window is still open here. Showing report 6 therefore needs a fresh load, and the
    // count below makes sure that no second window stays behind.
    session().ReportNumber = 6;
    ShowReportViewer();
    settle();
    ASSERT_EQ(viewers().size(), 1);   // still one report window
    EXPECT_EQ(static_cast<StandInViewer*>(viewers().front())->shownReport, 6);
    EXPECT_EQ(host->activeForm(), viewers().front());
}

TEST_F(LogoPicture, FileWhenThereIsNoBrandingDatabase)
{
    LoadLogoPicture(&Image1);
    // With neither database nor file the label is still set to scale its contents, and the missing
    // picture raises no error.
    EXPECT_TRUE(Image1.hasScaledContents());
    EXPECT_TRUE(Image1.pixmap().isNull());
    writeLogoFile();
    LoadLogoPicture(&Image1);
    EXPECT_FALSE(Image1.pixmap().isNull());

    QFile bad(programFolder.file(QStringLiteral("3.jpg")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("not a picture");
    // Closing writes the bytes out before the file is read again.
    bad.close();
    // Starting from 0 makes the test fail if nothing is thrown. 481 is Visual Basic's number for
    // an invalid picture, and here it reaches the caller instead of a message box.
    long number = 0;
    try {
        LoadLogoPicture(&Image1);
    } catch (const vb::Error& e) {
        number = e.Number();
    }
    EXPECT_EQ(number, 481);
}

TEST_F(LogoPicture, BrandingDatabaseFirst)
{
    // The file is present through all three steps, so falling back to it or not is visible in the
    // label.
    writeLogoFile();
    writeBranding(true, {vb::Null()});
    LoadLogoPicture(&Image1);
    EXPECT_TRUE(Image1.pixmap().isNull());   // a Null logo: no fall-back to the file

    // The old database is removed so that the next one starts with just its own rows. An empty
    // table, unlike a Null logo, does fall back to the file.
    QFile::remove(programFolder.file(QStringLiteral("Package.mdb")));
    writeBranding(true, {});
    LoadLogoPicture(&Image1);
    // JPEG compression may shift the colour slightly, so only a strong blue is asked for. The PNG
    // below keeps its pixels and can be compared exactly.
    EXPECT_EQ(Image1.pixmap().toImage().pixelColor(2, 2).blue() > 200, true);   // the file's blue

    QFile::remove(programFolder.file(QStringLiteral("Package.mdb")));
    writeBranding(true, {picture("PNG", Qt::red)});
    LoadLogoPicture(&Image1);
    EXPECT_EQ(Image1.pixmap().toImage().pixelColor(2, 2), QColor(Qt::red));
}

TEST_F(LogoPicture, BrandingDatabaseWithoutItsTable)
{
    writeBranding(false, {});
    // A database without the table is reported in a box, not thrown, and the label stays without a
    // picture.
    boxes.answer(vb::vbOK);
    LoadLogoPicture(&Image1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Error ")));
    EXPECT_EQ(boxes.last().icon(), 0);
    EXPECT_TRUE(Image1.pixmap().isNull());
}
