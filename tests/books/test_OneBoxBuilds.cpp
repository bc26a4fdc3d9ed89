// A book whose reads fail (the postings table gone from under the window, as
// another program could do it) ends its build in one error box and shows no
// figures made from nothing: the balances it reads on the way raise to the
// build rather than each showing a box of its own and counting as 0.

#include "BooksFixture.h"

#include "books/FinalAccounts.h"
#include "books/GroupWindows.h"
#include "books/InterestForms.h"
#include "books/frmBalanceSheet.h"
#include "books/frmCapitalLedger.h"
#include "books/frmCashBook.h"
#include "books/frmDayBookDetailed.h"
#include "books/frmGroupLedger.h"
#include "books/frmHandyCashBook.h"
#include "books/frmIntrestCalculation.h"
#include "books/frmIntrestCalculationOnBalance.h"
#include "books/frmLedger2.h"
#include "books/frmLedgerContinous.h"
#include "books/frmOutstanding.h"
#include "books/frmProfitLoss.h"
#include "books/frmSimpleInterest.h"
#include "books/frmTrial.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ListView.h"
#include "support/RawSql.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

namespace palvo::test::books {
namespace {

// Every figure the window shows: the amounts in its boxes, lists and grids.
QStringList figuresShown(QWidget* w)
{
    // An amount needs two decimals, with commas, a minus sign and a Dr. or Cr. ending optional:
    // "5,000.00 Cr." and "0.00" match, while "12", a bare account number and a date such as
    // 03/05/2024 do not. A balance wrongly counted as 0 and printed as "0.00" is therefore caught.
    static const QRegularExpression amount(QStringLiteral("^-?[0-9,]*[0-9]\\.[0-9]{2}( Dr\\.| Cr\\.)?$"));
    QStringList out;
    const auto add = [&](const QString& where, const QString& text) {
        if (amount.match(text.trimmed()).hasMatch())
            out << where + QStringLiteral(": ") + text;
    };
    // Boxes hidden inside the window are passed over. isVisibleTo asks about visibility relative
    // to `w`, so the answer does not depend on `w` itself being on the screen.
    for (const QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->isVisibleTo(w))
            add(e->objectName(), e->text());
    for (const forms::ModelListView* lv : w->findChildren<forms::ModelListView*>())
        for (int r = 0; r < lv->ListItemsCount(); ++r)
            for (int c = 0; c < lv->columnHeaderCount(); ++c)
                add(lv->objectName(), lv->text(r, c));
    // ListItems counts from 1 here, where the model list above counts rows from 0. Column 0 is the
    // item's own text, not a SubItem, and is not looked at.
    for (const forms::ListView* lv : w->findChildren<forms::ListView*>())
        for (int i = 1; i <= lv->ListItemsCount(); ++i)
            for (int c = 1; c < lv->columnHeaderCount(); ++c)
                add(lv->objectName(), lv->ListItems(i).SubItems(c));
    for (const controls::ZeroDave* g : w->findChildren<controls::ZeroDave*>())
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                add(g->objectName(), g->CellText(r, c));
    // The order is that of findChildren, then row and column, and repeats are kept, so two calls
    // on an unchanged window give equal lists and can be compared whole.
    return out;
}

void pickId(QComboBox* combo, double id) { forms::setListIndex(combo, FindComboIndexById(combo, id)); }

// Each book is described as data, one step that opens and fills in its window and one that builds
// it, so that a single loop can break the file between the two and judge every window by the same
// rule.
class OneBoxBuilds : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        registerTrialForms();
        registerInterestForms();
        registerOutstandingForms();
        session().BooksNeedRefresh = 0;   // no window builds as it is shown
        writeCashDay();
        VoucherWriter w = write();
        // The accounts are added before the Updates below, which would change no row, and raise
        // nothing, if the account were not there yet.
        w.account(401, QStringLiteral("Partner A"), 1);
        w.account(402, QStringLiteral("Partner B"), 1);
        db().Execute(QStringLiteral("Update Account Set OpBal = 5000, DC = 'C', HalfYearlyDR = 60 Where AccountID = 401"));
        db().Execute(QStringLiteral("Update Account Set HalfYearlyDR = 40 Where AccountID = 402"));
        db().Execute(QStringLiteral("Update Account Set OpBal = 700, DC = 'D' Where AccountID = 101"));
        // The voucher balances, 90 on C against 90 on D, and its date lies inside every period the
        // books below are given.
        w.voucher(4, day(2024, 5, 3), QStringLiteral("Journal"), {{401, "Partner A", "C", 90}, {1, "Cash", "D", 90}});
    }

