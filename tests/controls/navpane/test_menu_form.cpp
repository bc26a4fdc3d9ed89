// The menu handler on a main window's menu bar, item removal, and the
// shortcut file written and read through the handler.

#include "controls/navpane/DEZI_MenuHandler.h"

#include "controls/button/Surface.h"
#include "platform/vb/Error.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace palvo::controls::navpane;

namespace {

// Optional arguments are QVariants, and a string in one is looked up as a key, while a number is a
// position.
QVariant v(const char* s) { return QVariant(QString::fromUtf8(s)); }

QAction* named(QAction* a, const char* name, const char* tag = nullptr)
{
    // The object name is where the handler gets a record's name, and the "Tag" property is where
    // it gets the tag. The action is returned so that the call can wrap addAction.
    a->setObjectName(QString::fromUtf8(name));
    if (tag)
        a->setProperty("Tag", QString::fromUtf8(tag));
    return a;
}

// File: Open (text with a Tab), Recent (member 2 of an array), a separator;
// Edit: Cut (with a shortcut of its own).
class Form : public QMainWindow {
public:
    Form()
    {
        file = menuBar()->addMenu(QStringLiteral("&File"));
        named(file->menuAction(), "mnuFile", "top");
        named(file->addAction(QStringLiteral("Open\tCtrl+O")), "mnuOpen", "open tag");
        QAction* recent = named(file->addAction(QStringLiteral("Recent")), "mnuRecent");
        // The "Index" property makes this a member of an array, and its record is named
        // "mnuRecent(2)".
        recent->setProperty("Index", 2);
        named(file->addSeparator(), "mnuSep");
        edit = menuBar()->addMenu(QStringLiteral("&Edit"));
        named(edit->menuAction(), "mnuEdit");
        QAction* cut = named(edit->addAction(QStringLiteral("Cut")), "mnuCut");
        // This shortcut is set on the action itself, unlike Open's, which is part of the text. The
        // handler has to pick up both kinds.
        cut->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
        connect(cut, &QAction::triggered, this, [this] { ++cuts; });
    }
    // The menu bar owns both menus; these pointers only give the tests access.
    QMenu* file;
    QMenu* edit;
    int cuts = 0;
};

} // namespace

