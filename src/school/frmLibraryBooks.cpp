// The library's book master: a copy entered, changed, deleted and stepped
// through, with its barcode; and the routines every panel shares.

#include "school/frmLibrary.h"
#include "common/RecordIdentifiers.h"
#include "school/LibraryBuilder.h"

#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/dbModule.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "members/memberWidgets.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"
#include "school/bar39.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace palvo {

using controls::DrawnButton;
using forms::dialogs;
using memberWidgets::text;
using namespace vb;

namespace {

const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");

// The window's caption is empty: boxes titled with it show an empty title.
const QString kOwnTitle;

} // namespace

QFrame* frmLibrary::buildBookEntry()
{
    LibraryBuilder make(this);
    QFrame* f = make.frame("fraForm");
    auto* v = new QVBoxLayout(f);
    auto* buttons = new QHBoxLayout;
    cmdNew = make.button("cmdNew", kNew);
    cmdDelete = make.button("cmdDelete", QStringLiteral("&Delete"));
    cmdFirst = make.button("cmdFirst", QStringLiteral("|<<"));
    cmdPrev = make.button("cmdPrev", QStringLiteral("<<"));
    cmdNext = make.button("cmdNext", QStringLiteral(">>"));
    cmdLast = make.button("cmdLast", QStringLiteral(">>|"));
    for (DrawnButton* b : {cmdNew, cmdDelete, cmdFirst, cmdPrev, cmdNext, cmdLast}) {
        b->setMinimumSize(90, 32);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    fraBook = make.frame("fraBook");
    auto* g = new QGridLayout(fraBook);
    g->addWidget(make.title(QStringLiteral("NEW BOOK ENTRY")), 0, 0, 1, 4);
    txtDate = make.box("txtDate");
    txtAccessionNo = make.box("txtAccessionNo");
    txtBarcode = make.box("txtBarcode");
    txtTitle = make.box("txtTitle");
    cboAuthor = make.combo("cboAuthor");
    cboSubject = make.combo("cboSubject");
    cboPublisher = make.combo("cboPublisher");
    cboEdition = make.combo("cboEdition");
    txtYear = make.box("txtYear");
    txtPages = make.box("txtPages");
    txtVol = make.box("txtVol");
    cboSource = make.combo("cboSource");
    txtBillNo = make.box("txtBillNo");
    txtCost = make.box("txtCost");
    cboClass = make.combo("cboClass");
    txtBookNo = make.box("txtBookNo");
    txtWithdrawlNo = make.box("txtWithdrawlNo");
    cboRemarks = make.combo("cboRemarks");
    cboLocation = make.combo("cboLocation");
    cboTopic = make.combo("cboTopic");
    txtISBN = make.box("txtISBN");
    bookCombos_ = {cboAuthor, cboSubject, cboPublisher, cboEdition, cboLocation, cboTopic, cboSource, cboClass, cboRemarks};
    const struct { const char* caption; QWidget* w; } fields[] = {
        {"Accession No.", txtAccessionNo}, {"Barcode ID", txtBarcode}, {"Title", txtTitle}, {"Author", cboAuthor},
        {"Subject", cboSubject}, {"Publisher", cboPublisher}, {"Edition", cboEdition}, {"Year", txtYear},
        {"Pages", txtPages}, {"Vol", txtVol}, {"Location", cboLocation}, {"Topic", cboTopic}, {"ISBN ", txtISBN},
        {"Source", cboSource}, {"Bill No.", txtBillNo}, {"Cost", txtCost}, {"Class", cboClass},
        {"Book No.", txtBookNo}, {"Withdrawl No & Date", txtWithdrawlNo}, {"Remarks", cboRemarks}, {"Date", txtDate}};
    int i = 0;
    for (const auto& field : fields) {
        const int row = 1 + i % 11, col = 2 * (i / 11);
        g->addWidget(make.label(QString::fromLatin1(field.caption)), row, col);
        g->addWidget(field.w, row, col + 1);
        ++i;
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    picBarcodeImage = make.label(QString(), "picBarcodeImage");
    picBarcodeImage->setAutoFillBackground(true);
    forms::setBackColor(picBarcodeImage, 0xFFFFFF);
    picBarcodeImage->setFixedHeight(80);
    picBarcodeImage->hide();
    lblLastRegnNo = make.label(QString(), "lblLastRegnNo");
    lblStatus = make.label(QString(), "lblStatus");
    lblName = make.label(QString(), "lblName");

    auto* hidden = new QFrame(f);
    hidden->setObjectName(QStringLiteral("fraHidden"));
    hidden->hide();
    txtBookID = make.box("txtBookID", hidden);
    txtStatus = make.box("txtStatus", hidden);
    txtIssueID = make.box("txtIssueID", hidden);
    txtName1 = make.box("txtName1", hidden);
    txtRollNo1 = make.box("txtRollNo1", hidden);
    txtCardID1 = make.box("txtCardID1", hidden);
    txtCardNo1 = make.box("txtCardNo1", hidden);
    txtIssueDate = make.box("txtIssueDate", hidden);

    v->addLayout(buttons);
    v->addWidget(fraBook);
    auto* status = new QHBoxLayout;
    status->addWidget(lblLastRegnNo, 1);
    status->addWidget(lblStatus, 1);
    v->addLayout(status);
    v->addWidget(lblName);
    v->addWidget(picBarcodeImage, 0, Qt::AlignLeft);
    v->addStretch();
    return f;
}

void frmLibrary::connectBookEntry()
{
    hooks(cmdNew).Click = [this] { cmdNew_Click(); };
    hooks(cmdDelete).Click = [this] { deleteBook(); };
    hooks(cmdFirst).Click = [this] { stepBook(0); };
    hooks(cmdPrev).Click = [this] { stepBook(1); };
    hooks(cmdNext).Click = [this] { stepBook(2); };
    hooks(cmdLast).Click = [this] { stepBook(3); };

    const auto selectAll = [](QWidget* w) {
        if (auto* b = qobject_cast<QLineEdit*>(w))
            b->selectAll();
        else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
            c->lineEdit()->selectAll();
    };
    for (QWidget* w : std::initializer_list<QWidget*>{txtAccessionNo, txtTitle, cboAuthor, cboSubject, cboPublisher,
                                                      cboEdition, txtYear, txtPages, txtVol, cboLocation, cboTopic,
                                                      txtISBN, cboSource, txtBillNo, txtCost, cboClass, txtBookNo,
                                                      txtWithdrawlNo, cboRemarks, txtDate})
        hooks(w).GotFocus = [w, selectAll] { selectAll(w); };
    for (QWidget* w : std::initializer_list<QWidget*>{txtAccessionNo, txtTitle, cboAuthor, cboPublisher, cboEdition,
                                                      txtYear, txtPages, txtVol, cboLocation, cboTopic, txtISBN,
                                                      cboSource, txtBillNo, cboClass, txtBookNo, txtWithdrawlNo,
                                                      cboRemarks})
        hooks(w).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    SetAmountKeys(*this, txtCost);

    for (QComboBox* c : {cboAuthor, cboSubject, cboPublisher, cboEdition, cboTopic, cboSource, cboClass, cboRemarks}) {
        hooks(c).KeyDown = [this, c](int& KeyCode, int) {
            try {
                if (KeyCode == vbKeyReturn) {
                    const QString t = c->currentText();
                    if (t != t.toUpper())
                        c->setEditText(ProperCase(t));
                } else if (KeyCode == vbKeyDelete || KeyCode == vbKeyBack) {
                    session().SkipAutoComplete = true;
                } else if (KeyCode == vbKeyF2) {
                    cmdNew->setFocus();
                }
            } catch (const vb::Error& e) {
                ShowError(e.Number(), e.Description());
            }
        };
        if (c != cboRemarks)
            hooks(c).Change = [c] { ComboAutoComplete(c); };
    }
    hooks(txtTitle).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode != vbKeyReturn)
            return;
        if (txtTitle->text().isEmpty()) {
            txtTitle->setFocus();
            return;
        }
        capitalise(txtTitle);
    };
    hooks(txtAccessionNo).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn)
            followAccession();
    };
    hooks(txtAccessionNo).LostFocus = [this] {
        followAccession();
        checkAccessionOnLeave();
    };
    hooks(txtBarcode).Change = [this] { ShowBarcodeImage(); };
}

