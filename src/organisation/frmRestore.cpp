/*
 * Puts a backup, or books that an earlier restore set aside, in place of an organisation's present
 * databases, and runs the window where the user picks them. Both kinds of restore go through
 * replacing, which holds the desk claim and the pending note around the work, and through
 * prepareReplacing, which checks, asks and stages before anything is installed. The window
 * supplies the question by way of replaceWith and reports a full disk itself. Its text boxes are
 * filled from outside by the organisation picker, and a change of the folder box reloads the list
 * of kept books.
 */
#include "organisation/frmRestore.h"

#include "common/Connections.h"
#include "organisation/DatabaseCheck.h"
#include "organisation/DatabaseInstall.h"
#include "organisation/modDesks.h"
#include "organisation/modPendingChanges.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/dao/Errors.h"
#include "platform/forms/NoTab.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QSignalBlocker>

namespace palvo {

namespace {

// Ends the restore by throwing, so callers need no return after it. Because the sentence about
// nothing replaced is added to each reason, it may be called only before the install has begun;
// `why` has to be a whole sentence with its own full stop.
[[noreturn]] void refuse(const QString& why)
{
    throw vb::Error(vb::err::vbObjectError, why + QStringLiteral(" Nothing has been replaced."),
                    QStringLiteral("clsHuffman.DecodeFile()"));
}

} // namespace

namespace {

// What comes in is looked at before the user is asked and before anything
// is replaced: each file as the login looks at it, `whose` naming it and
// `refused` saying what is refused in the box of what it holds.
struct Incoming {
    QString file;
    bool organisation;   // the organisation database, else the examination database beside it
    QString whose;
    QString refused;
};

bool acceptIncoming(const Incoming& in)
{
    // The refusing cases need no break because refuse does not return. A newer database is no
    // error: the user's answer becomes the result, and a no ends the restore quietly instead of by
    // an exception.
    switch (CheckDatabaseFile(in.file, true, in.organisation)) {
    case DatabaseCondition::Foreign: break;
    case DatabaseCondition::Unsettled:   // not seen in a file alone
    case DatabaseCondition::Damaged:
        refuse(QStringLiteral("The backup is damaged: the database in it does not pass the database check."));
    case DatabaseCondition::NotOrganisation:
        refuse(QStringLiteral("The backup does not hold a database of this program."));
    case DatabaseCondition::Busy:   // not seen in a file alone; never taken for sound
        refuse(QStringLiteral("The database in the backup could not be checked."));
    case DatabaseCondition::Newer:
        return AgreeToNewerDatabase(QStringLiteral("The backup comes from a newer program than this one."));
    case DatabaseCondition::Sound:
        // A sound organisation database is accepted at once, while a sound examination database
        // still goes through the search for foreign schema objects below, as a file found Foreign
        // does.
        if (in.organisation)
            return true;
        break;
    }
    const QStringList foreign = ForeignSchemaObjects(in.file, true);
    if (!foreign.isEmpty())
        refuse(ForeignSchemaText(in.whose, foreign, in.refused));
    return true;
}

void settleOrRefuse(const QString& folder)
{
    // False from the settling is turned into an error, so the steps after a call of this function
    // can count on both databases being settled.
    if (!SettleBothDatabases(folder))
        refuse(QStringLiteral("The books of this organisation are in use at another desk, so they cannot be kept and "
                              "replaced now."));
}

// Everything before the install: the incoming files looked at, the present
// books settled (what a crash left half written rolled back, so that the kept
// copy holds what the next open would show), the question, no handle of the
// program left on the files, and the kept copies staged beside them.
bool prepareReplacing(const QString& folder, const desks::Claim& claim, const QList<Incoming>& incoming,
                      const RestoreQuestion& confirm)
{
    // Each incoming file is judged before the present books are touched: one file for a backup,
    // two for kept books. False here means that the user declined a newer database.
    for (const Incoming& in : incoming)
        if (!acceptIncoming(in))
            return false;
    settleOrRefuse(folder);
    // The stamp is taken once and used twice, in the name shown in the question and for the staged
    // copies, so that the user is told the name the books really get.
    const QString stamp = KeptStamp(folder, QDateTime::currentDateTime());
    const QString database = FileInFolder(folder, OrganisationDatabaseName);
    // An empty `confirm` means that no question is put. The list must not be empty and must begin
    // with the organisation database, because the question reads the name and year from that first
    // file.
    if (confirm && !confirm(incoming.front().file, database + BeforeRestoreSuffix + stamp))
        return false;
    // This comes after the question because answering it can open the present organisation
    // database to read its year.
    for (const QString& f : {database, FileInFolder(folder, ExaminationDatabaseName)})
        ReleaseConnectionsTo(f);
    // A desk may have logged in while the question stood.
    claim.RefuseWhileOthers(QStringLiteral("restored"));
    // Settled a second time, since the books may have changed while the question stood and the
    // copies staged next must hold their final state.
    settleOrRefuse(folder);
    StageKeptCopies(folder, stamp);
    return true;
}

// A failure before the install leaves no staged copy behind.
// Noted from the first file written, so that the next start clears what a
// kill left (the unpacked backup, copies staged for keeping).
template <typename Work>
bool replacing(const QString& folder, Work work)
{
    // Not while another desk works in these books: what it saved since the
    // backup would be lost, and its next save would land in a file gone. The
    // claim, held to the end, keeps the other desks' logins (and their
    // clearing of what a kill left) off the files being staged.
    const desks::Claim claim(folder, QStringLiteral("restoring it"));
    // Comes before any change, so a refusal here leaves the program's organisation folder as it
    // was and no note behind.
    claim.RefuseWhileOthers(QStringLiteral("restored"));
    // From here on the program points at this organisation, and nothing below sets it back when
    // the user declines or the work fails.
    connections().OrganisationFolder = folder;
    // A restore a kill stopped half way is finished first.
    FinishInterruptedInstall(folder);
    // The note carries the absolute path, because a later start of the program may run from
    // another current folder and a relative path would then lead elsewhere.
    pending::Change change;
    change.kind = pending::Change::Kind::InstallDatabases;
    change.folder = QFileInfo(folder).absoluteFilePath();
    const QString note = pending::Note(change);
    bool done = false;
    try {
        // False is a declined restore, not a failure: it passes through the same clearing below
        // and then goes back to the caller.
        done = work(claim);
    } catch (...) {
        // The clearing has its own try so that a vb::Error in it cannot take the place of the
        // error that stopped the work. When it fails, pending::Done is skipped and the note
        // survives.
        try {
            FinishInterruptedInstall(folder);
            pending::Done(note);
        } catch (const vb::Error&) {
            // the first error is the one to tell; the note stays for the next start
        }
        // With the inner handler finished, this throws the first error again, unchanged in type
        // and number, which restoreOrTellFullDisk relies on to recognise a full disk.
        throw;
    }
    // Runs after an install and after a declined question alike. The note is withdrawn only
    // afterwards, so a kill in between still leaves it for the next start.
    FinishInterruptedInstall(folder);
    pending::Done(note);
    return done;
}

} // namespace

bool RestoreOrganisationFiles(clsHuffman& codec, const QString& backupFile, const QString& folder,
                              const RestoreQuestion& confirm)
{
    // The backup is unpacked inside the organisation's own folder, and prepareReplacing runs from
    // the callback, once there is an unpacked file to look at. Its answer goes back to DecodeFile;
    // unlike RestoreKeptBooks, this function makes no install call of its own.
    return replacing(folder, [&](const desks::Claim& claim) {
        return codec.DecodeFile(backupFile, FileInFolder(folder, UnpackedName),
                                [&](const QString& unpacked) {
                                    return prepareReplacing(folder, claim,
                                                            {{unpacked, true, QStringLiteral("The database in the backup"),
                                                              QStringLiteral("The backup is refused.")}},
                                                            confirm);
                                });
    });
}

bool RestoreKeptBooks(const KeptBooks& kept, const QString& folder, const RestoreQuestion& confirm)
{
    return replacing(folder, [&](const desks::Claim& claim) {
        // Looked at under the claim, because the list the user chose from was read earlier and the
        // pair may have been removed since. Both files are needed: one alone would mix books of
        // two moments.
        if (!sys::FileExists(kept.organisation) || !sys::FileExists(kept.examination))
            refuse(QStringLiteral("The kept books are no longer in the organisation's folder."));
        const QString refused = QStringLiteral("These kept books are refused.");
        // The organisation database stands first, as prepareReplacing hands the first file to the
        // question. Only the second entry is checked as an examination database.
        if (!prepareReplacing(folder, claim,
                              {{kept.organisation, true, QStringLiteral("The kept %1").arg(OrganisationDatabaseName), refused},
                               {kept.examination, false, QStringLiteral("The kept %1").arg(ExaminationDatabaseName), refused}},
                              confirm))
            return false;
        // Reached only after the checks, the user's consent and the staging of the present books,
        // so the way back exists before the first file is replaced.
        InstallDatabases(kept.organisation, kept.examination, folder);
        return true;
    });
}

QString BackupOrganisationName(const QString& unpacked)
{
    // A vb::Error at any step gives an empty name, the same as a database without a Company row.
    // Callers cannot tell the two apart; replaceWith treats both as a different organisation and
    // asks.
    try {
        auto db = dao::OpenDatabase(unpacked, false, true, DatabaseConnectText());
        auto rs = db->OpenRecordset(QStringLiteral("Select CompanyName From Company"));
        return rs->Eof() ? QString() : vb::CStr(rs->Fields(0).Value());
    } catch (const vb::Error&) {
        return QString();
    }
}

QString DatabaseFinancialYear(const QString& database)
{
    try {
        auto db = dao::OpenDatabase(database, false, true, DatabaseConnectText());
        auto rs = db->OpenRecordset(QStringLiteral("Select StartDate, EndDate From FinancialYear"));
        // Without a row the result is empty, which replaceWith shows as "no financial year".
        if (rs->Eof())
            return QString();
        const QString format = QStringLiteral("dd/MM/yyyy");
        // A year from 1 April 2023 to 31 March 2024 gives "01/04/2023 - 31/03/2024". The text is
        // also compared as a whole in replaceWith, so both sides must come from this function. A
        // value that is no date adds empty text, leaving the dash in place.
        return rs->Fields(0).Value().toDateTime().toString(format) + QStringLiteral(" - ")
             + rs->Fields(1).Value().toDateTime().toString(format);
    } catch (const vb::Error&) {
        return QString();
    }
}

// While the codec works, window events run and the user's input waits: a
// pick made meanwhile would change the folder it is about to install into.
frmRestore::frmRestore()
    : OrganisationCodecForm(false)
{
    forms::setTakesNoTab(this);   // never a tab in the main window's strip
    setObjectName(QStringLiteral("frmRestore"));
    setCaption(QStringLiteral("Restore"));
    setEnterMovesFocus(false);

    // The position in this list is the index in Label1, and the layout below picks labels by that
    // index. Entry 1 starts empty because it later holds the path of the chosen file, and
    // cmdRestore_Click takes empty text there as no file chosen.
    const char* const captions[6] = {"Selected Back Up File Path", "", "Select Backed Up File and Click on  Restore Button",
                                     "Current Path", "Company Name", "Select Company To Restore"};
    for (int i = 0; i < 6; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromLatin1(captions[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    }
    cmdSelectCompany = namedButton(this, "cmdSelectCompany", QStringLiteral("&Select Company"));
    txtCompanyName = namedBox(this, "txtCompanyName", true);
    txtCompany = namedBox(this, "txtCompany", true);
    txtCompanyID = namedBox(this, "txtCompanyID", true);
    txtCompanyID->hide();   // outside the visible area
    Drive1 = new DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new DirListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    cmdRestore = namedButton(this, "cmdRestore", QStringLiteral("Restore It"));
    cmdExit = namedButton(this, "cmdExit", QStringLiteral("E&xit"));
    lblKept = new QLabel(QStringLiteral("Books Kept Before Earlier Restores"), this);
    lblKept->setObjectName(QStringLiteral("lblKept"));
    lstKept = new QListWidget(this);
    lstKept->setObjectName(QStringLiteral("lstKept"));
    lblKept->setBuddy(lstKept);
    cmdRestoreKept = namedButton(this, "cmdRestoreKept", QStringLiteral("Restore &Kept Books"));
    cmdRemoveKept = namedButton(this, "cmdRemoveKept", QStringLiteral("Re&move Kept Books"));
    makeProgressControls();

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1[5], 0, 0);
    grid->addWidget(cmdSelectCompany, 0, 1);
    grid->addWidget(Label1[4], 1, 0);
    grid->addWidget(txtCompanyName, 1, 1);
    grid->addWidget(Label1[3], 2, 0);
    grid->addWidget(txtCompany, 2, 1);
    grid->addWidget(Drive1, 3, 0);
    grid->addWidget(Dir1, 4, 0);
    grid->addWidget(File1, 3, 1, 2, 1);
    grid->addWidget(Label1[0], 5, 0, 1, 2);
    grid->addWidget(Label1[1], 6, 0, 1, 2);
    grid->addWidget(Label1[2], 7, 0, 1, 2);
    grid->addWidget(Label3, 8, 0, 1, 2);
    grid->addWidget(ProgressBar1, 9, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRestore);
    buttons->addWidget(cmdExit);
    grid->addLayout(buttons, 10, 0, 1, 2);
    grid->addWidget(lblKept, 11, 0, 1, 2);
    grid->addWidget(lstKept, 12, 0, 1, 2);
    auto* keptButtons = new QHBoxLayout;
    keptButtons->addStretch();
    keptButtons->addWidget(cmdRestoreKept);
    keptButtons->addWidget(cmdRemoveKept);
    grid->addLayout(keptButtons, 13, 0, 1, 2);
    resize(600, 600);

    hooks(cmdSelectCompany).Click = [this] { cmdSelectCompany_Click(); };
    hooks(File1).Click = [this] { File1_Click(); };
    hooks(cmdRestore).Click = [this] { cmdRestore_Click(); };
    hooks(cmdRestoreKept).Click = [this] { cmdRestoreKept_Click(); };
    hooks(cmdRemoveKept).Click = [this] { cmdRemoveKept_Click(); };
    // The picker writes the folder into this box from outside, so the change of text is the signal
    // to list that organisation's kept books.
    connect(txtCompany, &QLineEdit::textChanged, this, [this] { forms::guard(this, [this] { fillKept(); }); });
    // Closing is ignored while the codec works, since the running restore still uses this window's
    // boxes and its question.
    hooks(cmdExit).Click = [this] {
        if (!busy())
            Unload();
    };
}

void frmRestore::Form_Load()
{
    OrganisationCodecForm::Form_Load();

    // The program's current drive and folder.
    const QString current = QDir::currentPath();
    {
        const QSignalBlocker block(Drive1);
        Drive1->setDrive(current);
    }
    Dir1->setPath(current);
    File1->setPath(current);
    // Connected only after the drive, folder and file boxes have their first path, so setting them
    // up does not run the handlers.
    connect(Drive1, &DriveListBox::Change, this, [this] { forms::guard(this, [this] { Drive1_Change(); }); });
    connect(Dir1, &DirListBox::Change, this, [this] { forms::guard(this, [this] { Dir1_Change(); }); });
}

void frmRestore::backToHomeFolder()
{
    const QString home = QDir::homePath();
    {
        // Blocked so that going home does not start Drive1_Change again, which is one of the
        // callers. Dir1 is left unblocked, so its change can still bring the file list along.
        const QSignalBlocker block(Drive1);
        Drive1->setDrive(home);
    }
    Dir1->setPath(home);
}

void frmRestore::Drive1_Change()
{
    // The chosen file belonged to the folder being left. Clearing it first means that a failed
    // change of drive also leaves no old path for Restore to use.
    Label1[1]->clear();
    try {
        // Only the folder box is set here; its Change signal leads to Dir1_Change, which moves the
        // file list.
        Dir1->setPath(Drive1->Drive());
    } catch (const vb::Error&) {
        forms::dialogs().MsgBox(QStringLiteral("Drive Can not be Accessed ..."), vb::vbInformation,
                                QStringLiteral("Drive not Accessed ..."));
        backToHomeFolder();
    }
}

void frmRestore::Dir1_Change()
{
    Label1[1]->clear();
    try {
        File1->setPath(Dir1->Path());
    } catch (const vb::Error&) {
        forms::dialogs().MsgBox(QStringLiteral("Folder Can not be Accessed ..."), vb::vbInformation,
                                QStringLiteral("Drive not Accessed ..."));
        // Shows the home folder instead, so the three boxes do not stay on a folder that cannot be
        // read.
        backToHomeFolder();
    }
}

void frmRestore::File1_Click()
{
    const QString name = File1->FileName();
    if (name.isEmpty())
        return;
    // At the root the folder is passed as empty, because "/" already ends in the separator that
    // other paths lack.
    Label1[1]->setText(FileInFolder(File1->Path() == QLatin1String("/") ? QString() : File1->Path(), name));
}

void frmRestore::cmdSelectCompany_Click()
{
    if (busy())
        return;
    // 26 is the code under which frmSelectCompany::handOver fills this window's identifier, name
    // and folder boxes.
    openOrganisationPicker(26);
}

bool frmRestore::companyChosen()
{
    if (busy())
        return false;
    // The folder box decides, not the name, because the folder is what the restore and the list of
    // kept books work on.
    if (txtCompany->text().isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("Select Company to restore"), vb::vbOKOnly);
        return false;
    }
    return true;
}

void frmRestore::cmdRestore_Click()
{
    if (!companyChosen())
        return;
    if (Label1[1]->text().isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("Select Backup File Path and then Click Restore Button..."), vb::vbInformation,
                                QStringLiteral("Select Path ..."));
        return;
    }
    // Into the organisation the window shows, whatever another window picked since.
    desks::OfferToRemoveStale(txtCompany->text());
    // The folder and file are read from the window's own boxes and not from the shared connection
    // settings, which another window may have changed.
    restoreOrTellFullDisk([&] {
        return RestoreOrganisationFiles(*Huffman, Label1[1]->text(), txtCompany->text(),
                                        [this](const QString& unpacked, const QString& keptAs) {
                                            return replaceWith(QStringLiteral("The backup file"), unpacked, keptAs);
                                        });
    });
}

