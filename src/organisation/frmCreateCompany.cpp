#include "organisation/frmCreateCompany.h"

#include "common/Connections.h"
#include "common/RecordIdentifiers.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/dbModule.h"
#include "organisation/modOrganisation.h"
#include "organisation/modPendingChanges.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/KeptStates.h"
#include "platform/forms/NoTab.h"
#include "platform/sys/KillSteps.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"
#include "schema/UpdateDatabaseStructure.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>

namespace palvo {

namespace {

// The fifteen Account columns the copy takes by name.
const char* const AccountColumns[15] = {"AccountID", "AccountName", "Address",         "Address2",          "City",
                                        "State",     "Phone",       "CSTNo",           "ITPAN",             "TINNo",
                                        "AccountsGroupID", "AccountsGroupName", "OT1", "ON1",               "Tag"};

// The tables copied whole, by column position, after Account.
const char* const PositionCopiedTables[13] = {"AccountsGroup", "BillSundry", "Items",      "ItemGroup", "Users",
                                              "VoucherNumbering", "CrateType", "Store",   "VoucherType", "Position",
                                              "UserProfile", "ArrivalType", "Options"};

// The session's folders and the connections a creation opens, as they stood
// before it: one that stops short of the new organisation's first user or
// login puts them back, so that the program goes on with the organisation it
// had (or none) and no folder names one the failure removed.
class KeptSession {
public:
    KeptSession()
        : c_(connections())
        , organisationFolder_(c_.OrganisationFolder)
        , otherYearFolder_(c_.OtherYearFolder)
        , organisation_(c_.OrganisationDatabase)
        , examination_(c_.ExaminationDatabase)
        , otherYear_(c_.OtherYearDatabase)
    {
    }
    void restore() const
    {
        c_.OrganisationFolder = organisationFolder_;
        c_.OtherYearFolder = otherYearFolder_;
        c_.OrganisationDatabase = organisation_;
        c_.ExaminationDatabase = examination_;
        c_.OtherYearDatabase = otherYear_;
    }

private:
    Connections& c_;
    QString organisationFolder_;
    QString otherYearFolder_;
    std::shared_ptr<dao::Database> organisation_;
    std::shared_ptr<dao::Database> examination_;
    std::shared_ptr<dao::Database> otherYear_;
};

void copyRows(dao::Database& source, dao::Database& target, const QString& table)
{
    sys::killStep("copy masters table");
    target.Execute(QStringLiteral("Delete From [%1]").arg(table));
    auto from = source.OpenRecordset(QStringLiteral("Select * From [%1]").arg(table));
    auto to = target.OpenRecordset(QStringLiteral("Select * From [%1]").arg(table));
    for (; !from->Eof(); from->MoveNext()) {
        to->AddNew();
        for (int i = 0; i < from->FieldCount(); ++i)
            to->Fields(i) = from->Fields(i).Value();
        to->Update();
    }
}

} // namespace

frmCreateCompany::frmCreateCompany()
    : OrganisationDetailsForm(QStringLiteral("CREATE NEW ORGANISATION"))
{
    forms::setTakesNoTab(this);   // never a tab in the main window's strip
    setObjectName(QStringLiteral("frmCreateCompany"));
    setFrameless(true);

    fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("fra"));
    txtCompanyID = textBox(fra, "txtCompanyID", 250);
    txtPath = textBox(fra, "txtPath", 250);
    lockBox(txtCompanyID);
    lockBox(txtPath);
    auto* fraLayout = new QFormLayout(fra);
    fraLayout->addRow(QStringLiteral("Company ID"), txtCompanyID);
    fraLayout->addRow(QStringLiteral("Database Path"), txtPath);
    fra->setEnabled(false);
    fra->hide();

