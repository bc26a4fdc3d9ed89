#include "shell/frmLogin.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/MainWindow.h"
#include "common/QuerySupport.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/dbModule.h"
#include "organisation/DatabaseCheck.h"
#include "organisation/DatabaseInstall.h"
#include "organisation/clsHuffman.h"
#include "organisation/modDesks.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/WaitCursor.h"
#include "platform/sys/Files.h"
#include "platform/vb/vb.h"
#include "schema/UpdateDatabaseStructure.h"
#include "shell/modUserPassword.h"
#include "shell/modWeekdayBackup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <future>

namespace palvo {

using forms::dialogs;
using namespace vb;

namespace {

constexpr int ImageKeyRole = Qt::UserRole + 20;
const QString kSuperUser = QStringLiteral("SUPER USER");
const QString kCaptionSuffix = QStringLiteral(" [Company Name: ");

QString textOf(const QVariant& v) { return IsNullOrEmpty(v) ? QString() : v.toString(); }

// The images of the user list: a figure on a coloured disc.
QIcon userImage(const QColor& colour)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(1, 1, 30, 30);
    p.setBrush(Qt::white);
    p.drawEllipse(11, 6, 10, 10);
    p.drawRoundedRect(7, 18, 18, 10, 5, 5);
    return QIcon(pm);
}

QPixmap panelPicture()
{
    QPixmap pm(360, 6);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 360, 0);
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    g.setColorAt(1, QColor(0x9d, 0xc3, 0xe6));
    p.fillRect(pm.rect(), g);
    return pm;
}

QPushButton* button(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const QString& text, bool bold = false)
{
    auto* l = new QLabel(text);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// "Step [1] [2]" with the current step in bold, and the step's title.
QWidget* stepIndicator(int current, const QString& title)
{
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label(QStringLiteral("Step")));
    row->addWidget(label(QStringLiteral("[1]"), current == 1));
    row->addWidget(label(QStringLiteral("[2]"), current == 2));
    row->addSpacing(12);
    row->addWidget(label(title, true));
    row->addStretch();
    return w;
}

} // namespace