void frmLibrary::capitalise(QLineEdit* box)
{
    const QString t = box->text();
    if (t != t.toUpper())
        box->setText(ProperCase(t));
}

void frmLibrary::ShowBarcodeImage()
{
    if (txtBarcode->text().isEmpty()) {
        picBarcodeImage->hide();
        return;
    }
    picBarcodeImage->show();
    DrawBarcode39(txtBarcode->text(), picBarcodeImage);
}

void frmLibrary::ClearLibraryFields()
{
    followedBarcode_.clear();
    for (QLineEdit* b : boxes_)
        b->clear();
    for (QLabel* l : {lblLastRegnNo, lblName, lblStatus, lblIssuedOn})
        l->clear();
    for (QComboBox* c : bookCombos_) {
        c->clear();
        c->setEditText(QString());
    }
    ResetLibraryFieldColours();
}

void frmLibrary::LockEntryPanels()
{
    for (QFrame* f : {fraBook, fraIssue, fraBookReceive})
        f->setEnabled(false);
}

void frmLibrary::UnlockEntryPanels()
{
    for (QFrame* f : {fraBook, fraIssue, fraBookReceive})
        f->setEnabled(true);
}

void frmLibrary::ResetLibraryFieldColours()
{
    const long colour = FocusColourValue();
    for (QLineEdit* b : findChildren<QLineEdit*>())
        forms::setBackColor(b, colour);
    for (QComboBox* c : findChildren<QComboBox*>())
        forms::setBackColor(c, colour);
}