TEST(MenuForm, RecordsFollowTheMenuBarDepthFirst)
{
    Form form;
    auto h = std::make_unique<DEZI_MenuHandler>();
    h->CreateFromForm(&form);
    // Two top-level items, three below File and one below Edit. File's items come before Edit, so
    // mnuEdit is record 5.
    ASSERT_EQ(h->ItemCount(), 6);
    const QStringList names = {"mnuFile", "mnuOpen", "mnuRecent(2)", "mnuSep", "mnuEdit", "mnuCut"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(h->record(i + 1)->Name, names[i]) << i;
    EXPECT_EQ(h->ItemTag(1), QStringLiteral("top"));
    EXPECT_EQ(h->ItemTag(2), QStringLiteral("open tag"));
    // The text is split at the Tab: the part before it is the caption, the rest the shortcut.
    EXPECT_EQ(h->ItemCaption(2), QStringLiteral("Open"));
    EXPECT_EQ(h->ItemKeyAccel(2), QStringLiteral("Ctrl+O"));
    EXPECT_EQ(h->ItemKeyAccel(3), QString());
    EXPECT_EQ(h->ItemKeyAccel(6), QStringLiteral("Ctrl+Shift+X"));
    EXPECT_TRUE(h->ItemSeparator(4));
    EXPECT_TRUE(h->ItemTopMenu(1));
    EXPECT_FALSE(h->ItemTopMenu(2));
    EXPECT_TRUE(h->record(1)->HasSub);
    // The parent is given by its id, not its position, and is 0 for a top-level item.
    EXPECT_EQ(h->ItemParentID(2), h->Itemid(1));
    EXPECT_EQ(h->ItemParentID(1), 0);
    // Index counts from 0 among the items of one menu, while record positions count from 1 over
    // all menus.
    EXPECT_EQ(h->record(5)->Index, 1);
    EXPECT_EQ(h->hWndKeyOwner(), &form);
    EXPECT_EQ(h->rootWidget(), form.menuBar());

    // No access characters until a caption is set again.
    EXPECT_EQ(h->FindMenuChar(form.file, QLatin1Char('O')), 0);
    h->setItemCaption(2, "&Open");
    // The search ignores case: the caption marks "O" and "o" finds it.
    EXPECT_EQ(h->FindMenuChar(form.file, QLatin1Char('o')), 0x20000);

    // A command from the menu bar is a click; the window still has it.
    QList<long> clicks;
    QObject::connect(h.get(), &DEZI_MenuHandler::MenuItemClick, [&](long i) { clicks << i; });
    h->record(6)->action->trigger();
    EXPECT_EQ(clicks, QList<long>({6}));
    // The window's own connection ran as well, so adopting the menu did not replace what its
    // actions do.
    EXPECT_EQ(form.cuts, 1);

    // Top-level items keep their accelerator text against the file.
    h->setItemKeyAccel(1, "F9");
    EXPECT_EQ(h->ItemKeyAccel(1), QString());

    // Built once.
    h->CreateFromForm(&form);
    EXPECT_EQ(h->ItemCount(), 6);
}

TEST(MenuForm, TheHandlerSizesTheBarAndLeavesItWhenItGoes)
{
    Form form;
    // The direction is set before the handler is created on the form, since the handler takes it
    // from there.
    form.setLayoutDirection(Qt::RightToLeft);
    form.show();
    // A QPointer becomes null when its object is deleted, so the checks after the block prove that
    // the menus outlived the handler.
    QPointer<QMenuBar> bar = form.menuBar();
    QPointer<QMenu> file = form.file;
    {
        DEZI_MenuHandler h;
        h.CreateFromForm(&form);
        EXPECT_TRUE(h.RightToleft());
        // adjustSize makes the bar lay itself out again, now with the sizes the handler gives.
        bar->adjustSize();
        EXPECT_EQ(bar->actionGeometry(file->menuAction()).width(), h.MeasureDC().TextWidth("&File"));
        EXPECT_EQ(DEZI_MenuHandler::handlerOf(file), &h);
    }
    // The window keeps its menus.
    ASSERT_TRUE(bar);
    ASSERT_TRUE(file);
    EXPECT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(file->actions().size(), 3);
    EXPECT_EQ(DEZI_MenuHandler::handlerOf(file), nullptr);
    EXPECT_EQ(bar->style(), QApplication::style()); // drawn as before

    DEZI_MenuHandler other;
    other.CreateFromForm(nullptr, false); // not a form: nothing
    EXPECT_EQ(other.ItemCount(), 0);
    EXPECT_EQ(other.rootWidget(), nullptr);
}

TEST(MenuForm, RemovingAnItemTakesEverythingBelowIt)
{
    Form form;
    DEZI_MenuHandler h;
    h.CreateFromForm(&form);
    QPointer<QMenu> file = form.file;
    // File goes together with its three items, which leaves 6 - 4 = 2 records.
    h.RemoveItem(v("mnuFile"));
    EXPECT_EQ(h.ItemCount(), 2);
    EXPECT_EQ(h.record(1)->Name, QStringLiteral("mnuEdit"));
    // Edit was 1 among the top-level items and moves up to 0.
    EXPECT_EQ(h.record(1)->Index, 0); // the gap is closed
    EXPECT_EQ(form.menuBar()->actions().size(), 1);
    EXPECT_TRUE(file); // an adopted menu is only taken out
    EXPECT_FALSE(h.RemoveItem(v("none")));
    EXPECT_EQ(h.ItemCount(), 2);
}

TEST(MenuForm, RemovingAnOwnItemDestroysItsSubmenu)
{
    QWidget owner;
    DEZI_MenuHandler h;
    h.CreateFromNothing(&owner);
    const long a = h.AddItem(0, "A");
    const long b = h.AddItem(0, "B", {}, {}, v("b"));
    h.AddItem(0, "C");
    // The first argument is the parent's position. Adding below B gives it a submenu and leaves
    // the positions of A, B and C alone.
    h.AddItem(b, "B1");
    const long b2 = h.AddItem(b, "B2");
    h.AddItem(b2, "B21");
    QPointer<QWidget> sub = h.record(b)->hSubMenu;
    ASSERT_TRUE(sub);
    h.RemoveItem(v("b"));
    // The submenu is gone as soon as RemoveItem returns; with a deferred delete the pointer would
    // still be set here.
    EXPECT_TRUE(sub.isNull());
    // B, B1, B2 and B21 are removed, so C moves from position 3 to 2. Positions kept from before a
    // removal may no longer fit; ids do.
    EXPECT_EQ(h.ItemCount(), 2);
    EXPECT_EQ(h.ItemCaption(2), QStringLiteral("C"));
    EXPECT_EQ(h.record(2)->Index, 1);
    EXPECT_EQ(h.handle()->actions().size(), 2);
    EXPECT_EQ(h.IndexForID(h.Itemid(qlonglong(a))), 1);
    // Removed ids are not given again.
    EXPECT_EQ(h.Itemid(qlonglong(h.AddItem(0, "D"))), 106);
}

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE leaves only this helper, not the test that called it, so a test goes on after a
    // failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class Shortcuts : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.CreateFromNothing(&owner);
        // Only this item has a key. It is therefore saved by name, and the other two by position.
        h.AddItem(0, "A", v("Ctrl+A"), {}, v("ka"));
        h.AddItem(0, "B");
        h.AddItem(0, "-");
        path = dir.filePath(QStringLiteral("menus.dat"));
    }
    QWidget owner;
    DEZI_MenuHandler h;
    QTemporaryDir dir;
    QString path;
};

