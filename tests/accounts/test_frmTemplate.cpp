// The template window from its menu item and its command: templates saved
// as one row per column in order, changed, deleted; its messages and
// question; the search; the report file kept inside the program folder; a
// save that fails half way; and its tab in the main window's strip.

#include "DocumentsFixture.h"

#include "accounts/frmTemplate.h"
#include "controls/button/DrawnButton.h"
#include "support/OtherDesk.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>

namespace palvo::test {
namespace {

// Opens the template window through the main window's menu and compares what it saves with the
// rows in Template. The one button cmdNew carries the work: its caption moves between New, Save
// and Update, and the same click either opens the editor or stores it.
class TemplateWindow : public DocumentRoad {
protected:
    // Choosing the menu item can add a window beside those already open, so the last one listed is
    // taken. The result is null when none opened.
    frmTemplate* openTemplates()
    {
        choose(QStringLiteral("mnuDocumentTemplates"));
        const QList<frmTemplate*> all = openOf<frmTemplate>("frmTemplate");
        return all.isEmpty() ? nullptr : all.back();
    }
    // Works on the editor's column list; the rows reach the table with the next click on cmdNew.
    // Both fields are overwritten each time, so an empty value really means no default and nothing
    // carries over from the column before.
    void addColumn(frmTemplate* w, const QString& name, const QString& value)
    {
        w->txtColumnName->setText(name);
        w->txtDefaultValue->setText(value);
        click(w->cmdAddItem);
    }
    // "SerialOrder TemplateName OM1 OT1 OT2" of a template's rows.
    QStringList templateRows(double id)
    {
        QStringList out;
        // A template is spread over one row per column, so the rows are sorted by SerialOrder to
        // compare the column order too.
        auto rs = db().OpenRecordset(QStringLiteral("Select SerialOrder, TemplateName, OM1, OT1, OT2 From Template"
                                                    " Where TemplateID = ? Order By SerialOrder"),
                                     {id});
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            // The five fields follow the order of the Select. An empty one still leaves its
            // separator: "1 Fresh  A " has an empty path between the two spaces and an empty
            // default after the last.
            for (int i = 0; i < 5; ++i)
                cells << rs->Fields(i).Value().toString();
            out << cells.join(u' ');
        }
        return out;
    }
};

// Names and defaults typed key by key keep their apostrophes.
TEST_F(TemplateWindow, TypedApostrophesAreStoredAsTyped)
{
    frmTemplate* w = openTemplates();
    ASSERT_TRUE(w);
    // The first click only opens the editor; the same button further down saves it.
    click(w->cmdNew);
    typeText(w->txtTemplateName, QStringLiteral("Godparent's Card"));
    w->txtPath->setText(QStringLiteral("Reports\\Document.json"));
    typeText(w->txtColumnName, QStringLiteral("Father's Name"));
    typeText(w->txtDefaultValue, QStringLiteral("St Mary's"));
    click(w->cmdAddItem);
    boxes.answer(QStringLiteral("Template has been saved successfully"), vb::vbOK);
    click(w->cmdNew);
    // The table was empty, so the first template saved gets identifier 1.
    EXPECT_EQ(templateRows(1), QStringList{"1 Godparent's Card Reports\\Document.json Father's Name St Mary's"});
}

TEST_F(TemplateWindow, SavedChangedAndDeletedAsRowsInColumnOrder)
{
    frmTemplate* w = openTemplates();
    ASSERT_TRUE(w);
    // Until New is clicked or a template is loaded, there is nothing to edit or delete.
    EXPECT_FALSE(w->fraDefaultSetting->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_TRUE(tabCaptions().contains(QStringLiteral("DOCUMENT TEMPLATE")));

    click(w->cmdNew);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    // Refusals keep the mode and write nothing.
    boxes.answer(QStringLiteral("Please select a valid Set Name"), vb::vbOK);
    // The name is checked before the columns: with both missing only the name is asked for, and
    // once it is typed the missing columns are reported.
    click(w->cmdNew);
    typeText(w->txtTemplateName, QStringLiteral("Baptism"));
    boxes.answer(QStringLiteral("No Columns are defined to save..!\rChoose Column Name, Enter Default Values and Click on Add Item"),
                 vb::vbOK);
    click(w->cmdNew);
    EXPECT_EQ(boxes.last().title, QString());   // the window's empty caption
    EXPECT_EQ(boxes.last().icon(), vb::vbInformation);
    EXPECT_EQ(count(QStringLiteral("Template")), 0);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));

