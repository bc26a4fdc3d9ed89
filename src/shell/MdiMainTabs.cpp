// The strip of tabs along the top of the main window's work area: one tab
// per open task window, captioned with the window's header, the active
// window's tab marked. Each tab keeps the window it stands for, so that a
// click reaches that very window even among several of one form.

#include "shell/MdiMain.h"
#include "shell/ShellWindows.h"

#include "shell/WindowTab.h"

#include "platform/forms/Colours.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Units.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <utility>

namespace palvo {

namespace {

constexpr long kStripBack = 0xC0C0C0;
constexpr long kTabBack = 0xF3F3ED;
constexpr long kHighlightBack = 0xC0FFFF;
// In twips, 1440 to the inch: 360 twips make 24 pixels at 96 dots per inch.
constexpr double kStripHeight = 360;

// Changes only the window colour of the widget's palette. Without autoFillBackground Qt would not
// paint that colour behind a plain child widget.
void fill(QWidget* w, long vbColour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, forms::toQColor(vbColour));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
double roundTwips(double value) { return std::nearbyint(value); }   // halves to even

// While the strip is rebuilt its tabs take every change without drawing;
// each draws once when the outermost rebuild ends.
class DelayedTabs {
public:
    // The depth is raised before the tabs are added, because add ignores calls at depth 0.
    // RegMDIChild, RebuildWindowTabs and HighlightWindowTab nest these objects, and only the
    // outermost one releases the tabs.
    explicit DelayedTabs(const QList<WindowTab*>& tabs)
    {
        ++depth_;
        for (WindowTab* t : tabs)
            add(t);
    }
    ~DelayedTabs()
    {
        if (--depth_ > 0)
            return;
        // The list is emptied before any tab draws, so a new delay begun during drawing starts
        // with its own list. The guarded pointers skip tabs deleted meanwhile.
        const QList<QPointer<WindowTab>> held = std::exchange(held_, {});
        for (const QPointer<WindowTab>& t : held)
            if (t)
                t->DelayDrawing(false);
    }
    // Holds a tab at most once, so that one release matches one delay.
    static void add(WindowTab* t)
    {
        if (depth_ == 0 || held_.contains(QPointer<WindowTab>(t)))
            return;
        t->DelayDrawing(true);
        held_ << QPointer<WindowTab>(t);
    }

private:
    static inline int depth_ = 0;
    static inline QList<QPointer<WindowTab>> held_;
};

} // namespace

void MdiMain::buildTabStrip()
{
    QMdiArea* area = mdiArea();
    // A main window deletes a central widget that gets replaced, so the area is taken out first
    // and then placed under the new container.
    takeCentralWidget();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    bgTabBack = new QFrame(central);
    bgTabBack->setObjectName(QStringLiteral("bgTabBack"));
    bgTabBack->setFixedHeight(forms::twipsToPixels(kStripHeight));
    fill(bgTabBack, kStripBack);
    bgTab = new QFrame(bgTabBack);
    bgTab->setObjectName(QStringLiteral("bgTab"));
    bgTab->setGeometry(0, 0, forms::twipsToPixels(2895), forms::twipsToPixels(kStripHeight));
    fill(bgTab, kTabBack);

    layout->addWidget(bgTabBack);
    layout->addWidget(area, 1);
    setCentralWidget(central);

    // The first tab is permanent: newTab copies its looks and showHomeTab reuses it, so this
    // method must run before either.
    auto* home = new WindowTab(bgTab);
    home->setObjectName(QStringLiteral("cmdOpenForms(0)"));
    home->setGeometry(0, 0, forms::twipsToPixels(2895), forms::twipsToPixels(kStripHeight));
    home->place(0, 2895);
    home->setCaption(QStringLiteral("Home"));
    home->setCaptionAlign(2);
    home->setButtonStyle(5);
    home->setFontStyle(2);
    home->setBackColor(kTabBack);
    // The position is looked up at click time because tabs come and go. A tab no longer listed
    // gives -1, which the click handling ignores.
    connect(home, &controls::DrawnButton::Click, this, [this, home] { cmdOpenForms_Click(int(tabs_.indexOf(home))); });
    tabs_ << home;
}

QList<WindowTab*> MdiMain::cmdOpenForms() const { return tabs_; }

// Gives null for an index without a window, such as the home tab's 0 while no window is open.
forms::Form* MdiMain::tabWindow(int index) const
{
    return index >= 0 && index < TabWindows.size() ? TabWindows[index].data() : nullptr;
}

WindowTab* MdiMain::newTab()
{
    auto* tab = new WindowTab(bgTab);
    tab->copyLooks(*tabs_.front());
    tab->setObjectName(QStringLiteral("cmdOpenForms(%1)").arg(tabs_.size()));
    connect(tab, &controls::DrawnButton::Click, this, [this, tab] { cmdOpenForms_Click(int(tabs_.indexOf(tab))); });
    tabs_ << tab;
    // A tab made during a rebuild was not in the list the delay started with, so it joins here.
    DelayedTabs::add(tab);
    return tab;
}

// Marks the tab of AForm after the rebuild, even if another window is active. The outer delay lets
// both steps draw once.
void MdiMain::RegMDIChild(forms::Form* AForm)
{
    try {
        const DelayedTabs delayed(tabs_);
        RebuildWindowTabs();
        for (int i = 0; i < TabWindows.size(); ++i)
            if (TabWindows[i] == AForm) {
                HighlightWindowTab(i);
                break;
            }
    } catch (...) {
        // The strip never fails its caller.
    }
}

// Reuses the existing tabs by position, adds missing ones and drops the surplus, then marks the
// active window.
void MdiMain::RebuildWindowTabs()
{
    // A call that arrives while a rebuild is running is dropped, since the lists are only half
    // filled then.
    if (rebuilding_)
        return;
    rebuilding_ = true;
    const DelayedTabs delayed(tabs_);
    // A shared_ptr runs its deleter even for a null pointer, so the flag is cleared on every way
    // out, exceptions included. Being declared after the delay, it clears the flag before the tabs
    // draw.
    const std::shared_ptr<void> done(nullptr, [this](void*) { rebuilding_ = false; });
    QList<forms::Form*> children;
    for (forms::Form* f : forms::loadedForms())
        if (f->isMdiChild() && takesTab(f))
            children << f;
    // The strip has room for 101 windows; later ones get no tab.
    const int k = int(std::min<qsizetype>(children.size(), MaxTabs));
    // These three lists run parallel to tabs_: entry j in each describes the window of tab j.
    TabFormNames.clear();
    TabCaptions.clear();
    TabWindows.clear();
    for (int j = 0; j < k; ++j) {
        WindowTab* tab = j < tabs_.size() ? tabs_[j] : newTab();
        tab->setCaption(children[j]->headerText());
        tab->setVisible(true);
        TabFormNames << children[j]->formName();
        TabCaptions << children[j]->headerText();
        TabWindows << children[j];
    }
    // With five tabs and k = 3 the last two go; with k = 0 the first stays for the home caption.
    // Deletion is deferred because a rebuild may be running inside a tab's own click.
    while (tabs_.size() > std::max(k, 1)) {
        WindowTab* extra = tabs_.takeLast();
        extra->hide();
        extra->deleteLater();
    }
    if (k == 0)
        showHomeTab();
    layoutTabs();

    forms::Form* active = activeForm();
    const int i = active ? int(TabWindows.indexOf(active)) : -1;
    if (i >= 0) {
        HighlightWindowTab(i);
    } else if (k > 0) {
        // The active window has no tab (past the strip's room): none is marked.
        for (WindowTab* tab : tabs_) {
            tab->setFontStyle(0);
            tab->setBackColor(kTabBack);
            tab->setButtonStyle(5);
        }
    }
    LastActiveFormName = active ? active->formName() : QString();
}

void MdiMain::layoutTabs()
{
    const double stripWidth = forms::pixelsToTwips(frameGeometry().width()) - forms::pixelsToTwips(bgTabBack->x());
    bgTab->setGeometry(0, 0, forms::twipsToPixels(stripWidth), forms::twipsToPixels(kStripHeight));
    const int k = int(TabWindows.size());
    if (k < 1)
        return;
    // With 12000 twips for 7 windows the width is 1714, provided MaxTabWidth is not smaller, and
    // the tabs start at 0, 1714, 3428 and so on.
    const double width = roundTwips(std::min(stripWidth / k, MaxTabWidth));
    double left = 0;
    for (int j = 0; j < k && j < tabs_.size(); ++j) {
        tabs_[j]->place(left, width);
        left = roundTwips(left + width);
    }
}

// The index is checked against tabs_ and not TabWindows, so the home tab can be marked too; having
// no window, it gets an empty icon.
void MdiMain::HighlightWindowTab(int Index)
{
    if (Index < 0 || Index >= tabs_.size())
        return;
    const DelayedTabs delayed(tabs_);
    WindowTab* marked = tabs_[Index];
    forms::Form* window = tabWindow(Index);
    marked->setButtonStyle(5);
    marked->setPicture(window ? window->windowIcon() : QIcon());
    marked->setBackColor(kHighlightBack);
    marked->setCaptionAlign(0);
    marked->setFontStyle(2);
    for (int i = 0; i < tabs_.size(); ++i) {
        if (i == Index)
            continue;
        // Runs only when there is another tab: a lone marked tab keeps style 5, one among several
        // ends with 4.
        marked->setButtonStyle(4);
        tabs_[i]->setFontStyle(0);
        tabs_[i]->setBackColor(kTabBack);
        marked->setCaptionAlign(0);
        tabs_[i]->setButtonStyle(5);
    }
}

void MdiMain::cmdOpenForms_Click(int Index)
{
    try {
        forms::Form* window = tabWindow(Index);
        // A window that is already active is not shown again; its tab is only marked afresh.
        if (window && window->isLoaded() && window != activeForm())
            window->Show();
        HighlightWindowTab(Index);
    } catch (...) {
    }
}

// The first tab may still carry a closed window's caption, icon and highlight, so each of them is
// set anew.
void MdiMain::showHomeTab()
{
    WindowTab* home = tabs_.front();
    home->setButtonStyle(4);
    home->setPicture(windowIcon());
    home->setBackColor(kTabBack);
    home->setCaptionAlign(0);
    home->setFontStyle(2);
    home->setCaption(exeName());
    home->setVisible(true);
}

void MdiMain::openedOrClosed()
{
    // A closed window's tab goes at once; with none left the strip shows
    // the program's name.
    try {
        RebuildWindowTabs();
    } catch (...) {
    }
}

void MdiMain::RefreshActiveForm()
{
    // Forms without a Form_Refresh known to Qt's meta-object system are passed over. The signature
    // must be written in Qt's normalised form to be found.
    forms::Form* f = activeForm();
    if (f && f->metaObject()->indexOfMethod("Form_Refresh()") >= 0)
        QMetaObject::invokeMethod(f, "Form_Refresh");
}

} // namespace palvo
