// Amounts typed or pasted into the school windows: a grouped amount is read
// as written, and one the Currency type cannot hold is refused with a
// message naming its box, storing nothing.

#include "SchoolFixture.h"

#include "school/frmLibrary.h"
#include "support/AmountInputs.h"

#include <functional>

namespace palvo::test::school {
namespace {

class TypedAmounts : public SchoolTest {
protected:
    // A receipt of student A-17 on a day of the year, with one line when
    // `line` holds its amount.
    frmMiscFeesReceipt* receipt(const QString& line = QString())
    {
        frmMiscFeesReceipt* w = openReceipt();
        newReceipt(w);
        w->dtpDate->setValue(day(2024, 5, 15));
        if (!line.isEmpty())
            addLine(w, QStringLiteral("Tuition Fees"), line);
        return w;
    }
    void saveIfLines(frmMiscFeesReceipt* w)
    {
        if (w->LV1->ListItemsCount() == 0)
            return;
        boxes.answer(vb::vbOK).answer(vb::vbNo);   // saved (or refused); no slip
        click(w->cmdNew);
        settle();
        closePopup();
    }
    int books = 0;
};

TEST_F(TypedAmounts, EveryBoxReadsGroupedAmountsAndRefusesWhatCurrencyCannotHold)
{
    auto& t = *this;
    const QList<AmountBox> cases = {
        {"fee amount", "Amount",
         [&t](const QString& text, bool typed) {
             frmMiscFeesReceipt* w = t.receipt();
             forms::setListIndex(w->cboFeesName, w->cboFeesName->findText(QStringLiteral("Tuition Fees")));
             replaceText(w->txtAmount, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdAddItem);
             settle();
             closePopup();
             if (w->LV1->ListItemsCount() > 0)
                 t.boxes.clear();   // taken: no box used the answer
             t.saveIfLines(w);
         },
         [&t] { return storedValues(t.db(), "Select FeesValue From FeesTransaction"); }},
        {"late fees", "Late Fees",
         [&t](const QString& text, bool typed) {
             frmMiscFeesReceipt* w = t.receipt(QStringLiteral("100"));
             replaceText(w->txtLateFees, text, typed);
             typeInto(w->txtConcessionRate, QStringLiteral("0"));   // the totals worked out again
             t.saveIfLines(w);   // the refusal or the saved box, then the slip
         },
         [&t] { return storedValues(t.db(), "Select LateFees From Voucher Where TransactionType = 'Fees Receipt'"); }},
        {"book cost", "Cost",
         [&t](const QString& text, bool typed) {
             t.choose(QStringLiteral("mnuLibrary"));
             auto* w = newest<frmLibrary>();
             click(w->cmdNewBook);
             settle();
             if (w->cmdNew->Caption() == QLatin1String("&New"))
                 click(w->cmdNew);
             w->txtAccessionNo->setText(QStringLiteral("B-%1").arg(++t.books));
             w->txtTitle->setText(QStringLiteral("Gitanjali"));
             replaceText(w->txtCost, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdNew);
             settle();
         },
         [&t] { return storedValues(t.db(), "Select Cost From Book"); }},
    };
    expectAmountBoxes(cases, boxes, [] {
        for (forms::Form* f : forms::loadedForms())
            if (dynamic_cast<frmMiscFeesReceipt*>(f) || dynamic_cast<frmLibrary*>(f))
                f->Unload();
        settle();
    });
}

// An empty amount box is no amount: left empty, or empty after a paste the
// box refused, Add Item adds no line and says so; a point typed past the
// first goes in, and Add Item refuses the text whole.
TEST_F(TypedAmounts, AnEmptyFeeAmountAddsNoLineAndEveryPointTypedIsKept)
{
    frmMiscFeesReceipt* w = receipt();
    forms::setListIndex(w->cboFeesName, w->cboFeesName->findText(QStringLiteral("Tuition Fees")));
    for (const char* pasted : {"", "INF", "1e300"}) {
        SCOPED_TRACE(pasted);
        w->txtAmount->clear();
        if (*pasted) {
            replaceText(w->txtAmount, QLatin1String(pasted), false);
            EXPECT_TRUE(lastPasteRefused());
            EXPECT_TRUE(shownTip().startsWith(QLatin1String("Not pasted:"))) << shownTip().toStdString();
        }
        boxes.answer(QStringLiteral("Fill up Amount"), vb::vbOK);
        click(w->cmdAddItem);
        settle();
        EXPECT_EQ(w->LV1->ListItemsCount(), 0);
        EXPECT_TRUE(w->txtAmount->hasFocus());
    }
    EXPECT_EQ(boxes.pending(), 0);

    replaceText(w->txtAmount, QStringLiteral("1,250.00"), false);   // the grouping commas dropped
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("1250.00"));
    replaceText(w->txtAmount, QStringLiteral("12,50"), false);   // a comma that groups nothing
    EXPECT_TRUE(lastPasteRefused());
    replaceText(w->txtAmount, QStringLiteral("1.500.00"), true);
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("1.500.00"));
    EXPECT_EQ(lastTypedTips(), QStringList());
    boxes.answer(QStringLiteral("Amount: \"1.500.00\" is not an amount"), vb::vbOK);
    click(w->cmdAddItem);
    settle();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(w->LV1->ListItemsCount(), 0);
    EXPECT_TRUE(w->txtAmount->hasFocus());
}

// Ctrl+V and Shift+Insert paste as the menu's Paste does.
TEST_F(TypedAmounts, EveryPasteKeyPastesIntoTheFeeAmount)
{
    frmMiscFeesReceipt* w = receipt();
    focus(w->txtAmount);
    expectPasteKeys(w->txtAmount);
}

} // namespace
} // namespace palvo::test::school
