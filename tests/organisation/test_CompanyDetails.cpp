// The organisation details window.

#include "OrganisationFixture.h"

#include "organisation/frmCompany.h"
#include "support/DrawnCaption.h"

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::org;

namespace {

// Edits one organisation's details in the window and compares the Company table with what was
// typed, refused or left alone. Each test starts from a fresh organisation whose folder is set in
// the shared connections before the window opens. A test changes the boxes, queues the answer to
// the expected message and clicks Update. The results are then read by queries on the database
// file itself, so a value that only looks right in the window does not pass.
class CompanyDetails : public OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Ziruv Avozad"));
        db = FileInFolder(folder, OrganisationDatabaseName);
        connections().OrganisationFolder = folder;
    }
    // The first row of `sql`, cell by cell.
    static QVariantList rowOf(const QString& file, const QString& sql)
    {
        auto rs = open(file)->OpenRecordset(sql);
        QVariantList out;
        // Eof is tested before any field is read, so a query without rows gives an empty list. The
        // recordset is never moved on, which keeps the result to the first row.
        for (int i = 0; !rs->Eof() && i < rs->FieldCount(); ++i)
            out << rs->Fields(i).Value();
        return out;
    }
    QString folder;
    QString db;
};

TEST_F(CompanyDetails, StoresTheTypedDetailsAndShowsThemBack)
{
    auto* w = openWindow<frmCompany>("frmCompany");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtCompanyName->text(), QStringLiteral("Ziruv Avozad"));
    EXPECT_EQ(w->txtDealsIn->text(), QStringLiteral("Tamil Nadu"));
    w->txtCompanyName->clear();
    // Not all typed characters reach the table. The name loses its "#" but keeps the apostrophe.
    // The phone keeps digits, hyphen, comma and point, and loses the plus sign, blanks, brackets
    // and the letter: "+91 (452) 23-45,6.7x" is stored as "9145223-45,6.7".
    typeText(w->txtCompanyName, QStringLiteral("St Mary's Parish #1"));
    typeText(w->txtPhone, QStringLiteral("+91 (452) 23-45,6.7x"));
    // The apostrophe would end a text literal if the path were put into the SQL unescaped, so it
    // has to come back unchanged.
    w->txtPreviousYearPath->setText(QStringLiteral("/nowhere/it's"));
    boxes.answer(QStringLiteral("Company Updated"), vb::vbOK);
    click(w->cmdUpdate);
    EXPECT_EQ(value(db, QStringLiteral("Select CompanyName From Company")).toString(), QStringLiteral("St Mary's Parish 1"));
    EXPECT_EQ(value(db, QStringLiteral("Select Phone From Company")).toString(), QStringLiteral("9145223-45,6.7"));
    EXPECT_EQ(value(db, QStringLiteral("Select OM1 From Company")).toString(), QStringLiteral("/nowhere/it's"));
    // Here count() reads a stored number, not a number of rows: ON1 is 1 while a previous year's
    // path is given, and goes to 0 once the path is cleared and saved below.
    EXPECT_EQ(count(db, QStringLiteral("Select ON1 From Company")), 1);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Company")), 1);
    EXPECT_EQ(w->txtCompanyName->text(), QStringLiteral("St Mary's Parish 1"));
    EXPECT_EQ(w->cmdClose->text(), QStringLiteral("&Close"));
    // The picture button takes the caption under its picture, whole.
    settle();
    EXPECT_EQ(drawnCaptionFault(*w->cmdClose), QString());

    w->txtPreviousYearPath->clear();
    boxes.answer(QStringLiteral("Company Updated"), vb::vbOK);
    click(w->cmdUpdate);
    EXPECT_EQ(count(db, QStringLiteral("Select ON1 From Company")), 0);
}

TEST_F(CompanyDetails, AnEmptyNameIsRefusedAndNothingIsWritten)
{
    auto* w = openWindow<frmCompany>("frmCompany");
    ASSERT_NE(w, nullptr);
    w->txtCompanyName->clear();
    boxes.answer(QStringLiteral("Fill up Company Name"), vb::vbOK);
    click(w->cmdUpdate);
    EXPECT_EQ(value(db, QStringLiteral("Select CompanyName From Company")).toString(), QStringLiteral("Ziruv Avozad"));
}

