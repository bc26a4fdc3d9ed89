// The document issue window on its roads: a new document from the issue
// book's New with its template, number and defaults, a value picked from an
// earlier document, saved field by field; reopened from the book, updated
// under its identifier and deleted; saves that fail half way; the numbering;
// F3 on its template list; and the print: staged, previewed and rendered.

#include "DocumentsFixture.h"

#include "accounts/frmManualInvoice.h"
#include "accounts/frmManualInvoiceRegister.h"
#include "accounts/frmTemplate.h"
#include "accounts/modDocuments.h"
#include "common/modVoucherModify.h"
#include "common/Session.h"
#include "common/modOpeners.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/ComboBox.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFixtures.h"
#include "support/TempProgramFolder.h"
#include "support/OtherDesk.h"

#include "platform/forms/MdiHost.h"

#include <QApplication>
#include <functional>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace palvo::test {
namespace {

class IssueWindow : public DocumentRoad {
protected:
    void SetUp() override
    {
        DocumentRoad::SetUp();
        baptism = addTemplate(QStringLiteral("Baptism"), {{QStringLiteral("Name"), QString()},
                                                           {QStringLiteral("Father"), QString()},
                                                           {QStringLiteral("Place"), QStringLiteral("Pune")}});
        addDocument(baptism, QStringLiteral("Baptism"), 4,
                    {{QStringLiteral("Name"), QStringLiteral("Anil")}, {QStringLiteral("Father"), QStringLiteral("Mathew")},
                     {QStringLiteral("Place"), QStringLiteral("Pune")}});
        addDocument(baptism, QStringLiteral("Baptism"), 5,
                    {{QStringLiteral("Name"), QStringLiteral("Beena")}, {QStringLiteral("Father"), QStringLiteral("John")},
                     {QStringLiteral("Place"), QStringLiteral("Goa")}});
        const double letter = addTemplate(QStringLiteral("Letter"), {{QStringLiteral("Name"), QString()}});
        addDocument(letter, QStringLiteral("Letter"), 1, {{QStringLiteral("Name"), QStringLiteral("Zed")}});
    }

    // The book's New, for the template the book opens on (the first by name).
    frmManualInvoice* newFromBook()
    {
        choose(QStringLiteral("mnuDocumentsIssueBook"));
        auto* book = only<frmManualInvoiceRegister>("frmManualInvoiceRegister");
        if (!book)
            return nullptr;
        click(book->cmdNew);
        settle();
        EXPECT_TRUE(openOf<frmManualInvoiceRegister>("frmManualInvoiceRegister").isEmpty());
        const QList<frmManualInvoice*> all = openOf<frmManualInvoice>("frmManualInvoice");
        return all.isEmpty() ? nullptr : all.back();
    }
    // The value editor's list, dropped down as the edit opens, closed again.
    static void closeList()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        settle();
    }
    // The value editor of the current row takes `text` and Enter.
    void enterValue(frmManualInvoice* w, const QString& text)
    {
        ASSERT_TRUE(w->Grid->EditPending());
        closeList();
        w->cboItemName->setEditText(text);
        pressKey(w->cboItemName, Qt::Key_Return);
        settle();
    }
    // `note`: what the message adds when the save stored another number.
    void save(frmManualInvoice* w, int printAnswer = vb::vbNo, const QString& note = {})
    {
        boxes.answer(QStringLiteral("Document Saved Successfully") + note, vb::vbOK)
            .answer(QStringLiteral("Do you want to Print Document"), printAnswer);
        click(w->cmdNew);
        settle();
    }
    QString documentRow(double id)
    {
        auto rs = db().OpenRecordset(
            QStringLiteral("Select TemplateID, TemplateName, VchNo, NoOfFields From Document Where DocumentID = ?"), {id});
        if (rs->Eof())
            return {};
        QStringList cells;
        for (int i = 0; i < 4; ++i)
            cells << rs->Fields(i).Value().toString();
        return cells.join(u'|');
    }
    double baptism = 0;
};

// A template saved while the window is open, from the menu, is in its list
// when the window is next activated; the template chosen stays chosen, and
// its new document keeps its number.
TEST_F(IssueWindow, ATemplateSavedMeanwhileIsListedAtTheNextActivation)
{
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    const QString chosen = w->cboTemplateName->currentText();
    const QString number = w->txtVchNo->text();
    ASSERT_FALSE(chosen.isEmpty());
    addTemplate(QStringLiteral("Marriage"), {{QStringLiteral("Bride"), QString()}});
    forms::openForm(QStringLiteral("frmTemplate"));   // another window in front
    settle();
    w->Show();   // its tab clicked: the window comes forward
    settle();
    EXPECT_GE(w->cboTemplateName->findText(QStringLiteral("Marriage")), 0);
    EXPECT_EQ(w->cboTemplateName->currentText(), chosen);
    EXPECT_EQ(w->txtVchNo->text(), number);
}