void frmRestore::restoreOrTellFullDisk(const std::function<bool()>& work)
{
    try {
        runCodec(work);
    } catch (const vb::Error& e) {
        // Two numbers stand for a full disk, one from file work and one from the database engine.
        // Any other error goes on to the caller untouched.
        if (e.Number() != vb::err::DiskFull && e.Number() != dao::jet::DiskFull)
            throw;
        const QString folder = txtCompany->text();
        qint64 kept = 0;
        // Both files of each pair are counted, so the figure is what removing all listed books
        // would free. A file that has gone meanwhile counts as 0.
        for (const KeptBooks& k : KeptBooksIn(folder))
            kept += QFileInfo(k.organisation).size() + QFileInfo(k.examination).size();
        qint64 free = 0;
        // When the free space cannot be read, it stays 0 and the box is still shown; this second
        // error must not hide the first.
        try {
            free = sys::FreeDiskSpace(folder);
        } catch (const vb::Error&) {
        }
        // The C locale gives the same figures on every machine, with one decimal and steps of
        // 1024: 1572864 bytes read "1.5 MB".
        const QLocale c = QLocale::c();
        forms::dialogs().MsgBox(
            QStringLiteral("The disk of the folder \"%1\" is full: the restore needs more room than the %2 left there.\r"
                           "The books kept before earlier restores take %3 of it. Choose kept books you no longer need in "
                           "the list and click Remove Kept Books to make room.\rNothing has been replaced.")
                .arg(QDir::toNativeSeparators(folder), c.formattedDataSize(free, 1, QLocale::DataSizeTraditionalFormat),
                     c.formattedDataSize(kept, 1, QLocale::DataSizeTraditionalFormat)),
            vb::vbExclamation, QStringLiteral("Disk full"));
        // Reads the list again so that the user chooses from what is in the folder now. This
        // refills kept_, so pointers into it from before the restore no longer hold.
        fillKept();
    }
}