frmLogin::frmLogin()
{
    setCaption(QStringLiteral("Please Log-in"));
    createHeader(QStringLiteral("User's Log-in"));
    // Enter picks the user in the list and logs in from the password box.
    setEnterMovesFocus(false);

    imglistUser.insert(QStringLiteral("admin"), userImage(QColor(0xb0, 0x3a, 0x2e)));
    imglistUser.insert(QStringLiteral("user"), userImage(QColor(0x1f, 0x6f, 0x9f)));

    // Step 1: the user list.
    bgUserList = new QWidget;
    bgUserList->setObjectName(QStringLiteral("bgUserList"));
    imgL1Bg = new QLabel;
    imgL1Bg->setObjectName(QStringLiteral("imgL1Bg"));
    imgL1Bg->setPixmap(panelPicture());
    listUser = new forms::ListView;
    listUser->setObjectName(QStringLiteral("listUser"));
    listUser->addColumnHeader(QStringLiteral("User"), 5400);
    listUser->setHeaderHidden(true);
    listUser->setRootIsDecorated(false);
    listUser->setIconSize(QSize(32, 32));
    cmdNext = button(QStringLiteral("cmdNext"), QStringLiteral("&Next"));
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    {
        auto* v = new QVBoxLayout(bgUserList);
        v->addWidget(imgL1Bg);
        v->addWidget(stepIndicator(1, QStringLiteral("Select User")));
        v->addWidget(listUser, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cmdNext);
        buttons->addWidget(cmdCancel);
        v->addLayout(buttons);
    }

    // Step 2: the password.
    bgUP = new QWidget;
    bgUP->setObjectName(QStringLiteral("bgUP"));
    imgL2BG = new QLabel;
    imgL2BG->setObjectName(QStringLiteral("imgL2BG"));
    txtUserName = new QLineEdit;
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit;
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    chkRemeberUserName = new forms::CheckBox(QStringLiteral("Remember My Name"));
    chkRemeberUserName->setObjectName(QStringLiteral("chkRemeberUserName"));
    cmdBack = button(QStringLiteral("cmdBack"), QStringLiteral("&Back"));
    cmdLogin = button(QStringLiteral("cmdLogin"), QStringLiteral("&Login"));
    {
        auto* v = new QVBoxLayout(bgUP);
        v->addWidget(imgL2BG);
        v->addWidget(stepIndicator(2, QStringLiteral("Enter Password..")));
        auto* grid = new QGridLayout;
        grid->addWidget(label(QStringLiteral("User Name")), 0, 0);
        grid->addWidget(txtUserName, 0, 1);
        grid->addWidget(label(QStringLiteral("Password")), 1, 0);
        grid->addWidget(txtPassword, 1, 1);
        grid->addWidget(chkRemeberUserName, 2, 1);
        v->addLayout(grid);
        v->addStretch();
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cmdBack);
        buttons->addWidget(cmdLogin);
        v->addLayout(buttons);
    }
    bgUP->hide();

    // Today's backup, made while the user picks a name and types.
    bgBackup = new QWidget;
    bgBackup->setObjectName(QStringLiteral("bgBackup"));
    lblBackupProgress = new QLabel;
    lblBackupProgress->setObjectName(QStringLiteral("lblBackupProgress"));
    barBackupProgress = new QProgressBar;
    barBackupProgress->setObjectName(QStringLiteral("barBackupProgress"));
    barBackupProgress->setRange(0, 100);
    {
        auto* v = new QVBoxLayout(bgBackup);
        v->setContentsMargins(9, 0, 9, 9);
        v->addWidget(lblBackupProgress);
        v->addWidget(barBackupProgress);
    }
    bgBackup->hide();
    // Drawn on a timer from what the backup's thread has reached.
    timerBackup = new QTimer(this);
    timerBackup->setInterval(50);
    connect(timerBackup, &QTimer::timeout, this, [this] { ShowBackupProgress(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblHeader, 0, 0);
    layout->addWidget(bgUserList, 1, 0);
    layout->addWidget(bgUP, 1, 0);
    layout->addWidget(bgBackup, 2, 0);
    resize(420, 380);

    setTabOrder({listUser, cmdNext, cmdCancel});
    setTabOrder({txtUserName, txtPassword, chkRemeberUserName, cmdBack, cmdLogin});

    hooks(cmdNext).Click = [this] { cmdNext_Click(); };
    hooks(listUser).DblClick = [this] { cmdNext_Click(); };
    hooks(listUser).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn)
            cmdNext_Click();
    };
    hooks(cmdBack).Click = [this] { ShowUserStep(); };
    hooks(cmdLogin).Click = [this] { cmdLogin_Click(); };
    hooks(cmdCancel).Click = [this] { cmdCancel_Click(); };
    hooks(txtPassword).KeyPress = [this](int& KeyAscii) {
        KeyPressNameText(KeyAscii);
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            cmdLogin_Click();
        }
    };
}

frmLogin::~frmLogin()
{
    // Deleted without its unload: the backup still ends whole, and nothing
    // of this window runs meanwhile.
    timerBackup->stop();
    if (backup_) {
        backup_->disconnect(this);
        backup_.reset();
    }
    opening_.reset();
}

QString frmLogin::imageKey(const forms::ListItem& item)
{
    return item ? item.item()->data(0, ImageKeyRole).toString() : QString();
}

void frmLogin::showError(long number, const QString& description) { ShowError(double(number), description); }

void frmLogin::Form_Load()
{
    // A login window still open belongs to the organisation chosen before.
    for (forms::Form* other : forms::loadedForms())
        if (other != this && qobject_cast<frmLogin*>(other))
            other->Unload();

    imgL2BG->setPixmap(imgL1Bg->pixmap());
    Move(20, 20);
    huffman_ = new clsHuffman(this);
    folder_ = connections().OrganisationFolder;
    // From here to the end of Login this desk counts: another desk's
    // whole-file work waits, and this one leaves alone the books another
    // desk's whole-file work claims.
    opening_ = desks::ClaimOpening(folder_);
    if (!MayOpenOrganisation()) {
        Unload();
        return;
    }
    NoteCheckedBooks();
    // Each step reports its own failure and the load goes on. The list is
    // read before the backup's thread starts: its box, if any, is not shown
    // while the backup holds the books, and the database password's check
    // does not take its memory beside the codec's.
    const bool backingUp = MakeWeekdayBackup();
    forms::guard(this, [this] { LoadUserList(); });
    connect(backup_.get(), &WeekdayBackup::Done, this, [this] { forms::guard(this, [this] { FinishLoad(); }); });
    if (!backingUp || !backup_->Launch()) {
        FinishLoad();
        return;
    }
    ShowBackupProgress();
    bgBackup->show();
    timerBackup->start();
}