// The bytes of a literal, its NULs included.
template <size_t N>
QByteArray b(const char (&s)[N])
{
    // The size comes from the array, because a plain char pointer would end at the first NUL. N -
    // 1 drops the NUL that closes the literal.
    return QByteArray(s, qsizetype(N - 1));
}

// The leading NUL is an empty first field and is part of the header; a file without it is refused.
const QByteArray kHead = b("\0[Trumo-Menus-Shortcuts]\0[V-1-0-0]\0");

} // namespace

TEST_F(Shortcuts, FileBytesAndRoundTrip)
{
    EXPECT_TRUE(h.SaveShortcuts(path));
    EXPECT_EQ(readAll(path), kHead + b("K\0ka\0Ctrl+A\0I\0" "2\0\0I\0" "3\0\0"));
    const QString before = h.UsedShortcuts();
    EXPECT_TRUE(h.LoadShortcuts(path));
    EXPECT_EQ(h.UsedShortcuts(), before);
    EXPECT_EQ(h.ItemKeyAccel(1), QStringLiteral("Ctrl+A"));

    // Overwritten whole; a folder that is not there raises 75.
    h.setItemKeyAccel(2, "F2");
    EXPECT_TRUE(h.SaveShortcuts(path));
    EXPECT_EQ(readAll(path), kHead + b("K\0ka\0Ctrl+A\0I\0" "2\0F2\0I\0" "3\0\0"));
    try {
        h.SaveShortcuts(dir.filePath(QStringLiteral("none/menus.dat")));
        // Reached only if nothing was thrown, so a save that fails silently is caught too.
        FAIL() << "no error";
    } catch (const palvo::vb::Error& e) {
        EXPECT_EQ(e.Number(), 75);
    }
}

