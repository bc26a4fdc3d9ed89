#include "organisation/frmRestore.h"

#include "organisation/frmBackup.h"

#include "common/Connections.h"
#include "common/Session.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace palvo {

namespace {

QLineEdit* readOnlyBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

void RestoreOrganisationFiles(clsHuffman& codec, const QString& backupFile, const QString& folder)
{
    connections().OrganisationFolder = folder;
    const QStringList files{FileInFolder(folder, OrganisationDatabaseName), FileInFolder(folder, ExaminationDatabaseName)};
    for (const QString& f : files)
        ReleaseConnectionsTo(f);
    QStringList saved;
    for (const QString& f : files)
        if (sys::FileExists(f)) {
            sys::CopyFile(f, f + BeforeRestoreSuffix, true);
            saved.append(f);
        }
    const QString temporary = FileInFolder(folder, QStringLiteral("Dazozorovi12_bk.mdb"));
    try {
        codec.DecodeFile(backupFile, temporary);
    } catch (...) {
        for (const QString& f : files) {
            try {
                if (saved.contains(f))
                    sys::CopyFile(f + BeforeRestoreSuffix, f, true);
                else if (sys::FileExists(f))
                    sys::DeleteFile(f);
            } catch (const vb::Error&) {
                // The safety copy stays beside the file for the user.
            }
        }
        QFile::remove(temporary);
        throw;
    }
}

frmRestore::frmRestore()
{
    setObjectName(QStringLiteral("frmRestore"));
    setCaption(QStringLiteral("Restore"));
    setEnterMovesFocus(false);

    const char* const captions[6] = {"Selected Back Up File Path", "", "Select Backed Up File and Click on  Restore Button",
                                     "Current Path", "Company Name", "Select Company To Restore"};
    for (int i = 0; i < 6; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromLatin1(captions[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    }
    cmdSelectCompany = button(this, "cmdSelectCompany", QStringLiteral("&Select Company"));
    txtCompanyName = readOnlyBox(this, "txtCompanyName");
    txtCompany = readOnlyBox(this, "txtCompany");
    txtCompanyID = readOnlyBox(this, "txtCompanyID");
    txtCompanyID->hide();   // outside the visible area
    Drive1 = new DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new DirListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    cmdRestore = button(this, "cmdRestore", QStringLiteral("Restore It"));
    cmdExit = button(this, "cmdExit", QStringLiteral("E&xit"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));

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
        if (!running_)
            Unload();
    };
}

void frmRestore::Form_Load()
{
    Move(0, 0);
    Huffman = new clsHuffman(this);
    connect(Huffman, &clsHuffman::Progress, this, [this](int p) { forms::guard(this, [&] { Huffman_Progress(p); }); });
    Label3->hide();
    ProgressBar1->hide();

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

void frmRestore::Form_QueryUnload(bool& Cancel)
{
    if (running_)
        Cancel = true;
}

void frmRestore::Form_Unload()
{
    delete Huffman;
    Huffman = nullptr;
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
    if (running_)
        return;
    session().CallerFormCode = 26;
    forms::openForm(QStringLiteral("frmSelectCompany"));
}

void frmRestore::cmdRestore_Click()
{
    if (running_)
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
    ProgressBar1->show();
    Label3->show();
    running_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};
    // Into the organisation the window shows, whatever another window picked since.
    RestoreOrganisationFiles(*Huffman, Label1[1]->text(), txtCompany->text());
    running_ = false;
    ProgressBar1->setValue(0);
    Unload();
}

void frmRestore::Huffman_Progress(int Procent)
{
    // Window events run, the user's input waits: a pick made meanwhile would
    // change the folder the codec is about to install into.
    ShowCodecProgress(Label3, ProgressBar1, Procent, false);
}

} // namespace palvo
