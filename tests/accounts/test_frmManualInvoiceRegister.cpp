// The documents issue book on its roads: its columns from the template, the
// pages of 18 with their links, the two search pairs, every listed cell equal
// to what the per-cell query of the stored values gives (on generated data
// too), F3 on its template list, and the "Documents" right closing all three
// document windows.

#include "DocumentsFixture.h"

#include "accounts/frmManualInvoice.h"
#include "accounts/frmManualInvoiceRegister.h"
#include "accounts/frmTemplate.h"
#include "common/PageStrip.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <random>

namespace palvo::test {
namespace {

// Shared steps for the tests below: opening the book, storing documents, and working out from the
// database what the grid ought to show. The expected cells come from one query per cell, a slower
// route that serves as the yardstick for what the book lists.
class IssueBook : public DocumentRoad {
protected:
    // Goes through the menu and takes the last book in the list of open ones. Returns null when
    // none opened, so each test asserts the pointer before using it.
    frmManualInvoiceRegister* openBook()
    {
        choose(QStringLiteral("mnuDocumentsIssueBook"));
        const auto all = openOf<frmManualInvoiceRegister>("frmManualInvoiceRegister");
        return all.isEmpty() ? nullptr : all.back();
    }
    // n documents numbered 1 .. n, named P001 ..., placed in Delhi or Goa.
    void documents(double templateId, int n)
    {
        // One transaction holds all n inserts, and nothing is kept unless Commit is reached. Odd
        // numbers are placed in Delhi and even ones in Goa, so document 7 is P007 in Delhi.
        dao::Transaction tx(db());
        for (int i = 1; i <= n; ++i)
            addDocument(templateId, QStringLiteral("Baptism"), i,
                        {{QStringLiteral("Name"), QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))},
                         {QStringLiteral("Place"), i % 2 ? QStringLiteral("Delhi") : QStringLiteral("Goa")}});
        tx.Commit();
    }
    // What the per-cell query of the stored values gives for each listed row.
    QStringList expectedRows(frmManualInvoiceRegister* w)
    {
        QStringList out;
        for (int r = 0; r < w->Grid->Rows(); ++r) {
            const double id = w->Grid->RowData(r);
            QStringList cells{vb::CStr(value(QStringLiteral("Select VchNo From Document Where DocumentID = ?"), {id}))};
            // Column 0 is the document number, kept in Document itself, so the loop over stored
            // entries starts at 1 and uses each column heading as the entry name.
            for (int c = 1; c < w->Grid->Cols(); ++c) {
                const QVariant v = value(QStringLiteral("Select Value From DocumentDetails Where DocumentID = ? And Entry = ?"),
                                         {id, w->Grid->ColHeading(c)});
                // A missing entry and a stored Null both come out as an empty cell.
                cells << (v.isNull() ? QString() : vb::CStr(v));
            }
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList numbers(frmManualInvoiceRegister* w)
    {
        QStringList out;
        for (int r = 0; r < w->Grid->Rows(); ++r)
            out << w->Grid->CellText(r, 0);
        return out;
    }
};

TEST_F(IssueBook, ColumnsFromTheTemplateAndPagesOfEighteen)
{
    const double id = addTemplate(QStringLiteral("Baptism"), {{QStringLiteral("Name"), QString()}, {QStringLiteral("Place"), QString()}});
    frmManualInvoiceRegister* w = openBook();
    ASSERT_TRUE(w);
    EXPECT_TRUE(tabCaptions().contains(QStringLiteral("DOCUMENTS ISSUE BOOK")));
    EXPECT_EQ(w->cboTemplateName->currentText(), QStringLiteral("Baptism"));
    // The two template entries follow the fixed number column, which makes three.
    ASSERT_EQ(w->Grid->Cols(), 3);
    EXPECT_EQ(w->Grid->ColHeading(0), QStringLiteral("No."));
    EXPECT_EQ(w->Grid->ColHeading(2), QStringLiteral("Place"));
    EXPECT_NEAR(w->Grid->ColWidth(1) / w->Grid->ColWidth(0), 2.0, 0.1);
    EXPECT_EQ(forms::ListCount(w->cboSearch), 2);
    EXPECT_EQ(w->cboSearch->currentText(), QStringLiteral("Name"));
    EXPECT_EQ(w->cboSearch1->currentText(), QStringLiteral("Name"));
    // With no documents the strip still stands, showing zeros and no page links.
    EXPECT_TRUE(w->fraWindow->isVisible());
    EXPECT_EQ(w->fraWindow->T_Results->text(), QStringLiteral("0"));
    EXPECT_EQ(w->fraWindow->T_Showing_Records->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->fraWindow->T_Page.isEmpty());

    // The counts sit on the edges of the paging: 18 fills one page, 19 needs a second, 90 fills
    // exactly five (5 x 18), and 91 needs a sixth, which is reached through "->>" because at most
    // five numbers show at once. The star marks the current page.
    const struct {
        int count;
        const char* showing;
        QStringList links;
    } cases[] = {{18, "1 - 18", {"1*"}},
                 {19, "1 - 18", {"1*", "2"}},
                 {90, "1 - 18", {"1*", "2", "3", "4", "5"}},
                 {91, "1 - 18", {"1*", "2", "3", "4", "5", "->>"}},
                 {130, "1 - 18", {"1*", "2", "3", "4", "5", "->>"}}};
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Each case starts from empty tables, since documents() numbers from 1 again and leftovers
        // would add to the count. The details go too, so no values remain from the previous case.
        db().Execute(QStringLiteral("Delete From Document"));
        db().Execute(QStringLiteral("Delete From DocumentDetails"));
        documents(id, c.count);
        made = c.count;
        // The book is already open, so the button is what makes it read the newly stored
        // documents.
        click(w->cmdOK);
        EXPECT_EQ(w->fraWindow->T_Results->text(), QString::number(c.count));
        EXPECT_EQ(w->fraWindow->T_Showing_Records->text(), QLatin1String(c.showing));
        EXPECT_EQ(w->fraWindow->linkTexts(), c.links);
        // Even the smallest case has 18 documents, so the first page is full every time.
        EXPECT_EQ(w->Grid->Rows(), 18);
        EXPECT_EQ(gridRows(w->Grid), expectedRows(w));
    }
    // The paging steps that follow depend on the 130 documents left by the last case: seven full
    // pages make 126, and the eighth holds the other 4.
    ASSERT_EQ(made, 130);
    // 130 documents: "->>" to page 6, then page 7 of 8, back with "<<-".
    w->fraWindow->clickLink(w->fraWindow->link(QStringLiteral("->>")));
    EXPECT_EQ(w->fraWindow->linkTexts(), (QStringList{"<<-", "6*", "7", "8"}));
    click(w->fraWindow->link(QStringLiteral("7")));
    // Page 7 starts after six full pages, at 6 x 18 + 1 = 109, and ends at 7 x 18 = 126.
    EXPECT_EQ(w->fraWindow->T_Showing_Records->text(), QStringLiteral("109 - 126"));
    EXPECT_EQ(w->fraWindow->linkTexts(), (QStringList{"<<-", "6", "7*", "8"}));
    EXPECT_EQ(numbers(w).front(), QStringLiteral("109"));
    EXPECT_EQ(gridRows(w->Grid), expectedRows(w));
    click(w->fraWindow->link(QStringLiteral("8")));
    EXPECT_EQ(w->fraWindow->T_Showing_Records->text(), QStringLiteral("127 - 130"));
    EXPECT_EQ(w->Grid->Rows(), 4);
    w->fraWindow->clickLink(w->fraWindow->link(QStringLiteral("<<-")));
    // Going back lands on the last page of the earlier group, not its first: page 5, which covers
    // 4 x 18 + 1 = 73 to 90.
    EXPECT_EQ(w->fraWindow->linkTexts(), (QStringList{"1", "2", "3", "4", "5*", "->>"}));
    EXPECT_EQ(w->fraWindow->T_Showing_Records->text(), QStringLiteral("73 - 90"));

    // Unticked: every document at once and no strip; ticked again: page 1.
    click(w->chkFastSearch);
    EXPECT_FALSE(w->fraWindow->isVisible());
    EXPECT_EQ(w->Grid->Rows(), 130);
    EXPECT_EQ(gridRows(w->Grid), expectedRows(w));
    click(w->chkFastSearch);
    EXPECT_TRUE(w->fraWindow->isVisible());
    EXPECT_EQ(w->fraWindow->T_Showing_Records->text(), QStringLiteral("1 - 18"));

    // The command opens another book.
    main->otherCommand(QStringLiteral("DocumentsIssueBook"));
    settle();
    EXPECT_EQ(openOf<frmManualInvoiceRegister>("frmManualInvoiceRegister").size(), 2);
}

TEST_F(IssueBook, TwoSearchPairsAnApostropheAndTheOrderOfNumbers)
{
    const double id = addTemplate(QStringLiteral("Baptism"), {{QStringLiteral("Name"), QString()}, {QStringLiteral("Place"), QString()}});
    // The fifth document has no Name row at all and the sixth has a Null one; both must stay out
    // of the list while Name is the search column. Two documents share number 3 to test the order
    // of equal numbers.
    const Columns rows[] = {{{QStringLiteral("Name"), QStringLiteral("Ravi")}, {QStringLiteral("Place"), QStringLiteral("Delhi")}},
                            {{QStringLiteral("Name"), QStringLiteral("rita")}, {QStringLiteral("Place"), QStringLiteral("Goa")}},
                            {{QStringLiteral("Name"), QStringLiteral("O'Brien")}, {QStringLiteral("Place"), QStringLiteral("dublin")}},
                            {{QStringLiteral("Name"), QStringLiteral("Rex")}, {QStringLiteral("Place"), QStringLiteral("Durg")}},
                            {{QStringLiteral("Place"), QStringLiteral("Delhi")}},
                            {{QStringLiteral("Name"), QString()}, {QStringLiteral("Place"), QStringLiteral("Delhi")}}};
    const double numbersOf[] = {3, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i)
        addDocument(id, QStringLiteral("Baptism"), numbersOf[i], rows[i]);
    frmManualInvoiceRegister* w = openBook();
    ASSERT_TRUE(w);
    // No search text: every document with a Name that is not Null, by number, then identifier.
    EXPECT_EQ(numbers(w), (QStringList{"1", "2", "3", "3"}));
    // Both rows are numbered 3, and the one with the lower identifier comes first: Ravi, stored
    // first, before Rex, stored fourth.
    EXPECT_EQ(w->Grid->RowData(2), 1);
    EXPECT_EQ(w->Grid->RowData(3), 4);

    // The search looks at the beginning of the value and ignores case: Ravi, rita and Rex match,
    // while O'Brien, with its r further in, does not.
    typeText(w->txtSearch, QStringLiteral("r"));
    forms::setListIndex(w->cboSearch1, 1);
    EXPECT_EQ(numbers(w), (QStringList{"1", "3", "3"}));   // the column alone searches nothing yet
    typeText(w->txtSearch1, QStringLiteral("d"));
    // Both pairs must hold together. rita drops out because her Place is Goa.
    EXPECT_EQ(gridRows(w->Grid), (QStringList{"3|Ravi|Delhi", "3|Rex|Durg"}));
    // The apostrophe must reach the query as part of the text and not end a quoted string. The
    // second pair still holds "d", which dublin meets in small letters. No button is clicked, so
    // the change of text alone renews the list.
    w->txtSearch->setText(QStringLiteral("O'"));
    EXPECT_EQ(gridRows(w->Grid), QStringList{"2|O'Brien|dublin"});
    EXPECT_EQ(gridRows(w->Grid), expectedRows(w));
}

// A column finds the entries that begin with its name in letters of either
// case, the Kelvin sign among them as the database's Like folds it to k.
TEST_F(IssueBook, AColumnFindsItsEntriesInLettersOfEitherCase)
{
    const double kin = addTemplate(QStringLiteral("Family"), {{QStringLiteral("Kin"), QString()}});
    const double card = addTemplate(QStringLiteral("Card"), {{QStringLiteral("Name"), QString()}});
    // "Ki" is shorter than the column name and "Skin" holds it only in the middle, so documents 4
    // and 5 must not be found; "kind" begins with it and is.
    const QStringList kinEntries{"KIN", "\u212Ain", "kind", "Ki", "Skin"};
    for (int i = 0; i < kinEntries.size(); ++i)
        addDocument(kin, QStringLiteral("Family"), i + 1, {{kinEntries[i], QStringLiteral("v")}});
    // The N with a tilde is not folded to a plain n, so document 4 stays out, as does the too
    // short "Nam".
    const QStringList cardEntries{"NAME", "nAmEs", "Nam", "\u00d1ame", "name"};
    for (int i = 0; i < cardEntries.size(); ++i)
        addDocument(card, QStringLiteral("Card"), i + 1, {{cardEntries[i], QStringLiteral("v")}});
    frmManualInvoiceRegister* w = openBook();
    ASSERT_TRUE(w);
    // The template is chosen by its identifier, so the test does not depend on the order of the
    // list or on which one the book picks at opening.
    forms::setListIndex(w->cboTemplateName, FindComboIndexById(w->cboTemplateName, kin));
    click(w->cmdOK);
    EXPECT_EQ(numbers(w), (QStringList{"1", "2", "3"}));
    forms::setListIndex(w->cboTemplateName, FindComboIndexById(w->cboTemplateName, card));
    click(w->cmdOK);
    EXPECT_EQ(numbers(w), (QStringList{"1", "2", "5"}));
}

TEST_F(IssueBook, EveryListedCellIsTheFirstStoredValueOfItsColumn)
{
    const double id = addTemplate(QStringLiteral("Card"), {{QStringLiteral("Name"), QString()},
                                                            {QStringLiteral("Town"), QString()},
                                                            {QStringLiteral("Note"), QString()}});
    // A fixed seed gives the same documents on every run, so a failure can be repeated. The
    // numbers are reduced with % because the standard library's distributions may differ between
    // implementations, while this engine's output does not.
    std::mt19937 random(42);
    const QStringList entries{"Name", "Town", "Note", "name", "Place", "Note"};
    const auto documents = [&](int from, int to) {
        dao::Transaction tx(db());
        for (int i = from; i <= to; ++i) {
            // Every document gets a Name that is not Null, which keeps it in the list when nothing
            // is searched; the counts of 60 and 600 below rely on this.
            Columns values{{QStringLiteral("Name"), QStringLiteral("N%1").arg(i)}};
            // Some documents lack a column, hold Null, a column of the old name,
            // the name in other letters or a second row of one name.
            for (int k = 0; k < int(random() % 5); ++k) {
                const QString entry = entries[int(random() % entries.size())];
                values.append({entry, random() % 4 == 0 ? QString() : QStringLiteral("%1-%2").arg(entry).arg(random() % 100)});
            }
            // Only the numbers 0 to 19 are used, so many documents share one.
            addDocument(id, QStringLiteral("Card"), double(random() % 20), values);
        }
        tx.Commit();
    };
    documents(1, 60);
    frmManualInvoiceRegister* w = openBook();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->fraWindow->T_Results->text(), QStringLiteral("60"));
    // 60 documents make four pages, the last with 6 rows, so this covers a full page and a short
    // one.
    for (const char* page : {"2", "4"}) {
        click(w->fraWindow->link(QLatin1String(page)));
        EXPECT_EQ(gridRows(w->Grid), expectedRows(w)) << page;
    }
    click(w->chkFastSearch);
    ASSERT_EQ(w->Grid->Rows(), 60);
    EXPECT_EQ(gridRows(w->Grid), expectedRows(w));
    // A long list, its cells read a few hundred documents at a time.
    documents(61, 600);
    // The box is still unticked, so all 600 documents come in one list: the first 60 and the 540
    // just added.
    click(w->cmdOK);
    ASSERT_EQ(w->Grid->Rows(), 600);
    EXPECT_EQ(gridRows(w->Grid), expectedRows(w));
}

