// The library window from Entries, "Library": its panels and Close, the book
// master, the issue and return of books with the registers and the ledger.

#include "school/LibraryFixture.h"

#include "common/modListView.h"

#include "platform/office/Workbook.h"
#include "support/AmountInputs.h"
#include "support/OtherDesk.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRandomGenerator>

namespace palvo::test::school {

using namespace vb;

namespace {

// Drives the library window through its own controls and then compares what it shows with the Book
// and BookVoucher tables. An issue or a return adds a row to BookVoucher and also changes the
// issue columns of the Book row, so many tests read both. The helpers choose a panel, fill it and
// press its button on the window held in w, which open() must set first. Answers to message boxes
// are queued before the press that raises them. Where another desk matters, a second connection
// changes the same data between this window's reading and its saving.
class Library : public LibraryTest {
protected:
    frmLibrary* w = nullptr;

    // Returns void because ASSERT_TRUE leaves the enclosing function with a plain return. The
    // helpers below use w without testing it, so a test calls this before any of them.
    void open()
    {
        w = openLibrary();
        ASSERT_TRUE(w);
    }

    // Choosing the panel already shown does not read its list again. A test that needs fresh rows
    // has to come from another panel.
    void panel(controls::DrawnButton* b)
    {
        click(b);
        settle();
    }

    // A new book typed into the entry panel and saved.
    void enterBook(const QString& accession, const QString& title, const QString& author, const QString& barcode = QString())
    {
        panel(w->cmdNewBook);
        if (w->cmdNew->Caption() == QLatin1String("&New"))
            click(w->cmdNew);
        w->txtAccessionNo->setText(accession);
        enter(w->txtAccessionNo);
        // A null barcode, the default, leaves in place what the accession box copied there when
        // Enter left it. An empty but not null string is written and so clears the copy.
        if (!barcode.isNull())
            w->txtBarcode->setText(barcode);
        w->txtTitle->setText(title);
        w->cboAuthor->setEditText(author);
        boxes.answer(QStringLiteral("New Book has been Added Successfully"), vbOK);
        click(w->cmdNew);
        settle();
    }

    // Enter in each of the two boxes runs its look-up before the save is pressed. No answer is
    // queued here: the caller queues one for a successful save, but two where the look-up warns,
    // because the warning comes on Enter and again at the save.
    void issue(const QString& admission, const QString& accession, const QDate& on = QDate::currentDate())
    {
        panel(w->cmdIssueBook);
        w->dtpDate->setValue(on);
        w->txtAdmissionNo->setText(admission);
        enter(w->txtAdmissionNo);
        w->txtAccessionNo1->setText(accession);
        enter(w->txtAccessionNo1);
        click(w->cmdIssue);
        settle();
    }

    // Follows the same order as issue() on the return panel, and likewise leaves the answers to
    // the caller. The remark is a fixed text, so a stored "torn cover" shows that it came from
    // this panel; without a fine the box is emptied.
    void receive(const QString& admission, const QString& accession, const QString& fine = QString(),
                 const QDate& on = QDate::currentDate())
    {
        panel(w->cmdReceiveBook);
        w->dtpDate1->setValue(on);
        w->txtAdmissionNo2->setText(admission);
        enter(w->txtAdmissionNo2);
        w->txtAccessionNo2->setText(accession);
        enter(w->txtAccessionNo2);
        w->txtFine->setText(fine);
        w->txtRemarks2->setText(QStringLiteral("torn cover"));
        click(w->cmdReceive);
        settle();
    }

    // Three books: B-1 issued (entry 1) and returned (entry 2), B-2 issued
    // (entry 3), B-3 never used; the window open.
    void threeBooksOneReturned()
    {
        // The order of the calls below fixes the numbers that the tests load and delete by: issue
        // 1 and return 2 belong to B-1, issue 3 to B-2. B-3 stays without an entry, so it is the
        // one book here that may be deleted.
        book(1, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
        book(2, QStringLiteral("B-2"), QStringLiteral("Godan"), QStringLiteral("Premchand"));
        book(3, QStringLiteral("B-3"), QStringLiteral("Malgudi Days"), QStringLiteral("Narayan"));
        open();
        boxes.answer(vbOK);
        issue(QStringLiteral("A-101"), QStringLiteral("B-1"));
        boxes.answer(vbOK);
        receive(QStringLiteral("A-101"), QStringLiteral("B-1"));
        boxes.answer(vbOK);
        issue(QStringLiteral("A-101"), QStringLiteral("B-2"));
    }

    // The first cell of each written workbook.
    static QStringList sheetTitles(const QStringList& paths)
    {
        QStringList out;
        for (const QString& p : paths)
            out << office::ReadWorkbook(p).ActiveSheet().cell(1, 1).toString();
        return out;
    }

    // Gives one book's issue columns joined by "|", or an empty string when no book has the
    // number, since value(0) tolerates an empty list. A book on the shelf reads
    // "Available|0|||0|0|": issue 0, no name, no roll number, card and card number 0, no date.
    QString bookIssue(const QString& accession)
    {
        return rows(QStringLiteral("Select Status, IssueID, Name, RollNo, CardID, CardNo, IssueDate From Book"
                                   " Where AccessionNo = ?"),
                    {accession})
            .value(0);
    }
};

} // namespace

TEST_F(Library, ReachedFromEntriesAndTheCommandAndHiddenWithoutTheRight)
{
    // The identifiers run against the accession numbers: book 1 is B-2 and book 2 is B-1. The
    // expected list B-1, B-2 therefore shows sorting by number and not by identifier.
    book(1, QStringLiteral("B-2"), QStringLiteral("Wings of Fire"), QStringLiteral("Kalam"));
    book(2, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
    open();
    EXPECT_EQ(w->headerText(), QStringLiteral("MY LIBRARY"));
    EXPECT_TRUE(w->cmdListOfBooks->Value());
    EXPECT_TRUE(w->fraListOfBooks->isVisible());
    EXPECT_FALSE(w->fraForm->isVisible());
    EXPECT_EQ(column(w->lv1, 1), (QStringList{"B-1", "B-2"}));
    EXPECT_EQ(w->txtNetFees->text(), QStringLiteral("2"));
    // Eight pickers in one loop; the object name is added to the message because the line number
    // alone would not tell which picker failed.
    for (forms::DatePicker* p : {w->dtpFromDate, w->dtpToDate, w->dtpFromDate1, w->dtpToDate1, w->dtpFromDate2,
                                 w->dtpToDate2, w->dtpDate, w->dtpDate1})
        EXPECT_EQ(p->Value().date(), QDate::currentDate()) << p->objectName().toStdString();
    EXPECT_EQ(w->cboSearch->currentText(), QStringLiteral("AccessionNo"));
    EXPECT_EQ(w->cboSearch1->currentText(), QStringLiteral("Author"));
    EXPECT_EQ(w->cboSearch3->currentText(), QStringLiteral("Name"));
    EXPECT_EQ(w->cboSearch5->currentText(), QStringLiteral("Name"));

    // A new window each time, by the menu and by the command.
    choose(QStringLiteral("mnuLibrary"));
    main->otherCommand(QStringLiteral("Library"));
    settle();
    // One window from open(), one from the menu and one from the command make three, so neither
    // way reuses a window already open.
    EXPECT_EQ(openLibraries(), 3);

    // The last flag goes from Y to N. The menus are opened again before the entry is looked at,
    // and the command is tried as well, because hiding the menu entry would not by itself stop it.
    // The count stays at 3.
    rights(QStringLiteral("Library"), {"Y", "Y", "Y", "Y", "N"});
    openMenus();
    EXPECT_FALSE(main->menuVisible(QStringLiteral("mnuLibrary")));
    main->otherCommand(QStringLiteral("Library"));
    settle();
    EXPECT_EQ(openLibraries(), 3);
}

TEST_F(Library, PanelsSwitchAndCloseReturnsToTheListItCameFrom)
{
    book(1, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
    open();
    // The chosen button again refills nothing; another panel and back does.
    book(2, QStringLiteral("B-2"), QStringLiteral("Wings of Fire"), QStringLiteral("Kalam"));
    panel(w->cmdListOfBooks);
    // Still 1, although two books are stored by now: the list was filled when the window opened.
    EXPECT_EQ(w->lv1->ListItemsCount(), 1);
    panel(w->cmdBookLedger);
    EXPECT_TRUE(w->fraBookLedger->isVisible());
    EXPECT_FALSE(w->fraListOfBooks->isVisible());
    panel(w->cmdListOfBooks);
    EXPECT_EQ(w->lv1->ListItemsCount(), 2);

    // A book opened from the list: Close goes back without a question, even
    // with changed fields; then Close closes.
    openLine(w->lv1, 1);
    EXPECT_TRUE(w->fraForm->isVisible());
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(w->txtTitle->text(), QStringLiteral("Wings of Fire"));
    // Remembers where an opened record came from: 4 for the list of books here, 7 for the ledger
    // in a later test. While it is set, Close goes back to that list without asking; at 0 Close
    // deals with the entry itself.
    EXPECT_EQ(w->OpenedFromList, 4);
    w->txtTitle->setText(QStringLiteral("changed"));
    click(w->cmdClose);
    EXPECT_TRUE(w->fraListOfBooks->isVisible());
    EXPECT_EQ(w->OpenedFromList, 0);
    EXPECT_EQ(w->lv1->ListItemsCount(), 2);

    // The entry panel chosen again keeps "&Update" over emptied fields; Close
    // then asks; No keeps the fields, Yes empties and locks.
    panel(w->cmdNewBook);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(w->txtTitle->text(), QString());
    // Without typed text there would be nothing for Close to ask about. The question is answered
    // No first, to see the text survive, and then Yes.
    w->txtTitle->setText(QStringLiteral("Half typed"));
    boxes.answer(QStringLiteral("Do you want to Cancel Entry?"), vbNo);
    click(w->cmdClose);
    EXPECT_EQ(boxes.last().title, QString());
    EXPECT_EQ(w->txtTitle->text(), QStringLiteral("Half typed"));
    boxes.answer(QStringLiteral("Do you want to Cancel Entry?"), vbYes);
    click(w->cmdClose);
    EXPECT_EQ(w->txtTitle->text(), QString());
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->fraBook->isEnabled());
    // Cancelling an entry is not closing the window. After Yes the panel is empty and locked but
    // still loaded, and it takes one more Close, with nothing left to cancel, to unload it.
    EXPECT_TRUE(w->isLoaded());
    click(w->cmdClose);
    settle();
    EXPECT_EQ(openLibraries(), 0);
}

// Alt+N and Alt+I are the access keys of a panel button and of the shown
// panel's own button: from another panel they choose the panel, on it they
// press its New or Issue button.
TEST_F(Library, SharedAccessKeysPressTheShownPanelsButton)
{
    book(1, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
    open();
    pressKey(w->txtSearch, Qt::Key_N, Qt::AltModifier);
    settle();
    ASSERT_TRUE(w->fraForm->isVisible());
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));   // the panel starts a new book
    boxes.answer(QStringLiteral("Do you want to Cancel Entry?"), vbYes);
    click(w->cmdClose);
    ASSERT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    // The book panel is shown and its button reads "&New". The caption turning to "&Save" shows
    // that the key reached that button, since choosing the panel already shown would have changed
    // nothing.
    pressKey(Qt::Key_N, Qt::AltModifier);
    settle();
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));