TEST_F(IssueWindow, ANewDocumentFromTheBookIsSavedReopenedUpdatedAndDeleted)
{
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cboTemplateName->currentText(), QStringLiteral("Baptism"));
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("6"));
    EXPECT_EQ(gridRows(w->Grid), (QStringList{"Name|", "Father|", "Place|Pune"}));
    EXPECT_EQ(w->Grid->CellBackColor(2, 0), 0xECECE1);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    EXPECT_FALSE(w->cmdPrint->isEnabled());

    // Enter in the number opens the first value, offering this template's
    // earlier values of the label.
    closeList();
    pressKey(w->txtVchNo, Qt::Key_Return);
    settle();
    ASSERT_TRUE(w->Grid->EditPending());
    QStringList offered;
    for (int i = 0; i < forms::ListCount(w->cboItemName); ++i)
        offered << forms::List(w->cboItemName, i);
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"Anil", "Beena"}));
    closeList();
    forms::setListIndex(w->cboItemName, FindComboIndexByText(w->cboItemName, QStringLiteral("Beena")));
    pressKey(w->cboItemName, Qt::Key_Return);
    settle();
    enterValue(w, QStringLiteral("Thomas"));
    enterValue(w, QStringLiteral("Pune"));
    EXPECT_TRUE(w->cmdNew->hasFocus());
    save(w);
    EXPECT_EQ(boxes.boxes()[boxes.boxes().size() - 2].title, QStringLiteral("Bill Saved"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Document Print"));
    const double id = 4;
    EXPECT_EQ(documentRow(id), QStringLiteral("%1|Baptism|6|3").arg(baptism));
    EXPECT_EQ(details(id), (QStringList{"Name=Beena", "Father=Thomas", "Place=Pune"}));
    EXPECT_FALSE(session().BooksNeedRefresh);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->fraItem->isEnabled());
    EXPECT_EQ(w->Grid->Rows(), 0);

    // Reopened by a double-click in the book, changed and updated under its identifier.
    choose(QStringLiteral("mnuDocumentsIssueBook"));
    auto* book = only<frmManualInvoiceRegister>("frmManualInvoiceRegister");
    ASSERT_TRUE(book);
    ASSERT_EQ(book->Grid->Rows(), 3);
    EXPECT_EQ(book->Grid->CellText(2, 0), QStringLiteral("6"));
    book->Grid->setRow(2);
    doubleClickRow(book->Grid, 2);
    const QList<frmManualInvoice*> windows = openOf<frmManualInvoice>("frmManualInvoice");
    ASSERT_EQ(windows.size(), 2);
    frmManualInvoice* again = windows.back();
    EXPECT_EQ(again->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(again->txtDocumentID->text(), QStringLiteral("4"));
    EXPECT_EQ(gridRows(again->Grid), (QStringList{"Name|Beena", "Father|Thomas", "Place|Pune"}));
    again->Grid->setCellText(1, 1, QStringLiteral("Thomas K"));
    again->txtVchNo->setText(QStringLiteral("6.5"));
    save(again);
    EXPECT_EQ(documentRow(id), QStringLiteral("%1|Baptism|6.5|3").arg(baptism));
    EXPECT_EQ(details(id), (QStringList{"Name=Beena", "Father=Thomas K", "Place=Pune"}));
    EXPECT_EQ(long(vb::CDbl(value(QStringLiteral("Select Count(*) From Document Where DocumentID = 4")))), 1);
    EXPECT_TRUE(session().BooksNeedRefresh);

    // Deleted after its question.
    session().BooksNeedRefresh = false;
    OpenDocument(id);
    settle();
    frmManualInvoice* third = openOf<frmManualInvoice>("frmManualInvoice").back();
    boxes.answer(QStringLiteral("Are you sure you want to Delete this Document?"), vb::vbYes)
        .answer(QStringLiteral("Document Deleted."), vb::vbOK);
    click(third->cmdDelete);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Deleted"));
    EXPECT_TRUE(documentRow(id).isEmpty());
    EXPECT_TRUE(details(id).isEmpty());
    EXPECT_TRUE(session().BooksNeedRefresh);
    EXPECT_EQ(third->cmdNew->Caption(), QStringLiteral("&New"));
}

TEST_F(IssueWindow, ASaveFailingHalfWayLeavesBothTablesAndTheWindowAsTheyWere)
{
    raw("Create Trigger fail_place Before Insert On DocumentDetails When NEW.Entry = 'Place'"
        " Begin Select Raise(Abort, 'disk went away'); End;");
    const QStringList before = rowsOf({"Document", "DocumentDetails"});
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    w->Grid->setCellText(0, 1, QStringLiteral("Carol"));
    boxes.answer(vb::vbOK);
    click(w->cmdNew);
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : "))) << boxes.last().text.toStdString();
    EXPECT_EQ(rowsOf({"Document", "DocumentDetails"}), before);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    EXPECT_TRUE(w->txtDocumentID->text().isEmpty());
    EXPECT_EQ(gridRows(w->Grid), (QStringList{"Name|Carol", "Father|", "Place|Pune"}));

    // The update of a stored document: its old rows stay.
    OpenDocument(1);
    settle();
    frmManualInvoice* stored = openOf<frmManualInvoice>("frmManualInvoice").back();
    stored->Grid->setCellText(0, 1, QStringLiteral("Anil K"));
    boxes.answer(vb::vbOK);
    click(stored->cmdNew);
    EXPECT_EQ(rowsOf({"Document", "DocumentDetails"}), before);
    EXPECT_EQ(stored->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_TRUE(stored->cmdDelete->isEnabled());
    EXPECT_FALSE(session().BooksNeedRefresh);
}

// A document of a template the other desk deleted while it was being
// filled in is refused, naming the template: no document stands on a
// template that is gone.
TEST_F(IssueWindow, ADocumentOfATemplateDeletedAtAnotherDeskIsRefusedAndStoresNothing)
{
    const QStringList before = rowsOf({"Document", "DocumentDetails"});
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    w->Grid->setCellText(0, 1, QStringLiteral("Carol"));
    otherInstance()->Execute(QStringLiteral("Delete From Template Where TemplateID = ?"), {baptism});
    boxes.answer(goneAtAnotherDesk(QStringLiteral("Baptism")), vb::vbOK);
    click(w->cmdNew);
    settle();
    EXPECT_EQ(rowsOf({"Document", "DocumentDetails"}), before);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    EXPECT_TRUE(w->txtDocumentID->text().isEmpty());
}

// A document's or a template's Delete checks what the window read: another
// desk's change since is told; No reloads and deletes nothing, Yes deletes.
TEST_F(IssueWindow, ADeleteOverAnotherDesksChangeAsksFirst)
{
    struct Case {
        const char* noun;
        std::function<controls::DrawnButton*()> load;
        QString change;   // a column to ?
        QString count;
    };
    const QList<Case> cases = {
        {"document",
         [&] {
             OpenDocument(1);
             settle();
             return openOf<frmManualInvoice>("frmManualInvoice").back()->cmdDelete;
         },
         QStringLiteral("Update DocumentDetails Set [Value] = ? Where DocumentID = 1 And Entry = 'Father'"),
         QStringLiteral("Document Where DocumentID = 1")},
        {"template",
         [&] {
             choose(QStringLiteral("mnuDocumentTemplates"));
             frmTemplate* t = openOf<frmTemplate>("frmTemplate").back();
             t->LoadTemplate(baptism);
             return t->cmdDelete;
         },
         QStringLiteral("Update Template Set OT2 = ? Where TemplateID = 1"), QStringLiteral("Template Where TemplateID = 1")},
    };
    ASSERT_EQ(baptism, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noun);
        controls::DrawnButton* del = c.load();
        const long stored = count(c.count);
        ASSERT_GT(stored, 0);
        otherInstance()->Execute(c.change, {QStringLiteral("theirs")});
        boxes.answer(vb::vbYes).answer(changedAtAnotherDeskAtDelete(QString::fromLatin1(c.noun)), vb::vbNo);
        click(del);
        settle();
        EXPECT_EQ(count(c.count), stored);
        otherInstance()->Execute(c.change, {QStringLiteral("theirs again")});
        boxes.answer(vb::vbYes).answer(changedAtAnotherDeskAtDelete(QString::fromLatin1(c.noun)), vb::vbYes).answer(vb::vbOK);
        click(del);
        settle();
        EXPECT_EQ(count(c.count), 0);
    }
}

TEST_F(IssueWindow, AnUpdateOverAnotherDesksChangeOrDeletionIsTold)
{
    OpenDocument(1);
    settle();
    frmManualInvoice* w = openOf<frmManualInvoice>("frmManualInvoice").back();
    ASSERT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    // Changed at another desk, kept: this window's values stand.
    otherInstance()->Execute(QStringLiteral("Update DocumentDetails Set [Value] = 'Mathew P' Where DocumentID = 1 And Entry = 'Father'"));
    w->Grid->setCellText(0, 1, QStringLiteral("Anil K"));
    boxes.answer(changedAtAnotherDesk(QStringLiteral("document")), vb::vbYes);
    save(w);
    EXPECT_EQ(details(1), (QStringList{"Name=Anil K", "Father=Mathew", "Place=Pune"}));

    // Deleted at another desk: told, and not stored again.
    OpenDocument(1);
    settle();
    w = openOf<frmManualInvoice>("frmManualInvoice").back();
    otherInstance()->Execute(QStringLiteral("Delete From DocumentDetails Where DocumentID = 1"));
    otherInstance()->Execute(QStringLiteral("Delete From Document Where DocumentID = 1"));
    w->Grid->setCellText(0, 1, QStringLiteral("Anil M"));
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("document")), vb::vbOK);
    click(w->cmdNew);
    settle();
    EXPECT_TRUE(documentRow(1).isEmpty());
    EXPECT_TRUE(details(1).isEmpty());
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
}