void frmLibrary::fillValueLists()
{
    static const char* const columns[] = {"Author", "Subject", "Publisher", "Edition", "Location", "Topic", "Source", "Class"};
    for (int i = 0; i < 8; ++i) {
        const QString c = QString::fromLatin1(columns[i]);
        FillComboText(bookCombos_.at(i), QStringLiteral("Select Distinct [") + c + QStringLiteral("] From Book Order By [") + c +
                                             QStringLiteral("]"),
                      false);
    }
}

void frmLibrary::cmdNew_Click()
{
    try {
        if (cmdNew->Caption() == kNew) {
            UnlockEntryPanels();
            cmdDelete->setEnabled(false);
            ClearLibraryFields();
            txtAccessionNo->setFocus();
            cmdNew->setCaption(kSave);
            ResetLibraryFieldColours();
            auto rs = db().OpenRecordset(QStringLiteral("SELECT * From Book Where BookID = (SELECT Max(BookID) From Book"
                                                        " Where AccessionNo <> '')"));
            if (!rs->Eof())
                lblLastRegnNo->setText(QStringLiteral("Last Accession No. = ") +
                                       text(rs->Fields(QStringLiteral("AccessionNo")).Value()));
            txtStatus->setText(QStringLiteral("Available"));
            fillValueLists();
            ShowBarcodeImage();
            return;
        }
        saveBook();
    } catch (const vb::Error& e) {
        cmdNew->setEnabled(true);
        showError(e.Number(), e.Description());
    }
}

