/*
 * Checks the admission form printed from the household window, from the button press to the text
 * of a PDF. The fixture stores one company, one family and one person whose values are known, then
 * each test picks that person's node and clicks Print. The window writes a row to the Printing
 * table of the company list and then asks whether to print; Yes leads to a report window over that
 * row, No leaves the row staged. The tests read the staged row back through the fixture, so they
 * depend on the window having been clicked first. The last test takes the company list away to see
 * the fill fail.
 */
#include "members/MembersFixture.h"

#include "platform/forms/ComboBox.h"
#include "reports/ReportsForms.h"
#include "reports/frmCRViewer.h"
#include "platform/report/Report.h"
#include "platform/report/RecordsetSource.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

namespace palvo::test::members {

using namespace vb;

namespace {

class AdmissionForm : public MembersTest {
protected:
    void SetUp() override
    {
        MembersTest::SetUp();
        registerReportsForms();
        // The design the report window finds in the program folder's Reports.
        QDir().mkpath(programFolder.file(QStringLiteral("Reports")));
        // The assertion leaves SetUp at once when the copy fails, so the records below would then
        // be missing.
        ASSERT_TRUE(QFile::copy(shareFolder() + QStringLiteral("/Reports/AdmissionForm.json"),
                                programFolder.file(QStringLiteral("Reports/AdmissionForm.json"))));
        exec(QStringLiteral("Insert Into Company (CompanyName, Address, City, Phone, DealsIn) Values ('St Mark Church', 'MG Road',"
                            " 'Pune', '020-1234', 'Worship')"));
        exec(QStringLiteral("Insert Into Family (FamilyID, FamilyName, FCity) Values (1, 'Fernandes', 'Pune')"));
        photo = programFolder.file(QStringLiteral("john.png"));
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(Qt::blue);
        ASSERT_TRUE(img.save(photo));
        // The two spaces in the stored name are deliberate data: column T1 is expected to carry
        // them unchanged. The birth date is bound as midnight UTC, like the dates the base fixture
        // stores.
        exec(QStringLiteral("Insert Into Person (PersonID, FamilyID, PersonName, FirstName, LastName, Gender, DOB, Phone1, PhotoPath)"
                            " Values (1, 1, 'John  Fernandes', 'John', 'Fernandes', 'Male', ?, '98200', ?)"),
             {QDateTime(QDate(1980, 3, 5), QTime(0, 0), Qt::UTC), photo});
    }

    // Reads the first staged row. An empty table gives an invalid QVariant, so stagedRows() is
    // what tells a missing row from an empty column.
    QVariant staged(const QString& column)
    {
        auto rs = connections().CompanyListDatabase->OpenRecordset(QStringLiteral("Select * From Printing"));
        return rs->Eof() ? QVariant() : rs->Fields(column).Value();
    }

    int stagedRows()
    {
        auto rs = connections().CompanyListDatabase->OpenRecordset(QStringLiteral("Select Count(*) From Printing"));
        return int(CDbl(rs->Fields(0).Value()));
    }