TEST_F(IssueWindow, NumbersPerTemplateAndTheRefusalsOfASave)
{
    // Two windows prepared for one template: the second save moves on to the
    // next free number; a typed number is kept as typed.
    frmManualInvoice* first = newFromBook();
    frmManualInvoice* second = newFromBook();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->txtVchNo->text(), QStringLiteral("6"));
    save(first);
    // Told, as the window showed 6.
    save(second, vb::vbNo, QStringLiteral("\rSaved as No. 7 in place of No. 6"));
    EXPECT_EQ(value(QStringLiteral("Select VchNo From Document Where DocumentID = 5")).toDouble(), 7);
    frmManualInvoice* typed = newFromBook();
    typed->txtVchNo->setText(QStringLiteral("4"));
    save(typed);
    EXPECT_EQ(value(QStringLiteral("Select VchNo From Document Where DocumentID = 6")).toDouble(), 4);

    // A template whose documents lack numbers numbers from 1.
    const double blank = addTemplate(QStringLiteral("Blank"), {{QStringLiteral("A"), QString()}});
    addDocument(blank, QStringLiteral("Blank"), QVariant(), {{QStringLiteral("A"), QStringLiteral("x")}});
    FillTemplateCombo(typed->cboTemplateName);
    forms::setListIndex(typed->cboTemplateName, FindComboIndexById(typed->cboTemplateName, blank));
    click(typed->cmdNew);   // New
    EXPECT_EQ(typed->txtVchNo->text(), QStringLiteral("1"));

    // No rows, then no template.
    typed->SetGrid(0);
    boxes.answer(QStringLiteral("No Items to Save"), vb::vbOK);
    click(typed->cmdNew);
    typed->SetGrid(blank);
    forms::setListIndex(typed->cboTemplateName, -1);
    boxes.answer(QStringLiteral("No Template Selected\rSelect a Valid Template Name From List"), vb::vbOK);
    click(typed->cmdNew);

    // A document whose template is gone selects none: its save asks for one.
    db().Execute(QStringLiteral("Delete From Template Where TemplateID = ?"), {baptism});
    OpenDocument(1);
    settle();
    frmManualInvoice* orphan = openOf<frmManualInvoice>("frmManualInvoice").back();
    EXPECT_EQ(forms::ListIndex(orphan->cboTemplateName), -1);
    EXPECT_EQ(gridRows(orphan->Grid), (QStringList{"Name|Anil", "Father|Mathew", "Place|Pune"}));
    boxes.answer(QStringLiteral("No Template Selected\rSelect a Valid Template Name From List"), vb::vbOK);
    click(orphan->cmdNew);
    EXPECT_EQ(documentRow(1), QStringLiteral("%1|Baptism|4|3").arg(baptism));
}

