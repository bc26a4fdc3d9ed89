// The strip of tabs of the open task windows.

#include "ShellFixture.h"

#include "shell/WindowTab.h"


namespace palvo::test::shell {
namespace {

class Tabs : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        stub("frmGiving", "GIVING");
        stub("frmPaymentRegister", "REGISTER");
        stub("frmTrial", "TRIAL BALANCE");
        stub("frmProfitLoss", "PROFIT & LOSS");
        openMain();
        // The organisation list the start shows is not wanted here.
        for (StubWindow* w : windows("frmCompanyMaster"))
            w->Unload();
        settle();
    }

    StubWindow* open(const QString& name, const QString& header = QString())
    {
        forms::Form* f = openWindow(name, Instance::New, header);
        settle();
        return qobject_cast<StubWindow*>(f);
    }

    QList<WindowTab*> visibleTabs() const
    {
        QList<WindowTab*> shown;
        for (WindowTab* t : main->cmdOpenForms())
            if (t->isVisible())
                shown << t;
        return shown;
    }

    int highlighted() const
    {
        int found = -1;
        const QList<WindowTab*> tabs = main->cmdOpenForms();
        for (int i = 0; i < tabs.size(); ++i)
            if (tabs[i]->BackColor() == 0xC0FFFF) {
                EXPECT_EQ(found, -1) << "two tabs marked";
                found = i;
            }
        return found;
    }
};

TEST_F(Tabs, OneWindowGetsOneMarkedTabAtMostTheWidestWidth)
{
    ASSERT_EQ(visibleTabs().size(), 1);
    EXPECT_EQ(visibleTabs()[0]->Caption(), executableName());   // no window open

    StubWindow* giving = open("frmGiving");
    ASSERT_TRUE(giving);
    ASSERT_EQ(visibleTabs().size(), 1);
    WindowTab* tab = visibleTabs()[0];
    EXPECT_EQ(tab->Caption(), QStringLiteral("GIVING"));
    EXPECT_EQ(tab->WidthTwips(), 2895);   // the strip is wider
    EXPECT_EQ(tab->ButtonStyle(), 5);
    EXPECT_EQ(tab->BackColor(), 0xC0FFFF);
    EXPECT_EQ(tab->FontStyle(), 2);
    EXPECT_EQ(tab->CaptionAlign(), 0);
    EXPECT_FALSE(tab->Picture().isNull());
    EXPECT_EQ(main->tabWindow(0), giving);
}

TEST_F(Tabs, ThirtyWindowsShareTheStripEdgeToEdge)
{
    // The strip is as wide as the window's outer width: 15000 twips.
    main->resize(1000 - (main->frameGeometry().width() - main->width()), main->height());
    settle();
    ASSERT_EQ(main->frameGeometry().width(), 1000);
    for (int i = 0; i < 30; ++i)
        open("frmTrial");
    const QList<WindowTab*> tabs = visibleTabs();
    ASSERT_EQ(tabs.size(), 30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(tabs[i]->WidthTwips(), 500) << i;
        EXPECT_EQ(tabs[i]->LeftTwips(), 500 * i) << i;
        if (i > 0) {
            EXPECT_EQ(tabs[i]->x(), tabs[i - 1]->x() + tabs[i - 1]->width()) << i;   // touching, in pixels too
        }
    }
    // The last one opened is active and marked with style 4 among the others.
    EXPECT_EQ(highlighted(), 29);
    EXPECT_EQ(tabs[29]->ButtonStyle(), 4);
    EXPECT_EQ(tabs[3]->ButtonStyle(), 5);
    EXPECT_EQ(tabs[3]->FontStyle(), 0);
}

