// The menu accelerator hook: registration, the order handlers are asked in,
// swallowing, and the key texts of Qt key presses.

#include "controls/navpane/MenuKeyHook.h"

#include <QAction>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace palvo::controls::navpane;

namespace {

// Sends simulated key presses to a real window and checks who sees them. Handlers registered with
// the hook are asked in registration order and log each question in this shared list, while the
// window records the keys and shortcuts that get past them. The hook's registrations outlive a
// test, so each test must unhook its handlers or destroy them before the next one starts. The last
// test needs no window and checks the key texts directly.
QStringList calls;

class Handler : public MenuKeyHandler {
public:
    Handler(QString name, QStringList accels, bool consume)
        : name_(std::move(name)), accels_(std::move(accels)), consume_(consume) {}
    bool KeyAccelPressed(const QString& text) override
    {
        // Logged before the throw, so a failing handler still shows up as having been asked.
        calls << name_ + QLatin1Char(':') + text;
        if (throws)
            throw std::runtime_error("handler failed");
        return accels_.contains(text);
    }
    bool ConsumeKeys() const override { return consume_; }
    bool throws = false;

private:
    QString name_;
    QStringList accels_;
    bool consume_;
};

// Counts its shortcut separately from plain key presses, which shows whether a key was swallowed,
// taken as a shortcut or delivered to the widget.
class KeyWindow : public QWidget {
public:
    KeyWindow()
    {
        setFocusPolicy(Qt::StrongFocus);
        action = new QAction(this);
        // The same combination that the handlers accept, so the tests can tell whether the hook or
        // the shortcut gets it first.
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
        addAction(action);
        connect(action, &QAction::triggered, this, [this] { ++shortcuts; });
    }
    void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
    QAction* action;
    QList<int> keys;
    int shortcuts = 0;
};

class KeyHook : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        window.show();
        window.activateWindow();
        window.setFocus();
        // Shortcuts fire only in the active window. The fatal assertion skips the test body if
        // activation fails, instead of giving misleading results.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    KeyWindow window;
};

} // namespace

TEST(KeyHookList, RegistrationAndRemoval)
{
    EXPECT_FALSE(MenuKeyHookInstalled());
    // Held by pointer so that it can be destroyed while still registered.
    auto a = std::make_unique<Handler>("a", QStringList(), true);
    Handler b("b", {}, true), c("c", {}, true);
    HookMenuKeys(a.get());
    HookMenuKeys(a.get()); // once only
    EXPECT_EQ(MenuKeyHandlerCount(), 1);
    EXPECT_TRUE(MenuKeyHookInstalled());
    UnhookMenuKeys(&b); // not registered: nothing changes
    EXPECT_EQ(MenuKeyHandlerCount(), 1);
    HookMenuKeys(&b);
    HookMenuKeys(&c);
    a.reset(); // a destroyed handler leaves the list
    EXPECT_EQ(MenuKeyHandlerCount(), 2);
    EXPECT_TRUE(MenuKeyHookInstalled());
    UnhookMenuKeys(&b);
    UnhookMenuKeys(&c);
    EXPECT_FALSE(MenuKeyHookInstalled()); // the last one out removes it
    // Installing must work again after the hook has been removed completely.
    HookMenuKeys(&c);
    EXPECT_TRUE(MenuKeyHookInstalled());
    UnhookMenuKeys(&c);
}

TEST_F(KeyHook, FirstConsumingHandlerSwallowsTheKey)
{
    // Accepting a key is not enough to stop it: ConsumeKeys must also be true. So the hook goes on
    // to the second handler, which swallows the key, and the third is never asked for Ctrl+L.
    Handler first("first", {"Ctrl+L"}, false); // takes it but consumes nothing
    Handler second("second", {"Ctrl+L"}, true);
    Handler third("third", {"Ctrl+L"}, true);
    HookMenuKeys(&first);
    HookMenuKeys(&second);
    HookMenuKeys(&third);

    // The Ctrl key's own press is offered too, with no text.
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList({"first:", "second:", "third:", "first:Ctrl+L", "second:Ctrl+L"}));
    EXPECT_EQ(window.shortcuts, 0); // the window's shortcut did not hide it
    // The Ctrl press reaches the window because no handler accepts an empty text; the L press does
    // not.
    EXPECT_EQ(window.keys, QList<int>({Qt::Key_Control}));

    calls.clear();
    window.keys.clear();
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier); // nobody's: passed on
    // The first three entries belong to the Ctrl press and are skipped.
    EXPECT_EQ(calls.mid(3), QStringList({"first:Ctrl+M", "second:Ctrl+M", "third:Ctrl+M"}));
    EXPECT_EQ(window.keys, QList<int>({Qt::Key_Control, Qt::Key_M}));

    calls.clear();
    UnhookMenuKeys(&second);
    UnhookMenuKeys(&third);
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier); // taken, not consumed
    EXPECT_EQ(calls, QStringList({"first:", "first:Ctrl+L"}));
    // With only the non-consuming handler left, the key goes on and triggers the shortcut for the
    // first time.
    EXPECT_EQ(window.shortcuts, 1);
    UnhookMenuKeys(&first);
}

TEST_F(KeyHook, FailingHandlerCountsAsTakingTheKey)
{
    // Its list of accepted keys is empty, so without the exception it would refuse F5 and the
    // later handler would be asked.
    Handler failing("failing", {}, true);
    failing.throws = true;
    Handler later("later", {"F5"}, true);
    HookMenuKeys(&failing);
    HookMenuKeys(&later);
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(calls, QStringList({"failing:F5"}));
    EXPECT_TRUE(window.keys.isEmpty());
    UnhookMenuKeys(&failing);
    UnhookMenuKeys(&later);
}

// Relies on the earlier tests having unhooked their handlers; the key then goes straight to the
// shortcut.
TEST_F(KeyHook, NoHandlersNoFilter)
{
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(window.shortcuts, 1);
    EXPECT_TRUE(calls.isEmpty());
}

TEST(KeyHookText, QtKeysToAcceleratorTexts)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
    };
    // Qt reports the character typed, so Shift+7 arrives as an ampersand and is turned back into
    // its digit, but only while Shift is held. Shift+Tab likewise arrives as Backtab. The keypad
    // modifier alone separates Numpad1 from 1.
    const Case cases[] = {
        {Qt::Key_F1, Qt::NoModifier, "F1"},
        {Qt::Key_F16, Qt::AltModifier, "Alt+F16"},
        {Qt::Key_L, Qt::ControlModifier, "Ctrl+L"},
        {Qt::Key_A, Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier, "Alt+Ctrl+Shift+A"},
        {Qt::Key_1, Qt::KeypadModifier, "Numpad1"},
        {Qt::Key_1, Qt::NoModifier, "1"},
        {Qt::Key_Ampersand, Qt::ShiftModifier, "Shift+7"},
        {Qt::Key_ParenRight, Qt::ShiftModifier, "Shift+0"},
        {Qt::Key_Ampersand, Qt::NoModifier, ""},
        {Qt::Key_Delete, Qt::ShiftModifier, "Shift+Delete"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"},
        {Qt::Key_Space, Qt::ControlModifier, ""},
        {Qt::Key_Return, Qt::NoModifier, ""},
    };
    for (const Case& c : cases) {
        // The event is built by hand and passed straight to the function, so neither a window nor
        // the hook is involved.
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(keyAccelTextOf(e), QString::fromLatin1(c.text)) << c.key;
    }
}