    lblCopyHeading = new QLabel(QStringLiteral("Copy Master Data From An Existing School"), this);
    lblCopyHeading->setObjectName(QStringLiteral("lblCopyHeading"));
    lblCopyHeading->hide();
    chkCopyMasters = new forms::CheckBox(QStringLiteral("I want to copy Accounts and items from my existing company"), this);
    chkCopyMasters->setObjectName(QStringLiteral("chkCopyMasters"));
    chkCopyMasters->hide();
    fraSelectCompany = new QGroupBox(this);
    fraSelectCompany->setObjectName(QStringLiteral("fraSelectCompany"));
    txtCompany = new QLineEdit(fraSelectCompany);
    txtCompany->setObjectName(QStringLiteral("txtCompany"));
    txtCompany->setReadOnly(true);
    txtCompany->setFrame(false);
    forms::setForeColor(txtCompany, 0xFF0000);
    cmdSelectCompany = namedButton(fraSelectCompany, "cmdSelectCompany", QStringLiteral("&Select Company"));
    auto* selectLayout = new QVBoxLayout(fraSelectCompany);
    auto* selectLabel = new QLabel(QStringLiteral("Select Company From which you like to copy masters data"), fraSelectCompany);
    selectLayout->addWidget(selectLabel);
    selectLayout->addWidget(txtCompany);
    selectLayout->addWidget(cmdSelectCompany);

    cmdAdd = namedDrawnButton(this, "cmdAdd", QStringLiteral("&Create Organisation"));
    cmdClose = pictureCloseButton(this);

    auto* layout = new QGridLayout(this);
    layoutDetails(layout);
    layout->addWidget(lblCopyHeading, 5, 0, 1, 2);
    layout->addWidget(chkCopyMasters, 6, 0, 1, 2);
    layout->addWidget(fraSelectCompany, 7, 0, 1, 2);
    layout->addWidget(fra, 8, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons, 9, 0, 1, 2);
    layout->setRowStretch(10, 1);
    resize(760, 560);
    setTabOrder({txtCompanyName, txtAddress, txtAddress2, txtCity, txtDealsIn, txtTinNo, txtPhone, txtMobile, txtEmail,
                 txtWebsite, txtCSTNo, txtITPAN, dtpStartDate, dtpEndDate, cmdAdd, cmdClose});