void frmRestore::fillKept()
{
    // The rows and kept_ are emptied and filled together in the same order, so row 2 of the list
    // is kept_[2]. chosenKept depends on this; sorting the list widget alone would pick the wrong
    // books.
    lstKept->clear();
    kept_.clear();
    if (txtCompany->text().isEmpty() || !sys::FolderExists(txtCompany->text()))
        return;
    kept_ = KeptBooksIn(txtCompany->text());
    for (const KeptBooks& k : kept_) {
        // Name and year are read from the organisation database of each pair. An unreadable one
        // still gets a row, with "(no name)" and no year, so it can be removed.
        const QString name = BackupOrganisationName(k.organisation);
        const QString year = DatabaseFinancialYear(k.organisation);
        lstKept->addItem(QStringLiteral("%1   %2   %3")
                             .arg(k.when.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                                  name.isEmpty() ? QStringLiteral("(no name)") : name, year));
    }
}

const KeptBooks* frmRestore::chosenKept(const QString& action)
{
    if (!companyChosen())
        return nullptr;
    const int row = lstKept->currentRow();
    // The current row is -1 when nothing is chosen, which also covers an empty list.
    if (row < 0 || row >= kept_.size()) {
        forms::dialogs().MsgBox(QStringLiteral("Select Kept Books and then Click %1...").arg(action), vb::vbInformation,
                                QStringLiteral("Select Kept Books ..."));
        return nullptr;
    }
    // The pointer leads into kept_ and holds only until the next fillKept, so callers copy the
    // entry before going on.
    return &kept_[row];
}