    // Gives nullptr when no form opens or the form is not a W, which most callers pass on for the
    // loop's ASSERT to report. Events are settled both before and after the account list's popup
    // is closed.
    template <class W>
    W* open(const char* name)
    {
        auto* w = dynamic_cast<W*>(forms::openForm(QString::fromLatin1(name)));
        settle();
        if (auto* combo = w ? w->template findChild<QComboBox*>(QStringLiteral("cboAccountName")) : nullptr)
            combo->hidePopup();
        settle();
        return w;
    }

    struct Book {
        const char* name;
        // Opens the window and chooses what the user chooses; returns it.
        std::function<forms::Form*()> open;
        // Builds as the user does.
        std::function<void(forms::Form*)> build;
    };

    // The cast is unchecked, so W must be the class that the same Book's `open` returns.
    template <class W>
    static std::function<void(forms::Form*)> clickOK()
    {
        return [](forms::Form* f) { static_cast<W*>(f)->cmdOK->click(); };
    }

    // One recipe for windows with different controls: the `requires` tests are settled at compile
    // time for each W, so a window without an account list or a from date still compiles. An
    // `account` of 0 leaves the window's own choice standing. Nothing opens until the returned
    // function is called.
    template <class W>
    std::function<forms::Form*()> bookOf(const char* name, double account, const QDateTime& from, const QDateTime& to)
    {
        return [this, name, account, from, to]() -> forms::Form* {
            W* w = open<W>(name);
            if (!w)
                return nullptr;
            if constexpr (requires { w->cboAccountName; })
                if (account != 0)
                    pickId(w->cboAccountName, account);
            // A window without dtpFromDate gets the end date alone.
            if constexpr (requires { w->dtpFromDate; })
                setPeriod(w->dtpFromDate, w->dtpToDate, from, to);
            else
                w->dtpToDate->setValue(to);
            if constexpr (std::is_base_of_v<BookFrame, W>)
                setBookPeriod(w, from, to);
            return w;
        };
    }

