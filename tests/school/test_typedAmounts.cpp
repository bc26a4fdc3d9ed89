// Amounts typed or pasted into the school windows: a grouped amount is read
// as written, and one the Currency type cannot hold is refused with a
// message naming its box, storing nothing.

#include "SchoolFixture.h"

#include "school/frmLibrary.h"

#include <QClipboard>

#include <functional>

namespace palvo::test::school {
namespace {

class TypedAmounts : public SchoolTest {
protected:
    // The box given the text as the user types it, or pasted over its whole
    // text (the key filters see no pasted text).
    static void enter(QLineEdit* box, const QString& text, bool typed)
    {
        focus(box);
        box->selectAll();
        if (typed) {
            typeText(text);
        } else {
            QApplication::clipboard()->setText(text);
            box->paste();
        }
        settle();
    }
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
        boxes.answer(vb::vbOK).answer(vb::vbNo);   // saved; no slip
        click(w->cmdNew);
        settle();
        closePopup();
    }
    QStringList column(const char* sql)
    {
        QStringList out;
        auto rs = db().OpenRecordset(QString::fromLatin1(sql));
        for (; !rs->Eof(); rs->MoveNext())
            out << vb::CStr(vb::Nz(rs->Fields(0).Value(), QStringLiteral("~")));
        return out;
    }
    int books = 0;
};

struct AmountBoxCase {
    const char* name;
    const char* caption;   // as the refusal names the box
    std::function<void(TypedAmounts&, const QString&, bool typed)> enterAndSave;
    const char* stored;    // the statement reading what was stored
};

TEST_F(TypedAmounts, EveryBoxReadsGroupedAmountsAndRefusesWhatCurrencyCannotHold)
{
    using T = TypedAmounts;
    const AmountBoxCase cases[] = {
        {"fee amount", "Amount",
         [](T& t, const QString& text, bool typed) {
             frmMiscFeesReceipt* w = t.receipt();
             forms::setListIndex(w->cboFeesName, w->cboFeesName->findText(QStringLiteral("Tuition Fees")));
             enter(w->txtAmount, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdAddItem);
             settle();
             T::closePopup();
             t.saveIfLines(w);
         },
         "Select FeesValue From FeesTransaction"},
        {"late fees", "Late Fees",
         [](T& t, const QString& text, bool typed) {
             frmMiscFeesReceipt* w = t.receipt(QStringLiteral("100"));
             enter(w->txtLateFees, text, typed);
             T::typeInto(w->txtConcessionRate, QStringLiteral("0"));   // the totals worked out again
             t.boxes.answer(vb::vbOK);
             t.saveIfLines(w);
         },
         "Select LateFees From Voucher Where TransactionType = 'Fees Receipt'"},
        {"book cost", "Cost",
         [](T& t, const QString& text, bool typed) {
             t.choose(QStringLiteral("mnuLibrary"));
             auto* w = T::newest<frmLibrary>();
             click(w->cmdNewBook);
             settle();
             if (w->cmdNew->Caption() == QLatin1String("&New"))
                 click(w->cmdNew);
             w->txtAccessionNo->setText(QStringLiteral("B-%1").arg(++t.books));
             w->txtTitle->setText(QStringLiteral("Gitanjali"));
             enter(w->txtCost, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdNew);
             settle();
         },
         "Select Cost From Book"},
    };
    const struct {
        const char* text;
        bool typed;
        bool held;
    } inputs[] = {
        {"99999999999999999999", true, false}, {"99999999999999999999", false, false}, {"1e300", false, false},
        {"INF", false, false}, {"NaN", false, false}, {"1,250.00", true, true}, {"1,250.00", false, true},
    };
    for (const AmountBoxCase& c : cases)
        for (const auto& in : inputs) {
            const QString text = QLatin1String(in.text);
            SCOPED_TRACE(std::string(c.name) + ", " + (in.typed ? "typed " : "pasted ") + in.text);
            const QStringList before = column(c.stored);
            boxes.clear();
            c.enterAndSave(*this, text, in.typed);
            if (in.held) {
                EXPECT_EQ(column(c.stored), before + QStringList{QStringLiteral("1250")});
            } else {
                EXPECT_EQ(column(c.stored), before);
                ASSERT_FALSE(boxes.boxes().isEmpty());
                EXPECT_EQ(boxes.boxes().first().text,
                          QStringLiteral("%1: \"%2\" is not an amount").arg(QLatin1String(c.caption), text));
            }
            for (forms::Form* f : forms::loadedForms())
                if (dynamic_cast<frmMiscFeesReceipt*>(f) || dynamic_cast<frmLibrary*>(f))
                    f->Unload();
            settle();
            boxes.clear();   // an answer that no box took
        }
}

} // namespace
} // namespace palvo::test::school
