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
// nothing, may be of 0); a point typed past the first is dropped.
TEST_F(TypedAmounts, AnEmptyGivingSavesNothingAndOnePointIsTyped)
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
        EXPECT_EQ(box->text(), QStringLiteral("12.50")) << box->objectName().toStdString();
    }
}

} // namespace
} // namespace palvo::test::members