    boxes.answer(QStringLiteral("Do you want to Cancel Entry?"), vbYes);
    click(w->cmdClose);
    // Pressed on the book panel, so it chooses the issue panel. The same key pressed after the two
    // look-ups below saves the issue.
    pressKey(Qt::Key_I, Qt::AltModifier);
    settle();
    ASSERT_TRUE(w->fraBookIssue->isVisible());
    w->txtAdmissionNo->setText(QStringLiteral("A-101"));
    enter(w->txtAdmissionNo);
    w->txtAccessionNo1->setText(QStringLiteral("B-1"));
    enter(w->txtAccessionNo1);
    boxes.answer(QStringLiteral("Book has been issued successfully."), vbOK);
    pressKey(Qt::Key_I, Qt::AltModifier);
    settle();
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From BookVoucher")).toInt(), 1);
    EXPECT_EQ(bookIssue(QStringLiteral("B-1")).section(u'|', 0, 0), QStringLiteral("Issue"));
}

// A title and an author typed key by key keep their apostrophes.
TEST_F(Library, TitlesAndAuthorsKeepTheirApostrophes)
{
    open();
    panel(w->cmdNewBook);
    if (w->cmdNew->Caption() == QLatin1String("&New"))
        click(w->cmdNew);
    w->txtAccessionNo->setText(QStringLiteral("A-1"));
    enter(w->txtAccessionNo);
    // Sent as key presses, so whatever the boxes do with single keys takes part. Setting the text
    // directly would pass that by and prove nothing about an apostrophe being typed.
    typeText(w->txtTitle, QStringLiteral("A Mother's Prayers"));
    typeText(w->cboAuthor, QStringLiteral("Mary D'Souza"));
    boxes.answer(QStringLiteral("New Book has been Added Successfully"), vbOK);
    click(w->cmdNew);
    settle();
    // The author goes in as a parameter, so its apostrophe needs no doubling. The row found must
    // carry both texts unchanged.
    EXPECT_EQ(rows(QStringLiteral("Select Title, Author From Book Where Author = ?"), {QStringLiteral("Mary D'Souza")}),
              QStringList{"A Mother's Prayers|Mary D'Souza"});
}

TEST_F(Library, ABookEnteredByKeysIsStoredLoadedRenamedAndSteppedThrough)
{
    open();
    panel(w->cmdNewBook);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    // No book is stored yet, so there is no last number to show. After three saves the same label
    // reads AC-9.
    EXPECT_EQ(w->lblLastRegnNo->text(), QString());
    w->txtAccessionNo->setText(QStringLiteral("ac-7"));
    enter(w->txtAccessionNo);
    // Enter in the accession box copies the number into the barcode box just as typed, small
    // letters included, and brings up the picture of the bars.
    EXPECT_EQ(w->txtBarcode->text(), QStringLiteral("ac-7"));
    EXPECT_FALSE(w->picBarcodeImage->isHidden());
    w->txtTitle->setText(QStringLiteral("the old man"));
    enter(w->txtTitle);
    EXPECT_EQ(w->txtTitle->text(), QStringLiteral("The Old Man"));
    // Title and author are treated differently on Enter: "the old man" becomes "The Old Man"
    // above, while the capitals typed for the author stay.
    w->cboAuthor->setEditText(QStringLiteral("OLD MAN"));
    enter(w->cboAuthor);
    EXPECT_EQ(w->cboAuthor->currentText(), QStringLiteral("OLD MAN"));
    w->cboSubject->setEditText(QStringLiteral("Fiction"));
    w->cboPublisher->setEditText(QStringLiteral("Scribner"));
    w->cboEdition->setEditText(QStringLiteral("2nd"));
    w->txtYear->setText(QStringLiteral("1952"));
    w->txtPages->setText(QStringLiteral("127"));
    w->txtVol->setText(QStringLiteral("1"));
    w->cboLocation->setEditText(QStringLiteral("Rack 4"));
    w->cboTopic->setEditText(QStringLiteral("Sea"));
    w->txtISBN->setText(QStringLiteral("978-0684801223"));
    w->cboSource->setEditText(QStringLiteral("Donated"));
    w->txtBillNo->setText(QStringLiteral("B/17"));
    w->txtCost->setText(QStringLiteral("245.50"));
    w->cboClass->setEditText(QStringLiteral("813"));
    w->txtBookNo->setText(QStringLiteral("H45"));
    w->txtWithdrawlNo->setText(QStringLiteral("W1 2024"));
    w->cboRemarks->setEditText(QStringLiteral("good"));
    w->txtDate->setText(QStringLiteral("12-06-2024"));
    w->txtStatus->clear();   // a resumed entry leaves the status empty: the copy is stored on the shelf all the same
    boxes.answer(QStringLiteral("New Book has been Added Successfully"), vbOK);
    click(w->cmdNew);
    EXPECT_EQ(boxes.last().title, QString());
    // Compares the whole row, so the number and order of the table's columns count too, and a
    // column added to Book changes this text. The cost typed as 245.50 comes back as 245.5 because
    // it is held as a number, and the status is "Available" although its box was emptied.
    EXPECT_EQ(rows(QStringLiteral("Select * From Book")),
              QStringList{"1|12-06-2024|ac-7|ac-7|The Old Man|OLD MAN|Fiction|Scribner|2nd|1952|127|1|Donated|B/17|245.5"
                          "|813|H45|W1 2024|good|Available|0|||0|0|Rack 4|Sea|978-0684801223|"});
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->fraBook->isEnabled());
    EXPECT_EQ(w->txtTitle->text(), QString());

    // The save above left the panel at "&New", so the helper presses the button itself before
    // typing. These two become books 2 and 3.
    enterBook(QStringLiteral("AC-8"), QStringLiteral("Second"), QStringLiteral("Two"));
    enterBook(QStringLiteral("AC-9"), QStringLiteral("Third"), QStringLiteral("Three"));
    click(w->cmdNew);
    EXPECT_EQ(w->lblLastRegnNo->text(), QStringLiteral("Last Accession No. = AC-9"));

    // Loaded from the list, renamed: the issue and return rows follow.
    exec(QStringLiteral("Insert Into BookVoucher (BookVoucherID, TransactionType, BookID, Title) Values (1, 'Issue', 2, 'Second')"));
    panel(w->cmdListOfBooks);
    openLine(w->lv1, 1);
    // List rows count from 0, so row 1 is the second book, AC-8.
    EXPECT_EQ(w->txtBookID->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->lblStatus->text(), QStringLiteral("Available"));
    w->txtTitle->setText(QStringLiteral("Second, revised"));
    boxes.answer(QStringLiteral("Book updated Successfully"), vbOK);
    click(w->cmdNew);
    EXPECT_EQ(value(QStringLiteral("Select Title From Book Where BookID = 2")).toString(), QStringLiteral("Second, revised"));
    // BookVoucher keeps its own copy of the title. The update has to write both tables, or the
    // registers would go on showing the old name.
    EXPECT_EQ(value(QStringLiteral("Select Title From BookVoucher Where BookID = 2")).toString(), QStringLiteral("Second, revised"));
    EXPECT_EQ(value(QStringLiteral("Select Status From Book Where BookID = 2")).toString(), QStringLiteral("Available"));

    // Stepping: with no book loaded Prev and Last give the last, First and
    // Next the first; at the ends "No More Records".
    panel(w->cmdNewBook);
    // Choosing the entry panel has emptied the loaded book, so there is no position to step back
    // from and Prev gives book 3, the last.
    click(w->cmdPrev);
    EXPECT_EQ(w->txtBookID->text(), QStringLiteral("3"));
    boxes.answer(QStringLiteral("No More Records"), vbOK);
    click(w->cmdNext);
    EXPECT_EQ(boxes.last().title, QStringLiteral("That's All"));
    // At the end the message is shown and the loaded book stays; stepping does not wrap round to
    // the first.
    EXPECT_EQ(w->txtBookID->text(), QStringLiteral("3"));
    click(w->cmdFirst);
    EXPECT_EQ(w->txtBookID->text(), QStringLiteral("1"));
    // The topic was typed for the first book alone, so "Sea" shows that stepping fills the other
    // fields and not just the identifier.
    EXPECT_EQ(w->cboTopic->currentText(), QStringLiteral("Sea"));
    click(w->cmdNext);
    EXPECT_EQ(w->txtBookID->text(), QStringLiteral("2"));
    click(w->cmdLast);
    EXPECT_EQ(w->txtBookID->text(), QStringLiteral("3"));
}