    hooks(txtCompanyName).KeyDown = [this](int& KeyCode, int Shift) { txtCompanyName_KeyDown(KeyCode, Shift); };
    hooks(cmdAdd).Click = [this] { CreateOrganisation(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    setTitleBarClose([this] { cmdClose_Click(); });
    hooks(cmdSelectCompany).Click = [] { forms::openForm(QStringLiteral("frmSelectCompany")); };
    connect(dtpStartDate, &forms::DatePicker::Change, this, [this] { forms::guard(this, [this] { dtpStartDate_Change(); }); });
    // Click also for a tick set by the code.
    connect(chkCopyMasters, &QCheckBox::toggled, this, [this] { forms::guard(this, [this] { chkCopyMasters_Click(); }); });
}

frmCreateCompany::~frmCreateCompany() = default;

void frmCreateCompany::Form_Load()
{
    session().CallerFormCode = 24;
    Move(0, 12);
    ClearTextBoxes();
    OpenCompanyListDatabase();
    Huffman = new clsHuffman(this);
    txtPath->setText(DataRootText());   // the program folder for an empty or Null path
    HideSelectCompanyFrame();
    txtCompanyName->setFocus();
}

void frmCreateCompany::HideSelectCompanyFrame() { fraSelectCompany->hide(); }

void frmCreateCompany::chkCopyMasters_Click() { fraSelectCompany->setVisible(chkCopyMasters->isChecked()); }

void frmCreateCompany::dtpStartDate_Change() { dtpEndDate->setYear(dtpStartDate->Year() + 1); }

void frmCreateCompany::txtCompanyName_KeyDown(int& KeyCode, int)
{
    if (KeyCode != vb::vbKeyReturn)
        return;
    const QString text = txtCompanyName->text();
    if (text != text.toUpper())
        txtCompanyName->setText(ProperCase(text));
}

void frmCreateCompany::cmdClose_Click()
{
    if (!txtCompanyName->text().isEmpty()
        && forms::dialogs().MsgBox(QStringLiteral("Do you want to Cancel ..?"), vb::vbQuestion | vb::vbYesNo, QString())
               != vb::vbYes)
        return;
    Unload();
}

// The folder the new organisation will have, not yet made: the identifier
// moves on past folders (and staging folders) already there.
QString frmCreateCompany::chooseFolder()
{
    const QString rootText = txtPath->text();
    qint32 id = qint32(vb::Val(txtCompanyID->text()));
    const QString dataName = QStringLiteral("Data ");
    QString folder;
    if (rootText == QLatin1String("Data")) {
        const QString base = FileInFolder(sys::ProgramFolder(), QStringLiteral("Data"));
        if (!sys::FolderExists(base))
            sys::CreateFolder(base);
        folder = FileInFolder(base, dataName + QString::number(id));
        if (QFileInfo::exists(folder) || QFileInfo::exists(pending::StageOf(folder)))
            vb::Raise(vb::err::FileAlreadyExists);
    } else {
        const QString root = MapFolder(rootText);
        if (sys::FolderExists(root)) {
            auto taken = [&] {
                const QString f = FileInFolder(root, dataName + QString::number(id));
                return QFileInfo::exists(f) || QFileInfo::exists(pending::StageOf(f));
            };
            while (taken()) {
                ++id;
                txtCompanyID->setText(QString::number(id));
            }
        } else {
            sys::CreateFolder(root);
        }
        folder = FileInFolder(root, dataName + QString::number(id));
    }
    return QFileInfo(folder).absoluteFilePath();
}

pending::Change frmCreateCompany::registerRow(const QString& folder) const
{
    pending::Change change;
    change.kind = pending::Change::Kind::NewOrganisation;
    change.folder = folder;
    change.stage = pending::StageOf(folder);
    change.columns << QStringLiteral("CompanyID");
    change.values << vb::Val(txtCompanyID->text());
    const auto boxes = companyTextBoxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        change.columns << QString::fromLatin1(CompanyTextColumns[i]);
        change.values << boxes[i]->text();
    }
    change.columns << QStringLiteral("Path") << QStringLiteral("StartDate") << QStringLiteral("EndDate");
    change.values << folder << dtpStartDate->Value() << dtpEndDate->Value();
    return change;
}

// The organisation as a whole in its staging folder: both databases from the
// template, its own Company and FinancialYear rows, both upgraded. False
// when a database would not open (the open has said why).
bool frmCreateCompany::fillStage(const pending::Change& change)
{
    Connections& c = connections();
    const QString& stage = change.stage;
    c.OrganisationFolder = stage;
    Huffman->DecodeFile(FileInFolder(FileInFolder(sys::ProgramFolder(), QStringLiteral("DB")), QStringLiteral("Dazozorovi12_Backup.bk")),
                        FileInFolder(stage, QStringLiteral("Dazozorovi12_bk.mdb")));
    sys::killStep("template decoded");
    OpenOrganisationDatabase();
    if (!IsOpenOn(c.OrganisationDatabase, FileInFolder(stage, OrganisationDatabaseName)))
        return false;
    {
        dao::Database& db = *c.OrganisationDatabase;
        dao::Transaction tx(db);
        QStringList columns;
        QStringList marks;
        dao::Params values;
        const auto boxes = companyTextBoxes();
        for (size_t i = 0; i < boxes.size(); ++i) {
            columns << QString::fromLatin1(CompanyTextColumns[i]);
            marks << QStringLiteral("?");
            values << boxes[i]->text();
        }
        db.Execute(QStringLiteral("Insert Into Company (%1) Values (%2)")
                       .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
        db.Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"),
                   {dtpStartDate->Value(), dtpEndDate->Value()});
        tx.Commit();
    }
    UpdateDatabaseStructure(c.OrganisationDatabase);
    OpenExaminationDatabase();
    if (!IsOpenOn(c.ExaminationDatabase, FileInFolder(stage, ExaminationDatabaseName)))
        return false;
    UpdateDatabaseStructure(c.ExaminationDatabase);
    sys::killStep("structure upgraded");
    return true;
}

void frmCreateCompany::releaseStage(const QString& stage)
{
    UpgradeProbeRecordset().reset();
    for (const QString& file : {OrganisationDatabaseName, ExaminationDatabaseName})
        ReleaseConnectionsTo(FileInFolder(stage, file));
}

void frmCreateCompany::CreateOrganisation()
{
    // 1. Checks.
    if (NameText(txtCompanyName->text()).isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("Fill up Company Name"), vb::vbInformation, QStringLiteral("Enter Company Name"));
        txtCompanyName->setFocus();
        return;
    }
    if (!NameFitsFileNames())
        return;
    if (txtPath->text().isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("Database Path is emplty\rPlease set your database path before creating a company"),
                                vb::vbInformation, QStringLiteral("Set Database Path"));
        forms::openForm(QStringLiteral("frmChangeDatabasePath"));
        return;
    }
    // A year that ends before it starts would hold no date, and every entry
    // window would refuse every date of the organisation.
    if (dtpEndDate->Value() < dtpStartDate->Value()) {
        forms::dialogs().MsgBox(QStringLiteral("The Financial Year's Closing Date is before its Starting Date.\r"
                                               "Choose a Closing Date on or after the Starting Date."),
                                vb::vbInformation, QStringLiteral("Financial Year"));
        dtpEndDate->setFocus();
        return;
    }
    Connections& c = connections();

    // A click that does not hand over to the new organisation leaves the
    // identifier, the path (the data root a further click starts from) and
    // the session as they stood.
    const forms::KeptTexts shown({txtCompanyID, txtPath});
    const KeptSession before;
    bool handedOver = false;
    const auto putBack = qScopeGuard([&] {
        if (handedOver)
            return;
        shown.restore();
        before.restore();
    });

    // 2. The next identifier of the register: none it gave before, also of
    // an organisation deleted since (the register row keeps it as given).
    const qint32 id = vb::CLng(NextIdentifier(require(c.CompanyListDatabase), QStringLiteral("Company")));
    txtCompanyID->setText(QString::number(id));

    // 3 - 9. The organisation is made whole in a staging folder, then renamed
    // into place and only then entered in the register: a register row never
    // names a folder that does not open. The marker lets the next start
    // finish the register row or remove the staging folder.
    // Its number is claimed with the staging folder: another desk that took
    // it meanwhile (a new organisation, a roll-over) leaves this one the next.
    pending::Change change = registerRow(chooseFolder());
    const QString marker = pending::NoteAndMakeStage(change);
    const QString folder = change.folder;
    txtCompanyID->setText(QString::number(qint64(pending::NumberOf(change))));
    // The masters are copied in the staging folder too, in one transaction:
    // a stop leaves no organisation or one with all of them. A copy that
    // fails leaves the organisation as the template made it, and its error
    // is told once the organisation is in place.
    const bool copying = chkCopyMasters->isChecked() && !txtCompany->text().isEmpty();
    bool filled = false;
    bool copied = false;
    std::exception_ptr copyFailure;
    try {
        filled = fillStage(change);
        if (filled && copying) {
            try {
                copied = CopyMasters(change.stage);
            } catch (const vb::Error&) {
                copyFailure = std::current_exception();
            }
        }
        releaseStage(change.stage);
        if (filled)
            pending::PutInPlace(change);
    } catch (const vb::Error&) {
        releaseStage(change.stage);
        QDir(change.stage).removeRecursively();
        pending::Done(marker);
        throw;
    }
    if (!filled) {
        QDir(change.stage).removeRecursively();
        pending::Done(marker);
        return;
    }
    c.OrganisationFolder = folder;
    try {
        OpenCompanyListDatabase();
        pending::Register(change);
    } catch (const vb::Error&) {
        // Not in the register, it goes again: the same click then makes it
        // once, in its own folder.
        pending::TakeOutOfPlace(change, marker);
        throw;
    }
    txtPath->setText(folder);
    pending::Done(marker);
    // The login's weekday backup files under this name: without it the new
    // organisation would be backed up into the previously chosen one's folder.
    session().SelectedOrganisationName = txtCompanyName->text();

    // 10. On to login (masters copied) or to the first user.
    if (chkCopyMasters->isChecked()) {
        if (txtCompany->text().isEmpty()) {
            forms::dialogs().MsgBox(QStringLiteral("Source Company Not Selected"), vb::vbOKOnly);
            txtCompany->setFocus();
            return;
        }
        if (copyFailure)
            std::rethrow_exception(copyFailure);
        if (!copied)
            return;
        handedOver = true;
        c.OrganisationFolder = txtPath->text();
        // The masters were copied into the staging folder, since renamed.
        c.OtherYearFolder = c.OrganisationFolder;
        ClearTextBoxes();
        handOverToLogin();
        forms::openForm(QStringLiteral("frmLogin"));
        Unload();
        return;
    }
    handedOver = true;
    c.OrganisationFolder = txtPath->text();
    ClearTextBoxes();
    OpenOrganisationDatabase();
    if (!IsOpenOn(c.OrganisationDatabase, FileInFolder(c.OrganisationFolder, OrganisationDatabaseName)))
        return;
    UpdateDatabaseStructure(c.OrganisationDatabase);
    OpenExaminationDatabase();
    if (!IsOpenOn(c.ExaminationDatabase, FileInFolder(c.OrganisationFolder, ExaminationDatabaseName)))
        return;
    UpdateDatabaseStructure(c.ExaminationDatabase);
    handOverToLogin();
    forms::openForm(QStringLiteral("frmSuperUser"));
    Unload();
}