TEST_F(IssueWindow, F3OpensANewTemplateWindowAndLeavesTheCallerFlagAlone)
{
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    focus(w->cboTemplateName);
    pressKey(Qt::Key_F3);
    settle();
    EXPECT_EQ(openOf<frmTemplate>("frmTemplate").size(), 1);
    EXPECT_EQ(masterHandOff().MasterOpenedFromCaller, 0);
    // Back in the window, its template list is filled again: a template
    // saved meanwhile is offered; the grid keeps its rows.
    addTemplate(QStringLiteral("Aadhar"), {{QStringLiteral("No"), QString()}});
    activate(w);
    EXPECT_EQ(forms::ListCount(w->cboTemplateName), 3);
    EXPECT_EQ(forms::List(w->cboTemplateName, 0), QStringLiteral("Aadhar"));
    EXPECT_EQ(w->Grid->Rows(), 3);
}

TEST_F(IssueWindow, ChoosingATemplateProposesItsOwnNextNumber)
{
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("6"));
    save(w);
    click(w->cmdNew);   // New: the list still shows Baptism, whose next number is 7
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("7"));
    chooseComboItem(w->cboTemplateName, QStringLiteral("Letter"));
    pressKey(w->cboTemplateName, Qt::Key_Return);
    settle();
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("2"));
    closeList();
    w->Grid->setCellText(0, 1, QStringLiteral("Yan"));
    save(w);
    EXPECT_EQ(value(QStringLiteral("Select VchNo From Document Where DocumentID = 5")).toDouble(), 2);
    // A stored document keeps its number whatever template it is moved to.
    OpenDocument(1);
    settle();
    frmManualInvoice* stored = openOf<frmManualInvoice>("frmManualInvoice").back();
    chooseComboItem(stored->cboTemplateName, QStringLiteral("Letter"));
    EXPECT_EQ(stored->txtVchNo->text(), QStringLiteral("4"));
}

// Typing goes into the value cell and completes from the earlier values;
// the list drops down only when asked, and inside the program's window.
TEST_F(IssueWindow, TypingIntoAValueCompletesItAndTheListDropsOnlyWhenAsked)
{
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    closeList();
    w->Grid->RowColSet(0, 1);
    focus(w->Grid);
    typeText(QStringLiteral("B"));
    ASSERT_TRUE(w->Grid->EditPending());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(w->cboItemName->currentText(), QStringLiteral("Beena"));   // completed, the rest selected
    typeText(QStringLiteral("et\r"));
    settle();
    EXPECT_EQ(w->Grid->CellText(0, 1), QStringLiteral("Bet"));
    // The next value is open, its list shut; F4 and Alt+Down drop it.
    ASSERT_TRUE(w->Grid->EditPending());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F4, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::AltModifier}}) {
        pressKey(key, modifiers);
        settle();
        EXPECT_TRUE(w->cboItemName->view()->isVisible()) << key;
        closeList();
    }
}

// Opening a value puts its stored text into the box as it stands: only what
// the user types is completed.
TEST_F(IssueWindow, AnOpenedValueIsNotCompletedBeforeTheUserTypes)
{
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    closeList();
    w->Grid->setCellText(0, 1, QStringLiteral("Bee"));   // an earlier value is "Beena"
    w->Grid->RowColSet(0, 1);
    focus(w->Grid);
    pressKey(Qt::Key_F2);
    settle();
    ASSERT_TRUE(w->Grid->EditPending());
    EXPECT_EQ(w->cboItemName->currentText(), QStringLiteral("Bee"));
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_EQ(w->Grid->CellText(0, 1), QStringLiteral("Bee"));
}