void frmLibrary::saveBook()
{
    if (txtTitle->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Fill up Title"), vbInformation, kOwnTitle);
        txtTitle->setFocus();
        return;
    }
    const bool adding = cmdNew->Caption() == kSave;
    if (!adding && txtBookID->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("No Book has been Selected to Update\rPlease Double Click on the book which you wish to Update"),
                         vbInformation, kOwnTitle);
        txtTitle->setFocus();
        return;
    }
    // The issue and the return find a book by its accession number alone.
    if (txtAccessionNo->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Fill up Accession No."), vbInformation, kOwnTitle);
        txtAccessionNo->setFocus();
        return;
    }
    if (const auto c = bar39::unencodable(txtBarcode->text())) {
        // A character that shows nothing is named by its code.
        const QString shown = c->isPrint() ? QString(*c) : QStringLiteral("U+%1").arg(c->unicode(), 4, 16, QLatin1Char('0')).toUpper();
        dialogs().MsgBox(QStringLiteral("The Barcode ID can not hold the character \"") + shown +
                             QStringLiteral("\": a barcode shows only digits, capitals, blanks and - . $ / + %"),
                         vbInformation, kOwnTitle);
        txtBarcode->setFocus();
        return;
    }
    if (!AmountsHeld({{txtCost, QStringLiteral("Cost")}}))
        return;
    dao::Database& d = db();
    // Another book of the accession number, or of the barcode (a scanner
    // finds a book by it, read in capitals): the words of the clash, and
    // the box to put right; none when there is none.
    const auto clash = [&]() -> std::pair<QString, QLineEdit*> {
        const double self = adding ? -1.0 : Val(txtBookID->text());
        if (!d.OpenRecordset(QStringLiteral("Select BookID From Book Where AccessionNo = ? And BookID <> ?"),
                             {txtAccessionNo->text(), self})
                 ->Eof())
            return {QStringLiteral("Accession No. already Exists"), txtAccessionNo};
        if (txtBarcode->text().isEmpty())
            return {};
        auto holder = d.OpenRecordset(QStringLiteral("Select AccessionNo, Title From Book Where UCase(Barcode) = ?"
                                                     " And BookID <> ?"),
                                      {txtBarcode->text().toUpper(), self});
        if (holder->Eof())
            return {};
        return {QStringLiteral("The Barcode ID \"") + txtBarcode->text() + QStringLiteral("\" is already held by the book ") +
                    text(holder->Fields(QStringLiteral("AccessionNo")).Value()) + QStringLiteral(" (") +
                    text(holder->Fields(QStringLiteral("Title")).Value()) + u')',
                txtBarcode};
    };
    // Checked here too: a resumed or changed entry never passed the check on leaving the box.
    if (const auto [words, box] = clash(); box) {
        if (box == txtAccessionNo)
            dialogs().MsgBox(words, vbInformation);
        else
            dialogs().MsgBox(words, vbInformation, kOwnTitle);
        box->setFocus();
        return;
    }
    cmdNew->setEnabled(false);
    struct Reenable {
        DrawnButton* b;
        ~Reenable() { b->setEnabled(true); }
    } reenable{cmdNew};

    const QStringList columns{QStringLiteral("[Date]"), QStringLiteral("AccessionNo"), QStringLiteral("Barcode"),
                              QStringLiteral("Title"), QStringLiteral("Author"), QStringLiteral("Subject"),
                              QStringLiteral("Publisher"), QStringLiteral("Edition"), QStringLiteral("[Year]"),
                              QStringLiteral("Pages"), QStringLiteral("Vol"), QStringLiteral("[Source]"),
                              QStringLiteral("BillNo"), QStringLiteral("Cost"), QStringLiteral("[Class]"),
                              QStringLiteral("BookNo"), QStringLiteral("WithdrawlNo"), QStringLiteral("Remarks"),
                              QStringLiteral("Status"), QStringLiteral("IssueID"), QStringLiteral("Name"),
                              QStringLiteral("RollNo"), QStringLiteral("CardID"), QStringLiteral("CardNo"),
                              QStringLiteral("Location"), QStringLiteral("Topic"), QStringLiteral("ISBN"),
                              QStringLiteral("IssueDate")};
    QVariantList values{txtDate->text(), txtAccessionNo->text(), txtBarcode->text(), txtTitle->text(),
                        cboAuthor->currentText(), cboSubject->currentText(), cboPublisher->currentText(),
                        cboEdition->currentText(), txtYear->text(), txtPages->text(), txtVol->text(),
                        cboSource->currentText(), txtBillNo->text(), AmountValue(txtCost->text()), cboClass->currentText(),
                        txtBookNo->text(), txtWithdrawlNo->text(), cboRemarks->currentText()};
    if (adding)   // a new copy is on the shelf, whatever the boxes were left holding
        values << QStringLiteral("Available") << 0.0 << QString() << QString() << 0.0 << 0.0;
    else
        values << txtStatus->text() << Val(txtIssueID->text()) << txtName1->text() << txtRollNo1->text()
               << Val(txtCardID1->text()) << Val(txtCardNo1->text());
    values << cboLocation->currentText() << cboTopic->currentText() << txtISBN->text()
           << (adding ? QString() : txtIssueDate->text());

    double id = 0;
    const auto write = [&] {
        dao::Transaction tx(d);
        if (!adding)
            bookRead_.check(d);
        // And again here: another desk may have saved such a book since.
        if (const auto [words, box] = clash(); box)
            RefuseReferred(words + QStringLiteral("; nothing was saved."));
        id = adding ? TakeIdentifier(d, QStringLiteral("Book")) : Val(txtBookID->text());
        writeRow(d, QStringLiteral("Book"), QStringLiteral("BookID"), id, columns, values, adding);
        if (!adding)
            d.Execute(QStringLiteral("Update BookVoucher Set Title = ? Where BookID = ?"), {txtTitle->text(), id});
        tx.Commit();
    };
    if (adding) {
        if (!SavedUnlessDiskFull(write))
            return;
    } else if (!SaveAtDesk(d, bookRead_, write, [&] { ModifyFields(Val(txtBookID->text())); })) {
        return;
    }
    txtBookID->setText(QString::number(id, 'f', 0));

    if (adding) {
        dialogs().MsgBox(QStringLiteral("New Book has been Added Successfully"), vbInformation, kOwnTitle);
        cmdNew->setEnabled(true);
        ClearLibraryFields();
        cmdNew->setCaption(kNew);
        cmdDelete->setEnabled(false);
        LockEntryPanels();
        cmdNew->setFocus();
        return;
    }
    cmdNew->setEnabled(true);
    cmdDelete->setEnabled(false);
    cmdNew->setCaption(kNew);
    ClearLibraryFields();
    LockEntryPanels();
    dialogs().MsgBox(QStringLiteral("Book updated Successfully"), vbInformation, kOwnTitle);
    cmdNew->setFocus();
}

