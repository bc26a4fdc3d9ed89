/*
 * Builds a small school in a temporary organisation database and drives the fees receipt window
 * over it the way a user would. SetUp opens the database, replaces the financial year, inserts
 * accounts, fee heads and students, and opens the main window last. The window helpers chain
 * together: openReceipt, then newReceipt, addLine and pickMode, then save, with popups closed
 * between steps so that a dropped list does not take the next key or click. Message boxes are
 * answered from a script, so an answer has to be queued before the click that raises its box. The
 * data helpers share the program's own connection, apart from raw().
 */
#pragma once

// The main window over a temporary program folder with an organisation open
// (the built template), the company list beside it, the school and report
// windows registered, scripted boxes and the program's error box. A small
// school: fee heads, a bank, classes of students, one of them discontinued.

#include "common/Connections.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/modAccounts.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ListView.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"
#include "reports/ReportsForms.h"
#include "school/SchoolForms.h"
#include "school/frmMiscFeesReceipt.h"
#include "shell/MdiMain.h"
#include "support/PositionRights.h"
#include "support/RawSql.h"
#include "support/MainWindowRoad.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <sqlite3.h>

namespace palvo::test::school {

// Midnight in UTC, so the date does not depend on the time zone of the machine.
inline QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC); }
// The question asked when a receipt being entered is given up; tests queue its answer before they
// close the receipt or open another over it.
inline QString kCancel() { return QStringLiteral("Do you want to Cancel Transaction?"); }

class SchoolTest : public ::testing::Test, protected MainWindowRoad {
protected:
    // Destroyed in reverse order: the installed hook first, then the scripted boxes it refers to,
    // then the folder.
    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    ScopedDialogs installBoxes{boxes};

    // These ids are repeated as literals in the account rows SetUp inserts, so a change here needs
    // the same change there.
    static constexpr double kBank = 211;
    static constexpr double kTuitionAccount = 301;
    static constexpr double kLibraryAccount = 302;