TEST_F(Library, SaveAndUpdateRefuseATakenAccessionNoAndABarcodeTheBarsCannotCarry)
{
    open();
    enterBook(QStringLiteral("AB-1"), QStringLiteral("First"), QStringLiteral("One"));
    // The whole table is kept as text, so each refusal below is checked for leaving no row added
    // and no column changed.
    const QStringList before = rows(QStringLiteral("Select * From Book"));

    // The save refuses a number another copy holds, in any letter case.
    click(w->cmdNew);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    w->txtAccessionNo->setText(QStringLiteral("ab-1"));
    // This title stays in the box through the refusals and is stored by the save that succeeds in
    // the end, which is why the delete question further down names the book "Copy".
    w->txtTitle->setText(QStringLiteral("Copy"));
    // Leaving the box for the button warns first, then the save refuses.
    boxes.answer(QStringLiteral("Accession No. already Exists"), vbOK).answer(QStringLiteral("Accession No. already Exists"), vbOK);
    click(w->cmdNew);
    EXPECT_EQ(rows(QStringLiteral("Select * From Book")), before);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    EXPECT_TRUE(w->cmdNew->isEnabled());

    w->txtAccessionNo->setText(QStringLiteral("AB-2"));
    w->txtBarcode->setText(QStringLiteral("AB#2"));
    boxes.answer(vbOK);
    click(w->cmdNew);
    // The message must name the offending character itself, so the user can find it in a long
    // barcode.
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("\"#\""))) << boxes.last().text.toStdString();
    EXPECT_EQ(rows(QStringLiteral("Select * From Book")), before);
    // Two more characters the bars cannot carry. The dotless i is expected by itself in the
    // message; the zero character has no visible form and is expected by its code, "U+0000".
    for (const auto& [barcode, named] : {std::pair{QStringLiteral("K\u0131tap"), QStringLiteral("\"\u0131\"")},
                                         std::pair{QStringLiteral("AB") + QChar(0) + QStringLiteral("2"), QStringLiteral("\"U+0000\"")}}) {
        w->txtBarcode->setText(barcode);
        boxes.answer(vbOK);
        click(w->cmdNew);
        EXPECT_TRUE(boxes.last().text.contains(named)) << boxes.last().text.toStdString();
        EXPECT_EQ(rows(QStringLiteral("Select * From Book")), before);
    }
    w->txtBarcode->setText(QStringLiteral("ab-2"));   // small letters are drawn as capitals
    boxes.answer(QStringLiteral("New Book has been Added Successfully"), vbOK);
    click(w->cmdNew);

    // An update may not take another copy's number either.
    panel(w->cmdListOfBooks);
    openLine(w->lv1, 1);
    w->txtAccessionNo->setText(QStringLiteral("AB-1"));
    boxes.answer(QStringLiteral("Accession No. already Exists"), vbOK);
    click(w->cmdNew);
    // Row 1 is the copy saved as AB-2. It keeps that number after the refused change to AB-1.
    EXPECT_EQ(value(QStringLiteral("Select AccessionNo From Book Where BookID = 2")).toString(), QStringLiteral("AB-2"));

    // Empty title, then the delete's refusal and its question.
    w->txtTitle->clear();
    boxes.answer(QStringLiteral("Fill up Title"), vbOK);
    click(w->cmdNew);
    // A single entry naming the book is enough to block its deletion, whatever its type: here a
    // return with no issue beside it.
    exec(QStringLiteral("Insert Into BookVoucher (BookVoucherID, TransactionType, BookID) Values (5, 'Receive', 1)"));
    panel(w->cmdListOfBooks);
    openLine(w->lv1, 0);
    boxes.answer(QStringLiteral("This book has  been used in transactions and can not be deleted"), vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(boxes.last().icon(), vbCritical);
    panel(w->cmdListOfBooks);
    openLine(w->lv1, 1);
    // The texts are compared as a whole, line ends included. No author was typed for this copy, so
    // nothing follows "Author: ".
    const QString question = QStringLiteral("Book Name: Copy\rAuthor: \r\rAre you sure you want to Delete this Book?");
    // Answered No first: both books must still be there. The second press answers Yes and is
    // followed by a second box telling that the book is gone.
    boxes.answer(question, vbNo);
    click(w->cmdDelete);
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From Book")).toInt(), 2);
    boxes.answer(question, vbYes).answer(QStringLiteral("Book deleted."), vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From Book")).toInt(), 1);
    // Deleting locks the panel but leaves the caption at "&Update", unlike a save or a cancelled
    // entry, which bring back "&New".
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_FALSE(w->fraBook->isEnabled());

    // "&Update" with no book after the delete: the title is asked for.
    boxes.answer(QStringLiteral("Fill up Title"), vbOK);
    click(w->cmdNew);
    // The way round by the list matters, because choosing the entry panel while it is shown does
    // nothing. Even coming back from another panel does not turn the caption into "&New".
    panel(w->cmdListOfBooks);
    panel(w->cmdNewBook);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
}

// A book of the accession number or barcode saved at another desk after the
// window's own checks, as the save begins: not a second one.
TEST_F(Library, ABookOfTheNumberOrBarcodeSavedMeanwhileAtAnotherDeskIsNotSavedTwice)
{
    // Holds an action of the other desk until this desk's save begins and then runs it once;
    // waiting() tells whether it is still to come.
    AsThisDeskBegins begins;
    const auto other = otherDesk();
    open();
    // The first case takes the accession number. The second stores AB-7 as the barcode of ZZ-1, so
    // this desk's number is free and only the barcode, copied from the accession box, collides.
    // The two refusals differ accordingly.
    const struct {
        const char* theirs;
        const char* refusal;
    } cases[] = {
        {"Insert Into Book (BookID, AccessionNo, Title) Values (90, 'AB-7', 'Theirs')",
         "Accession No. already Exists; nothing was saved."},
        {"Insert Into Book (BookID, AccessionNo, Barcode, Title) Values (90, 'ZZ-1', 'AB-7', 'Theirs')",
         "The Barcode ID \"AB-7\" is already held by the book ZZ-1 (Theirs); nothing was saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theirs);
        // Armed now but run at the save, so Enter in the accession box below still finds AB-7 free
        // and gives no warning.
        begins.otherDesk([&] { other->Execute(QString::fromLatin1(c.theirs)); });
        boxes.clear();
        panel(w->cmdNewBook);
        // In the second round the panel still reads "&Save", because the first save was refused,
        // and pressing the button here would save too early.
        if (w->cmdNew->Caption() == QLatin1String("&New"))
            click(w->cmdNew);
        w->txtAccessionNo->setText(QStringLiteral("AB-7"));
        enter(w->txtAccessionNo);
        w->txtTitle->setText(QStringLiteral("Mine"));
        boxes.answer(QString::fromLatin1(c.refusal), vbOK);
        click(w->cmdNew);
        settle();
        // If the action had not run, the save would have met no rival and the rest of the checks
        // would prove nothing.
        EXPECT_FALSE(begins.waiting());
        EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
        EXPECT_EQ(rows(QStringLiteral("Select BookID, Title From Book")), QStringList{"90|Theirs"});
        EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
        // Both cases insert book 90, so the first one's row has to go before the second round.
        exec(QStringLiteral("Delete From Book"));
    }
}

TEST_F(Library, LeavingTheAccessionBoxOfANewEntryWarnsOfATakenNumber)
{
    book(1, QStringLiteral("AB-1"), QStringLiteral("First"), QStringLiteral("One"));
    open();
    panel(w->cmdNewBook);
    // The warning comes from leaving the box, so the box must hold the focus before the focus can
    // be moved away.
    w->txtAccessionNo->setFocus();
    settle();
    w->txtAccessionNo->setText(QStringLiteral("ab-1"));
    boxes.answer(QStringLiteral("Accession No. already Exists"), vbOK);
    w->txtTitle->setFocus();
    settle();
    EXPECT_EQ(boxes.messages(), QStringList{"Accession No. already Exists"});
    // After the warning the focus is back in the accession box, although the title box had been
    // given it.
    EXPECT_EQ(QApplication::focusWidget(), w->txtAccessionNo);
    w->txtAccessionNo->setText(QStringLiteral("AB-2"));
    w->txtTitle->setFocus();
    settle();
    // Still the one message from before: leaving the box with the free number AB-2 raised none.
    EXPECT_EQ(boxes.messages().size(), 1);
}

// A new book's barcode follows its accession number however the box is
// left, a refused number's copy too; a barcode another book holds is refused
// with that book named.
TEST_F(Library, TheBarcodeFollowsTheAccessionNoAndIsNeverAnotherBooks)
{
    book(1, QStringLiteral("LB001"), QStringLiteral("First"), QStringLiteral("One"));   // barcode LB001
    open();
    panel(w->cmdNewBook);
    if (w->cmdNew->Caption() == QLatin1String("&New"))
        click(w->cmdNew);
    boxes.answer(QStringLiteral("Accession No. already Exists"), vbOK);
    // The closing "\r" is the Enter key. The number is taken in another letter case, so the box is
    // refused and keeps the focus, which the next steps need for typing over it.
    typeText(w->txtAccessionNo, QStringLiteral("lb001\r"));
    settle();
    ASSERT_EQ(QApplication::focusWidget(), w->txtAccessionNo);
    replaceText(w->txtAccessionNo, QStringLiteral("LB006"), true);
    pressKey(Qt::Key_Tab);
    settle();
    // The refused lb001 must not linger in the barcode box. The copy is replaced by LB006 when the
    // corrected number is left by Tab.
    EXPECT_EQ(w->txtBarcode->text(), QStringLiteral("LB006"));
    w->txtTitle->setText(QStringLiteral("Sixth"));
    boxes.answer(QStringLiteral("New Book has been Added Successfully"), vbOK);
    click(w->cmdNew);
    settle();
    // Leaves out the book put on the shelf at the start, so the single row is the one just saved.
    EXPECT_EQ(rows(QStringLiteral("Select AccessionNo, Barcode From Book Where BookID <> 1")), QStringList{"LB006|LB006"});

    // Tab alone fills the empty barcode too.
    click(w->cmdNew);
    settle();
    ASSERT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    typeText(w->txtAccessionNo, QStringLiteral("LB007\t"));
    settle();
    EXPECT_EQ(w->txtBarcode->text(), QStringLiteral("LB007"));
    // A barcode typed over it that another book holds, in any letter case.
    replaceText(w->txtBarcode, QStringLiteral("lb001"), true);
    w->txtTitle->setText(QStringLiteral("Seventh"));
    const QStringList before = rows(QStringLiteral("Select * From Book"));
    boxes.answer(vbOK);
    click(w->cmdNew);
    settle();
    // The refusal has to name the holder by its number and its title. The typed text was lb001, so
    // the capitals in the message come from the stored book.
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("LB001")) && boxes.last().text.contains(QStringLiteral("First")))
        << boxes.last().text.toStdString();
    EXPECT_EQ(rows(QStringLiteral("Select * From Book")), before);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
}