    template <class W>
    std::function<forms::Form*()> interestOf(const char* name)
    {
        return [this, name]() -> forms::Form* {
            W* w = open<W>(name);
            if (!w)
                return nullptr;
            pickId(w->cboAccountName, 101);
            // The bill list is looked up by name at run time because not every interest window
            // need have one; where it exists, its first entry is taken.
            if (auto* bills = w->template findChild<QComboBox*>(QStringLiteral("cboRefNo")))
                forms::setListIndex(bills, 0);
            w->txtInterestRate->setText(QStringLiteral("12"));
            w->txtInterestRate1->setText(QStringLiteral("6"));
            setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 4, 1), day(2024, 5, 31));
            return w;
        };
    }

    std::function<forms::Form*()> trialView(frmTrial::View v)
    {
        return [this, v]() -> forms::Form* {
            auto* w = open<frmTrial>("frmTrial");
            if (!w)
                return nullptr;
            // Closing views share one button and consolidated views another; chkGroups below tells
            // each pair apart. ClosingGrouped gives cmdClosingTrial with 1, ClosingAlphabetical
            // the same button with 0. Any view not named in the chain falls through to
            // cmdConsolidated.
            controls::DrawnButton* kind = v == frmTrial::Summary                          ? w->cmdSummary
                                          : v == frmTrial::ClosingAlphabetical            ? w->cmdClosingTrial
                                          : v == frmTrial::ClosingGrouped                 ? w->cmdClosingTrial
                                          : v == frmTrial::OpeningGrouped ||
                                                    v == frmTrial::OpeningAlphabetical    ? w->cmdOpeningTrial
                                                                                          : w->cmdConsolidated;
            kind->setValue(true);
            w->chkGroups->setValue(v == frmTrial::ClosingGrouped || v == frmTrial::ConsolidatedGrouped ? 1 : 0);
            w->chkHideZero->setValue(0);
            setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 4, 1), day(2025, 3, 31));
            return w;
        };
    }

    // `kind` is a pointer to member, so the caller names the button before any window exists and
    // it is resolved on the one just opened.
    std::function<forms::Form*()> outstandingView(controls::DrawnButton* frmOutstanding::*kind, const QDateTime& to)
    {
        return [this, kind, to]() -> forms::Form* {
            auto* w = open<frmOutstanding>("frmOutstanding");
            if (!w)
                return nullptr;
            (w->*kind)->setValue(true);
            w->dtpToDate->setValue(to);
            return w;
        };
    }

    void everyBookShowsOneBox(const char* breakSql, const char* mendSql);

    std::vector<Book> books()
    {
        // Locals of this function, so the lambdas below copy them; they run long after it has
        // returned.
        const QDateTime from = day(2024, 4, 1), to = day(2024, 5, 31);
        return {
            {"ledger", bookOf<frmLedger2>("frmLedger2", 101, from, to), clickOK<frmLedger2>()},
            {"cash book", bookOf<frmCashBook>("frmCashBook", 1, from, to), clickOK<frmCashBook>()},
            {"handy cash book", bookOf<frmHandyCashBook>("frmHandyCashBook", 1, from, to), clickOK<frmHandyCashBook>()},
            {"day book cum cash book", bookOf<frmDayBookDetailed>("frmDayBookDetailed", 0, from, to),
             clickOK<frmDayBookDetailed>()},
            {"group ledger",
             [this, from, to]() -> forms::Form* {
                 auto* w = open<frmGroupLedger>("frmGroupLedger");
                 pickId(w->cboAccountName, 16);
                 setPeriod(w->dtpFromDate, w->dtpToDate, from, to);
                 return w;
             },
             clickOK<frmGroupLedger>()},
            {"continuous ledger",
             [this, from, to]() -> forms::Form* {
                 auto* w = open<frmLedgerContinous>("frmLedgerContinous");
                 w->optSelectAccounts->setChecked(true);
                 w->cmdOK1->click();
                 setPeriod(w->dtpFromDate, w->dtpToDate, from, to);
                 // The ticks come last because they reach only the items lvwTemp holds at this
                 // moment.
                 for (int i = 1; i <= w->lvwTemp->ListItemsCount(); ++i)
                     w->lvwTemp->ListItems(i).setChecked(true);
                 return w;
             },
             clickOK<frmLedgerContinous>()},
            {"capital ledger", bookOf<frmCapitalLedger>("frmCapitalLedger", 0, from, to), clickOK<frmCapitalLedger>()},
            {"simple interest", interestOf<frmSimpleInterest>("frmSimpleInterest"), clickOK<frmSimpleInterest>()},
            {"compound interest", interestOf<frmIntrestCalculation>("frmIntrestCalculation"),
             clickOK<frmIntrestCalculation>()},
            {"interest on balance", interestOf<frmIntrestCalculationOnBalance>("frmIntrestCalculationOnBalance"),
             clickOK<frmIntrestCalculationOnBalance>()},
            {"closing trial", trialView(frmTrial::ClosingAlphabetical), clickOK<frmTrial>()},
            {"closing trial in groups", trialView(frmTrial::ClosingGrouped), clickOK<frmTrial>()},
            {"trial summary", trialView(frmTrial::Summary), clickOK<frmTrial>()},
            {"consolidated trial", trialView(frmTrial::ConsolidatedAlphabetical), clickOK<frmTrial>()},
            {"consolidated trial in groups", trialView(frmTrial::ConsolidatedGrouped), clickOK<frmTrial>()},
            {"profit and loss", bookOf<frmProfitLoss>("frmProfitLoss", 0, from, to), clickOK<frmProfitLoss>()},
            {"trading account", bookOf<frmTradingAccount>("frmTradingAccount", 0, from, to),
             clickOK<frmTradingAccount>()},
            {"balance sheet", bookOf<frmBalanceSheet>("frmBalanceSheet", 0, from, to), clickOK<frmBalanceSheet>()},
            {"group details",
             [this, to]() -> forms::Form* {
                 OpenGroupDetails(16, to, QString());
                 settle();
                 // The window is fetched from the registry after the call, the last loaded one
                 // being taken. This local `open` hides the fixture's template of that name.
                 auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccountsGroupDetails"));
                 return open.isEmpty() ? nullptr : open.back();
             },
             clickOK<frmAccountsGroupDetails>()},
            {"outstanding", outstandingView(&frmOutstanding::cmdReceivable, to), clickOK<frmOutstanding>()},
            {"outstanding register", outstandingView(&frmOutstanding::cmdStandard, to), clickOK<frmOutstanding>()},
        };
    }
};