// A new name is held to the bytes that the organisation's file names leave it.
TEST_F(CompanyDetails, ANameTooLongForFileNamesIsRefusedAndNothingIsWritten)
{
    auto* w = openWindow<frmCompany>("frmCompany");
    ASSERT_NE(w, nullptr);
    // Three bytes repeated 84 times make 252 bytes but only 84 characters, so a limit that counted
    // characters could let this name through.
    replaceText(w->txtCompanyName, QString::fromUtf8("\xE0\xA4\x95").repeated(84), false);
    // Any text is accepted here, since only the start of the message is checked below.
    boxes.answer(vb::vbOK);
    click(w->cmdUpdate);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("The Organisation Name is too long"))) << boxes.last().text.toStdString();
    EXPECT_EQ(value(db, QStringLiteral("Select CompanyName From Company")).toString(), QStringLiteral("Ziruv Avozad"));
}

// The old row is removed only together with the new one stored: a value the
// column refuses leaves the organisation its row (and so its place in the
// organisation list), and no "Company Updated".
TEST_F(CompanyDetails, AFailedUpdateKeepsTheOrganisationsRow)
{
    auto* w = openWindow<frmCompany>("frmCompany");
    ASSERT_NE(w, nullptr);
    // 300 characters are more than the City column takes, so the failure comes from the database
    // while the new row is being stored and not from a check in the window.
    w->txtCity->setText(QString(300, QLatin1Char('c')));
    boxes.answer(vb::vbOK);
    click(w->cmdUpdate);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().title.startsWith(QStringLiteral("Info No. : "))) << boxes.last().text.toStdString();
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Company")), 1);
    EXPECT_EQ(value(db, QStringLiteral("Select City From Company")).toString(), QStringLiteral("Sivakasi"));
    // The refused text stays in the box, where the user can shorten it and try again.
    EXPECT_EQ(w->txtCity->text().size(), 300);
}

// A Null read as an empty box, the load going on past it; an update keeps
// every column the window does not show and what it shows as stored.
TEST_F(CompanyDetails, ANullLoadsAsEmptyAndAnUpdateKeepsWhatTheWindowDoesNotShow)
{
    // SubName and Stockist have no box in the window, so they survive an update only if it carries
    // them over from the stored row. The doubled quote in the literal stores a single apostrophe.
    execute(db, QStringLiteral("Update Company Set City = Null, Phone = '0452 2345', Mobile = '98400', Email = 'a@b.in', "
                               "WebSite = 'b.in', CSTNo = '1234', ITPAN = 'AAB', TINNo = 'India', OM1 = '/old/Data 1', ON1 = 1, "
                               "SubName = 'Parish Council', Stockist = 'St Paul''s Press'"));
    // City is left out of the comparison because its Null may come back as an empty text. It is
    // checked on its own below, where toString() gives an empty string for both.
    const QString columns = QStringLiteral("CompanyName, DealsIn, Address, Address2, Phone, Mobile, Email, WebSite, CSTNo, ITPAN, "
                                           "TINNo, OM1, ON1, SubName, Stockist");
    // Taken before the window opens, so that it shows the row as stored, untouched by loading or
    // saving.
    const QVariantList before = rowOf(db, QStringLiteral("Select ") + columns + QStringLiteral(" From Company"));
    auto* w = openWindow<frmCompany>("frmCompany");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(boxes.messages(), QStringList());
    EXPECT_EQ(w->txtCity->text(), QString());
    EXPECT_EQ(w->txtPhone->text(), QStringLiteral("0452 2345"));
    EXPECT_EQ(w->txtITPAN->text(), QStringLiteral("AAB"));
    EXPECT_EQ(w->txtPreviousYearPath->text(), QStringLiteral("/old/Data 1"));

    boxes.answer(QStringLiteral("Company Updated"), vb::vbOK);
    click(w->cmdUpdate);
    // Compares the whole list of messages, so an extra warning fails the test as surely as a
    // missing confirmation.
    EXPECT_EQ(boxes.messages(), QStringList{QStringLiteral("Company Updated")});
    EXPECT_EQ(rowOf(db, QStringLiteral("Select ") + columns + QStringLiteral(" From Company")), before);
    EXPECT_EQ(value(db, QStringLiteral("Select City From Company")).toString(), QString());

    // A second update from the same open window: the new city is stored, the columns without a box
    // are kept once more, and there is still a single row.
    typeText(w->txtCity, QStringLiteral("Madurai"));
    boxes.answer(QStringLiteral("Company Updated"), vb::vbOK);
    click(w->cmdUpdate);
    EXPECT_EQ(value(db, QStringLiteral("Select City From Company")).toString(), QStringLiteral("Madurai"));
    EXPECT_EQ(value(db, QStringLiteral("Select SubName From Company")).toString(), QStringLiteral("Parish Council"));
    EXPECT_EQ(value(db, QStringLiteral("Select Stockist From Company")).toString(), QStringLiteral("St Paul's Press"));
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Company")), 1);
}

} // namespace
