#include "organisation/frmBackup.h"

#include "common/BrowseForFolder.h"
#include "common/Connections.h"
#include "organisation/DatabaseCheck.h"
#include "organisation/clsHuffman.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/NoTab.h"
#include "platform/sys/FileNames.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QDir>
#include <QFileInfo>

#include <QGridLayout>
#include <QHBoxLayout>

#include <algorithm>

namespace palvo {

frmBackup::frmBackup()
    : OrganisationCodecForm(true)
{
    forms::setTakesNoTab(this);   // never a tab in the main window's strip
    setObjectName(QStringLiteral("frmBackup"));
    setCaption(QStringLiteral("Backup"));
    setEnterMovesFocus(false);

    const char* const captions[4] = {"Select Company To Backup", "Select Path Where to Store Backup", "Company Name",
                                     "Current Path"};
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromLatin1(captions[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    }
    cmdSelectCompany = namedButton(this, "cmdSelectCompany", QStringLiteral("&Select Company"));
    txtCompanyName = namedBox(this, "txtCompanyName", true);
    txtCompany = namedBox(this, "txtCompany", true);
    txtCompanyID = namedBox(this, "txtCompanyID", true);
    txtCompanyID->hide();   // outside the visible area
    txtPath = namedBox(this, "txtPath", true);
    cmdBrowse = namedButton(this, "cmdBrowse", QStringLiteral("..."));
    Label2 = new QLabel(QStringLiteral("Select Path and Click on Create Backup."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cmdCreateBackup = namedButton(this, "cmdCreateBackup", QStringLiteral("Create Backup"));
    Command1 = namedButton(this, "Command1", QStringLiteral("E&xit"));
    makeProgressControls();

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1[0], 0, 0);
    grid->addWidget(cmdSelectCompany, 0, 1);
    grid->addWidget(Label1[2], 1, 0);
    grid->addWidget(txtCompanyName, 1, 1, 1, 2);
    grid->addWidget(Label1[3], 2, 0);
    grid->addWidget(txtCompany, 2, 1, 1, 2);
    grid->addWidget(Label1[1], 3, 0, 1, 3);
    grid->addWidget(txtPath, 4, 0, 1, 2);
    grid->addWidget(cmdBrowse, 4, 2);
    grid->addWidget(Label2, 5, 0, 1, 3);
    grid->addWidget(Label3, 6, 0, 1, 3);
    grid->addWidget(ProgressBar1, 7, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCreateBackup);
    buttons->addWidget(Command1);
    grid->addLayout(buttons, 8, 0, 1, 3);
    resize(520, 300);

    hooks(cmdSelectCompany).Click = [this] { cmdSelectCompany_Click(); };
    hooks(cmdBrowse).Click = [this] { cmdBrowse_Click(); };
    hooks(cmdCreateBackup).Click = [this] { cmdCreateBackup_Click(); };
    hooks(Command1).Click = [this] {
        if (!busy())
            Unload();
    };
}

QString frmBackup::BackupFileName() const
{
    // The name is the organisation's as typed; a separator in it must not
    // send the file into another folder.
    QString name = txtCompanyName->text();
    name.remove(QLatin1Char('/'));
    name.remove(QLatin1Char('\\'));
    // A name too long for the disk is cut, so that the backup is still made.
    const QString head = txtCompanyID->text() + QLatin1Char('_');
    const QString tail = QStringLiteral("_Backup.bk");
    const int room = sys::MaxFileNameBytes(txtPath->text()) - sys::FileNameBytes(head + tail);
    return txtPath->text() + QLatin1Char('/') + head + sys::FitFileName(name, std::max(room, 0)) + tail;
}

void frmBackup::cmdSelectCompany_Click()
{
    if (busy())
        return;
    openOrganisationPicker(22);
}

void frmBackup::cmdBrowse_Click()
{
    if (busy())
        return;
    // The folder of the last backup, while the box holds it.
    txtPath->setText(BrowseForFolder(this, QStringLiteral("Please select a folder"), 0, txtPath->text()));
}

void frmBackup::cmdCreateBackup_Click()
{
    if (busy())
        return;
    if (txtPath->text().isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("Select Backup File Path and then Click Create Backup Button..."),
                                vb::vbInformation, QStringLiteral("Select Backup Path ..."));
        return;
    }
    const QString file = BackupFileName();
    // The organisation shown in the window, which a later pick made for
    // another window cannot change; without a pick, the one in use.
    const QString folder = txtCompany->text().isEmpty() ? connections().OrganisationFolder : txtCompany->text();
    const QString source = folder.isEmpty() ? QString() : FileInFolder(folder, OrganisationDatabaseName);
    // The codec reads the file with plain reads; closing them would drop the
    // engine's locks of a connection this program holds on it.
    ReleaseConnectionsTo(source);
    runCodec([&] {
        const QString name = txtCompanyName->text().isEmpty() ? QDir::toNativeSeparators(folder) : txtCompanyName->text();
        auto refuse = [&](const QString& why) {
            forms::dialogs().MsgBox(QStringLiteral("The database of %1 %2, so the backup has not been made. "
                                                   "The earlier backup is kept.")
                                        .arg(name, why),
                                    vb::vbExclamation, QStringLiteral("Backup"));
            return false;
        };
        if (!sys::FileExists(source)) {
            Huffman->EncodeFile(source, file);   // the codec says that it is missing
            return true;
        }
        // What a crash left half saved is rolled back first, so that the
        // backup holds what the next open of the database shows.
        const Settled settled = SettleDatabaseFile(source);
        const QString midSave = QStringLiteral("is in the middle of a save at another desk");
        if (settled == Settled::Busy)
            return refuse(midSave);
        // A damaged database would replace the earlier backup of that name;
        // one too large for a backup is not read at all: the codec says so.
        if (settled == Settled::Damaged)
            return refuse(QStringLiteral("is damaged"));
        if (QFileInfo(source).size() <= clsHuffman::MaxFileSize) {
            switch (CheckDatabaseFile(source, false, false, CheckDepth::Structure)) {
            case DatabaseCondition::Damaged: return refuse(QStringLiteral("is damaged"));
            case DatabaseCondition::Unsettled: return refuse(midSave);   // another desk died saving meanwhile
            case DatabaseCondition::Busy: return refuse(midSave);        // not checked: held by another desk's save
            default: break;
            }
        }
        Huffman->EncodeFile(source, file);
        return true;
    });
}

} // namespace palvo