// The last value open, a click in the grey area below the rows: the value
// is kept and closed, and the keys that follow go to no hidden editor nor
// into a label.
TEST_F(IssueWindow, AClickBelowTheRowsClosesTheOpenValueKeepingItsText)
{
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    closeList();
    pressKey(w->txtVchNo, Qt::Key_Return);
    settle();
    closeList();
    typeText(QStringLiteral("Asha\r"));
    settle();
    typeText(QStringLiteral("Paul\r"));
    settle();
    ASSERT_TRUE(w->Grid->EditPending());
    ASSERT_EQ(w->Grid->Row(), 2);
    typeText(QStringLiteral("Goa"));
    const QPoint last = controls::ZeroDaveTestAccess::documentsCellCentre(*w->Grid, 2, 1);
    const QPoint before = controls::ZeroDaveTestAccess::documentsCellCentre(*w->Grid, 1, 1);
    const QPoint below(last.x(), last.y() + (last.y() - before.y()));
    ASSERT_LT(below.y(), w->Grid->viewport()->height());
    click(w->Grid->viewport(), below);
    settle();
    EXPECT_FALSE(w->Grid->EditPending());
    EXPECT_FALSE(w->cboItemName->isVisible());
    EXPECT_EQ(w->Grid->CellText(2, 1), QStringLiteral("Goa"));
    pressKey(Qt::Key_Home, Qt::ShiftModifier);
    typeText(QStringLiteral("X"));
    settle();
    // Whatever the keys did, an editor drawn open is the one they reach.
    if (w->cboItemName->isVisible()) {
        QWidget* target = keyTarget();
        EXPECT_TRUE(target == w->cboItemName || w->cboItemName->isAncestorOf(target));
    }
    EXPECT_EQ(gridRows(w->Grid).mid(1), (QStringList{"Father|Paul", "Place|Goa"}));
    EXPECT_EQ(w->Grid->CellText(0, 0), QStringLiteral("Name"));
}

// A new document with its template list dropped, a click below the rows: no
// value is current, and what is typed next still goes into a value, the
// first one after Shift+Home, every key of it.
TEST_F(IssueWindow, KeysAfterAClickBelowTheRowsGoIntoAValue)
{
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->cboTemplateName->view()->isVisible());
    const QPoint last = controls::ZeroDaveTestAccess::documentsCellCentre(*w->Grid, 2, 1);
    const QPoint before = controls::ZeroDaveTestAccess::documentsCellCentre(*w->Grid, 1, 1);
    const QPoint below(last.x(), last.y() + (last.y() - before.y()));
    ASSERT_LT(below.y(), w->Grid->viewport()->height());
    clickOnScreen(w->Grid->viewport(), below);
    EXPECT_FALSE(w->cboTemplateName->view()->isVisible());
    EXPECT_EQ(keyTarget(), w->Grid);
    pressKey(Qt::Key_Home, Qt::ShiftModifier);
    typeText(QStringLiteral("Typed After Click\r"));
    EXPECT_EQ(gridRows(w->Grid), (QStringList{"Name|Typed After Click", "Father|", "Place|Pune"}));
}

// A new document opens with its template list dropped: a click on a value
// closes the list and opens that value, and the keys go into it.
TEST_F(IssueWindow, AClickOnAValueWithTheTemplateListDroppedOpensThatValue)
{
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->cboTemplateName->view()->isVisible());
    clickOnScreen(w->Grid->viewport(), controls::ZeroDaveTestAccess::documentsCellCentre(*w->Grid, 1, 1));
    EXPECT_FALSE(w->cboTemplateName->view()->isVisible());
    EXPECT_EQ(w->Grid->Row(), 1);
    EXPECT_EQ(w->Grid->Col(), 1);
    ASSERT_TRUE(w->Grid->EditPending());
    closeList();
    typeText(QStringLiteral("Asha\r"));
    EXPECT_EQ(gridRows(w->Grid), (QStringList{"Name|", "Father|Asha", "Place|Pune"}));
    EXPECT_EQ(w->cboTemplateName->currentText(), QStringLiteral("Baptism"));
}

// The earlier values dropped down on the arrow: what the user types goes
// into the value, completed from them, not into a search of the list.
TEST_F(IssueWindow, TypingWithTheListOpenGoesIntoTheValue)
{
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    closeList();
    pressKey(w->txtVchNo, Qt::Key_Return);
    settle();
    closeList();
    ASSERT_TRUE(w->Grid->EditPending());
    pressKey(Qt::Key_F4);
    settle();
    ASSERT_TRUE(w->cboItemName->view()->isVisible());
    typeText(QStringLiteral("Be"));
    settle();
    EXPECT_EQ(w->cboItemName->currentText(), QStringLiteral("Beena"));
    closeList();
    typeText(QStringLiteral("t\r"));
    settle();
    EXPECT_EQ(w->Grid->CellText(0, 1), QStringLiteral("Bet"));
}

TEST_F(IssueWindow, TheLastRowsListDropsInsideTheWindow)
{
    Columns rows;
    for (int i = 1; i <= 24; ++i)
        rows.append({QStringLiteral("Line %1").arg(i), QString()});
    const double tall = addTemplate(QStringLiteral("Aaa Register"), rows);
    for (int i = 1; i <= 30; ++i)
        addDocument(tall, QStringLiteral("Aaa Register"), i, {{QStringLiteral("Line 24"), QStringLiteral("Earlier %1").arg(i)}});
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->Grid->Rows(), 24);
    closeList();
    // The window low in the work area: the last row stands near the bottom edge.
    QMdiSubWindow* sub = w->subWindow();
    sub->move(0, sub->mdiArea()->height() - sub->height());
    settle();
    w->Grid->RowColSet(23, 1);
    focus(w->Grid);
    pressKey(Qt::Key_F2);
    settle();
    ASSERT_TRUE(w->Grid->EditPending());
    pressKey(Qt::Key_F4);
    settle();
    QWidget* list = w->cboItemName->view()->window();
    ASSERT_TRUE(list->isVisible());
    const QWidget* window = w->window();
    const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
    EXPECT_TRUE(inside.contains(list->geometry())) << list->geometry().y() << "+" << list->height() << " in "
                                                   << inside.y() << "+" << inside.height();
    closeList();
}