    w->txtPath->setText(QStringLiteral("Reports\\Document.json"));
    addColumn(w, QStringLiteral("Name"), QString());
    addColumn(w, QStringLiteral("Father"), QStringLiteral("Late"));
    addColumn(w, QStringLiteral("Place"), QStringLiteral("Pune"));
    boxes.answer(QStringLiteral("Template has been saved successfully"), vb::vbOK);
    click(w->cmdNew);
    // Name and path are repeated in each of the three rows, while SerialOrder counts the columns
    // from 1 in the order they were added.
    EXPECT_EQ(templateRows(1), (QStringList{"1 Baptism Reports\\Document.json Name ", "2 Baptism Reports\\Document.json Father Late",
                                            "3 Baptism Reports\\Document.json Place Pune"}));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->fraDefaultSetting->isEnabled());
    EXPECT_EQ(listed(w->LV1, 1), QStringList{"Baptism"});

    // Loaded from the list, the second column removed and the heading changed.
    w->LV1->setSelectedItem(w->LV1->ListItems(1));
    pressKey(w->LV1, Qt::Key_Return);
    settle();
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(listed(w->lv2, 0), (QStringList{"Name", "Father", "Place"}));
    w->lv2->setSelectedItem(w->lv2->ListItems(2));
    // The key press below names no widget, so the list needs the focus to receive it.
    w->lv2->setFocus();
    pressKey(Qt::Key_Delete);
    w->txtTemplateName->setText(QStringLiteral("Baptism Card"));
    boxes.answer(vb::vbOK);
    click(w->cmdNew);
    // Removing the middle column closes the gap: Place moves from 3 to 2. Both remaining rows
    // carry the new heading.
    EXPECT_EQ(templateRows(1), (QStringList{"1 Baptism Card Reports\\Document.json Name ",
                                            "2 Baptism Card Reports\\Document.json Place Pune"}));

    // Delete asks with the name; No keeps it.
    w->LoadTemplate(1);
    boxes.answer(QStringLiteral("Template Name: Baptism Card\rAre you sure you want to Delete this Template?"), vb::vbNo);
    click(w->cmdDelete);
    EXPECT_EQ(boxes.last().icon(), vb::vbQuestion);
    // Two rows are still the one template with its two columns.
    EXPECT_EQ(count(QStringLiteral("Template")), 2);
    // The question keeps no read open: another desk saves while it is up.
    boxes.answer(vb::vbYes, [&] {
             EXPECT_NO_THROW(otherInstance()->Execute(QStringLiteral("Update Account Set OpBal = OpBal + 1 Where AccountID = 1")));
         }).answer(QStringLiteral("Template Deleted"), vb::vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(count(QStringLiteral("Template")), 0);
    EXPECT_TRUE(listed(w->LV1, 1).isEmpty());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    boxes.answer(QStringLiteral("No Template to Delete."), vb::vbOK);
    // The button is disabled by now and a click would not reach the handler, so it is called
    // directly to test its own check.
    w->cmdDelete_Click();
}

TEST_F(TemplateWindow, AnUpdateOfATemplateDeletedAtAnotherDeskIsToldAndNotStoredAgain)
{
    const double id = addTemplate(QStringLiteral("Old"), {{QStringLiteral("A"), QString()}});
    frmTemplate* w = openTemplates();
    w->LoadTemplate(id);
    // Deleted after loading, so the window still holds an editor full of rows that no longer
    // exist.
    otherInstance()->Execute(QStringLiteral("Delete From Template Where TemplateID = ?"), {id});
    w->txtTemplateName->setText(QStringLiteral("Older"));
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("template")), vb::vbOK);
    click(w->cmdNew);
    // An update inserts its column rows anew, which would bring the deleted template back; no rows
    // shows that it stopped before that.
    EXPECT_EQ(count(QStringLiteral("Template")), 0);
}

// A template listed before another desk deleted it: opening it says so, and
// the window is ready for a new template.
TEST_F(TemplateWindow, ATemplateDeletedSinceItWasListedIsToldWhenOpened)
{
    const double kept = addTemplate(QStringLiteral("Baptism"), {{QStringLiteral("A"), QString()}});
    const double gone = addTemplate(QStringLiteral("Wedding"), {{QStringLiteral("B"), QString()}});
    frmTemplate* w = openTemplates();
    // Loading the first template puts the window in update mode, so the "&New" caption and empty
    // identifier below show that the failed opening really cleared it.
    w->LoadTemplate(kept);
    ASSERT_EQ(listed(w->LV1, 1), (QStringList{"Baptism", "Wedding"}));
    otherInstance()->Execute(QStringLiteral("Delete From Template Where TemplateID = ?"), {gone});
    boxes.answer(QStringLiteral("This template was deleted in another window or at another desk since it was listed."), vb::vbOK);
    // The second item is Wedding, still listed although its rows are gone.
    w->LV1->setSelectedItem(w->LV1->ListItems(2));
    pressKey(w->LV1, Qt::Key_Return);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_TRUE(w->txtTemplateID->text().isEmpty());
    EXPECT_EQ(listed(w->LV1, 1), QStringList{"Baptism"});
}