void frmRestore::cmdRestoreKept_Click()
{
    const KeptBooks* kept = chosenKept(QStringLiteral("Restore Kept Books"));
    if (!kept)
        return;
    // A copy, because window events run during the restore and a full disk refills kept_, either
    // of which could leave the pointer dangling.
    const KeptBooks chosen = *kept;
    desks::OfferToRemoveStale(txtCompany->text());
    restoreOrTellFullDisk([&] {
        return RestoreKeptBooks(chosen, txtCompany->text(), [this](const QString& incoming, const QString& keptAs) {
            return replaceWith(QStringLiteral("The kept books"), incoming, keptAs);
        });
    });
}

void frmRestore::cmdRemoveKept_Click()
{
    const KeptBooks* kept = chosenKept(QStringLiteral("Remove Kept Books"));
    if (!kept)
        return;
    const KeptBooks chosen = *kept;
    // Measured before the question, while both files are there, so that the user sees what the
    // removal frees.
    const qint64 size = QFileInfo(chosen.organisation).size() + QFileInfo(chosen.examination).size();
    if (forms::dialogs().MsgBox(QStringLiteral("Remove the books kept before the restore of %1?\r"
                                               "They take %2, and once removed they cannot be put back.")
                                    .arg(chosen.when.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                                         QLocale::c().formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat)),
                                vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2, QStringLiteral("Remove Kept Books"))
        != vb::vbYes)
        return;
    // The examination database first: a pair is listed only while both are there.
    for (const QString& file : {chosen.examination, chosen.organisation})
        if (sys::FileExists(file))
            sys::DeleteFile(file);
    sys::SyncFolder(QFileInfo(chosen.organisation).absolutePath());
    // Lists the folder again instead of dropping one row, which keeps rows and kept_ in step.
    fillKept();
}