// Labels and values of several words, wrapped until the columns were fitted:
// the rows keep their heights while values are typed, so each click lands on
// the value the user aims at; Escape gives a value back as the cell held it.
TEST_F(IssueWindow, RowsKeepTheirHeightsAndEscapeGivesAValueBack)
{
    addTemplate(QStringLiteral("Aaa Certificate"), {{QStringLiteral("Name of the Child"), QString()},
                                                    {QStringLiteral("Name of the Father"), QString()},
                                                    {QStringLiteral("Place of Baptism"), QStringLiteral("St Mary's Church, Pune")}});
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->cboTemplateName->currentText(), QStringLiteral("Aaa Certificate"));
    const auto heights = [&] {
        QList<float> out;
        for (int r = 0; r < w->Grid->Rows(); ++r)
            out << w->Grid->RowHeight(r);
        return out;
    };
    const QList<float> before = heights();
    QList<QPoint> values;
    for (int r = 0; r < w->Grid->Rows(); ++r)
        values << controls::ZeroDaveTestAccess::documentsCellCentre(*w->Grid, r, 1);
    clickOnScreen(w->Grid->viewport(), values[0]);
    closeList();
    typeText(QStringLiteral("Asha"));
    clickOnScreen(w->Grid->viewport(), values[1]);
    EXPECT_EQ(heights(), before);
    EXPECT_EQ(w->Grid->Row(), 1);
    ASSERT_TRUE(w->Grid->EditPending());
    closeList();
    typeText(QStringLiteral("Paul"));
    pressKey(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(w->Grid->EditPending());
    EXPECT_FALSE(w->cboItemName->isVisible());

    clickOnScreen(w->Grid->viewport(), values[2]);
    ASSERT_TRUE(w->Grid->EditPending());
    closeList();
    typeText(QStringLiteral("Goa"));
    pressKey(Qt::Key_Escape);
    settle();
    EXPECT_EQ(heights(), before);
    EXPECT_EQ(gridRows(w->Grid), (QStringList{"Name of the Child|Asha", "Name of the Father|",
                                              "Place of Baptism|St Mary's Church, Pune"}));
}

class DocumentPrint : public IssueWindow {
protected:
    void SetUp() override
    {
        IssueWindow::SetUp();
        QDir().mkpath(programFolder.file(QStringLiteral("Reports")));
        ASSERT_TRUE(QFile::copy(shareFolder() + QStringLiteral("/Reports/Document.json"),
                                programFolder.file(QStringLiteral("Reports/Document.json"))));
        db().Execute(QStringLiteral("Update Template Set OM1 = 'Reports\\Document.rpt' Where TemplateID = ?"), {baptism});
        report::setPreviewHandler([this](std::shared_ptr<const report::Document> d, std::shared_ptr<const report::DataSet>) {
            previewed = std::move(d);
        });
        OpenCompanyListDatabase();
    }
    void TearDown() override
    {
        report::setPreviewHandler({});
        IssueWindow::TearDown();
    }
    dao::Database& list() { return *connections().CompanyListDatabase; }
    QStringList staged(const QString& sql)
    {
        QStringList out;
        auto rs = list().OpenRecordset(sql);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i)
                cells << rs->Fields(i).Value().toString();
            out << cells.join(u'|');
        }
        return out;
    }
    frmManualInvoice* stored(double id)
    {
        OpenDocument(id);
        settle();
        return openOf<frmManualInvoice>("frmManualInvoice").back();
    }
    std::shared_ptr<const report::Document> previewed;
};

TEST_F(DocumentPrint, StagedByRowAndByPositionPreviewedAndRendered)
{
    frmManualInvoice* w = stored(2);
    ASSERT_TRUE(w);
    books().option(QStringLiteral("AskForBillPrinting"), QStringLiteral("y"));
    list().Execute(QStringLiteral("Insert Into Printing (T1) Values ('left by another window')"));
    boxes.answer(QStringLiteral("Do you want to Print Document"), vb::vbYes);
    click(w->cmdPrint);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Document Print"));   // a certificate is no bill
    EXPECT_EQ(staged(QStringLiteral("Select T1, T2, N1, T3, T4, c1, c7, C8, C9, C13 From Printing1 Order By N1")),
              (QStringList{"Baptism|5|1|Name|Beena|St Mark Church|office@stmark.example|TIN77|CST88|Worship",
                           "Baptism|5|2|Father|John|St Mark Church|office@stmark.example|TIN77|CST88|Worship",
                           "Baptism|5|3|Place|Goa|St Mark Church|office@stmark.example|TIN77|CST88|Worship"}));
    EXPECT_EQ(staged(QStringLiteral("Select T1, T2, T3, T4, T5, T6, T7, N1, c1, c4 From Printing")),
              QStringList{"Baptism|5||Beena|John|Goa|||St Mark Church|Pune"});
    ASSERT_TRUE(previewed);
    const QString pdf = QStringLiteral(PALVO_BUILD_DIR "/test-output/document-print.pdf");
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    QString error;
    ASSERT_TRUE(report::writePdf(*previewed, pdf, &error)) << error.toStdString();
    const QString text = report::test::pdfPageText(pdf, 1).simplified();
    EXPECT_TRUE(report::test::containsInOrder(text, {"St Mark Church", "Main Road", "Pune", "TIN77", "Baptism", "No.", "5",
                                                     "1", "Name", "Beena", "2", "Father", "John", "3", "Place", "Goa"}))
        << text.toStdString();

    // "N" or nothing: the button does nothing and asks nothing.
    previewed.reset();
    for (const QVariant& v : {QVariant(QStringLiteral("N")), QVariant()}) {
        books().option(QStringLiteral("AskForBillPrinting"), v);
        const qsizetype shown = boxes.boxes().size();
        click(w->cmdPrint);
        EXPECT_EQ(boxes.boxes().size(), shown);
        EXPECT_FALSE(previewed);
    }
}