// Each book built after `breakSql` (run from a connection of its own, as
// another program would) shows one box, and no figures but those it showed
// before, or none; `mendSql` puts the file back.
void OneBoxBuilds::everyBookShowsOneBox(const char* breakSql, const char* mendSql)
{
    for (const Book& b : books()) {
        SCOPED_TRACE(b.name);
        boxes.clear();
        // Far more answers than the one box expected, so that a book showing a box per balance
        // runs to its end and is counted rather than stopping for want of an answer.
        for (int i = 0; i < 40; ++i)
            boxes.answer(vb::vbOK);
        forms::Form* w = b.open();
        // ASSERT leaves this function at once, which does no harm here as the file is not broken
        // yet. The checks after breakSql are EXPECTs, so mendSql runs even when they fail.
        ASSERT_TRUE(w);
        settle();
        const QStringList before = figuresShown(w);
        // Boxes shown while opening are dropped, so the count below is of the build alone.
        boxes.clear();
        for (int i = 0; i < 40; ++i)
            boxes.answer(vb::vbOK);
        rawOnOrganisation(breakSql);
        b.build(w);
        settle();
        // Exactly one: none would mean the failure passed in silence, two or more that a balance
        // showed a box of its own.
        EXPECT_EQ(boxes.boxes().size(), 1) << boxes.messages().join(u'|').toStdString();
        // As it stood before, or empty: no book of figures made from nothing.
        const QStringList after = figuresShown(w);
        EXPECT_TRUE(after.isEmpty() || after == before) << after.join(u'|').toStdString();
        // Mended before the window unloads and the next book opens, since all the books read the
        // same file in turn.
        rawOnOrganisation(mendSql);
        boxes.clear();
        w->Unload();
        settle();
    }
}

TEST_F(OneBoxBuilds, ABookWhosePostingsCannotBeReadShowsOneBoxAndNoFigures)
{
    // Renaming keeps the postings, so every book after the first still finds them all once the
    // name is put back.
    everyBookShowsOneBox("Alter Table Tran Rename To TranAway", "Alter Table TranAway Rename To Tran");
}

// The postings read, but no account's balance: each side is Null ("Remove Null").
TEST_F(OneBoxBuilds, ABookWhoseBalancesCannotBeReadShowsOneBoxAndNoFigures)
{
    // Copied once, before the loop, while the sides are still whole. Each mend then restores DC by
    // AccountID from this copy, which no break touches, so the cycle can repeat for every book.
    rawOnOrganisation("Create Table SidesAway As Select AccountID, DC From Account");
    everyBookShowsOneBox("Update Account Set DC = Null",
                         "Update Account Set DC = (Select s.DC From SidesAway s Where s.AccountID = Account.AccountID)");
}

} // namespace
} // namespace palvo::test::books
