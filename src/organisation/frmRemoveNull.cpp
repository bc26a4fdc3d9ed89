/*
 * Runs maintenance work on the organisation's database from plain buttons, plus a panel of manual
 * upgrade steps that stays hidden until showUpgradePanel accepts the password. The constructor
 * creates the buttons from a table and ties each to its step. Most steps go through
 * createTableStep or alterStep into upgradeStep, which wraps them in a transaction and reports the
 * outcome; Command3_Click does both for itself. The steps share the connection held by
 * connections(), and among the button steps only Command2_Click opens it first.
 */
#include "organisation/frmRemoveNull.h"

#include "organisation/modMaintenance.h"

#include "common/Connections.h"
#include "common/FixedLayout.h"
#include "common/ShowError.h"
#include "common/TitleBoxes.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/NoTab.h"
#include "platform/forms/Units.h"
#include "platform/vb/vb.h"
#include "schema/UpgradeSupport.h"

#include <QTimer>

namespace palvo {

namespace {

// Sizes are in twips, 1440 to the inch. At 96 dots per inch 15 twips make a pixel, so the window
// is 359 by 513 pixels before the panel is shown.
constexpr double kClientWidth = 5385;
constexpr double kClientHeight = 7695;

// One button of the upgrade panel. Positions are relative to Frame1 and in twips; the height is
// the same for all and is set in the constructor.
struct PanelButton {
    // Index into Command and suffix of the object name, not the place in the table: the second
    // entry has number 3 and becomes Command3 at Command[3]. Each number from 1 to 16 must occur
    // once, or a slot stays null when the clicks are tied.
    int number;
    const char* caption;
    double left, top, width;
};

// Three columns under their headings.
constexpr PanelButton kPanelButtons[] = {
    {1, "Update Database For Trading Account Settings", 480, 720, 2295},
    {3, "Insert 2 Records of Interest in Account Table", 480, 1695, 2295},
    {5, "Create I - Form / J - Form Setting Table", 480, 2670, 2295},
    {7, "Create ItemGroupSetting Table", 480, 3645, 2295},
    {2, "Update Database For Consignment Sales", 480, 4620, 2295},
    {4, "Update Bardana Table          From Version 4.2 to 4.21", 480, 5595, 2295},
    {6, "Create I - Form / J - Form Setting Details Table", 480, 6570, 2295},
    {8, "Add Serial No. Tracking in Items", 3120, 720, 2775},
    {10, "Add Serial No. Tracking in Batch", 3120, 1695, 2775},
    {11, "Add Serial No. Tracking in Transaction", 3120, 2670, 2775},
    {12, "Update Transactions for Serial No.'s", 3120, 3645, 2775},
    {9, "Update Account Table For Contact Person, Birthday and anniversary", 6120, 720, 2775},
    {13, "Create PartyCompanyDiscount Table", 6120, 1680, 2775},
    {14, "Create PartyRates Table", 6120, 2640, 2775},
    {15, "Create SalePurchaseAccountSettings Table", 6120, 3600, 2775},
    {16, "Create StdNarration Table", 6120, 4560, 2775},
};

// The parent owns the button and deletes it.
controls::DrawnButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new controls::DrawnButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel* heading(QWidget* parent, const char* name, const char* caption, double left)
{
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    placeInTwips(l, left, 240, 2055, 255);
    // Hidden one by one, so showing Frame1 does not bring it back; showUpgradePanel shows each
    // heading itself.
    l->hide();
    return l;
}

// Compares without regard to case, as Jet does with table names: "title" counts as "Title".
bool tableExists(dao::Database& db, const QString& name)
{
    dao::TableDefs& defs = db.TableDefs();
    for (int i = 0; i < defs.Count(); ++i)
        if (defs.Item(i).Name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

frmRemoveNull::frmRemoveNull()
{
    setObjectName(QStringLiteral("frmRemoveNull"));
    setCaption(QStringLiteral("Remove Null"));
    forms::setTakesNoTab(this);   // no header: no tab in the strip
    setFixedSize(forms::twipsToPixels(kClientWidth), forms::twipsToPixels(kClientHeight));

    cmdRemoveNull = button(this, QStringLiteral("cmdRemoveNull"), QStringLiteral("Remove Null"));
    placeInTwips(cmdRemoveNull, 1080, 6360, 2835, 915);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    placeInTwips(Text1, 3840, 3000, 1335, 285);
    // Never shown, but its text is what cmdRemoveNull_Click hands to RemoveNullValues.
    Text1->hide();

    Frame1 = new QGroupBox(QStringLiteral("Frame1"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Lies beyond the client width of 5385 and is hidden as well; showUpgradePanel gives it its
    // real place and size.
    placeInTwips(Frame1, 9240, 1440, 3255, 2415);
    Label1 = heading(Frame1, "Label1", "Updates From Version 4.2", 600);
    Label2 = heading(Frame1, "Label2", "Updates From Version 4.4", 3360);
    Label3 = heading(Frame1, "Label3", "Updates From Version 5.0", 6360);
    for (const PanelButton& p : kPanelButtons) {
        auto* b = button(Frame1, QStringLiteral("Command%1").arg(p.number), QString::fromLatin1(p.caption));
        placeInTwips(b, p.left, p.top, p.width, 975);
        b->hide();
        Command[size_t(p.number)] = b;
    }
    Frame1->hide();

    Command17 = button(this, QStringLiteral("Command17"), QStringLiteral("Synch Student Data With Examination"));
    placeInTwips(Command17, 480, 480, 3375, 615);
    setTabOrder({cmdRemoveNull, Text1, Command17});

    hooks(cmdRemoveNull).Click = [this] { cmdRemoveNull_Click(); };
    hooks(Command17).Click = [this] { Command17_Click(); };

    using upgrade::Columns;
    // The clicks are tied after the loop above has filled Command; before it the slots are null.
    hooks(Command[1]).Click = [this] { Command1_Click(); };
    hooks(Command[2]).Click = [this] { Command2_Click(); };
    hooks(Command[3]).Click = [this] { Command3_Click(); };
    hooks(Command[4]).Click = [this] {
        alterStep({"Alter Table Bardana Add BardanaTypeID Integer, BardanaTypeName Text(255)"});
    };
    // This table and IFormSettingDetails below are made from the same column list, so a change to
    // iFormSettingColumns reaches both.
    hooks(Command[5]).Click = [this] { createTableStep(QStringLiteral("IFormSetting"), upgrade::iFormSettingColumns()); };
    hooks(Command[6]).Click = [this] {
        createTableStep(QStringLiteral("IFormSettingDetails"), upgrade::iFormSettingColumns());
    };
    hooks(Command[7]).Click = [this] {
        createTableStep(QStringLiteral("ItemGroupSetting"), upgrade::itemGroupSettingColumns());
    };
    hooks(Command[8]).Click = [this] { alterStep({"Alter Table Items Add SrNo Text(255)"}); };
    hooks(Command[9]).Click = [this] {
        // Three statements in one transaction: if Anniversary cannot be added, Birthday is not
        // kept either.
        alterStep({"Alter Table Account Add Birthday Date", "Alter Table Account Add Anniversary Date",
                   "Alter Table Account Add ContactPerson Text(255)"});
    };
    hooks(Command[10]).Click = [this] { alterStep({"Alter Table Batch Add SrNo Text(255)"}); };
    hooks(Command[11]).Click = [this] { alterStep({"Alter Table Transaction Add TransactionID Double"}); };
    hooks(Command[12]).Click = [this] { Command12_Click(); };
    hooks(Command[13]).Click = [this] {
        createTableStep(QStringLiteral("PartyCompanyDiscount"), upgrade::partyCompanyDiscountColumns());
    };
    hooks(Command[14]).Click = [this] { createTableStep(QStringLiteral("PartyRates"), upgrade::partyRatesColumns()); };
    hooks(Command[15]).Click = [this] {
        createTableStep(QStringLiteral("SalePurchaseSettings"), upgrade::salePurchaseSettingsColumns());
    };
    hooks(Command[16]).Click = [this] { createTableStep(QStringLiteral("StdNarration"), upgrade::stdNarrationColumns()); };
}

void frmRemoveNull::Form_Load()
{
    // A zero timer runs once control is back in the event loop, so the title bar is changed after
    // loading has finished. With this window as context, the call is dropped if the window is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { useDialogTitleBar(this, false); });
}

void frmRemoveNull::cmdRemoveNull_Click() { RemoveNullValues(Text1->text()); }

void frmRemoveNull::Command17_Click() { SynchroniseStudents(); }

void frmRemoveNull::showUpgradePanel()
{
    const QString answer = forms::dialogs().InputBox(QStringLiteral("Enter Password to continue"), QString(), QString(), true);
    // A wrong password and a panel already in view both end here without a message.
    if (!MaintenancePasswordMatches(answer) || Frame1->isVisible())
        return;
    // The panel goes right of the two commands, the window widened to hold it.
    const double panelWidth = 9000;
    // 5385 + 9000 + 120 gives a width of 14505 twips. The size is fixed, so it has to be set anew
    // to make room.
    setFixedSize(forms::twipsToPixels(kClientWidth + panelWidth + 120), forms::twipsToPixels(kClientHeight));
    // Null when the form does not sit in a subwindow; otherwise the frame around it must be fitted
    // to the new size.
    if (subWindow())
        subWindow()->adjustSize();
    // The frame starts at the old right edge. Its height of 7635 holds the lowest button, which
    // ends at 6570 + 975 = 7545, and its width of 9000 holds the right column, which ends at 6120
    // + 2775 = 8895.
    placeInTwips(Frame1, kClientWidth, 0, panelWidth, kClientHeight - 60);
    for (QLabel* l : {Label1, Label2, Label3})
        l->show();
    // Starts at 1 because slot 0 holds a null pointer.
    for (size_t i = 1; i < Command.size(); ++i)
        Command[i]->show();
    Frame1->show();
}

// Runs the step and commits only if it returns normally; returning counts as success even when the
// step changed nothing. The transaction is local to the try block, so it has ended before an error
// box waits for the user. Exceptions other than vb::Error pass through to the caller.
void frmRemoveNull::upgradeStep(bool createsTable, const std::function<void(dao::Database&)>& step)
{
    try {
        dao::Database& db = upgrade::use(connections().OrganisationDatabase);
        dao::Transaction tx(db);
        step(db);
        tx.Commit();
    } catch (const vb::Error& e) {
        // An existing table means "up to date" only for steps that create tables; in an alter step
        // the same error is shown as a failure.
        if (createsTable && e.Number() == dao::jet::TableExists)
            forms::dialogs().MsgBox(QStringLiteral("The Database is already up to date"), vb::vbInformation);
        else
            upgrade::showUpgradeError(e);
        return;
    }
    forms::dialogs().MsgBox(QStringLiteral("Database Updated Successfully...!"), vb::vbOKOnly);
}

// A second click on such a button finds the table in place and so ends in the "already up to date"
// message.
void frmRemoveNull::createTableStep(const QString& table, const std::vector<UpgradeTableColumn>& columns)
{
    upgradeStep(true, [&](dao::Database& db) { upgrade::createTable(db, table, columns); });
}

void frmRemoveNull::alterStep(std::initializer_list<const char*> statements)
{
    // The statements are captured by reference, which holds because upgradeStep runs the step
    // before it returns; a step kept for later would refer to a list that is gone.
    upgradeStep(false, [&](dao::Database& db) {
        for (const char* sql : statements)
            db.Execute(QString::fromLatin1(sql));
    });
}

void frmRemoveNull::Command1_Click()
{
    // Whichever of the two is missing is made; up to date only when both are there.
    upgradeStep(true, [](dao::Database& db) {
        bool made = false;
        // With Title present and TradingSettings missing, only the second is made and the step
        // succeeds. Without the test, the error for Title would end the step before
        // TradingSettings was reached. Both tables get the same columns.
        for (const QString& table : {QStringLiteral("Title"), QStringLiteral("TradingSettings")}) {
            if (!tableExists(db, table)) {
                upgrade::createTable(db, table, upgrade::titleColumns());
                made = true;
            }
        }
        // Raises the error a failed creation would give, so that upgradeStep shows its usual "up
        // to date" message.
        if (!made)
            dao::raise(dao::jet::TableExists, QStringLiteral("TradingSettings"));
    });
}

void frmRemoveNull::Command2_Click()
{
    // Must come before upgradeStep, which takes the connection as it finds it. An error in opening
    // is raised outside the try block there and goes to the caller.
    OpenOrganisationDatabase();
    upgradeStep(true, [](dao::Database& db) {
        upgrade::copyTableStructure(db, QStringLiteral("Transaction3"), QStringLiteral("Transaction"), {});
    });
}

void frmRemoveNull::CreateTransaction6Table()
{
    upgradeStep(true, [](dao::Database& db) {
        auto td = db.CreateTableDef(QStringLiteral("Transaction6"));
        dao::Fields& from = db.TableDefs(QStringLiteral("Transaction")).Fields();
        const int n = from.Count();
        for (int i = 0; i < n; ++i) {
            // The field of the other table itself, not owned here.
            dao::Field& f = from.Item(i);
            // An aliasing pointer with an empty owner is not null, yet counts and deletes nothing.
            // An ordinary shared_ptr would delete a field that belongs to the definition of
            // Transaction.
            td->Fields().Append(std::shared_ptr<dao::Field>(std::shared_ptr<dao::Field>(), &f));
        }
        // In DAO a new definition becomes a table when it is appended, so its fields have to be in
        // it by then.
        db.TableDefs().Append(td);
        db.TableDefs().Refresh();
    });
}

// Does not use upgradeStep, because it can stop early and has its own messages for each outcome.
void frmRemoveNull::Command3_Click()
{
    try {
        dao::Database& db = upgrade::use(connections().OrganisationDatabase);
        // Account 990 alone is looked for: the upgrade adds both at every login.
        if (db.OpenRecordset(QStringLiteral("Select * From Account Where AccountID = 990"))->RecordCount() != 0) {
            forms::dialogs().MsgBox(QStringLiteral("DAtabase is already up to date"), vb::vbOKOnly);
            return;
        }
        // Begun after the check, so no transaction is open while the box above waits. Both
        // accounts are stored or neither: if 990 were stored alone, the next run would find it and
        // never add the other.
        dao::Transaction tx(db);
        for (const upgrade::FixedAccount& a : upgrade::interestAccounts())
            upgrade::addAccountRow(db, a);
        tx.Commit();
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
        return;
    }
    forms::dialogs().MsgBox(QStringLiteral("2 Records Added Successfully"), vb::vbOKOnly);
}

// Leaving the step early ends only the lambda: upgradeStep still commits and reports success, with
// no row numbered.
void frmRemoveNull::Command12_Click()
{
    upgradeStep(false, [](dao::Database& db) {
        // Serials with rows: the items are tracked already, nothing is numbered.
        if (db.OpenRecordset(QStringLiteral("Select * From Serials"))->RecordCount() != 0)
            return;
        upgrade::numberTransactionRows(db);
    });
}

} // namespace palvo
