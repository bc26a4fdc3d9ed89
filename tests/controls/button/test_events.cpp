// The order of a drawn button's events under mouse, keys and focus.

#include "ButtonFixture.h"

#include "platform/forms/Form.h"
#include "support/WindowTest.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

using palvo::controls::DrawnButton;

namespace palvo::test {
namespace {

class ButtonEvents : public ButtonTest {};

void send(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint pos)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(ButtonEvents, ClickRaisesMouseDownMouseUpClick)
{
    DrawnButton* b = make(QStringLiteral("&Save"));
    showActive(host.get());
    click(b);
    EXPECT_EQ(take(), QStringList({"MouseDown 1", "MouseUp 1", "Click &Save"}));
}

// On a window, Enter on the focused command button is its click, also when
// the window has another default button; a check-box button keeps Enter-as-Tab.
TEST_F(ButtonEvents, EnterOnTheFocusedButtonOfAWindowClicksIt)
{
    forms::Form window;
    window.resize(400, 200);
    DrawnButton* save = make(QStringLiteral("&Save"), &window, 10, 10);
    DrawnButton* other = make(QStringLiteral("&OK"), &window, 10, 50);
    other->setDefault(true);
    DrawnButton* check = make(QStringLiteral("&Lock"), &window, 10, 90);
    check->setMode(DrawnButton::CheckBox);
    window.setTabOrder({save, other, check});
    window.show();
    showActive(&window);

    focus(save);
    take();
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(take().contains(QStringLiteral("Click &Save")));
    EXPECT_EQ(QApplication::focusWidget(), save);

    focus(check);
    take();
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(check->Value());
    EXPECT_FALSE(take().contains(QStringLiteral("Click &Lock")));
}

TEST_F(ButtonEvents, ClickAlsoRaisesClicked)
{
    DrawnButton* b = make(QStringLiteral("Go"));
    int clicked = 0;
    QObject::connect(b, &QAbstractButton::clicked, [&] { ++clicked; });
    showActive(host.get());
    click(b);
    EXPECT_EQ(clicked, 1);
}

TEST_F(ButtonEvents, RightClickRaisesNoClick)
{
    DrawnButton* b = make(QStringLiteral("Go"));
    showActive(host.get());
    send(b, QEvent::MouseButtonPress, Qt::RightButton, {5, 5});
    send(b, QEvent::MouseButtonRelease, Qt::RightButton, {5, 5});
    EXPECT_EQ(take(), QStringList({"MouseDown 2", "MouseUp 2"}));
}

TEST_F(ButtonEvents, ReleaseOffTheButtonRaisesNoClick)
{
    DrawnButton* b = make(QStringLiteral("Go"));
    showActive(host.get());
    send(b, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    send(b, QEvent::MouseButtonRelease, Qt::LeftButton, {300, 5});
    EXPECT_FALSE(take().contains(QStringLiteral("Click Go")));
}

TEST_F(ButtonEvents, DoubleClickRaisesOneClick)
{
    DrawnButton* b = make(QStringLiteral("Go"));
    showActive(host.get());
    send(b, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    send(b, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    send(b, QEvent::MouseButtonDblClick, Qt::LeftButton, {5, 5});
    send(b, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    EXPECT_EQ(take(), QStringList({"MouseDown 1", "MouseUp 1", "Click Go", "DoubleClick 1", "MouseDown 1", "MouseUp 1"}));
}

TEST_F(ButtonEvents, SpaceOrderDependsOnMode)
{
    struct Case {
        int mode;
        QStringList expected;
    };
    const Case cases[] = {
        {0, {"KeyDown 32", "Click Go", "KeyUp 32"}},
        {1, {"KeyDown 32", "KeyUp 32", "Click Go"}},
        {2, {"KeyDown 32", "KeyUp 32", "Click Go"}},
    };
    for (const Case& c : cases) {
        DrawnButton* b = make(QStringLiteral("Go"));
        b->setMode(c.mode);
        showActive(host.get());
        b->setFocus();
        settle();
        take();
        QTest::keyPress(b, Qt::Key_Space);
        QTest::keyRelease(b, Qt::Key_Space);
        EXPECT_EQ(take(), c.expected) << "mode " << c.mode;
        delete b;
    }
}

TEST_F(ButtonEvents, ArrowKeysGoToTheContainerNotKeyDown)
{
    DrawnButton* a = make(QStringLiteral("A"));
    DrawnButton* b = make(QStringLiteral("B"), nullptr, 10, 50);
    showActive(host.get());
    a->setFocus();
    settle();
    take();
    QTest::keyPress(a, Qt::Key_Down);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(take().filter(QStringLiteral("KeyDown")).isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST_F(ButtonEvents, ValueOnACommandButtonClicksIt)
{
    DrawnButton* b = make(QStringLiteral("Go"));
    b->setValue(true);
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(take(), QStringList({"Click Go"}));
    DrawnButton* c = make(QStringLiteral("Check"));
    c->setMode(1);
    c->setValue(true);
    EXPECT_TRUE(c->Value());
    EXPECT_TRUE(take().isEmpty());   // no Click for a value set from code
}

TEST_F(ButtonEvents, CheckButtonTogglesBeforeClick)
{
    DrawnButton* b = make(QStringLiteral("Check"));
    b->setMode(1);
    bool seen = false;
    QObject::connect(b, &DrawnButton::Click, [&] { seen = b->Value(); });
    showActive(host.get());
    click(b);
    EXPECT_TRUE(seen);
    click(b);
    EXPECT_FALSE(b->Value());
}

TEST_F(ButtonEvents, ClickTakesTheFocusSoTheBoxLosesItFirst)
{
    auto* box = new QLineEdit(host.get());
    box->setGeometry(10, 100, 100, 20);
    DrawnButton* b = make(QStringLiteral("Go"));
    showActive(host.get());
    box->setFocus();
    settle();
    bool boxHadFocusAtClick = true;
    QObject::connect(b, &DrawnButton::Click, [&] { boxHadFocusAtClick = box->hasFocus(); });
    click(b);
    EXPECT_FALSE(boxHadFocusAtClick);
    EXPECT_TRUE(b->hasFocus());
}

TEST_F(ButtonEvents, AccessKeyIsTheLastSingleAmpersand)
{
    EXPECT_EQ(DrawnButton::accessKeyOf(QStringLiteral("&Save")), QChar('S'));
    EXPECT_EQ(DrawnButton::accessKeyOf(QStringLiteral("De&lete")), QChar('l'));
    EXPECT_TRUE(DrawnButton::accessKeyOf(QStringLiteral("Needs && Interests")).isNull());
    EXPECT_TRUE(DrawnButton::accessKeyOf(QStringLiteral("Classes && Notes")).isNull());
    EXPECT_EQ(DrawnButton::accessKeyOf(QStringLiteral("A && B &Copy")), QChar('C'));
    EXPECT_EQ(DrawnButton::accessKeyOf(QStringLiteral("&First &Second")), QChar('S'));
    EXPECT_TRUE(DrawnButton::accessKeyOf(QStringLiteral("End&")).isNull());
    DrawnButton* b = make(QStringLiteral("&First &Second"));
    EXPECT_EQ(b->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
}

TEST_F(ButtonEvents, AccessKeyClicks)
{
    DrawnButton* b = make(QStringLiteral("&Save"));
    showActive(host.get());
    QTest::keyClick(host.get(), Qt::Key_S, Qt::AltModifier);
    settle();
    EXPECT_TRUE(take().contains(QStringLiteral("Click &Save")));
    Q_UNUSED(b);
}

} // namespace
} // namespace palvo::test
