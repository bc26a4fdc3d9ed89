#pragma once

// The library window "MY LIBRARY": the whole school library in one window of
// seven panels chosen by option buttons. The list of books, the issue and
// receive registers and a member's book ledger (frmLibraryLists.cpp); the
// book master with each copy's Code 39 barcode (frmLibraryBooks.cpp); the
// issue and return of a book to a student found by admission number
// (frmLibraryIssues.cpp). A new instance at each opening.

#include "common/StoredRecord.h"
#include "platform/forms/Form.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace palvo {

namespace controls {
class DrawnButton;
}
namespace dao {
class Database;
class Recordset;
}
namespace forms {
class DatePicker;
class ModelListView;
}

class frmLibrary : public forms::Form {
public:
    frmLibrary();
    // The names of an issue or return panel's boxes (their builder's table).
    struct EntryNames;

    // Header strip.
    controls::DrawnButton* cmdExcel;
    controls::DrawnButton* cmdClose;

    // The panel buttons, one option group.
    controls::DrawnButton* cmdListOfBooks;
    controls::DrawnButton* cmdBookIssueRegister;
    controls::DrawnButton* cmdBookReceiveRegister;
    controls::DrawnButton* cmdBookLedger;
    controls::DrawnButton* cmdNewBook;
    controls::DrawnButton* cmdIssueBook;
    controls::DrawnButton* cmdReceiveBook;

    QFrame* fraListOfBooks;
    QFrame* fraBookIssueRegister;
    QFrame* fraBookReceiveRegister;
    QFrame* fraBookLedger;
    QFrame* fraForm;
    QFrame* fraBookIssue;
    QFrame* fraReceive;

    // Lists and their searches.
    forms::ModelListView* lv1;
    forms::ModelListView* lv2;
    forms::ModelListView* LV3;
    forms::ModelListView* lv4;
    QWidget* picGrdClr;
    QComboBox* cboSearch;
    QComboBox* cboSearch1;
    QComboBox* cboSearch2;
    QComboBox* cboSearch3;
    QComboBox* cboSearch4;
    QComboBox* cboSearch5;
    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    QLineEdit* txtSearch3;
    QLineEdit* txtSearch4;
    QLineEdit* txtSearch5;
    QLineEdit* txtNetFees;
    forms::DatePicker* dtpFromDate;
    forms::DatePicker* dtpToDate;
    forms::DatePicker* dtpFromDate1;
    forms::DatePicker* dtpToDate1;
    forms::DatePicker* dtpFromDate2;
    forms::DatePicker* dtpToDate2;
    // The member's ledger.
    QLineEdit* txtCardNo;
    QLineEdit* txtName;
    QLineEdit* txtGroupName;
    QLineEdit* txtRollNo;
    QLineEdit* txtCardID;
    controls::DrawnButton* cmdOK;

    // The book master.
    controls::DrawnButton* cmdNew;
    controls::DrawnButton* cmdDelete;
    controls::DrawnButton* cmdFirst;
    controls::DrawnButton* cmdPrev;
    controls::DrawnButton* cmdNext;
    controls::DrawnButton* cmdLast;
    QFrame* fraBook;
    QLineEdit* txtDate;
    QLineEdit* txtAccessionNo;
    QLineEdit* txtBarcode;
    QLineEdit* txtTitle;
    QComboBox* cboAuthor;
    QComboBox* cboSubject;
    QComboBox* cboPublisher;
    QComboBox* cboEdition;
    QLineEdit* txtYear;
    QLineEdit* txtPages;
    QLineEdit* txtVol;
    QComboBox* cboSource;
    QLineEdit* txtBillNo;
    QLineEdit* txtCost;
    QComboBox* cboClass;
    QLineEdit* txtBookNo;
    QLineEdit* txtWithdrawlNo;
    QComboBox* cboRemarks;
    QComboBox* cboLocation;
    QComboBox* cboTopic;
    QLineEdit* txtISBN;
    QLabel* picBarcodeImage;
    QLabel* lblLastRegnNo;
    QLabel* lblStatus;
    QLabel* lblName;
    // Never shown.
    QLineEdit* txtBookID;
    QLineEdit* txtStatus;
    QLineEdit* txtIssueID;
    QLineEdit* txtName1;
    QLineEdit* txtRollNo1;
    QLineEdit* txtCardID1;
    QLineEdit* txtCardNo1;
    QLineEdit* txtIssueDate;