// The day's backup up to its thread: true when that is to be launched. From
// the launch the backup holds the books until it has been made and checked,
// so it holds them as they are then: the upgrades wait for it.
bool frmLogin::MakeWeekdayBackup()
{
    backup_ = std::make_unique<WeekdayBackup>(*huffman_);
    return backup_->Prepare();
}

void frmLogin::ShowBackupProgress()
{
    if (!backup_)
        return;
    lblBackupProgress->setText(backup_->StepText());
    barBackupProgress->setValue(backup_->Percent());
}

void frmLogin::FinishLoad(bool offerFirstUser)
{
    // Nothing to finish for a load that stopped at its checks.
    if (loadFinished_ || finishing_ || !backup_)
        return;
    finishing_ = true;
    if (backup_->Running()) {
        forms::WaitCursor hourglass;
        backup_->Finish();
    }
    timerBackup->stop();
    bgBackup->hide();
    // Another organisation chosen meanwhile is upgraded by its own login.
    // The list's open has said why the organisation database cannot be
    // opened: the upgrades, which reopen it at every turn, would say it again.
    const bool upgrade = connections().OrganisationFolder == folder_ && connections().OrganisationDatabase;
    if (upgrade)
        UpgradeDatabases();
    finishing_ = false;
    loadFinished_ = true;
    emit loadFinished();
    if (upgrade && offerFirstUser && isLoaded() && listUser->ListItemsCount() == 0 && connections().OrganisationDatabase)
        OfferFirstUser();
}

void frmLogin::UpgradeDatabases()
{
    forms::guard(this, [] {
        OpenOrganisationDatabase();
        if (connections().OrganisationDatabase)   // else the opener has reported
            UpdateDatabaseStructure(connections().OrganisationDatabase);
    });
    forms::guard(this, [] {
        OpenExaminationDatabase();
        if (connections().ExaminationDatabase && connections().OrganisationDatabase)
            UpdateDatabaseStructure(connections().ExaminationDatabase);
    });
}

void frmLogin::Form_Unload()
{
    // The backup ends whole, or leaves the earlier ones, whatever closes the window.
    if (!loadFinished_)
        FinishLoad(false);
    timerBackup->stop();
    if (finishing_)
        return;   // closed while the load waits for the backup: the window's end lets both go
    backup_.reset();
    opening_.reset();
}

void frmLogin::NoteCheckedBooks() { checked_ = sys::FileIdOf(folder_ + QStringLiteral("/Dazozorovi12.mdb")); }

bool frmLogin::SameBooksAsChecked() const
{
    return checked_.inode != 0 && sys::FileIdOf(folder_ + QStringLiteral("/Dazozorovi12.mdb")) == checked_;
}

bool frmLogin::CheckBooksAgain()
{
    if (!MayOpenOrganisation()) {
        Unload();
        return false;
    }
    NoteCheckedBooks();
    forms::guard(this, [this] { LoadUserList(); });
    if (connections().OrganisationDatabase)
        UpgradeDatabases();
    return isLoaded();
}