TEST_F(IssueBook, F3NewWithoutATemplateAndAnEmptyExport)
{
    frmManualInvoiceRegister* w = openBook();
    ASSERT_TRUE(w);
    EXPECT_EQ(forms::ListCount(w->cboTemplateName), 0);
    EXPECT_EQ(w->Grid->Rows(), 0);
    // The answer is set before the click because the message comes up while the click is being
    // handled.
    boxes.answer(QStringLiteral("No grid rows to export."), vb::vbOK);
    click(w->cmdSendtoExcel);

    masterHandOff().MasterOpenedFromCaller = 0;
    // F3 acts on the control that has the focus, so the template list must have it first.
    focus(w->cboTemplateName);
    pressKey(Qt::Key_F3);
    settle();
    EXPECT_EQ(openOf<frmTemplate>("frmTemplate").size(), 1);
    EXPECT_EQ(masterHandOff().MasterOpenedFromCaller, 0);
    addTemplate(QStringLiteral("Baptism"), {{QStringLiteral("Name"), QString()}});
    // The template was stored while the book was open, and activating the window refills the list.
    // Nothing gets chosen by that, unlike a book opened when a template already exists, so the
    // grid keeps only its number column.
    activate(w);
    EXPECT_EQ(forms::ListCount(w->cboTemplateName), 1);
    EXPECT_EQ(forms::ListIndex(w->cboTemplateName), -1);
    click(w->cmdOK);
    EXPECT_EQ(w->Grid->Cols(), 1);

    // New with no template chosen: an issue window laid out for none, the book closed.
    click(w->cmdNew);
    settle();
    EXPECT_TRUE(openOf<frmManualInvoiceRegister>("frmManualInvoiceRegister").isEmpty());
    auto* issue = only<frmManualInvoice>("frmManualInvoice");
    ASSERT_TRUE(issue);
    EXPECT_EQ(issue->Grid->Cols(), 2);
    EXPECT_EQ(issue->Grid->Rows(), 0);
    EXPECT_EQ(issue->txtVchNo->text(), QStringLiteral("1"));
}

