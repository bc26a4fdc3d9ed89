#include "organisation/frmBackup.h"

#include "common/BrowseForFolder.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>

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

void ShowCodecProgress(QLabel* status, QProgressBar* bar, int percent, bool userInput)
{
    status->setText(QStringLiteral("Compressing Database"));
    bar->setValue(percent);
    if (bar->value() == 100)
        status->setText(QStringLiteral("Saving Compressed File ..."));
    QCoreApplication::processEvents(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

frmBackup::frmBackup()
{
    setObjectName(QStringLiteral("frmBackup"));
    setCaption(QStringLiteral("Backup"));
    setEnterMovesFocus(false);

    const char* const captions[4] = {"Select Company To Backup", "Select Path Where to Store Backup", "Company Name",
                                     "Current Path"};
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromLatin1(captions[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    }
    cmdSelectCompany = button(this, "cmdSelectCompany", QStringLiteral("&Select Company"));
    txtCompanyName = readOnlyBox(this, "txtCompanyName");
    txtCompany = readOnlyBox(this, "txtCompany");
    txtCompanyID = readOnlyBox(this, "txtCompanyID");
    txtCompanyID->hide();   // outside the visible area
    txtPath = readOnlyBox(this, "txtPath");
    cmdBrowse = button(this, "cmdBrowse", QStringLiteral("..."));
    Label2 = new QLabel(QStringLiteral("Select Path and Click on Create Backup."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cmdCreateBackup = button(this, "cmdCreateBackup", QStringLiteral("Create Backup"));
    Command1 = button(this, "Command1", QStringLiteral("E&xit"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));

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
        if (!running_)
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
    return txtPath->text() + QLatin1Char('/') + txtCompanyID->text() + QLatin1Char('_') + name + QStringLiteral("_Backup.bk");
}

void frmBackup::Form_Load()
{
    Move(0, 0);
    Huffman = new clsHuffman(this);
    connect(Huffman, &clsHuffman::Progress, this, [this](int p) { forms::guard(this, [&] { Huffman_Progress(p); }); });
    Label3->hide();
    ProgressBar1->hide();
}

void frmBackup::Form_QueryUnload(bool& Cancel)
{
    if (running_)
        Cancel = true;
}

void frmBackup::Form_Unload()
{
    delete Huffman;
    Huffman = nullptr;
}

void frmBackup::cmdSelectCompany_Click()
{
    if (running_)
        return;
    session().CallerFormCode = 22;
    forms::openForm(QStringLiteral("frmSelectCompany"));
}

void frmBackup::cmdBrowse_Click()
{
    if (running_)
        return;
    txtPath->setText(BrowseForFolder(this, QStringLiteral("Please select a folder"), 0));
}

void frmBackup::cmdCreateBackup_Click()
{
    if (running_)
        return;
    if (txtPath->text().isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("Select Backup File Path and then Click Create Backup Button..."),
                                vb::vbInformation, QStringLiteral("Select Backup Path ..."));
        return;
    }
    Label3->show();
    const QString file = BackupFileName();
    ProgressBar1->show();
    // The organisation shown in the window, which a later pick made for
    // another window cannot change; without a pick, the one in use.
    const QString folder = txtCompany->text().isEmpty() ? connections().OrganisationFolder : txtCompany->text();
    const QString source = folder.isEmpty() ? QString() : FileInFolder(folder, OrganisationDatabaseName);
    // The codec reads the file with plain reads; closing them would drop the
    // engine's locks of a connection this program holds on it.
    ReleaseConnectionsTo(source);
    running_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};
    Huffman->EncodeFile(source, file);
    running_ = false;
    ProgressBar1->setValue(0);
    Unload();
}

void frmBackup::Huffman_Progress(int Procent)
{
    ShowCodecProgress(Label3, ProgressBar1, Procent, true);
}

} // namespace palvo