bool frmRestore::replaceWith(const QString& what, const QString& incoming, const QString& keptAs)
{
    const QString chosen = txtCompanyName->text();
    const QString held = BackupOrganisationName(incoming);
    const QString heldYear = DatabaseFinancialYear(incoming);
    const QString presentYear = DatabaseFinancialYear(FileInFolder(txtCompany->text(), OrganisationDatabaseName));
    // Spaces at the ends and letter case do not count: " north school" matches "North School". An
    // incoming database without a readable name never matches, so it always leads to the question.
    const bool sameName = !held.isEmpty() && held.trimmed().compare(chosen.trimmed(), Qt::CaseInsensitive) == 0;
    // Last year's books of the same organisation would replace this year's whole.
    const bool sameYear = presentYear.isEmpty() || heldYear == presentYear;
    // The question is skipped only when name and year both agree. Present books without a readable
    // year have nothing to compare and count as agreeing, while an incoming database without a
    // year does not match a present one that has it.
    if (sameName && sameYear)
        return true;
    const QString heldText = held.isEmpty() ? QStringLiteral("an organisation without a name")
                                            : QStringLiteral("the organisation \"%1\"").arg(held);
    auto yearText = [](const QString& year) {
        return year.isEmpty() ? QStringLiteral("no financial year") : QStringLiteral("the financial year ") + year;
    };
    const QFileInfo kept(keptAs);
    // All seven texts go in with a single arg call, so a "%1" inside an organisation's name is not
    // replaced in turn. No is the default button, so a hasty Enter replaces nothing.
    return forms::dialogs().MsgBox(QStringLiteral("%1 holds %2 of %3, not \"%4\" of %5.\r"
                                                  "Replace the databases of \"%4\" with it?\r"
                                                  "The present books will be kept as \"%6\" in the folder \"%7\".")
                                       .arg(what, heldText, yearText(heldYear), chosen, yearText(presentYear), kept.fileName(),
                                            QDir::toNativeSeparators(kept.path())),
                                   vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2, QStringLiteral("Restore"))
        == vb::vbYes;
}

} // namespace palvo