    QString photo;
};

} // namespace

TEST_F(AdmissionForm, PrintStagesTheRowAndTheDesignShowsIt)
{
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("P1"));
    // The answer is queued before the click because the question comes up while the click is being
    // handled.
    boxes.answer(QStringLiteral("Do you want to Print Admission Form"), vbYes);
    click(w->cmdPrint);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Bill Print"));
    EXPECT_EQ(session().ReportNumber, 1001);
    EXPECT_EQ(session().ExternalReportFile, QStringLiteral("AdmissionForm.rpt"));
    EXPECT_EQ(session().ExternalReportTable, QStringLiteral("Printing"));
    // The report window shows our design over the staged row.
    auto* viewer = newest<frmCRViewer>();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->ExternalReport.has_value());
    EXPECT_EQ(viewer->ExternalReport->name, QStringLiteral("AdmissionForm"));
    ASSERT_TRUE(viewer->ExternalReportRecordset);
    EXPECT_EQ(viewer->ExternalReportRecordset->rowCount(), 1);

    EXPECT_EQ(stagedRows(), 1);
    // T14 carries the birth date as day-month-year text, so 5 March 1980 becomes 05-03-1980. C14
    // is the financial year the base fixture stores, 1 April 2024 to 31 March 2025, written
    // 2024-25.
    const QList<QPair<QString, QString>> columns{
        {QStringLiteral("T3"), QStringLiteral("John")}, {QStringLiteral("T13"), QStringLiteral("98200")},
        {QStringLiteral("T14"), QStringLiteral("05-03-1980")}, {QStringLiteral("T15"), QStringLiteral("Male")},
        {QStringLiteral("T45"), photo}, {QStringLiteral("c1"), QStringLiteral("St Mark Church")},
        {QStringLiteral("c4"), QStringLiteral("Pune")}, {QStringLiteral("C13"), QStringLiteral("Worship")},
        {QStringLiteral("C14"), QStringLiteral("2024-25")}, {QStringLiteral("T1"), QStringLiteral("John  Fernandes")}};
    for (const auto& [column, expected] : columns)
        EXPECT_EQ(CStr(staged(column)), expected) << column.toStdString();
    // The same birth date is staged a second time as a real date, beside the text in T14.
    EXPECT_EQ(CDate(staged(QStringLiteral("FromDate"))).date(), QDate(1980, 3, 5));

    // The checks above need no outside tool. Without pdftotext the test ends here as skipped.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const report::Design design = report::loadExternalDesign(shareFolder(), QStringLiteral("AdmissionForm.rpt"));
    const report::DataSet rows = report::readStagingTable(*connections().CompanyListDatabase, QStringLiteral("Printing"));
    const report::Document doc = report::layout(design, rows);
    const QString pdf = programFolder.file(QStringLiteral("admission.pdf"));
    ASSERT_TRUE(report::writePdf(doc, pdf));
    QProcess p;
    // The final "-" sends the extracted text to standard output, where it is read below.
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* expected : {"St Mark Church", "ADMISSION FORM", "2024-25", "First Name", "John", "Male", "05-03-1980", "98200",
                                 "Pune - ()"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
}

// 31 February cannot become a date, so FromDate stays Null while T14 keeps the text as typed.
TEST_F(AdmissionForm, ADateOfBirthThatIsNoDateStagesNoDate)
{
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("P1"));
    w->txtDOB->setText(QStringLiteral("31-02-1980"));
    forms::setListIndex(w->cboGender, 2);   // "Unknown"
    // The row is staged before the question is asked, so No still leaves one row behind and only
    // the report is not started.
    boxes.answer(vbNo);
    click(w->cmdPrint);
    EXPECT_TRUE(IsNull(staged(QStringLiteral("FromDate"))));
    EXPECT_EQ(CStr(staged(QStringLiteral("T14"))), QStringLiteral("31-02-1980"));
    EXPECT_EQ(CStr(staged(QStringLiteral("T15"))), QString());
    EXPECT_EQ(session().ReportNumber, 0);   // No: no report
    EXPECT_EQ(stagedRows(), 1);
}

TEST_F(AdmissionForm, AFailedFillAsksNothing)
{
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("P1"));
    // With the company list file gone there is no Printing table to fill.
    ASSERT_TRUE(QFile::remove(programFolder.file(QStringLiteral("Rivaveved12.mdb"))));
    boxes.answer(vbOK).answer(vbOK);   // the open's box, then the window's
    click(w->cmdPrint);
    // Exactly two boxes means the print question was not among them. Error 91 is Visual Basic's
    // number for an object variable that is not set.
    EXPECT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Error No. : 91")));
    EXPECT_EQ(session().ReportNumber, 0);
}

} // namespace palvo::test::members
