#pragma once

// The main window: the program's one menu bar with its two states, the strip
// of tabs of the open task windows, the status bar, and every menu command.
// Task windows are opened by form name through the window registry.

#include "platform/forms/MdiHost.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;

namespace palvo {

namespace dao {
class Recordset;
}
namespace forms {
class Form;
}

class WindowTab;

// Takes the close command from a window: its title bar has no close box.
void DisableCloseButton(QWidget* window);

// Shared values that only the commands without a menu item write.
struct RegisterSelection {
    QString RegisterVoucherType;   // "Sale", "Sale Return", "Purchase", "Purchase Return"
    QString RegisterPaymentMode;   // "Cash" or "Credit"
};
RegisterSelection& registerSelection();

class MdiMain : public forms::MdiHost {
    Q_OBJECT
public:
    explicit MdiMain(QWidget* parent = nullptr);
    ~MdiMain() override;

    // The main window while it exists.
    static MdiMain* instance();
    // Creates (once), loads and shows the main window.
    static MdiMain* showMainWindow();

    // Background, the no-organisation menu state (which shows the organisation
    // list), no close box, the field colours, the widest tab. An error ends
    // the load in the error box; the window still opens.
    void Load();

    // The background picture of the work area (before it is fitted to it).
    QPixmap backgroundPicture() const { return background_; }

    // Shows the organisation list, its one instance.
    void showOrganisationList();

    // The executable's file name without folder and extension: the caption
    // while no organisation is open, and the tab while no window is.
    static QString exeName();

    // ---- tab strip ----
    static constexpr int MaxTabs = 101;
    // Rebuilds the strip from the open task windows and marks AForm's tab.
    void RegMDIChild(forms::Form* AForm);
    // Calls the active window's Form_Refresh; no window has one.
    void RefreshActiveForm();
    // The tabs in index order (cmdOpenForms), hidden ones included.
    QList<WindowTab*> cmdOpenForms() const;
    // The window behind a tab, nullptr for none.
    forms::Form* tabWindow(int index) const;
    double maxTabWidth() const { return MaxTabWidth; }
    // Click on a tab.
    void cmdOpenForms_Click(int Index);

    // ---- menus ----
    void SetMenusOrganisationClosed();
    void SetMenusOrganisationOpen();
    // The menu control by name ("mnuPayment", "mnuAB(7)"); nullptr when none.
    QAction* menuAction(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QStringList menuNames() const;
    // The control's own state, as the code set it.
    bool menuVisible(const QString& name) const;
    bool menuEnabled(const QString& name) const;
    void setMenuVisible(const QString& name, bool visible);
    void setMenuEnabled(const QString& name, bool enabled);
    // The caption as stored, mark-up included.
    QString menuCaption(const QString& name) const;
    void setMenuCaption(const QString& name, const QString& caption);
    QString menuShortcut(const QString& name) const;
    // True while the item and every menu above it are visible and enabled:
    // only then can it be chosen, by mouse, access key or shortcut.
    bool menuUsable(const QString& name) const;

    // ---- commands ----
    // What choosing the menu item does (nothing for an item without a command).
    void menuCommand(const QString& name);
    void mnuAB_Click(int Index);
    void mnuInt_Click(int Index);
    // The hand-off to the examination-evaluation program.
    void mnuExamination_Click();
    // The dispatcher of a navigation pane, by the chosen item's key.
    void NavigationPane_ItemSelected(const QString& Key);
    // The commands no menu item reaches: the openers of windows of the
    // system, and those that address a window the system does not have
    // (the item arrays take Index).
    void otherCommand(const QString& name, int Index = 0);
    static QStringList otherCommandNames();

    // Closes the main window and with it every window, which ends the program.
    void closeMainWindow();

    // Opens mail: links (tests replace it). Returns false when nothing could.
    static void setUrlOpener(std::function<bool(const QUrl&)> opener);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct MenuControl {
        QString name;
        QString caption;   // as stored
        QString shortcut;
        QString parent;    // "" for the menus of the bar
        QAction* action = nullptr;
        QMenu* menu = nullptr;   // for the menus and sub-menus
        bool visible = true;
        bool enabled = true;
        int index = -1;    // member of an item array
    };

    // menus
    void buildMenus();
    void addMenuControl(const QString& name, const QString& caption, const QString& shortcut, const QString& parent,
                        bool isMenu, int index = -1);
    void showCaption(MenuControl& c);
    void refreshMenuStates();
    bool ancestorsUsable(const MenuControl& c) const;
    MenuControl& control(const QString& name);
    const MenuControl* findControl(const QString& name) const;
    void chosen(const QString& name);
    void unloadOrganisationList();

    // load
    void LoadMainBackground();
    void buildStatusBar();
    void showBackground();

    // tabs
    void buildTabStrip();
    void RebuildWindowTabs();
    void HighlightWindowTab(int Index);
    void showHomeTab();
    void layoutTabs();
    WindowTab* newTab();
    void openedOrClosed();

    // commands
    void mnuOpen_Click();
    void mnuClose_Click();
    void mnuExit_Click();
    static void refuseExitWhileOpen();
    void mnuShowHomeScreen_Click();
    void startCalculator();
    void startBillFormatDesigner();
    // Starts a program of the program folder only; a missing one raises 53.
    static void startFromProgramFolder(const QString& file);
    void mailSupportThenMaintenance();
    void absentWindow(const QString& name, int Index);

    QHash<QString, int> controlIndex_;
    std::vector<MenuControl> controls_;

    QFrame* bgTabBack = nullptr;
    QFrame* bgTab = nullptr;
    QList<WindowTab*> tabs_;   // cmdOpenForms; element 0 always exists
    QStringList TabFormNames;
    QStringList TabCaptions;
    QList<QPointer<forms::Form>> TabWindows;
    double MaxTabWidth = 2895;
    QString LastActiveFormName;

    QList<QLabel*> st1;
    QPixmap background_;
    std::unique_ptr<dao::Recordset> rsOptions_;
    bool exiting_ = false;
    bool rebuilding_ = false;
};

} // namespace palvo
