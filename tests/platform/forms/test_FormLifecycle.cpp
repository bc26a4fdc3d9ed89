// Opening, activating and closing windows; the window registry.

#include "SampleFixture.h"
#include "platform/forms/FormRegistry.h"
#include "platform/vb/Constants.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace palvo::test {
namespace {

class Windows : public ScriptedDialogsTest {
protected:
    void SetUp() override
    {
        host = new forms::MdiHost;
        host->resize(900, 640);
        showActive(host);
        forms::registerForm<frmSample>(QStringLiteral("frmSample"));
        forms::registerForm<frmSample>(QStringLiteral("frmSampleSingle"), forms::Instancing::Single);
    }
    void TearDown() override
    {
        delete host;
        settle();
        forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmSample"));
        forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmSampleSingle"));
    }
    frmSample* open(const QString& name)
    {
        auto* f = qobject_cast<frmSample*>(forms::openForm(name));
        settle();
        return f;
    }
    void activate(forms::Form* f)
    {
        host->mdiArea()->setActiveSubWindow(f->subWindow());
        settle();
    }
    forms::MdiHost* host = nullptr;
};

TEST_F(Windows, TwoInstancesOfOneWindowOpenAtOnce)
{
    frmSample* first = open(QStringLiteral("frmSample"));
    frmSample* second = open(QStringLiteral("frmSample"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(host->forms(), (QList<forms::Form*>{first, second}));   // load order
    EXPECT_EQ(forms::loadedForms(), (QList<forms::Form*>{first, second}));
    EXPECT_EQ(host->activeForm(), second);
    EXPECT_EQ(first->formName(), QStringLiteral("frmSample"));
    EXPECT_EQ(first->headerText(), QStringLiteral("Sample Entry"));
    // Each has its own controls and state.
    first->txtName->setText(QStringLiteral("one"));
    EXPECT_EQ(second->txtName->text(), QString());
    EXPECT_EQ(findWindow<frmSample>(), first);
    EXPECT_EQ(control<QLineEdit>(second, QStringLiteral("txtName")), second->txtName);
}

// Closing a window brings back the one that was active before it (a picker
// closed returns to the window that opened it), not the oldest.
TEST_F(Windows, ClosingAWindowBringsBackTheOneActiveBeforeIt)
{
    frmSample* oldest = open(QStringLiteral("frmSample"));
    frmSample* opener = open(QStringLiteral("frmSample"));
    frmSample* other = open(QStringLiteral("frmSample"));
    ASSERT_TRUE(oldest && opener && other);
    activate(opener);
    frmSample* picker = open(QStringLiteral("frmSample"));
    ASSERT_EQ(host->activeForm(), picker);
    picker->Unload();
    settle();
    EXPECT_EQ(host->activeForm(), opener);
}

TEST_F(Windows, ASingleWindowIsBroughtForward)
{
    frmSample* single = open(QStringLiteral("frmSampleSingle"));
    frmSample* other = open(QStringLiteral("frmSample"));
    ASSERT_TRUE(single && other);
    EXPECT_EQ(open(QStringLiteral("frmSampleSingle")), single);
    EXPECT_EQ(single->loads, 1);
    EXPECT_EQ(host->activeForm(), single);
    EXPECT_EQ(host->forms().size(), 2);
}

TEST_F(Windows, ActivateOnlyWhenTheActiveChildChanges)
{
    frmSample* a = open(QStringLiteral("frmSample"));
    frmSample* b = open(QStringLiteral("frmSample"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->events.mid(0, 2), (QStringList{"Form_Load", "Form_Activate"}));
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(b->activations, 1);

    activate(a);
    EXPECT_EQ(a->activations, 2);
    // The same child again, and the program losing and regaining the focus
    // (as around a box), raise nothing.
    activate(a);
    QWidget elsewhere;
    showActive(&elsewhere);
    showActive(host);
    // On a desktop Qt reports the child deactivated and then the same child
    // activated again (after a box, on return to the program).
    emit host->mdiArea()->subWindowActivated(nullptr);
    emit host->mdiArea()->subWindowActivated(a->subWindow());
    EXPECT_EQ(a->activations, 2);
    EXPECT_EQ(b->activations, 1);

    // Closing the active child activates the other one.
    a->Unload();
    settle();
    EXPECT_EQ(b->activations, 2);
}

TEST_F(Windows, QueryUnloadCanKeepTheWindowOpen)
{
    QPointer<frmSample> f = open(QStringLiteral("frmSample"));
    ASSERT_TRUE(f);
    f->cancelUnload = true;
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbNo);
    EXPECT_FALSE(f->Unload());
    EXPECT_TRUE(f->isLoaded());
    EXPECT_FALSE(f->events.contains("Form_Unload"));
    EXPECT_EQ(boxes.last().title, QString());   // an empty title of its own
    EXPECT_TRUE(boxes.last().ownTitle);

    // The close box of the child window asks the same.
    boxes.answer(vb::vbYes);
    f->subWindow()->close();
    settle();
    EXPECT_TRUE(f.isNull());
    EXPECT_TRUE(forms::loadedForms().isEmpty());
    EXPECT_TRUE(host->forms().isEmpty());
}

TEST_F(Windows, TheTitleBarsCloseRunsTheWindowsCloseWhereItHasOne)
{
    QPointer<frmSample> f = open(QStringLiteral("frmSample"));
    ASSERT_TRUE(f);
    int closes = 0;
    f->setTitleBarClose([&] { ++closes; });
    // The child window's X: the window's Close runs, which closes nothing here.
    f->subWindow()->close();
    settle();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(f && f->isLoaded());
    // The code's own Unload and the main window's closing go as before.
    EXPECT_TRUE(f->Unload());
    settle();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(closes, 1);
    QPointer<frmSample> g = open(QStringLiteral("frmSample"));
    g->setTitleBarClose([&] { ++closes; });
    EXPECT_TRUE(host->close());
    settle();
    EXPECT_TRUE(g.isNull());
    EXPECT_EQ(closes, 1);
}

TEST_F(Windows, ClosingTheMainWindowAsksEveryChildFirst)
{
    frmSample* a = open(QStringLiteral("frmSample"));
    frmSample* b = open(QStringLiteral("frmSample"));
    ASSERT_TRUE(a && b);
    b->cancelUnload = true;
    boxes.answer(vb::vbNo);
    EXPECT_FALSE(host->close());
    EXPECT_EQ(host->forms().size(), 2);
    EXPECT_FALSE(a->events.contains("Form_Unload"));   // nothing unloaded while one refuses

    boxes.answer(vb::vbYes);
    EXPECT_TRUE(host->unloadAll());
    EXPECT_TRUE(host->forms().isEmpty());
}

TEST_F(Windows, AWindowNothingRegisteredIsNotAvailable)
{
    boxes.answer(QStringLiteral("frmLibrary is not available."), vb::vbOK);
    EXPECT_EQ(forms::openForm(QStringLiteral("frmLibrary")), nullptr);
    EXPECT_EQ(boxes.last().icon(), 0);   // a plain box
    EXPECT_TRUE(host->forms().isEmpty());
}

// A window whose Load unloads it again never shows.
class frmRefusing : public forms::Form {
protected:
    void Form_Load() override { Unload(); }
};

TEST_F(Windows, AWindowUnloadedByItsLoadNeverShows)
{
    forms::registerForm<frmRefusing>(QStringLiteral("frmRefusing"));
    EXPECT_EQ(forms::openForm(QStringLiteral("frmRefusing")), nullptr);
    settle();
    EXPECT_TRUE(host->forms().isEmpty());
    EXPECT_TRUE(host->mdiArea()->subWindowList().isEmpty());
    forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmRefusing"));
}

TEST(FormOnItsOwn, ShowsAsAWindowWithoutAHost)
{
    ASSERT_EQ(forms::MdiHost::current(), nullptr);
    QPointer<frmSample> f = new frmSample;
    f->Show();
    showActive(f);
    EXPECT_TRUE(f->isWindow());
    EXPECT_EQ(f->subWindow(), nullptr);
    EXPECT_EQ(f->activations, 1);
    EXPECT_TRUE(f->Unload());
    settle();
    EXPECT_TRUE(f.isNull());
    EXPECT_TRUE(forms::loadedForms().isEmpty());
}

} // namespace
} // namespace palvo::test
