#include "organisation/frmRestore.h"

#include "common/Connections.h"
#include "organisation/DatabaseCheck.h"
#include "organisation/DatabaseInstall.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/NoTab.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace palvo {

namespace {

[[noreturn]] void refuse(const QString& why)
{
    throw vb::Error(vb::err::vbObjectError, why + QStringLiteral(" Nothing has been replaced."),
                    QStringLiteral("clsHuffman.DecodeFile()"));
}

} // namespace

bool RestoreOrganisationFiles(clsHuffman& codec, const QString& backupFile, const QString& folder,
                              const std::function<bool(const QString& unpacked)>& confirm)
{
    connections().OrganisationFolder = folder;
    // A restore a kill stopped half way is finished first.
    FinishInterruptedInstall(folder);
    const QStringList files{FileInFolder(folder, OrganisationDatabaseName), FileInFolder(folder, ExaminationDatabaseName)};
    // What the backup holds is looked at before the user is asked, and before
    // anything is replaced; then no handle of the program stays on the files,
    // and the way back is beside them.
    auto prepare = [&](const QString& unpacked) {
        switch (CheckDatabaseFile(unpacked, true)) {
        case DatabaseCondition::Foreign:
            refuse(ForeignSchemaText(QStringLiteral("The database in the backup"), ForeignSchemaObjects(unpacked, true),
                                     QStringLiteral("The backup is refused.")));
        case DatabaseCondition::Unsettled:   // not seen in a file alone
        case DatabaseCondition::Damaged:
            refuse(QStringLiteral("The backup is damaged: the database in it does not pass the database check."));
        case DatabaseCondition::NotOrganisation:
            refuse(QStringLiteral("The backup does not hold a database of this program."));
        case DatabaseCondition::Newer:
            if (!AgreeToNewerDatabase(QStringLiteral("The backup comes from a newer program than this one.")))
                return false;
            break;
        case DatabaseCondition::Sound: break;
        }
        if (confirm && !confirm(unpacked))
            return false;
        for (const QString& f : files)
            ReleaseConnectionsTo(f);
        for (const QString& f : files)
            if (sys::FileExists(f))
                sys::CopyFile(f, f + BeforeRestoreSuffix, true);
        return true;
    };
    const QString temporary = FileInFolder(folder, UnpackedName);
    try {
        return codec.DecodeFile(backupFile, temporary, prepare);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

QString BackupOrganisationName(const QString& unpacked)
{
    try {
        auto db = dao::OpenDatabase(unpacked, false, true, DatabaseConnectText());
        auto rs = db->OpenRecordset(QStringLiteral("Select CompanyName From Company"));
        return rs->Eof() ? QString() : vb::CStr(rs->Fields(0).Value());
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
    resize(600, 460);

    hooks(cmdSelectCompany).Click = [this] { cmdSelectCompany_Click(); };
    hooks(File1).Click = [this] { File1_Click(); };
    hooks(cmdRestore).Click = [this] { cmdRestore_Click(); };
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
    connect(Drive1, &DriveListBox::Change, this, [this] { forms::guard(this, [this] { Drive1_Change(); }); });
    connect(Dir1, &DirListBox::Change, this, [this] { forms::guard(this, [this] { Dir1_Change(); }); });
}

void frmRestore::backToHomeFolder()
{
    const QString home = QDir::homePath();
    {
        const QSignalBlocker block(Drive1);
        Drive1->setDrive(home);
    }
    Dir1->setPath(home);
}

void frmRestore::Drive1_Change()
{
    Label1[1]->clear();
    try {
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
        backToHomeFolder();
    }
}

void frmRestore::File1_Click()
{
    const QString name = File1->FileName();
    if (name.isEmpty())
        return;
    Label1[1]->setText(FileInFolder(File1->Path() == QLatin1String("/") ? QString() : File1->Path(), name));
}

void frmRestore::cmdSelectCompany_Click()
{
    if (busy())
        return;
    openOrganisationPicker(26);
}

void frmRestore::cmdRestore_Click()
{
    if (busy())
        return;
    if (txtCompany->text().isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("Select Company to restore"), vb::vbOKOnly);
        return;
    }
    if (Label1[1]->text().isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("Select Backup File Path and then Click Restore Button..."), vb::vbInformation,
                                QStringLiteral("Select Path ..."));
        return;
    }
    // Into the organisation the window shows, whatever another window picked since.
    runCodec([&] {
        return RestoreOrganisationFiles(*Huffman, Label1[1]->text(), txtCompany->text(),
                                        [this](const QString& unpacked) { return replaceWith(unpacked); });
    });
}

bool frmRestore::replaceWith(const QString& unpacked)
{
    const QString chosen = txtCompanyName->text();
    const QString held = BackupOrganisationName(unpacked);
    if (!held.isEmpty() && held.trimmed().compare(chosen.trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    // Another organisation's backup would replace this one's books whole.
    const QString heldText = held.isEmpty() ? QStringLiteral("an organisation without a name")
                                            : QStringLiteral("the organisation \"%1\"").arg(held);
    return forms::dialogs().MsgBox(QStringLiteral("The backup file holds %1, not \"%2\".\r"
                                                  "Replace the databases of \"%2\" with it?")
                                       .arg(heldText, chosen),
                                   vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2, QStringLiteral("Restore"))
        == vb::vbYes;
}

} // namespace palvo