void frmLibrary::ModifyFields(double BookID)
{
    try {
        fillValueLists();
        UnlockEntryPanels();
        cmdNew->setCaption(kUpdate);
        cmdDelete->setEnabled(true);
        txtBookID->setText(QString::number(BookID, 'f', 0));
        auto rs = db().OpenRecordset(QStringLiteral("Select * From Book Where BookID = ?"), {Val(txtBookID->text())});
        if (rs->Eof())
            RaiseNoCurrentRecord(QStringLiteral("book ") + txtBookID->text());
        bookRead_ = StoredRecord(QStringLiteral("book"),
                                 {{QStringLiteral("Select * From Book Where BookID = ?"), {Val(txtBookID->text())}}});
        bookRead_.read(db());
        const auto f = [&rs](const char* name) { return text(rs->Fields(QLatin1String(name)).Value()); };
        txtBookID->setText(f("BookID"));
        txtBarcode->setText(f("Barcode"));
        txtDate->setText(f("Date"));
        txtAccessionNo->setText(f("AccessionNo"));
        txtTitle->setText(f("Title"));
        cboAuthor->setEditText(f("Author"));
        cboSubject->setEditText(f("Subject"));
        cboPublisher->setEditText(f("Publisher"));
        cboEdition->setEditText(f("Edition"));
        txtYear->setText(f("Year"));
        txtPages->setText(f("Pages"));
        txtVol->setText(f("Vol"));
        cboSource->setEditText(f("Source"));
        txtBillNo->setText(f("BillNo"));
        txtCost->setText(f("Cost"));
        cboClass->setEditText(f("Class"));
        txtBookNo->setText(f("BookNo"));
        txtWithdrawlNo->setText(f("WithdrawlNo"));
        cboRemarks->setEditText(f("Remarks"));
        txtStatus->setText(f("Status"));
        txtIssueID->setText(f("IssueID"));
        txtName1->setText(f("Name"));
        txtRollNo1->setText(f("RollNo"));
        txtCardID1->setText(f("CardID"));
        txtCardNo1->setText(f("CardNo"));
        cboLocation->setEditText(f("Location"));
        txtIssueDate->setText(f("IssueDate"));
        lblStatus->setText(f("Status"));
        txtBarcode->setText(f("Barcode"));
        if (f("Status") == QLatin1String("Available"))
            lblName->clear();
        else
            lblName->setText(QStringLiteral("Issued To Card No. ") + f("CardNo") + QStringLiteral(", Name : ") + f("Name") +
                             QStringLiteral(" As On ") + f("IssueDate"));
        if (!IsNullOrEmpty(rs->Fields(QStringLiteral("Topic")).Value()))
            cboTopic->setEditText(f("Topic"));
        if (!IsNullOrEmpty(rs->Fields(QStringLiteral("ISBN")).Value()))
            txtISBN->setText(f("ISBN"));
        ShowBarcodeImage();
    } catch (const vb::Error& e) {
        showError(e.Number(), e.Description());
    }
}

