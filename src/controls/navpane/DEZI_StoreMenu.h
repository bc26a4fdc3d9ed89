#pragma once

// One item of a menu handler: what the handler keeps for it beside the
// QAction that stands for it in its menu.

#include "controls/navpane/NavPicture.h"

#include <QAction>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace palvo::controls::navpane {

struct DEZI_StoreMenu {
    long ID = 0;              // command id; the record's key is "#" and it
    long OwnerDrawID = 0;
    QString Caption;          // as given; "&" marks the mnemonic
    QString Name;             // the client's key
    QString HelpText;
    NavPicture Image;
    long ParentHandle = 0;    // kept, not used
    QString KeyAccel;         // accelerator texts joined by "|"
    bool OwnerDraw = false;
    long CheckedStyle = 0;
    bool HasSub = false;
    bool AtRunTime = false;   // kept, not used
    long OwnerDrawData = 0;
    long Index = 0;           // 0-based place in its menu
    long Break = 0;           // 0 or -1; a new column is kept, not laid out
    QPointer<QWidget> hMenu;  // the QMenu or QMenuBar holding the item
    bool Separator = false;
    bool TopMenu = false;
    QPointer<QWidget> hSubMenu;
    long ParentID = 0;
    bool DestroyMe = false;
    QString AccelChar;
    QString Description;
    QString Tag;
    bool InVisible = false;   // kept, not used
    QString vKey;

    QPointer<QAction> action;
};

} // namespace palvo::controls::navpane