TEST_F(IssueBook, ARefusedDocumentsRightOpensNoneOfTheThree)
{
    const double id = addTemplate(QStringLiteral("Baptism"), {{QStringLiteral("Name"), QString()}});
    // A stored document gives OpenDocument a real target below, so that its window stays shut
    // because of the refused right and not for want of a document.
    const double doc = addDocument(id, QStringLiteral("Baptism"), 1, {{QStringLiteral("Name"), QStringLiteral("A")}});
    // Both entries are seen first, which shows that it is the refusal that hides them.
    EXPECT_TRUE(main->menuAction(QStringLiteral("mnuDocumentTemplates"))->isVisible());
    EXPECT_TRUE(main->menuAction(QStringLiteral("mnuDocumentsIssueBook"))->isVisible());
    refuseDocuments();
    openMenus();
    EXPECT_FALSE(main->menuAction(QStringLiteral("mnuDocumentTemplates"))->isVisible());
    EXPECT_FALSE(main->menuAction(QStringLiteral("mnuDocumentsIssueBook"))->isVisible());
    // The commands and OpenDocument do not pass through the hidden menu entries, so the right must
    // also hold on these roads.
    main->otherCommand(QStringLiteral("DocumentTemplates"));
    main->otherCommand(QStringLiteral("DocumentsIssueBook"));
    OpenDocument(doc);
    settle();
    for (const char* name : {"frmTemplate", "frmManualInvoiceRegister", "frmManualInvoice"})
        EXPECT_TRUE(open(name).isEmpty()) << name;
    // The refusal is silent: no message box appears on any of the three roads.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
} // namespace palvo::test