// The menus stay in the no-organisation state until the first login, so that
// no window of the new organisation can be reached before someone has
// logged in. The organisation list goes, as it goes when it hands an
// organisation to the login; an abandoned login shows it again, read afresh.
void frmCreateCompany::handOverToLogin()
{
    if (forms::Form* list = LoadedForm(QStringLiteral("frmCompanyMaster")))
        list->Unload();
}

bool frmCreateCompany::CopyMasters(const QString& targetFolder)
{
    Connections& c = connections();
    c.OrganisationFolder = txtCompany->text();
    c.OtherYearFolder = targetFolder;
    // Each database must be the one meant: a failed open leaves nothing to
    // read from, and above all nothing of another organisation to empty.
    OpenOrganisationDatabase();
    if (!IsOpenOn(c.OrganisationDatabase, FileInFolder(c.OrganisationFolder, OrganisationDatabaseName)))
        return false;
    OpenOtherYearDatabase();
    if (!IsOpenOn(c.OtherYearDatabase, FileInFolder(c.OtherYearFolder, OrganisationDatabaseName)))
        return false;
    UpdateDatabaseStructure(c.OrganisationDatabase);
    UpdateDatabaseStructure(c.OtherYearDatabase);

    dao::Database& source = require(c.OrganisationDatabase);
    dao::Database& target = require(c.OtherYearDatabase);
    // All the masters or none: a stop half way would leave some tables
    // emptied and others not yet filled.
    dao::Transaction tx(target);
    sys::killStep("copy masters table");
    target.Execute(QStringLiteral("Delete From Account"));
    auto from = source.OpenRecordset(QStringLiteral("Select * From Account"));
    auto to = target.OpenRecordset(QStringLiteral("Select * From Account"));
    for (; !from->Eof(); from->MoveNext()) {
        to->AddNew();
        for (const char* column : AccountColumns) {
            const QString name = QString::fromLatin1(column);
            to->Fields(name) = from->Fields(name).Value();
        }
        to->Fields(QStringLiteral("OpBal")) = 0;
        to->Fields(QStringLiteral("DC")) = QStringLiteral("D");
        to->Update();
    }
    for (const char* table : PositionCopiedTables)
        copyRows(source, target, QString::fromLatin1(table));
    tx.Commit();
    return true;
}

} // namespace palvo