TEST_F(Tabs, EachTabReachesItsOwnWindowAmongSeveralOfOneForm)
{
    StubWindow* first = open("frmGiving");
    StubWindow* trial = open("frmTrial");
    StubWindow* second = open("frmGiving");
    ASSERT_TRUE(first && trial && second);
    EXPECT_EQ(main->activeForm(), second);
    EXPECT_EQ(highlighted(), 2);   // the activated window's own tab

    main->cmdOpenForms_Click(0);
    settle();
    EXPECT_EQ(main->activeForm(), first);
    EXPECT_EQ(highlighted(), 0);
    main->cmdOpenForms_Click(2);
    settle();
    EXPECT_EQ(main->activeForm(), second);

    // One form with two kinds: the tab of the second kind brings that window.
    StubWindow* payments = open("frmPaymentRegister", "PAYMENT REGISTER");
    StubWindow* receipts = open("frmPaymentRegister", "RECEIPT REGISTER");
    main->cmdOpenForms_Click(1);
    settle();
    EXPECT_EQ(main->activeForm(), trial);
    click(main->cmdOpenForms()[4]);   // as the user clicks it
    settle();
    EXPECT_EQ(main->activeForm(), receipts);
    EXPECT_EQ(main->cmdOpenForms()[4]->Caption(), QStringLiteral("RECEIPT REGISTER"));
    EXPECT_EQ(main->cmdOpenForms()[3]->Caption(), QStringLiteral("PAYMENT REGISTER"));
    EXPECT_EQ(highlighted(), 4);
    Q_UNUSED(payments);
}

TEST_F(Tabs, ClosingWindowsShrinksTheStripBackToTheProgramName)
{
    StubWindow* a = open("frmTrial");
    StubWindow* b = open("frmGiving");
    StubWindow* c = open("frmTrial");
    ASSERT_TRUE(a && b && c);
    b->Unload();
    settle();
    main->cmdOpenForms_Click(0);
    settle();
    QList<WindowTab*> tabs = visibleTabs();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0]->LeftTwips(), 0);
    EXPECT_EQ(tabs[1]->LeftTwips(), 2895);
    EXPECT_EQ(main->tabWindow(1), c);

    a->Unload();
    c->Unload();
    settle();
    tabs = visibleTabs();
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_EQ(tabs[0]->Caption(), executableName());
    EXPECT_EQ(tabs[0]->BackColor(), 0xF3F3ED);
    EXPECT_EQ(tabs[0]->FontStyle(), 2);
    EXPECT_EQ(tabs[0]->ButtonStyle(), 4);
    EXPECT_EQ(main->tabWindow(0), nullptr);
}

TEST_F(Tabs, TheStripHoldsAtMost101Windows)
{
    for (int i = 0; i < 103; ++i)
        open("frmTrial");
    EXPECT_EQ(visibleTabs().size(), MdiMain::MaxTabs);
    EXPECT_TRUE(main->tabWindow(100));
    EXPECT_FALSE(main->tabWindow(101));
    // A window without a tab still works; the strip marks nothing for it.
    EXPECT_EQ(highlighted(), -1);
    main->RefreshActiveForm();   // no window has a refresh: nothing happens
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The tabs are drawn buttons: the marked one on its light face with the
// window's picture and a bold caption, the others flat and regular.
TEST_F(Tabs, TheTabsAreDrawnButtons)
{
    open("frmGiving");
    open("frmPaymentRegister");
    open("frmTrial");
    const QList<WindowTab*> tabs = visibleTabs();
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(highlighted(), 2);
    for (WindowTab* tab : tabs)
        EXPECT_TRUE(qobject_cast<controls::DrawnButton*>(tab));
    // The marked tab's face is its back colour; the others' the strip's tab colour.
    const QImage marked = tabs[2]->face();
    const QImage other = tabs[0]->face();
    EXPECT_EQ(marked.pixel(marked.width() - 4, marked.height() / 2), QColor(0xFF, 0xFF, 0xC0).rgb());
    EXPECT_EQ(other.pixel(other.width() - 4, other.height() / 2), QColor(0xED, 0xF3, 0xF3).rgb());
    EXPECT_FALSE(grabToPng(main, QStringLiteral("tab-strip")).isEmpty());
}

// A header's "&" is no access key on its tab: the tab shows the text as written.
TEST_F(Tabs, ATabShowsItsHeaderTextAsWritten)
{
    open("frmProfitLoss");
    ASSERT_EQ(visibleTabs().size(), 1);
    WindowTab* tab = visibleTabs()[0];
    EXPECT_TRUE(controls::DrawnButton::accessKeyOf(tab->Caption()).isNull()) << tab->Caption().toStdString();
    EXPECT_EQ(QString(tab->Caption()).replace(QStringLiteral("&&"), QStringLiteral("&")), QStringLiteral("PROFIT & LOSS"));
    EXPECT_EQ(tab->toolTip(), QStringLiteral("PROFIT & LOSS"));
}

} // namespace
} // namespace palvo::test::shell