// Whatever a template's columns and a document's values hold stands whole in
// its cell, through the save, the reopening, the staging and the PDF.
TEST_F(DocumentPrint, AnyTextStandsAsStoredThroughSaveReopenStagingAndPdf)
{
    const Columns hostile{{QStringLiteral("tab\there"), QStringLiteral("left\tright")},
                          {QStringLiteral("O'Brien \"Jr\""), QStringLiteral("it's \"quoted\"")},
                          {QStringLiteral("x'); Drop Table Document; --"), QStringLiteral("1' Or '1' = '1")},
                          {QStringLiteral("two\r\nlines"), QStringLiteral("alpha\rbeta\ngamma")},
                          {QStringLiteral("bell\x07" "ctl\x01"), QStringLiteral("unit\x1f" "sep\x7f")},
                          {QStringLiteral("പേര്"), QStringLiteral("மரியா ஜோசப்")}};
    QStringList asStored;
    for (const auto& [entry, v] : hostile)
        asStored << entry + u'=' + v;
    addTemplate(QStringLiteral("A Hostile"), hostile, QStringLiteral("Reports\\Document.rpt"));
    auto cellsOf = [](controls::ZeroDave* g) {
        QStringList out;
        for (int r = 0; r < g->Rows(); ++r)
            out << g->CellText(r, 0) + u'=' + g->CellText(r, 1);
        return out;
    };

    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    EXPECT_EQ(cellsOf(w->Grid), asStored);
    save(w);
    EXPECT_EQ(details(4), asStored);
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From Document")).toInt(), 4);

    frmManualInvoice* again = stored(4);
    EXPECT_EQ(cellsOf(again->Grid), asStored);
    books().option(QStringLiteral("AskForBillPrinting"), QStringLiteral("Y"));
    boxes.answer(QStringLiteral("Do you want to Print Document"), vb::vbYes);
    click(again->cmdPrint);
    QStringList staged1;
    auto rs = list().OpenRecordset(QStringLiteral("Select T3, T4 From Printing1 Order By N1"));
    for (; !rs->Eof(); rs->MoveNext())
        staged1 << rs->Fields(0).Value().toString() + u'=' + rs->Fields(1).Value().toString();
    EXPECT_EQ(staged1, asStored);
    auto one = list().OpenRecordset(QStringLiteral("Select T4, T5, T6, T7, T8, T9 From Printing"));
    ASSERT_FALSE(one->Eof());
    for (int i = 0; i < hostile.size(); ++i)
        EXPECT_EQ(one->Fields(i).Value().toString(), hostile[i].second) << i;

    ASSERT_TRUE(previewed);
    const QString pdf = QStringLiteral(PALVO_BUILD_DIR "/test-output/document-hostile.pdf");
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    QString error;
    ASSERT_TRUE(report::writePdf(*previewed, pdf, &error)) << error.toStdString();
    const QString text = report::test::pdfPageText(pdf, 1).simplified();
    EXPECT_TRUE(report::test::containsInOrder(text, {"tab", "here", "left", "right", "O'Brien \"Jr\"", "it's \"quoted\"",
                                                     "x'); Drop Table Document; --", "1' Or '1' = '1", "two", "lines",
                                                     "alpha", "beta", "gamma"}));
}