// Before anything opens the organisation: not while another desk restores it
// or does other whole-file work on it (its staged files are not a kill's to
// clear), a restore a kill stopped half way is finished, and a database of a
// newer program is written to only when the user agrees.
bool frmLogin::MayOpenOrganisation()
{
    const QString folder = connections().OrganisationFolder;
    if (!NotClaimedElsewhere(folder))
        return false;
    try {
        FinishInterruptedInstall(folder);
    } catch (const vb::Error& e) {
        showError(e.Number(), e.Description());
        return false;
    }
    if (folder.isEmpty())
        return true;
    // The folder may come from elsewhere (found under the data root): a
    // database holding triggers or other objects this program never makes is
    // not opened. A crash's half save is rolled back first, so that what is
    // looked at is what the open would show.
    const QString names[] = {QStringLiteral("Dazozorovi12.mdb"), QStringLiteral("ExaminationDB.mdb")};
    // What could not be settled or looked at is not opened: it was not checked.
    const QString notOpened = QStringLiteral("The organisation is not opened.");
    for (const QString& name : names) {
        const Settled settled = SettleDatabaseFile(folder + u'/' + name);
        if (settled == Settled::Yes)
            continue;
        dialogs().MsgBox(settled == Settled::Busy
                             ? QStringLiteral("The books of this organisation are busy at another desk, so they could not be "
                                              "checked. Try again in a moment. %1")
                                   .arg(notOpened)
                             : QStringLiteral("The database %1 of this organisation is damaged: what a save cut short left "
                                              "in it could not be rolled back. %2")
                                   .arg(name, notOpened),
                         vbExclamation, QStringLiteral("Login"));
        return false;
    }
    // The two at once: the engine reads each one's catalogue whole.
    auto exam = std::async(std::launch::async, [file = folder + u'/' + names[1]] { return ForeignSchemaObjects(file, false); });
    QStringList found[2];
    try {
        found[0] = ForeignSchemaObjects(folder + u'/' + names[0], false);
        found[1] = exam.get();
    } catch (const vb::Error& e) {
        dialogs().MsgBox(e.Description() + u' ' + notOpened, vbExclamation, QStringLiteral("Login"));
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        const QString& name = names[i];
        const QStringList& foreign = found[i];
        if (!foreign.isEmpty()) {
            dialogs().MsgBox(ForeignSchemaText(QStringLiteral("The database %1 of this organisation").arg(name), foreign,
                                               QStringLiteral("The organisation is not opened. Restore a backup of it "
                                                              "made by this program before these were put in.")),
                             vbExclamation, QStringLiteral("Login"));
            return false;
        }
    }
    if (!IsFromNewerProgram(folder + QStringLiteral("/Dazozorovi12.mdb")))
        return true;
    return AgreeToNewerDatabase(QStringLiteral("The database of this organisation comes from a newer program than this one."));
}

bool frmLogin::NotClaimedElsewhere(const QString& folder)
{
    try {
        desks::RefuseWhileClaimed(folder, QStringLiteral("opened"));
    } catch (const vb::Error& e) {
        dialogs().MsgBox(e.Description(), vbExclamation, QStringLiteral("Login"));
        return false;
    }
    return true;
}

void frmLogin::Form_Activate() { RegMDIChild(this); }

void frmLogin::LoadUserList()
{
    OpenOrganisationDatabase();
    listUser->clearItems();
    if (!connections().OrganisationDatabase)
        return;   // the opener has reported why
    auto rs = connections().OrganisationDatabase->OpenRecordset(QStringLiteral("Select * From Users Order By UserName"));
    if (rs->Eof()) {
        dialogs().MsgBox(QStringLiteral("No user existed"), vbOKOnly);
        return;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant name = rs->Fields("UserName").Value();
        if (IsNullOrEmpty(name))
            continue;   // a row nobody can log in with
        forms::ListItem item = listUser->addItem(name.toString());
        const QString key =
            queries::isText(rs->Fields("UserPosition").Value(), kSuperUser) ? QStringLiteral("admin") : QStringLiteral("user");
        item.item()->setIcon(0, imglistUser.value(key));
        item.item()->setData(0, ImageKeyRole, key);
    }
    if (listUser->ListItemsCount() > 0)
        listUser->setSelectedItem(listUser->ListItems(1));
}

void frmLogin::OfferFirstUser()
{
    if (dialogs().MsgBox(QStringLiteral("This organisation has no user. Do you want to create its first user now?"),
                         vbYesNo | vbQuestion, Caption())
        != vbYes)
        return;
    forms::openForm(QStringLiteral("frmSuperUser"));
    Unload();
}

void frmLogin::ShowPasswordStep()
{
    bgUserList->hide();
    bgUP->show();
    txtPassword->setFocus();
}

void frmLogin::ShowUserStep()
{
    bgUP->hide();
    bgUserList->show();
    listUser->setFocus();
}

void frmLogin::cmdNext_Click()
{
    if (listUser->ListItemsCount() == 0) {
        OfferFirstUser();
        return;
    }
    const forms::ListItem selected = listUser->SelectedItem();
    txtUserName->setText(selected ? selected.Text() : QString());
    ShowPasswordStep();
}