    // The issue.
    QFrame* fraIssue;
    QLineEdit* txtSrNo;
    forms::DatePicker* dtpDate;
    QLineEdit* txtAdmissionNo;
    QLineEdit* txtAccessionNo1;
    QLineEdit* txtStudent[7];     // 1 to 6
    QLineEdit* txtBook[5];        // 1 to 4
    QLineEdit* txtBookVoucherID;
    QLineEdit* txtCardID2;
    QLineEdit* txtBookID2;
    controls::DrawnButton* cmdIssue;
    controls::DrawnButton* cmdDelete1;
    controls::DrawnButton* cmdFirst1;
    controls::DrawnButton* cmdPrev1;
    controls::DrawnButton* cmdNext1;
    controls::DrawnButton* cmdLast1;

    // The return.
    QFrame* fraBookReceive;
    QLineEdit* txtSrNo1;
    forms::DatePicker* dtpDate1;
    QLineEdit* txtAdmissionNo2;
    QLineEdit* txtAccessionNo2;
    QLineEdit* txtStudent1x[7];   // txtStudent11 to txtStudent16
    QLineEdit* txtBook1x[5];      // txtBook11 to txtBook14
    QLineEdit* txtFine;
    QLineEdit* txtRemarks2;
    QLabel* lblIssuedOn;
    QLineEdit* txtBookVoucherID1;
    QLineEdit* txtCardID3;
    QLineEdit* txtBookID3;
    QLineEdit* txtIssueID1;
    controls::DrawnButton* cmdReceive;
    controls::DrawnButton* cmdDelete2;
    controls::DrawnButton* cmdFirst2;
    controls::DrawnButton* cmdPrev2;
    controls::DrawnButton* cmdNext2;
    controls::DrawnButton* cmdLast2;

    // 0 none, 4 the list of books, 5 the issue register, 6 the receive
    // register, 7 the member's ledger: where Close returns to.
    int OpenedFromList = 0;

    void ShowLibraryPanel();
    void HideLibraryPanels();

    void FillBookList();
    void FillIssueRegister();
    void FillReceiveRegister();
    void FillBookLedger();
    void cmdExcel_Click();

    void cmdNew_Click();
    void ModifyFields(double BookID);
    void ClearLibraryFields();
    void LockEntryPanels();
    void UnlockEntryPanels();
    void ResetLibraryFieldColours();
    void ShowBarcodeImage();

    void SetNextIssueSrNo();
    void SetNextReceiveSrNo();
    void LoadIssueVoucher(double id);
    void LoadReceiveVoucher(double id);
    // Lookups: false when the lookup refused or warned.
    bool FillIssueMember();
    bool FillIssueBook();
    bool FillReceiveMember();
    enum class ReceiveBook { Empty, NoSuchBook, Loaded, MayReturn, OtherMember, NotIssued };
    ReceiveBook FillReceiveBook();

    // The column choices of the search pairs.
    static const QStringList& bookSearchColumns();
    static const QStringList& registerSearchColumns();

    void showError(long number, const QString& description) override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class LibraryBuilder;
    // The barcode the window last copied from the accession number: while the
    // box still holds it, the barcode follows the accession number.
    QString followedBarcode_;

    // The button an access key shared by a panel button and a button of the
    // shown panel ("&New Book Entry" and "&New", "&Issue Book" and "&Issue")
    // presses: the shown panel's own; nullptr when that does not decide.
    controls::DrawnButton* accessKeyButton(const QKeySequence& key) const;