TEST_F(TemplateWindow, ANewTemplateNeverTakesTheIdentifierOfADeletedTemplatesDocuments)
{
    const double old = addTemplate(QStringLiteral("Old"), {{QStringLiteral("A"), QString()}});
    // Leaves a document behind whose template, four numbers above the last one, does not exist.
    addDocument(old + 4, QStringLiteral("Gone"), 1, {{QStringLiteral("A"), QStringLiteral("x")}});
    frmTemplate* w = openTemplates();
    click(w->cmdNew);
    w->txtTemplateName->setText(QStringLiteral("Fresh"));
    addColumn(w, QStringLiteral("A"), QString());
    boxes.answer(vb::vbOK);
    click(w->cmdNew);
    // The new number goes past both tables. If the old template is 1, the document holds 5 and the
    // new template gets 6; taking 2, the next free one in Template, would in time run into the
    // document's 5.
    EXPECT_EQ(templateRows(old + 5), QStringList{"1 Fresh  A "});
}

TEST_F(TemplateWindow, ColumnEditsSearchAndClose)
{
    addTemplate(QStringLiteral("ABC Letter"), {{QStringLiteral("To"), QString()}});
    addTemplate(QStringLiteral("abroad"), {{QStringLiteral("To"), QString()}});
    addTemplate(QStringLiteral("Baptism"), {{QStringLiteral("Name"), QString()}});
    addTemplate(QStringLiteral("Baptism"), {{QStringLiteral("Child"), QString()}});
    frmTemplate* w = openTemplates();
    // "abroad" stands before "Baptism", so the order ignores case; sorting by character code would
    // put the small letter last. The two templates named Baptism are both listed, as the name need
    // not be unique.
    EXPECT_EQ(listed(w->LV1, 1), (QStringList{"ABC Letter", "abroad", "Baptism", "Baptism"}));
    typeText(w->txtSearch, QStringLiteral("ab"));
    EXPECT_EQ(listed(w->LV1, 1), (QStringList{"ABC Letter", "abroad"}));
    w->txtSearch->clear();

    click(w->cmdNew);
    addColumn(w, QStringLiteral("Name"), QString());
    addColumn(w, QStringLiteral("Place"), QString());
    w->lv2->setSelectedItem(w->lv2->ListItems(2));
    // Double-clicking takes the column into the entry fields and turns Add Item into Update Item
    // until the change is stored.
    w->lv2_DblClick();
    EXPECT_EQ(w->cmdAddItem->Caption(), QStringLiteral("Update &Item"));
    EXPECT_EQ(w->txtColumnName->text(), QStringLiteral("Place"));
    // A column under edit cannot be removed.
    boxes.answer(QStringLiteral("Items are locked for editing, first update these Items and then try to delete again"),
                 vb::vbOK);
    w->lv2->setFocus();
    pressKey(Qt::Key_Delete);
    EXPECT_FALSE(boxes.last().ownTitle);
    EXPECT_EQ(w->lv2->ListItemsCount(), 2);
    w->txtColumnName->setText(QStringLiteral("Town"));
    click(w->cmdAddItem);
    // The edited column is replaced where it stood: still two, with Town in second place.
    EXPECT_EQ(listed(w->lv2, 0), (QStringList{"Name", "Town"}));

    // Close drops the editor, releasing a column under edit: Update Item
    // cannot reach a row that is gone.
    w->lv2->setSelectedItem(w->lv2->ListItems(2));
    w->lv2_DblClick();
    click(w->cmdClose);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_EQ(w->cmdAddItem->Caption(), QStringLiteral("Add &Item"));
    // Zero means that no column is under edit.
    EXPECT_EQ(w->editedColumn(), 0);
    click(w->cmdNew);
    // With the mark released, the entry is added as a new first column instead of being aimed at
    // the old second row.
    addColumn(w, QStringLiteral("First"), QString());
    EXPECT_EQ(listed(w->lv2, 0), QStringList{"First"});
    // The first Close only leaves the editor; the second, with no editor open, closes the window.
    click(w->cmdClose);
    click(w->cmdClose);
    settle();
    EXPECT_TRUE(openOf<frmTemplate>("frmTemplate").isEmpty());
}