std::unique_ptr<dao::Recordset> frmLogin::MatchingUser()
{
    // The name is matched by the database, without regard to case; the
    // password exactly, against its hash.
    OpenOrganisationDatabase();
    dao::Database& db = require(connections().OrganisationDatabase);
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Users Where UserName = ?"), {txtUserName->text()});
    for (; !rs->Eof(); rs->MoveNext())
        if (UserPasswordMatches(rs->Fields("Password").Value(), txtPassword->text()))
            return rs;
    return nullptr;
}

void frmLogin::cmdLogin_Click()
{
    if (txtUserName->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Invalid User Name"), vbOKOnly);
        return;
    }
    if (txtPassword->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Invalid Password"), vbOKOnly);
        return;
    }
    // The backup and the upgrades end first.
    FinishLoad();
    if (!isLoaded() || !loadFinished_)
        return;
    // Books another desk put in place since the load are checked,
    // upgraded and listed as the load does, before anyone logs in to them.
    if (!SameBooksAsChecked() && !CheckBooksAgain())
        return;
    auto rs = MatchingUser();
    if (!rs) {
        dialogs().MsgBox(QStringLiteral("Access Denied!"), vbExclamation);
        return;
    }
    // Other desks see this one from now on, and their whole-file work waits
    // for it; whole-file work another desk began since the load goes first.
    const QString folder = folder_;
    desks::LogIn(folder, textOf(rs->Fields("UserName").Value()));
    // Until the login is done, a failure takes the desk's record away again.
    struct LogOutUnlessDone {
        bool done = false;
        ~LogOutUnlessDone()
        {
            if (!done)
                desks::LogOut();
        }
    } loggingIn;
    if (!NotClaimedElsewhere(folder))
        return;
    // Replaced between the check above and the record: checked again, and
    // the user looked for in the books now in place.
    if (!SameBooksAsChecked()) {
        rs.reset();
        if (!CheckBooksAgain())
            return;
        NoteBooksLoggedIn();
        rs = MatchingUser();
        if (!rs) {
            dialogs().MsgBox(QStringLiteral("Access Denied!"), vbExclamation);
            return;
        }
    }
    dao::Database& db = require(connections().OrganisationDatabase);

    Session& s = session();
    s.WorkingFromDate = ZeroDate();
    s.WorkingToDate = ZeroDate();
    s.CurrentUserPosition = textOf(rs->Fields("UserPosition").Value());
    const QVariant id = rs->Fields("UserID").Value();
    s.CurrentUserId = IsNullOrEmpty(id) ? 0 : id.toDouble();
    s.CurrentUserName = textOf(rs->Fields("UserName").Value());

    // A password stored before hashing is hashed now.
    if (!IsUserPasswordHash(rs->Fields("Password").Value())) {
        try {
            rs->Edit();
            rs->Fields("Password") = HashUserPassword(txtPassword->text());
            rs->Update();
        } catch (const Error& e) {
            ShowError(double(e.Number()), e.Description());
        }
    }
    rs->Close();

    QVariant companyName, city, startDate, endDate;
    {
        auto company = db.OpenRecordset(QStringLiteral("Select * From Company"));
        if (!company->Eof()) {
            companyName = company->Fields("CompanyName").Value();
            city = company->Fields("City").Value();
        }
        auto year = db.OpenRecordset(QStringLiteral("Select * From FinancialYear"));
        if (!year->Eof()) {
            startDate = year->Fields("StartDate").Value();
            endDate = year->Fields("EndDate").Value();
        }
    }
    // The caption of the program, without the suffix of an organisation
    // opened before, so the suffix is there once.
    QString caption = MainCaption();
    const qsizetype suffix = caption.indexOf(kCaptionSuffix);
    if (suffix >= 0)
        caption.truncate(suffix);
    const QString dateKey = QStringLiteral("dd-MM-yyyy");
    SetMainCaption(caption + kCaptionSuffix + textOf(companyName) + QStringLiteral(", ") + textOf(city)
                   + QStringLiteral("] [Financial Year From ") + textOf(FormatValue(startDate, dateKey))
                   + QStringLiteral(" to ") + textOf(FormatValue(endDate, dateKey)) + QStringLiteral("]"));
    loggingIn.done = true;
    opening_.reset();   // the desk's record stands for it now
    SetMenusOrganisationOpen();
    Unload();
}

void frmLogin::cmdCancel_Click()
{
    FinishLoad(false);
    if (!isLoaded())
        return;
    SetMenusOrganisationClosed();
    Unload();
}

} // namespace palvo