// The letterhead: name, the address with its second line, city and state
// centred one under the other, the lines in one size; an empty one leaves no gap.
TEST_F(DocumentPrint, TheLetterheadStandsCentredInOneSizeWithNoGapForAnEmptyLine)
{
    books().option(QStringLiteral("AskForBillPrinting"), QStringLiteral("Y"));
    const struct {
        const char* address2;
        QList<QStringList> lines;
    } cases[] = {{"Near Park", {{"Main Road", "Near Park"}, {"Pune"}}}, {"", {{"Main Road"}, {"Pune"}}}};
    const QList<QStringList> below = {{"Phone:", "020-111", "Mobile:", "98220", "Email:", "office@stmark.example"},
                                      {"Country:", "TIN77", "Account #:", "CST88"},
                                      {"Worship"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.address2);
        db().Execute(QStringLiteral("Update Company Set Address2 = ?"), {QString::fromLatin1(k.address2)});
        frmManualInvoice* w = stored(2);
        previewed.reset();
        boxes.answer(QStringLiteral("Do you want to Print Document"), vb::vbYes);
        click(w->cmdPrint);
        ASSERT_TRUE(previewed);
        const report::Element* name = nullptr;
        QHash<QString, const report::Element*> parts;
        for (const report::Element& e : previewed->page(0).elements) {
            if (e.kind != report::Element::Text)
                continue;
            if (e.text == QLatin1String("St Mark Church"))
                name = &e;
            parts.insert(e.text, &e);
        }
        ASSERT_TRUE(name);
        const double size = previewed->fonts[size_t(parts.value(QStringLiteral("Pune"))->font)].pointSizeF();
        const QList<QStringList> lines = k.lines + below;
        ASSERT_TRUE(parts.value(QStringLiteral("Main Road")));
        const double first = parts.value(QStringLiteral("Main Road"))->rect.top();
        EXPECT_GT(first, name->rect.bottom());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The parts of a line side by side, the line centred under the name.
            QRectF span;
            for (const QString& part : lines[i]) {
                const report::Element* e = parts.value(part);
                ASSERT_TRUE(e) << part.toStdString();
                EXPECT_EQ(previewed->fonts[size_t(e->font)].pointSizeF(), size) << i;
                EXPECT_NEAR(e->rect.top(), first + 5 * double(i), 0.5) << i;
                span = span.isNull() ? e->rect : span.united(e->rect);
            }
            EXPECT_NEAR(span.center().x(), name->rect.center().x(), 0.01) << i;
        }
        // For a look at it: <build>/test-output/document-letterhead-*.pdf.
        const QString pdf = QStringLiteral(PALVO_BUILD_DIR "/test-output/document-letterhead-%1.pdf").arg(k.lines.size());
        QDir().mkpath(QFileInfo(pdf).absolutePath());
        EXPECT_TRUE(report::writePdf(*previewed, pdf, nullptr));
        w->Unload();
        settle();
    }
}

TEST_F(DocumentPrint, ValuesPastPrintingsTextColumnsStayInPrinting1Only)
{
    Columns many;
    for (int i = 1; i <= 50; ++i)
        many.append({QStringLiteral("F%1").arg(i), QStringLiteral("v%1").arg(i)});
    const double wide = addTemplate(QStringLiteral("Wide"), many, QStringLiteral("Reports\\Document.rpt"));
    const double id = addDocument(wide, QStringLiteral("Wide"), 1, many);
    frmManualInvoice* w = stored(id);
    ASSERT_TRUE(w->SendToPrinting());
    EXPECT_EQ(staged(QStringLiteral("Select Count(*) From Printing1")), QStringList{"50"});
    EXPECT_EQ(staged(QStringLiteral("Select T4, T50, N1, C1, c1 From Printing")), QStringList{"v1|v47||St Mark Church|St Mark Church"});
}

TEST_F(DocumentPrint, SavedAndPrintedAtOnceOrRefusedOutsideTheProgramFolder)
{
    frmManualInvoice* w = newFromBook();
    ASSERT_TRUE(w);
    w->Grid->setCellText(0, 1, QStringLiteral("Carol"));
    save(w, vb::vbYes);
    ASSERT_TRUE(previewed);
    EXPECT_EQ(w->Grid->Rows(), 0);   // emptied after the print

    // A template naming a file outside the program folder: the error box, no report.
    previewed.reset();
    db().Execute(QStringLiteral("Update Template Set OM1 = '..\\..\\Document.rpt' Where TemplateID = ?"), {baptism});
    frmManualInvoice* s = stored(1);
    books().option(QStringLiteral("AskForBillPrinting"), QStringLiteral("Y"));
    boxes.answer(vb::vbYes).answer(vb::vbOK);
    click(s->cmdPrint);
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : 75"))) << boxes.last().text.toStdString();
    EXPECT_FALSE(previewed);
}

// A template that names no print file prints with the standard certificate
// design; one that is no longer there says so, and nothing is printed in
// silence.
TEST_F(DocumentPrint, ATemplateWithoutAPrintFilePrintsWithTheStandardDesign)
{
    books().option(QStringLiteral("AskForBillPrinting"), QStringLiteral("Y"));
    for (const QVariant& file : {QVariant(QString()), vb::Null()}) {
        SCOPED_TRACE(file.isNull() ? "Null" : "empty");
        db().Execute(QStringLiteral("Update Template Set OM1 = ? Where TemplateID = ?"), {file, baptism});
        frmManualInvoice* w = stored(2);
        previewed.reset();
        boxes.answer(QStringLiteral("Do you want to Print Document"), vb::vbYes);
        click(w->cmdPrint);
        ASSERT_TRUE(previewed);
        const QString texts = previewed->texts(0).join(u'|');
        for (const char* want : {"St Mark Church", "Baptism", "Name", "Beena", "Father", "John", "Place", "Goa"})
            EXPECT_TRUE(texts.contains(QLatin1String(want))) << want << "\n" << texts.toStdString();
        w->Unload();
        settle();
    }

    frmManualInvoice* w = stored(2);
    db().Execute(QStringLiteral("Delete From Template Where TemplateID = ?"), {baptism});
    previewed.reset();
    boxes.answer(QStringLiteral("Do you want to Print Document"), vb::vbYes)
        .answer(QStringLiteral("The template of this document is no longer among the templates: the document is not printed."),
                vb::vbOK);
    click(w->cmdPrint);
    EXPECT_FALSE(previewed);
    EXPECT_EQ(boxes.pending(), 0);
}

} // namespace
} // namespace palvo::test