    // Built in pieces: one function per panel.
    QWidget* buildHeader();
    QWidget* buildPanelButtons();
    QFrame* buildListOfBooks();
    QFrame* buildRegister(bool issue);
    QFrame* buildLedger();
    QFrame* buildBookEntry();
    QFrame* buildIssue();
    QFrame* buildReceive();
    // Where the builder of an issue or return panel puts its boxes.
    struct EntrySlots {
        forms::DatePicker** date;
        QLineEdit** srNo;
        QLineEdit** admission;
        QLineEdit** accession;
        QLineEdit** voucherId;
        QLineEdit** cardId;
        QLineEdit** bookId;
        QLineEdit** student;   // [1] to [6]
        QLineEdit** book;      // [1] to [4]
    };
    QFrame* buildEntryPanel(const EntryNames& names, const EntrySlots& into, QFrame*& fields, QGridLayout*& grid,
                            controls::DrawnButton* (&buttons)[6]);
    void connectLists();
    void connectBookEntry();
    void connectIssues();

    void cmdClose_Click();
    void openBookRow();
    void openIssueRow(forms::ModelListView* list, int column, int from);
    // Whether the issue or return a list row names is still stored: told
    // when it is not.
    bool entryStoredSinceListed(double id);
    void openReceiveRow();
    void lookUpLedgerMember();
    void saveBook();
    void deleteBook();
    void checkAccessionOnLeave();
    void followAccession();
    void stepBook(int direction);
    void saveIssue();
    void deleteIssue();
    void stepIssue(int direction);
    void saveReceive();
    void deleteReceive();
    void stepReceive(int direction);
    void fillValueLists();
    void capitalise(QLineEdit* box);
    void vendorError(long number, const QString& description);
    bool currentIs(controls::DrawnButton* panelButton) const;
    void choosePanel(controls::DrawnButton* panelButton);
    void fillRegister(bool issue);

    dao::Database& db();
    // A picker's day at midnight, as the registers store and compare dates.
    static QDateTime dayOf(const forms::DatePicker* picker);

    // The boxes an issue and a return share.
    struct EntryBoxes {
        forms::DatePicker* date;
        QLineEdit* srNo;
        QLineEdit* admission;
        QLineEdit* accession;
        QLineEdit* voucherId;
        QLineEdit* cardId;
        QLineEdit* bookId;
        QLineEdit** student;   // [1] to [6]
        QLineEdit** book;      // [1] to [4]
    };
    EntryBoxes issueBoxes();
    EntryBoxes receiveBoxes();
    // The stored entry into the boxes; its row, for the boxes of its kind.
    std::unique_ptr<dao::Recordset> loadEntry(const EntryBoxes& boxes, double id);
    // The columns and values of an entry that issues and returns share.
    void entryRow(const EntryBoxes& boxes, const QString& type, double srNo, QStringList& columns, QVariantList& values);
    // A row added under `id`, or rewritten where `key` is `id`.
    static void writeRow(dao::Database& db, const QString& table, const QString& key, const QVariant& id,
                         const QStringList& columns, const QVariantList& values, bool adding);

    // What an issue or return panel keeps of its loaded entry.
    StoredRecord entryRecord(double id);
    // Before an entry's update: true when it stops there, the entry changed
    // or deleted at another desk (told; reloaded through `reload` when the
    // user chooses so).
    bool entryStopsAtDesk(StoredRecord& read, const std::function<void(double)>& reload, double id);

    // The member and book of the loaded issue and return: an update keeps them.
    double issueCard_ = 0, issueBook_ = 0, receiveCard_ = 0, receiveBook_ = 0;
    // The loaded book as stored when the window read it: an update over
    // another desk's change or deletion is caught.
    StoredRecord bookRead_;
    // The loaded issue and return, likewise.
    StoredRecord issueRead_, receiveRead_;

    // Rows of the four lists, cell texts by column.
    std::vector<QByteArray> books_, issues_, receives_, ledger_;
    QList<QLineEdit*> boxes_;
    QList<QComboBox*> bookCombos_;
};

} // namespace palvo
