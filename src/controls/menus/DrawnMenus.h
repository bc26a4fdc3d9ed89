#pragma once

// The owner-drawn menus of a main window. Its popups are DrawnPopupMenus;
// once SetCustomMenus is installed on the window, each popup is prepared as
// it opens (captions parsed, items measured, the panel and its side bar
// laid out, all kept per item in the window's record) and drawn by the
// item painter: pictures, side bar, titled separators, right-aligned
// shortcut texts, embossed disabled items. Before that, and for any other
// menu, the popup is a plain menu.

#include "controls/menus/DrawnMenuRecord.h"
#include "controls/menus/SideBar.h"

#include <QMenu>

class QMainWindow;

namespace palvo::controls {

// The columns of a popup from its panel: the item area right of the side
// bar, the picture column, where item text starts.
struct MenuColumns {
    int barEdge = 0;
    int iconEdge = 0;
    int textLeft = 0;
};
MenuColumns menuColumns(const QVector<long>& panel);

class DrawnPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit DrawnPopupMenu(QWidget* parent = nullptr);

    // The record that draws this popup; none: a plain menu.
    DrawnMenuRecord* record() const { return record_; }
    void setRecord(DrawnMenuRecord* record);

    // Reads, parses and measures the items and lays out the panel.
    void PreparePopupMenu();
    // The popup's face as the item painter draws it.
    QImage drawnFace();

    QSize sizeHint() const override;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    void paintEvent(QPaintEvent* e) override;

private:
    void drawItem(Surface& s, QAction* action, const Box& item, int barEdge, int textLeft, int hotKeyEdge);

    DrawnMenuRecord* record_ = nullptr;
    SideBarBuild bar_;
};

// Installs the engine on the window's menus, once per window; the pictures
// come from `images` by 1-based index.
void SetCustomMenus(QMainWindow* window, const ImageList* images);
// The record of a window the engine is installed on; nullptr when none.
DrawnMenuRecord* menuRecordOf(const QWidget* window);

// Gives a menu item its caption as stored, markup included ("{IMG:7}&Backup",
// "-Final Accounts", "{SIDEBAR:...}"): the item's text, picture and
// separator are set from it, and the engine draws it from the markup.
void setMenuItemCaption(QAction* action, const QString& caption, const ImageList* images);
// The caption as stored.
QString menuItemCaption(const QAction* action);

} // namespace palvo::controls