TEST_F(TemplateWindow, TheReportFileStaysInsideTheProgramFolder)
{
    frmTemplate* w = openTemplates();
    click(w->cmdNew);
    QDir().mkpath(programFolder.file(QStringLiteral("Reports")));
    // Queues the file that the dialog will hand back when Browse is clicked.
    boxes.fileName(programFolder.file(QStringLiteral("Reports/Bill.rpt")));
    click(w->cmdBrowse);
    // The path is kept relative to the program folder, with the platform's own separator, so the
    // expected text is built the same way.
    const QString kept = QStringLiteral("Reports") + QDir::separator() + QStringLiteral("Bill.rpt");
    EXPECT_EQ(w->txtPath->text(), kept);
    EXPECT_TRUE(boxes.last().filter.contains(QLatin1String("*.json")));
    // The dialog has to start in Reports. Comparing as QDir and not as text keeps differences in
    // separators from mattering.
    EXPECT_EQ(QDir(boxes.last().defaultText), QDir(programFolder.file(QStringLiteral("Reports"))));
    QTemporaryDir elsewhere;
    // Two replies for one click: the file chosen outside the folder, then OK for the refusal. The
    // path chosen earlier has to stay.
    boxes.fileName(elsewhere.filePath(QStringLiteral("Bill.rpt")));
    boxes.answer(vb::vbOK);
    click(w->cmdBrowse);
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Choose a report file inside the program folder")));
    EXPECT_EQ(w->txtPath->text(), kept);
    // A cancelled dialog gives back the last file chosen.
    w->txtPath->setText(QStringLiteral("typed"));
    boxes.fileName(QString());
    click(w->cmdBrowse);
    EXPECT_EQ(w->txtPath->text(), kept);
}

TEST_F(TemplateWindow, AnUpdateThatFailsHalfWayKeepsTheTemplateAndTheEditor)
{
    const double id = addTemplate(QStringLiteral("Letter"), {{QStringLiteral("To"), QString()},
                                                              {QStringLiteral("Subject"), QString()},
                                                              {QStringLiteral("Body"), QString()}});
    frmTemplate* w = openTemplates();
    // The rows are copied before anything is changed, to be compared after each failed save.
    const QStringList before = rowsOf({"Template"});
    // Aborts the insert of the third column only. To and Subject have gone through by then, so the
    // rows can match the copy only if the whole save is undone.
    raw("Create Trigger fail_body Before Insert On Template When NEW.OT1 = 'Body'"
        " Begin Select Raise(Abort, 'disk went away'); End;");
    w->LoadTemplate(id);
    w->txtTemplateName->setText(QStringLiteral("Letter 2"));
    boxes.answer(vb::vbOK);
    click(w->cmdNew);
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : "))) << boxes.last().text.toStdString();
    EXPECT_EQ(rowsOf({"Template"}), before);
    // The window stays in update mode with the new heading and all three columns, so the user can
    // try again without retyping.
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(w->txtTemplateName->text(), QStringLiteral("Letter 2"));
    EXPECT_EQ(w->lv2->ListItemsCount(), 3);

    // A new template failing the same way takes no identifier.
    click(w->cmdClose);
    click(w->cmdNew);
    w->txtTemplateName->setText(QStringLiteral("Other"));
    // The trigger is still in place, so a column of the same name makes the new template fail as
    // well.
    addColumn(w, QStringLiteral("Body"), QString());
    boxes.answer(vb::vbOK);
    click(w->cmdNew);
    EXPECT_EQ(rowsOf({"Template"}), before);
    // An identifier left in the field would point to a template that was never stored.
    EXPECT_TRUE(w->txtTemplateID->text().isEmpty());
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
}

TEST_F(TemplateWindow, TheCommandOpensANewWindowEachTimeEachWithItsTab)
{
    main->otherCommand(QStringLiteral("DocumentTemplates"));
    settle();
    main->otherCommand(QStringLiteral("DocumentTemplates"));
    settle();
    // The menu item, too, opens a further window and does not bring an open one forward: two from
    // the command and one from here make three, each with a tab of the same caption.
    openTemplates();
    EXPECT_EQ(openOf<frmTemplate>("frmTemplate").size(), 3);
    EXPECT_EQ(tabCaptions().count(QStringLiteral("DOCUMENT TEMPLATE")), 3);
}

} // namespace
} // namespace palvo::test