TEST_F(Shortcuts, LoadAppliesByNameAndPosition)
{
    // This becomes position 4. Keys are compared without case, so "ka" in the file fits both this
    // item and the first.
    h.AddItem(0, "Again", {}, {}, v("KA")); // a repeated name: "K" lands on the last
    // Position 9 and the name "nobody" do not exist; they are skipped and reading goes on. The
    // unknown letter X ends it, so F8 is never applied.
    writeAll(path, kHead + b("K\0ka\0F3\0I\0" "2\0F4\0I\0" "9\0F5\0K\0nobody\0F6\0K\0" "3\0F7\0X\0" "1\0F8\0"));
    EXPECT_TRUE(h.LoadShortcuts(path));
    EXPECT_EQ(h.ItemKeyAccel(1), QStringLiteral("Ctrl+A"));
    EXPECT_EQ(h.ItemKeyAccel(4), QStringLiteral("F3"));
    EXPECT_EQ(h.ItemKeyAccel(2), QStringLiteral("F4"));
    EXPECT_EQ(h.ItemKeyAccel(3), QStringLiteral("F7")); // digits are a position
    EXPECT_EQ(h.IndexForKeyAccel("F5"), 0);
    EXPECT_EQ(h.IndexForKeyAccel("F6"), 0);
    EXPECT_EQ(h.IndexForKeyAccel("F8"), 0);             // reading ended at X
    EXPECT_EQ(h.IndexForKeyAccel("F4"), 2);
}

TEST_F(Shortcuts, RefusedFilesChangeNothing)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"header in other letters", b("\0[trumo-menus-shortcuts]\0[V-1-0-0]\0I\0" "1\0F2\0")},
        {"another version", b("\0[Trumo-Menus-Shortcuts]\0[V-1-0-1]\0I\0" "1\0F2\0")},
        {"no leading field", b("[Trumo-Menus-Shortcuts]\0[V-1-0-0]\0I\0" "1\0F2\0")},
        {"too short", b("\0[Trumo-Menus-Shortcuts]")},
    };
    for (const Case& c : cases) {
        writeAll(path, c.bytes);
        EXPECT_FALSE(h.LoadShortcuts(path)) << c.what;
        // The first three files would give item 1 the shortcut F2, so the old text shows that
        // nothing was applied before the file was refused.
        EXPECT_EQ(h.ItemKeyAccel(1), QStringLiteral("Ctrl+A")) << c.what;
    }
    // A missing file is an ordinary false here, while saving to a missing folder raises an error.
    EXPECT_FALSE(h.LoadShortcuts(dir.filePath(QStringLiteral("missing.dat"))));
}

TEST(MenuForm, AdoptedMenusAreSizedAndPaintedByTheHandler)
{
    Form form;
    form.show();
    DEZI_MenuHandler h;
    h.setBackColor(0xEEEEEE);
    h.CreateFromForm(&form);
    QMenu* file = form.file;
    // The menu has to be shown before its geometry and its painted image can be read.
    file->popup(form.mapToGlobal(QPoint(0, 30)));
    const QList<QAction*> actions = file->actions();
    EXPECT_EQ(file->actionGeometry(actions[0]).height(), h.ItemHeight());
    // As wide as its widest item: the shortcut text is not added again.
    EXPECT_EQ(file->actionGeometry(actions[0]).width(),
              h.MeasureDC().TextWidth("Open") + h.MeasureDC().TextWidth("Ctrl+O") + 32);
    // What the menu shows is the handler's face.
    const QImage shown = file->grab().toImage();
    const QImage face = h.menuFace(file);
    const QRect open = file->actionGeometry(actions[0]);
    // Three pixels in on the top row is clear of the text, so the background colour is expected.
    EXPECT_EQ(palvo::controls::vbOf(shown.pixel(open.left() + 3, open.top())), 0xEEEEEE);
    // The points are the menu's corner, the middle of the Open row and the row below it, so frame
    // and items are both compared.
    for (const QPoint p : {QPoint(0, 0), QPoint(open.left() + 30, open.center().y()), QPoint(5, open.bottom() + 3)})
        EXPECT_EQ(shown.pixel(p), face.pixel(p)) << p.x() << "," << p.y();
    file->close();
}