// The remark typed for an issue is the one stored, not the student's own
// remark the lookup put in the box.
TEST_F(Library, AnIssueStoresTheRemarkTypedInItsBox)
{
    book(1, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
    open();
    panel(w->cmdIssueBook);
    typeText(w->txtAdmissionNo, QStringLiteral("A-101\r"));
    settle();
    // The member's own remark must really be in the box first; otherwise the replaced text below
    // would not show which of the two is stored.
    ASSERT_EQ(w->txtStudent[6]->text(), QStringLiteral("note Anu"));
    typeText(w->txtAccessionNo1, QStringLiteral("B-1\r"));
    settle();
    // Typed after both look-ups, because the member's look-up writes into this same box and would
    // overwrite a remark entered earlier.
    replaceText(w->txtStudent[6], QStringLiteral("returns on Friday"), true);
    boxes.answer(QStringLiteral("Book has been issued successfully."), vbOK);
    click(w->cmdIssue);
    settle();
    EXPECT_EQ(rows(QStringLiteral("Select Remarks From BookVoucher")), QStringList{"returns on Friday"});
}

TEST_F(Library, AnEmptyAccessionNoIsRefusedAtTheSaveAndLeavingTheEmptyBoxIsFree)
{
    open();
    panel(w->cmdNewBook);
    w->txtTitle->setText(QStringLiteral("Nameless"));
    boxes.answer(QStringLiteral("Fill up Accession No."), vbOK);
    click(w->cmdNew);
    EXPECT_EQ(boxes.last().icon(), vbInformation);
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From Book")).toInt(), 0);
    // The refusal puts the cursor in the box that has to be filled, and the entry stays open at
    // "&Save" with its title.
    EXPECT_EQ(QApplication::focusWidget(), w->txtAccessionNo);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    EXPECT_TRUE(w->cmdNew->isEnabled());

    // A copy stored without a number before: the empty box is left, for a
    // box of this panel and for another panel, without a word.
    book(1, QString(), QStringLiteral("Old"), QStringLiteral("Anon"));
    w->txtTitle->setFocus();
    settle();
    w->txtAccessionNo->setFocus();
    settle();
    panel(w->cmdIssueBook);
    // The list holds the boxes shown so far. Its single entry is the refused save, so neither of
    // the two ways of leaving the empty box raised one.
    EXPECT_EQ(boxes.messages(), QStringList{"Fill up Accession No."});
    // Changing that copy asks for its number too.
    panel(w->cmdListOfBooks);
    openLine(w->lv1, 0);
    w->txtTitle->setText(QStringLiteral("Old, renamed"));
    boxes.answer(QStringLiteral("Fill up Accession No."), vbOK);
    click(w->cmdNew);
    EXPECT_EQ(value(QStringLiteral("Select Title From Book")).toString(), QStringLiteral("Old"));
    // With a number filled in, the title typed before the refusal is saved along with it, so the
    // refused update had not emptied the panel.
    w->txtAccessionNo->setText(QStringLiteral("OLD-1"));
    boxes.answer(QStringLiteral("Book updated Successfully"), vbOK);
    click(w->cmdNew);
    EXPECT_EQ(rows(QStringLiteral("Select AccessionNo, Title From Book")), QStringList{"OLD-1|Old, renamed"});
}

// Two program instances on one file, each through its own connection: the
// other stores the Sr. No. this panel proposed after the panel showed it.
TEST_F(Library, AnIssueAndAReturnTakeTheNextSrNoWhenAnotherInstanceTookTheProposedOne)
{
    book(1, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
    book(2, QStringLiteral("B-2"), QStringLiteral("Wings of Fire"), QStringLiteral("Kalam"));
    open();
    const auto other = otherDesk();
    const QDateTime on(QDate(2024, 6, 3), QTime(0, 0), Qt::UTC);
    // Issues and returns count their Sr. No. separately, so the numbers are read for one type at a
    // time, in the order of the entries' identifiers.
    const auto serials = [this](const char* type) {
        return rows(QStringLiteral("Select SrNo From BookVoucher Where TransactionType = ? Order By BookVoucherID"),
                    {QString::fromLatin1(type)});
    };

    panel(w->cmdIssueBook);
    EXPECT_EQ(w->txtSrNo->text(), QStringLiteral("1"));
    // Takes Sr. No. 1 and identifier 1 after the panel has already shown 1 as its own. The save
    // must look again: the issue becomes No. 2, and the message tells both numbers.
    other->Execute(QStringLiteral("Insert Into BookVoucher (BookVoucherID, SrNo, [Date], TransactionType, CardID, BookID,"
                                  " AccessionNo) Values (1, 1, ?, 'Issue', 902, 2, 'B-2')"),
                   {on});
    w->txtAdmissionNo->setText(QStringLiteral("A-101"));
    enter(w->txtAdmissionNo);
    w->txtAccessionNo1->setText(QStringLiteral("B-1"));
    enter(w->txtAccessionNo1);
    boxes.answer(QStringLiteral("Book has been issued successfully.\rSaved as No. 2 in place of No. 1"), vbOK);
    click(w->cmdIssue);
    EXPECT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(serials("Issue"), (QStringList{"1", "2"}));
    // The next proposal counts on from the number really saved, 2, and not from the 1 proposed
    // before.
    EXPECT_EQ(w->txtSrNo->text(), QStringLiteral("3"));

    panel(w->cmdReceiveBook);
    // Returns start at 1 although two issues are stored, since theirs is a series of its own.
    EXPECT_EQ(w->txtSrNo1->text(), QStringLiteral("1"));
    // Identifier 3 follows the issue this window saved as 2. Unlike the Sr. No., identifiers run
    // through issues and returns together, so the return below gets 4.
    other->Execute(QStringLiteral("Insert Into BookVoucher (BookVoucherID, SrNo, [Date], TransactionType, CardID, BookID,"
                                  " AccessionNo, IssueID) Values (3, 1, ?, 'Receive', 902, 2, 'B-2', 1)"),
                   {on});
    w->txtAdmissionNo2->setText(QStringLiteral("A-101"));
    enter(w->txtAdmissionNo2);
    w->txtAccessionNo2->setText(QStringLiteral("B-1"));
    enter(w->txtAccessionNo2);
    boxes.answer(QStringLiteral("Book has been received successfully.\rSaved as No. 2 in place of No. 1"), vbOK);
    click(w->cmdReceive);
    EXPECT_EQ(boxes.messages().size(), 2);
    EXPECT_EQ(serials("Receive"), (QStringList{"1", "2"}));
    EXPECT_EQ(w->txtSrNo1->text(), QStringLiteral("3"));
    // The one series of identifiers: the other instance's rows kept theirs.
    EXPECT_EQ(rows(QStringLiteral("Select BookVoucherID From BookVoucher Order By BookVoucherID")),
              (QStringList{"1", "2", "3", "4"}));
}

TEST_F(Library, TheWithdrawalLabelShowsOneAmpersand)
{
    open();
    panel(w->cmdNewBook);
    // Gathers the text of each label that holds an ampersand. One label with a single "&" is
    // expected; a doubled sign would appear in the text and fail the comparison.
    QStringList captions;
    for (const QLabel* l : w->findChildren<QLabel*>())
        if (l->text().contains(u'&'))
            captions << l->text();
    EXPECT_EQ(captions, QStringList{"Withdrawl No & Date"});
}

TEST_F(Library, ABookIssuedAndReturnedWithTheRegistersAndTheLedger)
{
    book(1, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
    book(2, QStringLiteral("B-2"), QStringLiteral("Wings of Fire"), QStringLiteral("Kalam"));
    open();
    // A fixed day, so that dates can be compared as written text, such as 03-06-2024 for the issue
    // and 08-06-2024 for the return five days later.
    const QDate day(2024, 6, 3);

    boxes.answer(QStringLiteral("Book has been issued successfully."), vbOK);
    issue(QStringLiteral("A-101"), QStringLiteral("B-1"), day);
    // The entry copies the member's and the book's details and not just their identifiers. Fine
    // and IssueID are null on an issue; a return fills both in. Null is printed as "<null>", which
    // keeps it apart from an empty text.
    EXPECT_EQ(rows(QStringLiteral("Select BookVoucherID, SrNo, TransactionType, CardID, CardNo, AccessionNo, Name, GroupName,"
                                  " RollNo, Contact1, Contact2, Remarks, BookID, Title, Author, Subject, Publisher, TotalFine,"
                                  " IssueID From BookVoucher")),
              QStringList{"1|1|Issue|901|0|B-1|Anu|VII|12|Father of Anu|9847012|note Anu|1|Gitanjali|Tagore|Science|NBT"
                          "|<null>|<null>"});
    EXPECT_EQ(value(QStringLiteral("Select [Date] From BookVoucher")).toDateTime().date(), day);
    // The book's side of the same save: IssueID 1 is the identifier of the entry just stored, and
    // the member's name, roll number, card and date are copied beside it.
    EXPECT_EQ(bookIssue(QStringLiteral("B-1")), QStringLiteral("Issue|1|Anu|12|901|0|03-06-2024"));
    EXPECT_EQ(w->txtSrNo->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtAdmissionNo->text(), QString());

    // The book is out: another issue warns and stores nothing.
    boxes.answer(QStringLiteral("Book has been already issued to: \rAnu\rCard No:0\rAs on: 03-06-2024"), vbOK);
    // The same text is queued twice, as Enter in the accession box warns and the save then refuses
    // once more.
    boxes.answer(QStringLiteral("Book has been already issued to: \rAnu\rCard No:0\rAs on: 03-06-2024"), vbOK);
    issue(QStringLiteral("A-102"), QStringLiteral("B-1"), day);
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From BookVoucher")).toInt(), 1);
    // An unknown admission number, on Enter and again at the save (the boxes
    // still hold the last member looked up): nothing stored.
    boxes.answer(QStringLiteral("Admission No. is not valid"), vbOK).answer(QStringLiteral("Admission No. is not valid"), vbOK);
    issue(QStringLiteral("Z-9"), QStringLiteral("B-2"), day);
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From BookVoucher")).toInt(), 1);

    // Returned by another member: refused; by the borrower: stored, the book back.
    boxes.answer(QStringLiteral("Book has not been issued to this person"), vbOK)
        .answer(QStringLiteral("Book has not been issued to this person"), vbOK);
    receive(QStringLiteral("A-102"), QStringLiteral("B-1"), QString(), day.addDays(5));
    boxes.answer(QStringLiteral("Book has not been issued, hence can not be returned"), vbOK)
        .answer(QStringLiteral("Book has not been issued, hence can not be returned"), vbOK);
    receive(QStringLiteral("A-101"), QStringLiteral("B-2"), QString(), day.addDays(5));
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From BookVoucher")).toInt(), 1);
    boxes.answer(QStringLiteral("Book has been received successfully."), vbOK);
    // The typed 12.50 is stored as the number 12.5. The closing 1 in the row below is the issue
    // this return answers, and that link is what later pairs the two in the ledger.
    receive(QStringLiteral("A-101"), QStringLiteral("B-1"), QStringLiteral("12.50"), day.addDays(5));
    EXPECT_EQ(rows(QStringLiteral("Select BookVoucherID, SrNo, TransactionType, CardID, Name, BookID, TotalFine, Remarks, IssueID"
                                  " From BookVoucher Where TransactionType = 'Receive'")),
              QStringList{"2|1|Receive|901|Anu|1|12.5|torn cover|1"});
    // The return clears every issue column and not just the status, so nothing of the borrower
    // stays on the book.
    EXPECT_EQ(bookIssue(QStringLiteral("B-1")), QStringLiteral("Available|0|||0|0|"));

    boxes.answer(QStringLiteral("Book has been issued successfully."), vbOK);
    issue(QStringLiteral("A-101"), QStringLiteral("B-2"), day.addDays(7));
    // Entry 3 is the second issue: its Sr. No. is 2 because the return in between, entry 2, is not
    // counted.
    EXPECT_EQ(value(QStringLiteral("Select SrNo From BookVoucher Where BookVoucherID = 3")).toInt(), 2);

    // The registers over their period, the ledger with and without a return.
    w->dtpFromDate->setValue(day);
    // The period ends on the sixth day after the first issue. The second issue, on the seventh,
    // stays out, and the register lists entry 1 alone. Both dates are set before the panel is
    // chosen, so the list is filled for them.
    w->dtpToDate->setValue(day.addDays(6));
    panel(w->cmdBookIssueRegister);
    EXPECT_EQ(column(w->lv2, 0), QStringList{"1"});
    EXPECT_EQ(rowOf(w->lv2, 0), (QStringList{"1", "03-06-2024", "1", "0", "B-1", "Anu", "12", "Gitanjali", "Tagore", "Science",
                                             "NBT", "", ""}));
    w->dtpFromDate1->setValue(day);
    // The return was made on this very day, so finding it below shows that the To day belongs to
    // the period.
    w->dtpToDate1->setValue(day.addDays(5));
    panel(w->cmdBookReceiveRegister);
    EXPECT_EQ(rowOf(w->LV3, 0).mid(12), (QStringList{"", "12.5", "torn cover"}));
    panel(w->cmdBookLedger);
    w->dtpFromDate2->setValue(day);
    // Wide enough for both issues. Unlike the registers, the ledger waits for its own OK button,
    // so its dates can be set after the panel is chosen.
    w->dtpToDate2->setValue(day.addDays(10));
    click(w->cmdOK);
    EXPECT_EQ(w->lv4->ListItemsCount(), 0);   // no member looked up
    boxes.answer(QStringLiteral("Admission No. does not exist"), vbOK);
    w->txtCardNo->setText(QStringLiteral("nobody"));
    enter(w->txtCardNo);
    w->txtCardNo->setText(QStringLiteral("A-101"));
    enter(w->txtCardNo);
    EXPECT_EQ(w->txtGroupName->text(), QStringLiteral("VII (B)"));
    click(w->cmdOK);
    ASSERT_EQ(w->lv4->ListItemsCount(), 2);
    // One ledger line joins an issue with its return: lent on the 3rd, back on the 8th, fine 12.5
    // and the return's remark.
    EXPECT_EQ(rowOf(w->lv4, 0), (QStringList{"1", "1", "Tagore", "Gitanjali", "B-1", "03-06-2024", "08-06-2024", "", "12.5", "",
                                             "torn cover"}));
    // From column 6 on the line tells about the return. The book still out has "---" in each of
    // these places.
    EXPECT_EQ(rowOf(w->lv4, 1).mid(6), (QStringList{"---", "---", "---", "---", "---"}));

    // An issue opened from the ledger shows the member's own admission number;
    // its member cannot be changed; Close goes back to the (empty) ledger.
    openLine(w->lv4, 0);
    EXPECT_EQ(w->OpenedFromList, 7);
    EXPECT_EQ(w->cmdIssue->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(w->txtAdmissionNo->text(), QStringLiteral("A-101"));
    // Tries to pass a stored issue on to another member. The box that follows is answered whatever
    // its text, and the card stored must still be 901, the first borrower's.
    w->txtAdmissionNo->setText(QStringLiteral("A-102"));
    boxes.answer(vbOK);
    click(w->cmdIssue);
    EXPECT_EQ(value(QStringLiteral("Select CardID From BookVoucher Where BookVoucherID = 1")).toInt(), 901);
    // Returned, so it cannot be deleted.
    boxes.answer(QStringLiteral("This book has been returned against this issue, hence the issue can not be deleted"), vbOK);
    // Entry 2 carries IssueID 1. While that return stands, its issue cannot go, so the pair has to
    // be deleted with the return first, as done below.
    click(w->cmdDelete1);
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From BookVoucher")).toInt(), 3);
    click(w->cmdClose);
    EXPECT_TRUE(w->fraBookLedger->isVisible());
    EXPECT_EQ(w->lv4->ListItemsCount(), 0);

    // The return deleted: the book goes back to its borrower.
    w->dtpFromDate1->setValue(day);
    panel(w->cmdBookReceiveRegister);
    openLine(w->LV3, 0);
    EXPECT_EQ(w->txtIssueID1->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtRemarks2->text(), QStringLiteral("torn cover"));
    boxes.answer(QStringLiteral("Title: Gitanjali\rName: Anu\r\rAre you sure you want to Delete this Contact?"), vbYes)
        .answer(QStringLiteral("Book Receive Entry Deleted."), vbOK);
    click(w->cmdDelete2);
    // Deleting the return undoes it on the book as well. The columns read exactly as after the
    // first issue, down to the old date, and not as a new issue of today.
    EXPECT_EQ(bookIssue(QStringLiteral("B-1")), QStringLiteral("Issue|1|Anu|12|901|0|03-06-2024"));
    // Then the issue may go, and frees the book.
    panel(w->cmdIssueBook);
    w->LoadIssueVoucher(1);
    boxes.answer(QStringLiteral("Title: Gitanjali\rName: Anu\r\rAre you sure you want to Delete this Contact?"), vbYes)
        .answer(QStringLiteral("Book Issue Entry Deleted."), vbOK);
    click(w->cmdDelete1);
    EXPECT_EQ(bookIssue(QStringLiteral("B-1")), QStringLiteral("Available|0|||0|0|"));
    // Issue and return of B-1 are both gone; the row left is entry 3, the issue of B-2.
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From BookVoucher")).toInt(), 1);
}

// A book, an issue or a return listed before another desk deleted it:
// opening it from its list says so in words, and the list is read again.
TEST_F(Library, ARecordDeletedSinceItWasListedIsToldWhenOpened)
{
    threeBooksOneReturned();
    const QDate today = QDate::currentDate();
    // The entries are dated today. A period from yesterday to tomorrow keeps them listed even if
    // midnight passes while the test runs.
    for (forms::DatePicker* from : {w->dtpFromDate, w->dtpFromDate1})
        from->setValue(today.addDays(-1));
    for (forms::DatePicker* to : {w->dtpToDate, w->dtpToDate1})
        to->setValue(today.addDays(1));
    // Each line ties a panel to its list, one record shown there, the statement that removes it
    // and the word the message uses. The three records are separate, so an earlier deletion does
    // not disturb a later line.
    const struct {
        controls::DrawnButton* panel;
        forms::ModelListView* list;
        const char* id;
        const char* gone;
        const char* noun;
    } lists[] = {
        {w->cmdListOfBooks, w->lv1, "3", "Delete From Book Where BookID = 3", "book"},
        {w->cmdBookIssueRegister, w->lv2, "3", "Delete From BookVoucher Where BookVoucherID = 3", "entry"},
        {w->cmdBookReceiveRegister, w->LV3, "2", "Delete From BookVoucher Where BookVoucherID = 2", "entry"},
    };
    const auto other = otherDesk();
    for (const auto& l : lists) {
        SCOPED_TRACE(l.gone);
        // The list has to be read while the record still exists. Only then does the other desk
        // delete it, which leaves a line on the screen with no record behind it.
        panel(l.panel);
        const int row = int(column(l.list, 0).indexOf(QLatin1String(l.id)));
        // indexOf gives -1 when the record is not listed. The test stops here then, before a
        // missing row is opened.
        ASSERT_GE(row, 0);
        other->Execute(QLatin1String(l.gone));
        boxes.answer(QStringLiteral("This ") + QLatin1String(l.noun) +
                         QStringLiteral(" was deleted in another window or at another desk since it was listed."),
                     vbOK);
        openLine(l.list, row);
        settle();
        // The line is gone without the panel being chosen again, so the failed opening itself
        // refilled the list.
        EXPECT_FALSE(column(l.list, 0).contains(QLatin1String(l.id)));
        EXPECT_TRUE(l.list->isVisible());
        EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
    }
}

TEST_F(Library, AReturnOfABookIssuedAgainSinceCannotBeDeleted)
{
    book(1, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
    open();
    boxes.answer(vbOK);
    issue(QStringLiteral("A-101"), QStringLiteral("B-1"));
    boxes.answer(vbOK);
    receive(QStringLiteral("A-101"), QStringLiteral("B-1"));
    boxes.answer(vbOK);
    // Entry 3 lends B-1 to another member. Undoing return 2 now would give the book back to A-101
    // while A-102 has it.
    issue(QStringLiteral("A-102"), QStringLiteral("B-1"));
    const QString out = bookIssue(QStringLiteral("B-1"));
    panel(w->cmdReceiveBook);
    w->LoadReceiveVoucher(2);
    // Yes answers the question and OK the refusal, so in this case the check follows the question
    // and does not replace it.
    boxes.answer(vbYes).answer(vbOK);
    click(w->cmdDelete2);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("issued again"))) << boxes.last().text.toStdString();
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From BookVoucher")).toInt(), 3);
    EXPECT_EQ(bookIssue(QStringLiteral("B-1")), out);

    // Stepping through the returns and issues by date.
    panel(w->cmdIssueBook);
    // The issues are entries 1 and 3, with the return, entry 2, between them. Last gives 3 and
    // First gives 1.
    click(w->cmdLast1);
    EXPECT_EQ(w->txtBookVoucherID->text(), QStringLiteral("3"));
    click(w->cmdFirst1);
    EXPECT_EQ(w->txtBookVoucherID->text(), QStringLiteral("1"));
    // The first issue is loaded, so there is nothing before it to step to.
    boxes.answer(QStringLiteral("No More Records"), vbOK);
    click(w->cmdPrev1);
}

TEST_F(Library, ASaveFailingHalfWayChangesNoBookAndNoEntry)
{
    book(1, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
    open();
    // Makes each update of Book fail in the middle of a save. Inserts are not touched, so the new
    // BookVoucher row can be written before the book's own change aborts.
    raw("Create Trigger fail_book Before Update On Book Begin Select Raise(Abort, 'disk went away'); End;");
    // Both tables are kept as one list. If the entry and the book were not saved in one
    // transaction, the entry would remain here without its book.
    const QStringList before = rows(QStringLiteral("Select * From Book")) + rows(QStringLiteral("Select * From BookVoucher"));
    boxes.answer(vbOK);
    issue(QStringLiteral("A-101"), QStringLiteral("B-1"));
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Error No. : "))) << boxes.last().text.toStdString();
    EXPECT_EQ(rows(QStringLiteral("Select * From Book")) + rows(QStringLiteral("Select * From BookVoucher")), before);
    EXPECT_EQ(w->txtAdmissionNo->text(), QStringLiteral("A-101"));   // the panel keeps the entry

    // A renamed book keeps its old title everywhere.
    exec(QStringLiteral("Insert Into BookVoucher (BookVoucherID, TransactionType, BookID, Title) Values (1, 'Issue', 1, 'Gitanjali')"));
    panel(w->cmdListOfBooks);
    openLine(w->lv1, 0);
    // The rename writes the title to the book and to its entries. With the book's part failing,
    // the copy in BookVoucher must keep the old title too.
    w->txtTitle->setText(QStringLiteral("Song Offerings"));
    boxes.answer(vbOK);
    click(w->cmdNew);
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Error No. : ")));
    EXPECT_EQ(value(QStringLiteral("Select Title From BookVoucher")).toString(), QStringLiteral("Gitanjali"));
    // The button has to be usable again after a failed save, so the user can try once more with
    // the same entry.
    EXPECT_TRUE(w->cmdNew->isEnabled());
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
}

TEST_F(Library, SearchPairsMatchByColumnChoiceAndAnEmptyBoxHidesNothing)
{
    book(1, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
    book(2, QStringLiteral("B-2"), QStringLiteral("Wings of Fire"), QStringLiteral("abdul Kalam"));
    book(3, QStringLiteral("B-3"), QStringLiteral("Anonymous"), QString());
    // Null and not an empty text: a comparison with null is not true in SQL, so a plain filter
    // would lose this book even for an empty search. The count of 3 after opening shows that it is
    // kept.
    exec(QStringLiteral("Update Book Set Author = Null Where BookID = 3"));
    open();
    EXPECT_EQ(w->txtNetFees->text(), QStringLiteral("3"));
    w->txtSearch1->setText(QStringLiteral("A"));
    // The search looks at the beginning of the author, in any letter case: "A" finds "abdul Kalam"
    // but not "Tagore", which merely contains the letter. The count box follows the filtered list.
    EXPECT_EQ(column(w->lv1, 1), QStringList{"B-2"});
    EXPECT_EQ(w->txtNetFees->text(), QStringLiteral("1"));
    w->txtSearch1->clear();
    chooseComboItem(w->cboSearch, QStringLiteral("Title"));
    w->txtSearch->setText(QStringLiteral("g'"));   // any character: the text is a parameter
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
    w->txtSearch->setText(QStringLiteral("g"));
    // "Gitanjali" begins with the letter; "Wings of Fire" has it inside and stays out.
    EXPECT_EQ(column(w->lv1, 1), QStringList{"B-1"});

    // A register lists its From and To days, not the day after.
    const struct { int id; const char* name; int day; } entries[] = {{1, "Anu", 1}, {2, "Binu", 5}, {3, "Anu", 6}};
    for (const auto& e : entries)
        exec(QStringLiteral("Insert Into BookVoucher (BookVoucherID, SrNo, [Date], TransactionType, Name, AccessionNo)"
                            " Values (?, ?, ?, 'Issue', ?, ?)"),
             {e.id, e.id, QDateTime(QDate(2024, 6, e.day), QTime(0, 0), Qt::UTC), QString::fromLatin1(e.name),
              QStringLiteral("B-%1").arg(e.id)});
    w->dtpFromDate->setValue(QDate(2024, 6, 1));
    w->dtpToDate->setValue(QDate(2024, 6, 5));
    panel(w->cmdBookIssueRegister);
    EXPECT_EQ(column(w->lv2, 0), (QStringList{"1", "2"}));
    // Searched by name, the column chosen when the window opens. "b" leaves Binu, entry 2.
    w->txtSearch3->setText(QStringLiteral("b"));
    EXPECT_EQ(column(w->lv2, 0), QStringList{"2"});
}

TEST_F(Library, TheExportTakesThePanelsListUnderItsTitle)
{
    book(1, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
    // Stores one issue and one return for today, so that each register has a line. The first
    // letter of the kind picks the identifier: 1 for the issue, 2 for the return.
    for (const char* kind : {"Issue", "Receive"})
        exec(QStringLiteral("Insert Into BookVoucher (BookVoucherID, SrNo, [Date], TransactionType, CardID, Name, IssueID)"
                            " Values (?, 1, ?, ?, 901, 'Anu', 1)"),
             {kind[0] == 'I' ? 1 : 2, QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC), QString::fromLatin1(kind)});
    QStringList opened;
    // Stands in for opening the written file: it notes the path and reports success, so no
    // spreadsheet program is started.
    setSpreadsheetOpener([&opened](const QString& path) {
        opened << path;
        return true;
    });
    open();
    const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    QStringList titles;
    click(w->cmdExcel);
    panel(w->cmdBookIssueRegister);
    click(w->cmdExcel);
    panel(w->cmdBookReceiveRegister);
    click(w->cmdExcel);
    panel(w->cmdBookLedger);
    w->txtCardNo->setText(QStringLiteral("A-101"));
    // The ledger's title names the member, so a member is looked up before its export.
    enter(w->txtCardNo);
    click(w->cmdOK);
    click(w->cmdExcel);
    panel(w->cmdNewBook);
    click(w->cmdExcel);   // an entry panel exports nothing
    // The opener holds a reference to a local list and has to be taken back before that list goes
    // out of scope.
    setSpreadsheetOpener({});
    // Five presses, four files. Checked by an assertion, as the comparison of titles below makes
    // sense only when the files are all there.
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(sheetTitles(opened), (QStringList{QStringLiteral("LIST OF BOOKS"),
                                                QStringLiteral("BOOKS ISSUED FROM ") + today + QStringLiteral(" TO ") + today,
                                                QStringLiteral("BOOKS RECEIVED REGISTER FROM ") + today + QStringLiteral(" TO ") + today,
                                                QStringLiteral("BOOKS LEDGER OF A-101 FROM ") + today + QStringLiteral(" TO ") + today}));
    // Removes the folder of each file with everything in it, so this relies on an export having a
    // folder to itself.
    for (const QString& path : opened)
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
}

// Random issues and returns through the window: the books' issue columns,
// the count and the ledger agree with the stored entries.
TEST_F(Library, TheBooksStateAgreesWithTheEntriesAfterRandomIssuesAndReturns)
{
    for (int i = 1; i <= 8; ++i)
        book(i, QStringLiteral("C-%1").arg(i), QStringLiteral("Title %1").arg(i), QStringLiteral("Author %1").arg(i));
    open();
    const QStringList members{QStringLiteral("A-101"), QStringLiteral("A-102"), QStringLiteral("33B")};
    // A fixed seed gives the same steps on each run, so a failure can be repeated.
    QRandomGenerator random(44);
    const QDate start(2024, 7, 1);
    for (int step = 0; step < 40; ++step) {
        // The upper bound is left out of the range: numbers 1 to 8 are drawn, matching the eight
        // books above.
        const QString accession = QStringLiteral("C-%1").arg(random.bounded(1, 9));
        // The stored status decides the step, a free book being issued and one that is out being
        // returned. Each step is therefore expected to succeed and queues the message of success.
        const QString status = value(QStringLiteral("Select Status From Book Where AccessionNo = ?"), {accession}).toString();
        // One day per step, so no two entries share a date and the ledger's order by date is
        // settled.
        const QDate on = start.addDays(step);
        if (status == QLatin1String("Available")) {
            boxes.answer(QStringLiteral("Book has been issued successfully."), vbOK);
            issue(members.at(random.bounded(3)), accession, on);
        } else {
            // A return is accepted only from the borrower, so the member is read back from the
            // book: card first, then the admission number that the panel asks for.
            const double card = value(QStringLiteral("Select CardID From Book Where AccessionNo = ?"), {accession}).toDouble();
            const QString regn = value(QStringLiteral("Select RegnNo From Account Where AccountID = ?"), {card}).toString();
            boxes.answer(QStringLiteral("Book has been received successfully."), vbOK);
            receive(regn, accession, QString::number(step), on);
        }
    }
    panel(w->cmdListOfBooks);
    EXPECT_EQ(w->txtNetFees->text().toInt(), value(QStringLiteral("Select Count(*) From Book")).toInt());
    auto bookRows = db().OpenRecordset(QStringLiteral("Select Status, IssueID, CardID, BookID From Book"));
    for (; !bookRows->Eof(); bookRows->MoveNext()) {
        const QString status = bookRows->Fields(0).Value().toString();
        const QVariant issueId = bookRows->Fields(1).Value();
        const QVariant bookId = bookRows->Fields(3).Value();
        // Counts the book's issues that no return points to. That must be one for a book that is
        // out and none for a book on the shelf, however often it was lent before.
        const int open = value(QStringLiteral("Select Count(*) From BookVoucher As i Where i.TransactionType = 'Issue'"
                                              " And i.BookID = ? And Not Exists (Select 1 From BookVoucher As r"
                                              " Where r.IssueID = i.BookVoucherID)"),
                               {bookId})
                             .toInt();
        if (status == QLatin1String("Issue")) {
            EXPECT_EQ(open, 1);
            // The book's IssueID must lead to an issue of this same book, and the card on both
            // sides must agree.
            EXPECT_EQ(value(QStringLiteral("Select CardID From BookVoucher Where BookVoucherID = ? And TransactionType = 'Issue'"
                                           " And BookID = ?"),
                            {issueId, bookId}),
                      bookRows->Fields(2).Value());
        } else {
            EXPECT_EQ(status, QStringLiteral("Available"));
            EXPECT_EQ(open, 0);
        }
    }
    panel(w->cmdBookLedger);
    // The steps cover days 0 to 39; the ledger asks for days 5 to 30, so there are entries on both
    // sides that must stay out.
    w->dtpFromDate2->setValue(start.addDays(5));
    w->dtpToDate2->setValue(start.addDays(30));
    for (const QString& m : members) {
        w->txtCardNo->setText(m);
        enter(w->txtCardNo);
        click(w->cmdOK);
        const QVariant card = value(QStringLiteral("Select AccountID From Account Where RegnNo = ?"), {m});
        QStringList expected;
        // Rebuilds the ledger from the tables: one issue per line, with a count of the returns
        // pointing to it. The return's own date is not limited, so a book brought back after the
        // period still counts as returned.
        auto issues = db().OpenRecordset(QStringLiteral("Select BookVoucherID, (Select Count(*) From BookVoucher As r Where"
                                                        " r.IssueID = i.BookVoucherID) From BookVoucher As i Where"
                                                        " TransactionType = 'Issue' And CardID = ? And [Date] Between ? And ?"
                                                        " Order By [Date]"),
                                         {card, QDateTime(start.addDays(5), QTime(0, 0), Qt::UTC),
                                          QDateTime(start.addDays(30), QTime(0, 0), Qt::UTC)});
        for (; !issues->Eof(); issues->MoveNext())
            expected << CStr(issues->Fields(0).Value()) + (issues->Fields(1).Value().toInt() ? QStringLiteral("+") : QStringLiteral("-"));
        QStringList listed;
        // Each line becomes its issue's identifier with "+" for returned or "-" for still out, so
        // 7+ means issue 7 came back. Column 6 holds "---" while there is no return. Comparing
        // lists checks the order as well.
        for (int r = 0; r < w->lv4->ListItemsCount(); ++r)
            listed << w->lv4->text(r, 1) + (w->lv4->text(r, 6) == QLatin1String("---") ? QStringLiteral("-") : QStringLiteral("+"));
        EXPECT_EQ(listed, expected) << m.toStdString();
    }
}

TEST_F(Library, ABookUpdateOverAnotherDesksIssueOrDeletionIsToldAndLosesNothing)
{
    book(1, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
    open();
    const auto other = otherDesk();
    panel(w->cmdListOfBooks);
    openLine(w->lv1, 0);
    // The book must be loaded before the other desk writes; otherwise the window would read the
    // new values and see no change.
    ASSERT_EQ(w->txtBookID->text(), QStringLiteral("1"));
    // Issued at another desk while this one renames it: reloaded, the issue stands.
    other->Execute(QStringLiteral("Update Book Set Status = 'Issued', Name = 'Anu', CardNo = 12 Where BookID = 1"));
    w->txtTitle->setText(QStringLiteral("Gitanjali, revised"));
    // No drops what was typed and loads the stored book: the title goes back to "Gitanjali", and
    // the other desk's status and name stay as written.
    boxes.answer(changedAtAnotherDesk(QStringLiteral("book")), vbNo);
    click(w->cmdNew);
    EXPECT_EQ(rows(QStringLiteral("Select Title, Status, Name From Book")), QStringList{"Gitanjali|Issued|Anu"});
    EXPECT_EQ(w->txtTitle->text(), QStringLiteral("Gitanjali"));
    EXPECT_EQ(w->lblStatus->text(), QStringLiteral("Issued"));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    // Deleted at another desk: told, nothing written back.
    other->Execute(QStringLiteral("Delete From Book Where BookID = 1"));
    w->txtTitle->setText(QStringLiteral("Gitanjali, revised"));
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("book")), vbOK);
    click(w->cmdNew);
    // A count of 0 shows that the update did not put the deleted book back as a new row.
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From Book")).toInt(), 0);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(Library, AnIssueOrReturnUpdateOverAnotherDesksChangeOrDeletionIsTold)
{
    book(1, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
    open();
    boxes.answer(vbOK);
    issue(QStringLiteral("A-101"), QStringLiteral("B-1"));
    boxes.answer(vbOK);
    receive(QStringLiteral("A-101"), QStringLiteral("B-1"));
    const auto other = otherDesk();
    // The return's fine changed at another desk: reloaded, it stands and shows.
    panel(w->cmdReceiveBook);
    // Entry 2 is the return. It is loaded before the other desk sets its fine to 20, so the 5
    // typed here rests on values no longer stored.
    w->LoadReceiveVoucher(2);
    other->Execute(QStringLiteral("Update BookVoucher Set TotalFine = 20 Where BookVoucherID = 2"));
    w->txtFine->setText(QStringLiteral("5"));
    boxes.answer(changedAtAnotherDesk(QStringLiteral("entry")), vbNo);
    click(w->cmdReceive);
    EXPECT_EQ(value(QStringLiteral("Select TotalFine From BookVoucher Where BookVoucherID = 2")).toDouble(), 20);
    // After No the panel shows the other desk's 20 in place of the typed 5 and stays at "&Update",
    // ready for another try.
    EXPECT_EQ(w->txtFine->text(), QStringLiteral("20"));
    EXPECT_EQ(w->cmdReceive->Caption(), QStringLiteral("&Update"));
    // The issue deleted at another desk: told, and not written back.
    panel(w->cmdIssueBook);
    w->LoadIssueVoucher(1);
    other->Execute(QStringLiteral("Delete From BookVoucher Where BookVoucherID = 1"));
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("entry")), vbOK);
    click(w->cmdIssue);
    // The update found no row to change and must not have inserted one under the old identifier.
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From BookVoucher Where BookVoucherID = 1")).toInt(), 0);
    EXPECT_EQ(boxes.pending(), 0);
}

// The fine is free text, but one that is not wholly an amount is refused by
// name and nothing is stored, never its leading number; grouping commas and
// digits of other scripts read as in the amount boxes.
TEST_F(Library, AFineThatIsNotWhollyAnAmountIsRefused)
{
    open();
    int books = 0;
    const QList<AmountBox> fine = {
        {"fine", "Fine (If Any)",
         [&](const QString& text, bool typed) {
             // Each text tried needs a return of its own, and a book can be returned only while it
             // is out. So each call puts a new book, F-1, F-2 and so on, on the shelf and issues
             // it first.
             const QString accession = QStringLiteral("F-%1").arg(++books);
             book(books, accession, QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
             boxes.answer(vbOK);
             issue(QStringLiteral("A-101"), accession);
             panel(w->cmdReceiveBook);
             w->txtAdmissionNo2->setText(QStringLiteral("A-101"));
             enter(w->txtAdmissionNo2);
             w->txtAccessionNo2->setText(accession);
             enter(w->txtAccessionNo2);
             replaceText(w->txtFine, text, typed);
             // One answer for whichever box follows, the message of success or the refusal, since
             // this lambda is used for texts of both sorts.
             boxes.answer(vbOK);
             click(w->cmdReceive);
             settle();
         },
         [this] {
             // Read in the order of the entries, so the stored fines come in the order in which
             // their texts were typed.
             return storedValues(db(), "Select TotalFine From BookVoucher Where TransactionType = 'Receive'"
                                       " Order By BookVoucherID");
         },
         AmountBox::Keys::Free},
    };
    expectAmountBoxes(fine, boxes, [] {});
    // The helper below puts in books 1 to 3 and opens a window of its own. The books and entries
    // of the first half would clash with these identifiers, so windows, answers and rows are all
    // cleared. Until open() runs again, w must not be used.
    unloadAllWindows();
    settle();
    boxes.clear();
    exec(QStringLiteral("Delete From BookVoucher"));
    exec(QStringLiteral("Delete From Book"));

    threeBooksOneReturned();   // B-2 is out with A-101
    const QString receives = QStringLiteral("Select Count(*) From BookVoucher Where TransactionType = 'Receive'");
    // Texts that reading just the leading digits would accept in part: "12 rupees" would give 12
    // and "1e5" would give 1. The comma in "12,50" does not group thousands, so that text is
    // refused and not read as 1250.
    for (const char* fine : {"12,50", "1.500.00", "1e5", "-5", "12 rupees", "abc"}) {
        SCOPED_TRACE(fine);
        boxes.answer(QStringLiteral("Fine (If Any): \"%1\" is not an amount").arg(QLatin1String(fine)), vbOK);
        receive(QStringLiteral("A-101"), QStringLiteral("B-2"), QLatin1String(fine));
        EXPECT_EQ(boxes.pending(), 0);
        // The one return is that of B-1, made by the helper; none of these texts may add another.
        EXPECT_EQ(value(receives).toInt(), 1);
        EXPECT_TRUE(w->txtFine->hasFocus());
        // B-2 must still be out after each refusal. The same book serves the whole loop and the
        // accepted return after it.
        EXPECT_EQ(bookIssue(QStringLiteral("B-2")).section(u'|', 0, 0), QStringLiteral("Issue"));
    }
    boxes.answer(QStringLiteral("Book has been received successfully."), vbOK);
    receive(QStringLiteral("A-101"), QStringLiteral("B-2"), QString::fromUtf8("१,२५०.५०"));
    // Devanagari digits with a grouping comma after the first one: they read as 1,250.50 and are
    // stored as 1250.5.
    EXPECT_EQ(value(QStringLiteral("Select TotalFine From BookVoucher Where TransactionType = 'Receive' And BookID = 2"))
                  .toDouble(),
              1250.5);
}

// A delete checks what the window read, as its update does: another desk's
// change since is told; No reloads and deletes nothing, Yes deletes.
TEST_F(Library, ADeleteOverAnotherDesksChangeAsksFirst)
{
    threeBooksOneReturned();
    ASSERT_EQ(value(QStringLiteral("Select Count(*) From BookVoucher")).toInt(), 3);
    const auto other = otherDesk();
    struct Case {
        const char* noun;
        std::function<void()> load;
        controls::DrawnButton* del;
        QString change;   // a column to ?
        // Two different values for the one statement. After the first, answering No loads it into
        // the window, so writing the same value again would be no change and the second question
        // would not come.
        QVariantList values;
        QString count;
    };
    // The buttons are read from w while this list is built, so the window has to be open by then;
    // the helper above sees to it. The load lambdas run later, once per case.
    const QList<Case> cases = {
        {"book", [&] { panel(w->cmdNewBook); w->ModifyFields(3); }, w->cmdDelete,
         QStringLiteral("Update Book Set Publisher = ? Where BookID = 3"), {QStringLiteral("Penguin"), QStringLiteral("Indian Thought")},
         QStringLiteral("Select Count(*) From Book Where BookID = 3")},
        {"entry", [&] { panel(w->cmdIssueBook); w->LoadIssueVoucher(3); }, w->cmdDelete1,
         QStringLiteral("Update BookVoucher Set Remarks = ? Where BookVoucherID = 3"), {QStringLiteral("a"), QStringLiteral("b")},
         QStringLiteral("Select Count(*) From BookVoucher Where BookVoucherID = 3")},
        {"entry", [&] { panel(w->cmdReceiveBook); w->LoadReceiveVoucher(2); }, w->cmdDelete2,
         QStringLiteral("Update BookVoucher Set TotalFine = ? Where BookVoucherID = 2"), {20, 30},
         QStringLiteral("Select Count(*) From BookVoucher Where BookVoucherID = 2")},
    };
    // The records are chosen so that no other rule stops the delete: book 3 has no entries, issue
    // 3 has no return, and the book of return 2 has not been lent again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count.toStdString());
        c.load();
        other->Execute(c.change, {c.values[0]});
        // Yes answers the usual delete question and No the one about the other desk's change. The
        // row stays, and the window now holds its present values.
        boxes.answer(vbYes).answer(changedAtAnotherDeskAtDelete(QString::fromLatin1(c.noun)), vbNo);
        click(c.del);
        settle();
        EXPECT_EQ(value(c.count).toInt(), 1);
        other->Execute(c.change, {c.values[1]});
        // The same again after a new change: Yes to delete, Yes to delete in spite of the change,
        // then OK for the message that it is done.
        boxes.answer(vbYes).answer(changedAtAnotherDeskAtDelete(QString::fromLatin1(c.noun)), vbYes).answer(vbOK);
        click(c.del);
        settle();
        EXPECT_EQ(value(c.count).toInt(), 0);
    }
    EXPECT_EQ(boxes.pending(), 0);
}

// A Delete refused for a use holds at the delete itself: a use made at another
// desk while the question is up stops it, and the book is left as that desk
// left it.
TEST_F(Library, AUseMadeAtAnotherDeskWhileTheQuestionIsUpStopsTheDelete)
{
    threeBooksOneReturned();
    const auto other = otherDesk();
    struct Case {
        std::function<void()> load;
        controls::DrawnButton* del;
        QString use;       // the other desk's, while the question is up
        QString refusal;
        QString count;     // of the record
    };
    // Each use concerns another record: book 3, issue 3 and the book of return 2. The new entries
    // take identifiers 7 and 8, clear of the existing 1 to 3, so the cases do not disturb one
    // another.
    const QList<Case> cases = {
        {[&] { panel(w->cmdNewBook); w->ModifyFields(3); }, w->cmdDelete,
         QStringLiteral("Insert Into BookVoucher (BookVoucherID, TransactionType, BookID) Values (7, 'Issue', 3)"),
         QStringLiteral("This book has  been used in transactions and can not be deleted"),
         QStringLiteral("Select Count(*) From Book Where BookID = 3")},
        {[&] { panel(w->cmdIssueBook); w->LoadIssueVoucher(3); }, w->cmdDelete1,
         QStringLiteral("Insert Into BookVoucher (BookVoucherID, TransactionType, IssueID, BookID) Values (8, 'Receive', 3, 2)"),
         QStringLiteral("This book has been returned against this issue, hence the issue can not be deleted"),
         QStringLiteral("Select Count(*) From BookVoucher Where BookVoucherID = 3")},
        // Issued again meanwhile: deleting the return would hand the book
        // back to its first borrower over the new issue.
        {[&] { panel(w->cmdReceiveBook); w->LoadReceiveVoucher(2); }, w->cmdDelete2,
         QStringLiteral("Update Book Set Status = 'Issue', IssueID = 9, Name = 'Meera' Where BookID = 1"),
         QStringLiteral("This book has been issued again since it was returned, hence the return can not be deleted"),
         QStringLiteral("Select Count(*) From BookVoucher Where BookVoucherID = 2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        c.load();
        // The action given with the answer runs while the question is on the screen. The record
        // was still free to delete when the button was pressed, so the refusal has to come from a
        // check made after the Yes.
        boxes.answer(vbYes, [&] { other->Execute(c.use); }).answer(c.refusal, vbOK);
        click(c.del);
        settle();
        EXPECT_EQ(value(c.count).toInt(), 1);
    }
    // The other desk's issue to Meera must stand untouched; a return deleted here would have
    // written the first borrower's data over it.
    EXPECT_EQ(value(QStringLiteral("Select IssueID From Book Where BookID = 1")).toInt(), 9);
    EXPECT_EQ(value(QStringLiteral("Select Name From Book Where BookID = 1")).toString(), QStringLiteral("Meera"));
    EXPECT_EQ(boxes.pending(), 0);
}

// An issue or a return saved at another desk at the very moment of this
// desk's save, after its look-up found the book free or out: the save checks
// the book inside its own transaction, refuses in words and stores nothing,
// so a book is never issued twice nor returned twice.
TEST_F(Library, AnIssueOrReturnTheOtherDeskSavedAtTheSameMomentIsRefused)
{
    book(1, QStringLiteral("B-1"), QStringLiteral("Gitanjali"), QStringLiteral("Tagore"));
    // Holds the other desk's writes back until this desk's transaction starts, which places them
    // between the look-up and the save's own check.
    AsThisDeskBegins moment;
    open();
    const auto other = otherDesk();
    const QDateTime on(QDate(2024, 6, 3), QTime(0, 0), Qt::UTC);
    // The control pointers let one loop drive both the issue and the return panel.
    struct Case {
        const char* kind;
        std::function<void()> before;   // this desk's entries first
        std::function<void()> otherSave;
        controls::DrawnButton* panelButton;
        QLineEdit* admission;
        QLineEdit* accession;
        controls::DrawnButton* save;
        QString refusal;
        QStringList stored;             // the entries, then the book, after it
    };
    const QList<Case> cases = {
        {"issue", [] {},
         [&] {
             // Does what a real save at the other desk does, in two statements: the entry for card
             // 902, then the book's issue columns pointing to it. The save here checks the book,
             // so the entry alone would not be enough.
             other->Execute(QStringLiteral("Insert Into BookVoucher (BookVoucherID, SrNo, [Date], TransactionType, CardID, BookID,"
                                           " AccessionNo, Name) Values (1, 1, ?, 'Issue', 902, 1, 'B-1', 'Binu')"),
                            {on});
             other->Execute(QStringLiteral("Update Book Set Status = 'Issue', IssueID = 1, Name = 'Binu', RollNo = '7',"
                                           " CardID = 902, CardNo = 0, IssueDate = '03-06-2024' Where BookID = 1"));
         },
         w->cmdIssueBook, w->txtAdmissionNo, w->txtAccessionNo1, w->cmdIssue,
         QStringLiteral("This book was issued at another desk since it was looked up; nothing was saved.\r"
                        "Book has been already issued to: \rBinu\rCard No:0\rAs on: 03-06-2024"),
         {"1|Issue|902", "Issue|1|Binu|7|902|0|03-06-2024"}},
        {"return",
         [&] {
             // There must be an issue before there can be a return. It becomes entry 1, the one
             // that the other desk's return names as its IssueID.
             boxes.answer(QStringLiteral("Book has been issued successfully."), vbOK);
             issue(QStringLiteral("A-101"), QStringLiteral("B-1"));
         },
         [&] {
             other->Execute(QStringLiteral("Insert Into BookVoucher (BookVoucherID, SrNo, [Date], TransactionType, CardID, BookID,"
                                           " AccessionNo, IssueID) Values (2, 1, ?, 'Receive', 901, 1, 'B-1', 1)"),
                            {on});
             other->Execute(QStringLiteral("Update Book Set Status = 'Available', IssueID = 0, CardID = 0, CardNo = 0, Name = '',"
                                           " IssueDate = '', RollNo = '' Where BookID = 1"));
         },
         w->cmdReceiveBook, w->txtAdmissionNo2, w->txtAccessionNo2, w->cmdReceive, QStringLiteral("This book was returned at another desk since it was looked up; nothing was saved."),
         {"1|Issue|901", "2|Receive|901", "Available|0|||0|0|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both cases use book B-1 and entry number 1, so the entries are removed and the book is
        // put back on the shelf before each.
        exec(QStringLiteral("Delete From BookVoucher"));
        exec(QStringLiteral("Update Book Set Status = 'Available', IssueID = 0, CardID = 0, CardNo = 0, Name = '',"
                            " IssueDate = '', RollNo = ''"));
        c.before();
        // The member and the book looked up, as the user does.
        panel(c.panelButton);
        c.admission->setText(QStringLiteral("A-101"));
        enter(c.admission);
        c.accession->setText(QStringLiteral("B-1"));
        enter(c.accession);
        // Drops the message of the issue made beforehand, so the count of messages below covers
        // this save alone.
        boxes.clear();
        boxes.answer(c.refusal, vbOK);
        // Armed after the look-ups and after the preparing issue, whose own save would otherwise
        // have set it off too early.
        moment.otherDesk(c.otherSave);
        click(c.save);
        settle();
        EXPECT_FALSE(moment.waiting());
        EXPECT_EQ(boxes.pending(), 0);
        // A single box: the look-ups had nothing to warn about, and the refusal was told once.
        EXPECT_EQ(boxes.messages().size(), 1) << boxes.last().text.toStdString();
        // Entries first, then the book. In the issue case the sole entry belongs to card 902, so
        // nothing was stored for A-101, and the book carries the other desk's borrower.
        EXPECT_EQ(rows(QStringLiteral("Select BookVoucherID, TransactionType, CardID From BookVoucher Order By BookVoucherID")) +
                      QStringList{bookIssue(QStringLiteral("B-1"))},
                  c.stored);
    }
}

} // namespace palvo::test::school