    void SetUp() override
    {
        sys::EnsureProgramFolder(shareFolder());
        resetConnections();
        resetSession();
        forms::setErrorHandler([](forms::Form*, long n, const QString& d) { ShowError(double(n), d); });
        registerSchoolForms();
        registerReportsForms();
        const QString folder = programFolder.path() + QStringLiteral("/Data 1");
        ASSERT_TRUE(placeTemplate(folder));
        connections().OrganisationFolder = folder;
        OpenOrganisationDatabase();
        ASSERT_TRUE(connections().OrganisationDatabase);
        // The template's own years are removed, which leaves one year, from 1 April 2024 to 31
        // March 2025.
        exec(QStringLiteral("Delete From FinancialYear"));
        exec(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"), {day(2024, 4, 1), day(2025, 3, 31)});
        exec(QStringLiteral("Insert Into Company (CompanyName, Address, City) Values ('St Mark School', 'Hill Road', 'Pune')"));
        const char* accounts[] = {
            "(211, 'State Bank', 12, 'Bank Accounts', 0, 'D')",
            "(301, 'Tuition Fees', 27, 'Income (Indirect)', 0, 'C')",
            "(302, 'Library Fees', 27, 'Income (Indirect)', 0, 'C')",
        };
        // Each string is a complete Values tuple, joined to the statement as text and not bound.
        for (const char* a : accounts)
            exec(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC)"
                                " Values ") + QLatin1String(a));
        // A head's id differs from the id of the account it posts to: head 1 posts to 301 and head
        // 2 to 302. A mix-up of the two therefore shows in the tests.
        exec(QStringLiteral("Insert Into Fees (FeesID, FeesName, AccountID, AccountName) Values (1, 'Tuition Fees', 301, 'Tuition Fees')"));
        exec(QStringLiteral("Insert Into Fees (FeesID, FeesName, AccountID, AccountName) Values (2, 'Library Fees', 302, 'Library Fees')"));
        student(501, QStringLiteral("A-17"), QStringLiteral("Ravi"), QStringLiteral("V"), QStringLiteral("12"));
        student(502, QStringLiteral("A-18"), QStringLiteral("Rani"), QStringLiteral("VI"), QStringLiteral("3"));
        // The last argument goes into OT1, the column that marks the student as having left; the
        // lookup refuses Arun because of it.
        student(503, QStringLiteral("A-19"), QStringLiteral("Arun"), QStringLiteral("V"), QStringLiteral("4"),
                QStringLiteral("Discontinued"));
        session().CurrentUserPosition = QStringLiteral("CLERK");
        holdRights(db(), session().CurrentUserPosition);
        openMain(1400, 900);
    }

    // The window closes while its database is still open, and the error handler goes after it, so
    // an error raised during the close is still shown through the scripted boxes.
    void TearDown() override
    {
        closeMain();
        forms::setErrorHandler({});
        resetConnections();
        resetSession();
    }

    dao::Database& db() { return *connections().OrganisationDatabase; }
    void exec(const QString& sql, const QVariantList& params = {}) { db().Execute(sql, params); }
    // SQL on the file through a connection of its own (triggers).
    void raw(const char* sql) { rawOnOrganisation(sql); }
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        auto rs = db().OpenRecordset(sql, params);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    int count(const QString& table, const QString& where = QString(), const QVariantList& params = {})
    {
        // The condition is passed without the word Where, and its placeholders take the given
        // parameters. An empty condition counts the whole table.
        return int(vb::CDbl(value(QStringLiteral("Select Count(*) From ") + table +
                                      (where.isEmpty() ? QString() : QStringLiteral(" Where ") + where),
                                  params)));
    }

    // A student of group 97 with the columns the fees windows read.
    void student(double id, const QString& regnNo, const QString& name, const QString& className, const QString& rollNo,
                 const QVariant& ot1 = QVariant(), const QVariant& section = QStringLiteral("A"), const QVariant& on1 = QVariant())
    {
        // Names are built from the first name: Ravi becomes the account "Ravi Kumar" with the
        // father "Mr R". ClassID is 5 whatever class name is given, so Rani in VI and Ravi in V
        // share it. ON1 holds the old balance the receipt window brings in.
        exec(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC, RegnNo,"
                            " FirstName, LastName, FName, ClassID, ClassName, CategoryID, CategoryName, RouteID, RouteName,"
                            " RollNo, SectionID, SectionName, City1, OT1, ON1)"
                            " Values (?, ?, 97, 'Students', 0, 'D', ?, ?, 'Kumar', ?, 5, ?, 2, 'General', 3, 'North',"
                            " ?, 1, ?, 'Pune', ?, ?)"),
             {id, name + QStringLiteral(" Kumar"), regnNo, name, QStringLiteral("Mr ") + name.left(1), className, rollNo,
              section, ot1, on1});
    }

    void rights(const QString& entry, const QStringList& addModifyDeletePrintView)
    {
        // Five flags are expected, in the order of the columns from Add to View; any other number
        // would not match the placeholders.
        QVariantList values{session().CurrentUserPosition, entry};
        for (const QString& f : addModifyDeletePrintView)
            values << f;
        exec(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], Print, View)"
                            " Values (?, ?, ?, ?, ?, ?, ?)"),
             values);
    }

    static void closePopup()
    {
        // Closing one popup can bring another beneath it to the front, so the loop goes on until
        // Qt reports none.
        while (QWidget* p = QApplication::activePopupWidget())
            p->close();
        settle();
    }

    frmMiscFeesReceipt* openReceipt()
    {
        choose(QStringLiteral("mnuFeesReceipt"));
        return newest<frmMiscFeesReceipt>();
    }

    // New, then the student looked up by admission number.
    void newReceipt(frmMiscFeesReceipt* w, const QString& regnNo = QStringLiteral("A-17"))
    {
        // The same button starts a receipt and saves it, so the window must be idle here; with a
        // receipt open this click would try to save it.
        click(w->cmdNew);
        settle();
        closePopup();
        lookUp(w, regnNo);
    }
    // The admission number typed and Enter pressed.
    static void lookUp(frmMiscFeesReceipt* w, const QString& regnNo)
    {
        // The Return key is sent without naming a widget, so the box needs the focus first.
        focus(w->txtRegnNo);
        w->txtRegnNo->setText(regnNo);
        pressKey(Qt::Key_Return);
        settle();
        closePopup();
    }

    // A fee line as the user adds it: the head chosen (or a name typed), the amount, Add Item.
    static void addLine(frmMiscFeesReceipt* w, const QString& head, const QString& amount)
    {
        // A name not in the list gives -1 and is typed instead, which is how a test gets a line
        // without a fee head, such as "Sports".
        const int i = w->cboFeesName->findText(head);
        if (i >= 0) {
            forms::setListIndex(w->cboFeesName, i);
        } else {
            // setEditText leaves the current index alone, so without this the head chosen before
            // would stay selected behind the typed name.
            forms::setListIndex(w->cboFeesName, -1);
            w->cboFeesName->setEditText(head);
        }
        w->txtAmount->setText(amount);
        click(w->cmdAddItem);
        settle();
        closePopup();
    }

    // Keys typed into a box one by one, each released there (the key-up handlers).
    static void typeInto(QLineEdit* box, const QString& text)
    {
        focus(box);
        // The old text is selected so that the first key replaces it. Unlike setText, this route
        // sends real keys, and the window's recalculations hang on their release.
        box->selectAll();
        typeText(text);
        settle();
    }

    static void pickMode(frmMiscFeesReceipt* w, const QString& mode)
    {
        const int i = w->cboPaymentMode->findText(mode);
        // The assertion leaves this helper alone; the calling test goes on after the failure is
        // recorded.
        ASSERT_GE(i, 0) << mode.toStdString();
        forms::setListIndex(w->cboPaymentMode, i);
    }

    // Save, answering the two boxes that follow a save.
    // `note`: what the message adds when the save stored another number.
    void save(frmMiscFeesReceipt* w, int printAnswer = vb::vbNo, const QString& note = {})
    {
        // Both answers are queued before the click, in the order the boxes appear. The first text
        // must match in full, so a save that stored another number needs the added words in
        // `note`.
        boxes.answer(QStringLiteral("New Fees has been Added.") + note, vb::vbOK);
        boxes.answer(QStringLiteral("Do you want to Print Slip"), printAnswer);
        click(w->cmdNew);
        settle();
        closePopup();
    }

    // A receipt written straight into the books, for the book's lists.
    void storedReceipt(double id, const QDateTime& date, double receiptNo, double account, const QString& regnNo,
                       const QString& name, const QString& className, const QVariant& section, double received,
                       const QString& mode = QStringLiteral("Cash"))
    {
        // Writes a voucher without fee lines or postings. The received amount also fills TotalFees
        // and NetFees, and both balances are 0, so the row agrees with itself. Cash gets the mode
        // id 1; any other mode gets the bank account 211, whatever its name.
        exec(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, SubType, [Date], ReceiptNo, AccountID, RegnNo,"
                            " FirstName, LastName, FName, ClassName, SectionName, RouteName, RollNo, ReceiptAmt, PaymentMode,"
                            " BankName, ChequeNo, ChequeDate, reason, TotalFees, NetFees, BalAmt, OldBalance, PaymentModeID)"
                            " Values (?, 'Fees Receipt', 'Misc', ?, ?, ?, ?, ?, 'Kumar', 'Mr R', ?, ?, 'North', '7', ?, ?,"
                            " '', '', '', '', ?, ?, 0, 0, ?)"),
             {id, date, receiptNo, account, regnNo, name, className, section, received, mode, received, received,
              mode == QLatin1String("Cash") ? 1.0 : kBank});
    }
};

} // namespace palvo::test::school
