// The certificate templates come into the new year through both roll-overs
// with their identifiers; the documents issued stay in their own year, and
// the new year issues a document from each template.

#include "organisation/RollOverFixture.h"

#include "accounts/AccountsForms.h"
#include "accounts/frmManualInvoice.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "organisation/frmChangeFinancialYear.h"
#include "organisation/frmChangeSession.h"
#include "common/Session.h"

#include <QComboBox>
#include <QLineEdit>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::org;

namespace {

// Runs both roll-over windows over books that hold templates and an issued document. The document
// forms are registered for the length of each test, on top of what the base fixture sets up.
class DocumentsRollOver : public RollOverTest {
protected:
    void SetUp() override
    {
        RollOverTest::SetUp();
        registerDocumentForms();
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
    }
    // The registry is a single instance shared by the whole process, so these names are taken out
    // again or later tests would still find them. The base fixture is torn down last, the reverse
    // of SetUp.
    void TearDown() override
    {
        for (const char* name : {"frmManualInvoice", "frmManualInvoiceRegister", "frmTemplate"})
            forms::FormRegistry::instance().unregisterForm(QString::fromLatin1(name));
        RollOverTest::TearDown();
    }

    // A template is stored as one row per column, the rows sharing its ID and name. The first of
    // each pair goes to OT1, the second to OT2, and SerialOrder counts from 1: template 3 with
    // Name and Parish becomes two rows, numbered 1 and 2.
    void addTemplate(double id, const QString& name, const QList<std::pair<QString, QString>>& columns)
    {
        for (int i = 0; i < columns.size(); ++i)
            sql(QStringLiteral("Insert Into Template (TemplateID, TemplateName, OM1, OT1, OT2, SerialOrder)"
                               " Values (?, ?, 'Reports\\Document.rpt', ?, ?, ?)"),
                {id, name, columns[i].first, columns[i].second, i + 1});
    }

    template <class T>
    void rollOverWith(const char* window)
    {
        auto* w = openAndPick<T>(window);
        ASSERT_NE(w, nullptr);
        boxes.answer(QStringLiteral("Financial Year Changed Successfully"), vb::vbOK);
        click(w->cmdCreateCompany);
        settle();
        // Exactly one box may have come up, the success message. Any other fails here with all the
        // messages printed, and clearing them lets the next roll-over count from none.
        ASSERT_EQ(boxes.boxes().size(), 1) << messages().join(u'|').toStdString();
        boxes.clear();
    }
};

TEST_F(DocumentsRollOver, TemplatesCarryThroughBothRollOversAndIssueInTheNewYear)
{
    makeOldYear();
    // The identifiers 3 and 7 are not consecutive, so a roll-over that numbered the templates
    // afresh would give different rows.
    addTemplate(3, QStringLiteral("Baptism Certificate"), {{QStringLiteral("Name"), QString()},
                                                           {QStringLiteral("Parish"), QStringLiteral("St Mark")}});
    addTemplate(7, QStringLiteral("Character Certificate"), {{QStringLiteral("Student"), QString()},
                                                             {QStringLiteral("Conduct"), QStringLiteral("Good")}});
    sql(QStringLiteral("Insert Into Document (DocumentID, TemplateID, TemplateName, VchNo, NoOfFields)"
                       " Values (1, 3, 'Baptism Certificate', 1, 2)"));
    sql(QStringLiteral("Insert Into DocumentDetails (DocumentID, TemplateID, TemplateName, VchNo, Entry, Value)"
                       " Values (1, 3, 'Baptism Certificate', 1, 'Name', 'Anil')"));
    // Kept as a copy because oldDb is moved on to the second year below, while the first year's
    // file is still read at the end.
    const QString first = oldDb;
    const QList<QVariantMap> templates = rowsOf(first, QStringLiteral("Template"));
    // Two templates of two columns each make four rows.
    ASSERT_EQ(templates.size(), 4);

    rollOverWith<frmChangeFinancialYear>("frmChangeFinancialYear");
    // The year just made becomes the old one, so the second roll-over starts from it and makes the
    // third.
    oldFolder = newFolder(2);
    oldDb = newDb(2);
    rollOverWith<frmChangeSession>("frmChangeSession");
    for (const QString& year : {newDb(2), newDb(3)}) {
        // Whole rows are compared, identifiers included, and both new years against the first, so
        // a loss in either roll-over shows.
        EXPECT_EQ(rowsOf(year, QStringLiteral("Template")), templates) << year.toStdString();
        EXPECT_EQ(count(year, QStringLiteral("Select Count(*) From Document")), 0);
        EXPECT_EQ(count(year, QStringLiteral("Select Count(*) From DocumentDetails")), 0);
    }
    EXPECT_EQ(count(first, QStringLiteral("Select Count(*) From Document")), 1);

    // The newest year issues a certificate from each template, numbered from 1.
    connections().OrganisationDatabase.reset();
    connections().OrganisationFolder = newFolder(3);
    OpenOrganisationDatabase();
    const std::pair<const char*, const char*> issued[] = {{"Baptism Certificate", "Mary"}, {"Character Certificate", "Joseph"}};
    for (const auto& [name, person] : issued) {
        auto* w = openWindow<frmManualInvoice>("frmManualInvoice");
        ASSERT_NE(w, nullptr);
        chooseComboItem(w->cboTemplateName, QString::fromLatin1(name));
        // Enter on the chosen template fills the grid with a row for each of its columns, two
        // here.
        pressKey(w->cboTemplateName, Qt::Key_Return);
        settle();
        ASSERT_EQ(w->Grid->Rows(), 2) << name;
        // Both templates give 1, so each has its own numbering, and the old year's Baptism
        // Certificate number 1 does not push the new one to 2.
        EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("1"));
        // Only the first row's value is entered. The second keeps what the template gave it, St
        // Mark or Good.
        w->Grid->setCellText(0, 1, QString::fromLatin1(person));
        boxes.answer(QStringLiteral("Document Saved Successfully"), vb::vbOK)
            .answer(QStringLiteral("Do you want to Print Document"), vb::vbNo);
        click(w->cmdNew);
        settle();
    }
    QStringList rows;
    auto db = open(newDb(3));
    // Ordering by rowid within a document gives the entries in the order they were stored.
    auto rs = db->OpenRecordset(QStringLiteral("Select d.TemplateID, d.VchNo, e.Entry, e.Value From Document d"
                                               " Join DocumentDetails e On e.DocumentID = d.DocumentID"
                                               " Order By d.DocumentID, e.rowid"));
    for (; !rs->Eof(); rs->MoveNext())
        rows << QStringList{rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                            rs->Fields(2).Value().toString(), rs->Fields(3).Value().toString()}
                    .join(u'|');
    // Each row reads template, number, entry, value. "3|1|Name|Mary" holds the name entered in the
    // grid, and "3|1|Parish|St Mark" the value that came from the template through both
    // roll-overs.
    EXPECT_EQ(rows, (QStringList{"3|1|Name|Mary", "3|1|Parish|St Mark", "7|1|Student|Joseph", "7|1|Conduct|Good"}));
}

} // namespace