void frmLibrary::deleteBook()
{
    try {
        if (txtBookID->text().isEmpty()) {
            dialogs().MsgBox(QStringLiteral("No Book to delete."), vbInformation, kOwnTitle);
            return;
        }
        const double id = Val(txtBookID->text());
        dao::Database& d = db();
        // Asked again inside the delete: another desk may issue it while the
        // question is up.
        const auto inUse = [&]() -> QString {
            if (!d.OpenRecordset(QStringLiteral("Select BookVoucherID From BookVoucher Where BookID = ?"), {id})->Eof())
                return QStringLiteral("This book has  been used in transactions and can not be deleted");
            return {};
        };
        const auto refuse = [](const QString& text) { dialogs().MsgBox(text, vbCritical); };
        if (const QString use = inUse(); !use.isEmpty()) {
            refuse(use);
            return;
        }
        auto rs = d.OpenRecordset(QStringLiteral("Select Title, Author From Book Where BookID = ?"), {id});
        // Gone since it was read (deleted at another desk): asked about as
        // the window shows it, and the delete says it went.
        const bool gone = rs->Eof();
        const QString question = QStringLiteral("Book Name: ") + (gone ? txtTitle->text() : text(rs->Fields(0).Value())) +
                                 QStringLiteral("\rAuthor: ") + (gone ? cboAuthor->currentText() : text(rs->Fields(1).Value())) +
                                 QStringLiteral("\r\rAre you sure you want to Delete this Book?");
        // Closed before the question: an open read keeps other desks from saving.
        rs->Close();
        if (dialogs().MsgBox(question, vbYesNo | vbQuestion, kOwnTitle) != vbYes)
            return;
        if (!DeleteAtDesk(d, bookRead_, id, [&] { d.Execute(QStringLiteral("Delete From Book Where BookID = ?"), {id}); },
                          [&] { ModifyFields(id); }, inUse, refuse))
            return;
        ClearLibraryFields();
        cmdDelete->setEnabled(false);
        LockEntryPanels();
        dialogs().MsgBox(QStringLiteral("Book deleted."), vbInformation, kOwnTitle);
    } catch (const vb::Error& e) {
        showError(e.Number(), e.Description());
    }
}

// A new book's barcode is its accession number unless the user typed
// another: an empty barcode, or one the window copied (a refused number's
// too), takes the number however the box is left.
void frmLibrary::followAccession()
{
    if (cmdNew->Caption() != kSave)
        return;
    const QString barcode = txtBarcode->text();
    if (!barcode.isEmpty() && barcode != followedBarcode_)
        return;
    followedBarcode_ = txtAccessionNo->text();
    if (barcode != followedBarcode_)
        txtBarcode->setText(followedBarcode_);
}

void frmLibrary::checkAccessionOnLeave()
{
    // An empty box is the save's to refuse: leaving it, even for another panel, is free.
    if (cmdNew->Caption() != kSave || txtAccessionNo->text().isEmpty())
        return;
    auto rs = db().OpenRecordset(QStringLiteral("Select BookID From Book Where AccessionNo = ?"), {txtAccessionNo->text()});
    if (rs->Eof())
        return;
    dialogs().MsgBox(QStringLiteral("Accession No. already Exists"), vbInformation);
    txtAccessionNo->setFocus();
}

void frmLibrary::stepBook(int direction)
{
    // 0 first, 1 previous, 2 next, 3 last.
    const double id = Val(txtBookID->text());
    QString where;
    QVariantList params;
    if (id != 0) {
        where = direction < 2 ? QStringLiteral(" Where BookID < ?") : QStringLiteral(" Where BookID > ?");
        params << id;
    }
    const bool takeFirst = direction == 0 || direction == 2;
    auto rs = db().OpenRecordset(QStringLiteral("Select BookID From Book") + where + QStringLiteral(" Order By BookID") +
                                     (takeFirst ? QString() : QStringLiteral(" Desc")),
                                 params);
    if (rs->Eof()) {
        dialogs().MsgBox(QStringLiteral("No More Records"), vbInformation, QStringLiteral("That's All"));
        return;
    }
    const double found = Val(rs->Fields(0).Value());
    ClearLibraryFields();
    ModifyFields(found);
}

void frmLibrary::openBookRow()
{
    if (lv1->ListItemsCount() == 0)
        return;
    const int row = lv1->selectedRow();
    if (row < 0)
        return;
    OpenedFromList = 4;
    const double id = Val(lv1->text(row, 0));
    if (!StoredSinceListed(db(), QStringLiteral("Select BookID From Book Where BookID = ?"), id, QStringLiteral("book"))) {
        FillBookList();
        return;
    }
    choosePanel(cmdNewBook);
    ModifyFields(id);
}

} // namespace palvo
