// Amounts typed or pasted into the giving and pledge windows: a grouped
// amount is read as written, and one the Currency type cannot hold is refused
// with a message naming its box, storing nothing.

#include "GivingFixture.h"
#include "support/AmountInputs.h"

#include <functional>

namespace palvo::test::members {
namespace {

using TypedAmounts = GivingTest;

TEST_F(TypedAmounts, EveryBoxReadsGroupedAmountsAndRefusesWhatCurrencyCannotHold)
{
    auto& t = *this;
    auto giving = [&t](bool advantage, const QString& text, bool typed) {
        frmGiving* w = t.openGiving();
        typeDate(w, QStringLiteral("15/5"));
        t.fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), QString());
        replaceText(advantage ? w->txtDiscountAmount : w->txtAmount, text, typed);
        t.boxes.answer(vb::vbOK);
        click(w->cmdSave);
        settle();
    };
    const QList<AmountBox> cases = {
        {"giving's amount", "Amount", [&](const QString& s, bool typed) { giving(false, s, typed); },
         [&t] { return storedValues(t.db(), "Select BasicAmount From Voucher Where TransactionType = 'Giving'"); }},
        {"giving's advantage", "Advantage", [&](const QString& s, bool typed) { giving(true, s, typed); },
         [&t] { return storedValues(t.db(), "Select BillSundryAmount From Voucher Where TransactionType = 'Giving' And BillSundryAmount <> 0"); }},
        {"pledge", "Amount",
         [&t](const QString& text, bool typed) {
             frmPledge* w = t.openPledge();
             pick(w->cboPersonName, QStringLiteral("Anil Kumar"));
             pick(w->cboAccountName, QStringLiteral("Offertory"));
             replaceText(w->txtAmount, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdSave);
             settle();
         },
         [&t] { return storedValues(t.db(), "Select TotalAmount From Pledge"); }},
    };
    expectAmountBoxes(cases, boxes, [] {
        for (forms::Form* f : forms::loadedForms())
            if (dynamic_cast<DayEntriesWindow*>(f))
                f->Unload();
        settle();
    });
}

// Ctrl+V and Shift+Insert paste as the menu's Paste does.
TEST_F(TypedAmounts, EveryPasteKeyPastesIntoTheAmountBoxes)
{
    frmGiving* w = openGiving();
    for (QLineEdit* box : {w->txtAmount, w->txtDiscountAmount}) {
        SCOPED_TRACE(box->objectName().toStdString());
        focus(box);
        expectPasteKeys(box);
    }
    frmPledge* p = openPledge();
    focus(p->txtAmount);
    expectPasteKeys(p->txtAmount);
}

// An empty amount saves no giving ("Fill up Amount"; a pledge, which posts
// nothing, may be of 0); a point typed past the first goes in, for the save
// to refuse the text whole.
TEST_F(TypedAmounts, AnEmptyGivingSavesNothingAndEveryPointTypedIsKept)
{
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    fillGiving(w, QStringLiteral("Anil Kumar"), QString(), QStringLiteral("5"));
    boxes.answer(QStringLiteral("Fill up Amount"), vb::vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);
    EXPECT_TRUE(w->txtAmount->hasFocus());

    for (QLineEdit* box : {w->txtAmount, w->txtDiscountAmount}) {
        replaceText(box, QStringLiteral("12..50"), true);
        EXPECT_EQ(box->text(), QStringLiteral("12..50")) << box->objectName().toStdString();
    }
}

// An envelope number is read whole, as the lookup on Enter and the save read
// it: "1,5" is no number (never 15, never 1), and its digits may be of
// another script.
TEST_F(TypedAmounts, AnEnvelopeNumberIsReadWhole)
{
    const std::function<DayEntriesWindow*()> windows[] = {[this] { return openGiving(); }, [this] { return openPledge(); }};
    for (const auto& open : windows) {
        DayEntriesWindow* w = open();
        ASSERT_TRUE(w);
        SCOPED_TRACE(w->metaObject()->className());
        pick(w->cboPersonName, QStringLiteral("Deepa Nair"));
        boxes.answer(QStringLiteral("Env No.: \"1,5\" is not a number"), vb::vbOK);
        replaceText(w->txtEnvNo, QStringLiteral("1,5"), true);
        pressKey(Qt::Key_Return);
        settle();
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(w->cboPersonName->currentText(), QStringLiteral("Deepa Nair"));
        replaceText(w->txtEnvNo, QString::fromUtf8("१५"), true);
        pressKey(Qt::Key_Return);
        settle();
        EXPECT_EQ(w->cboPersonName->currentText(), QStringLiteral("Beena Thomas"));
        w->Unload();
        settle();
    }
    frmPledge* p = openPledge();
    pick(p->cboPersonName, QStringLiteral("Anil Kumar"));
    pick(p->cboAccountName, QStringLiteral("Offertory"));
    p->txtAmount->setText(QStringLiteral("100"));
    replaceText(p->txtEnvNo, QStringLiteral("12,50"), true);
    boxes.answer(QStringLiteral("Env No.: \"12,50\" is not a number"), vb::vbOK);
    click(p->cmdSave);
    settle();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(count(QStringLiteral("Pledge")), 0);
    EXPECT_TRUE(p->txtEnvNo->hasFocus());
}

} // namespace
} // namespace palvo::test::members
