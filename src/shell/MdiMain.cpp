#include "shell/MdiMain.h"

#include "shell/BrandingPictures.h"
#include "shell/WindowTab.h"

#include "common/LoadLogoPicture.h"
#include "controls/menus/DrawnMenus.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Units.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>

namespace palvo {

namespace {

QPointer<MdiMain>& theMainWindow()
{
    static QPointer<MdiMain> w;
    return w;
}

} // namespace

void DisableCloseButton(QWidget* window)
{
    // The title bar keeps its menu, minimise and maximise, but no close box.
    const bool shown = window->isVisible();
    Qt::WindowFlags flags = window->windowFlags();
    flags |= Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
             | Qt::WindowMinMaxButtonsHint;
    flags &= ~Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
    if (shown)
        window->show();   // new flags hide a shown window
}

MdiMain::MdiMain(QWidget* parent)
    : forms::MdiHost(parent)
{
    setObjectName(QStringLiteral("MdiMain"));
    setWindowTitle(QStringLiteral("Palvo"));
    setWindowIcon(builtInProgramIcon());
    qApp->setWindowIcon(windowIcon());   // the task windows' icon, shown on their tabs
    mdiArea()->setBackground(forms::toQColor(forms::vbApplicationWorkspace));
    resize(1024, 700);

    buildTabStrip();
    buildMenus();
    buildStatusBar();
    theMainWindow() = this;

    MainWindowLink& link = mainWindow();
    link.SetMenusOrganisationOpen = [this] { SetMenusOrganisationOpen(); };
    link.SetMenusOrganisationClosed = [this] { SetMenusOrganisationClosed(); };
    link.Caption = [this] { return windowTitle(); };
    link.SetCaption = [this](const QString& caption) { setWindowTitle(caption); };
    link.SetMenuEnabled = [this](const QString& name, bool enabled) { setMenuEnabled(name, enabled); };
    link.RegMDIChild = [this](forms::Form* form) { RegMDIChild(form); };
    link.CloseMainWindow = [this] { closeMainWindow(); };
    link.Host = [this] { return static_cast<forms::MdiHost*>(this); };

    // Every child that becomes active, opens or closes keeps the strip in step.
    connect(this, &forms::MdiHost::formActivated, this, [this](forms::Form* form) { RegMDIChild(form); });
    connect(&forms::FormRegistry::instance(), &forms::FormRegistry::formUnloaded, this,
            [this](forms::Form*) { openedOrClosed(); });
    qApp->installEventFilter(this);
    // Last of the load: the menus take their drawn look.
    controls::SetCustomMenus(this, &controls::smallImages());
}

MdiMain::~MdiMain()
{
    // The children are deleted after this body: their goings must not reach it.
    qApp->removeEventFilter(this);
    disconnect(&forms::FormRegistry::instance(), nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
    if (theMainWindow() == this) {
        resetMainWindowLink();
    }
}

MdiMain* MdiMain::instance() { return theMainWindow(); }

QString MdiMain::exeName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

MdiMain* MdiMain::showMainWindow()
{
    MdiMain* w = theMainWindow();
    if (!w) {
        w = new MdiMain;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->Load();
    }
    w->showMaximized();
    w->raise();
    w->activateWindow();
    return w;
}

void MdiMain::Load()
{
    forms::guard(nullptr, [this] {
        LoadMainBackground();
        SetMenusOrganisationClosed();
        DisableCloseButton(this);
        session().FieldColour = QString::number(0xF3F3ED);
        session().FocusColour = QString::number(0xFFFFFF);
        MaxTabWidth = tabs_.front()->WidthTwips();
        // The owner-drawn menu engine is installed here once it exists.
    });
}

void MdiMain::LoadMainBackground()
{
    const QString folder = sys::ProgramFolder();
    const QString picture = folder + QStringLiteral("/1.jpg");
    QPixmap background = builtInMainPicture();
    // A picture file that cannot be read is reported and the built-in
    // background kept, so that the rest of the load (the menu state above
    // all) still runs.
    auto pictureFile = [&] {
        forms::guard(nullptr, [&] {
            if (sys::FileExists(picture))
                background = loadPictureFile(picture);
        });
    };
    if (!sys::FileExists(folder + QStringLiteral("/Package.mdb"))) {
        pictureFile();
    } else {
        try {
            auto db = dao::OpenDatabase(folder + QStringLiteral("/Package.mdb"));
            auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Develop"));
            if (!rs->Eof()) {
                QLabel stored;
                if (!vb::IsNull(rs->Fields("MainPicture").Value())
                    && LoadPictureFromField(&stored, *rs, QStringLiteral("MainPicture")))
                    background = stored.pixmap();
            } else {
                pictureFile();
            }
        } catch (const vb::Error& e) {
            forms::dialogs().MsgBox(QStringLiteral("Error ") + e.Description(), vb::vbOKOnly);
        }
    }
    background_ = background;
    showBackground();
}

void MdiMain::showBackground()
{
    // The picture covers the work area, cut rather than distorted.
    const QSize area = mdiArea()->viewport()->size();
    if (background_.isNull() || area.isEmpty())
        return;
    const QPixmap scaled = background_.scaled(area, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    mdiArea()->setBackground(scaled.copy(QRect(QPoint((scaled.width() - area.width()) / 2,
                                                      (scaled.height() - area.height()) / 2),
                                               area)));
}

void MdiMain::buildStatusBar()
{
    struct Panel {
        const char* text;
        double width;
    };
    static constexpr Panel panels[] = {{"Esc - Quit", 1000},        {"F1 - Edit", 900},
                                       {"F2 - Move Forward", 1500}, {"F3 - Add New", 1500},
                                       {"F5 - Pymt", 900},          {"F6 - Rect", 1000},
                                       {"Ctrl+L - Ledger", 1440},   {"Ctrl + Tab = Switch between windows", 3800}};
    statusBar()->setObjectName(QStringLiteral("st1"));
    for (const Panel& p : panels) {
        auto* label = new QLabel(QString::fromLatin1(p.text), statusBar());
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // As wide as the panel's twips, or its text where this font needs more.
        const int width = std::max(forms::twipsToPixels(p.width),
                                   label->fontMetrics().horizontalAdvance(label->text()) + 12);
        label->setFixedWidth(width);
        statusBar()->addWidget(label);
        st1 << label;
    }
}

void MdiMain::closeMainWindow()
{
    exiting_ = true;
    close();
}

void MdiMain::closeEvent(QCloseEvent* event)
{
    // No close box; a close from the window manager (Alt+F4) is the Exit
    // command: refused while an organisation is open, else the end.
    if (!exiting_ && menuEnabled(QStringLiteral("mnuClose"))) {
        event->ignore();
        forms::guard(nullptr, [] { refuseExitWhileOpen(); });
        return;
    }
    exiting_ = false;
    forms::MdiHost::closeEvent(event);
}

void MdiMain::resizeEvent(QResizeEvent* event)
{
    forms::MdiHost::resizeEvent(event);
    if (bgTab)
        layoutTabs();
}

bool MdiMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == mdiArea()->viewport())
        showBackground();
    // The menus' shortcut keys win over the keys a text box would take for
    // itself (Ctrl+A ...), as long as the item can be chosen.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence pressed(key->keyCombination());
            for (const MenuControl& c : controls_)
                if (!c.shortcut.isEmpty() && c.action->shortcut() == pressed && menuUsable(c.name))
                    return true;
        }
    }
    return forms::MdiHost::eventFilter(watched, event);
}

} // namespace palvo
