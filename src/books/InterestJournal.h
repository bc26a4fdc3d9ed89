#pragma once

// What the interest windows share: a calculated interest handed to the
// voucher window as a journal against "Interest Receivable A/c" (990) or
// "Interest Payable A/c" (991), and F4's grace days of one simple-interest
// row.

#include "books/modInterest.h"
#include "common/modAmountText.h"
#include "common/modVoucherModify.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

#include <QDateTime>
#include <QLineEdit>
#include <QString>

namespace palvo::forms {
class ModelListView;
}

namespace palvo::books {

// Prepares frmPayment as a journal of |interest| on `date`: the party debited
// and 990 credited for interest of 0 or more, 991 debited and the party
// credited below 0. Over an entry under way it first asks "Do you want to
// Cancel Transaction?"; No leaves that entry alone and posts nothing, Yes
// replaces its lines. False when nothing was posted. Raises on errors.
bool postInterestJournal(double interest, double partyId, const QString& partyName, const QDateTime& date);

// The boxes F4 reads.
struct GraceBoxes {
    double drGrace = 0, crGrace = 0, drRate = 0, crRate = 0, yearDays = 365;
    QDateTime to;
};

// The boxes as an interest window shows them: both windows name them alike.
template <class Window>
GraceBoxes graceBoxesOf(const Window& w)
{
    GraceBoxes boxes;
    // Digits of other scripts read as the rate boxes read them.
    boxes.drGrace = vb::Val(vb::PlainDigits(w.txtGraceDays->text()));
    boxes.crGrace = vb::Val(vb::PlainDigits(w.txtGraceDays1->text()));
    boxes.drRate = RateValue(w.txtInterestRate->text());
    boxes.crRate = RateValue(w.txtInterestRate1->text());
    boxes.yearDays = vb::Val(w.cboYearDays->currentText());
    boxes.to = w.dtpToDate->Value();
    return boxes;
}

// Whether the window's two rate boxes read whole as rates, and its grace
// days (where it has them) as numbers; with `tell`, one that does not is
// named to the user by its caption (RatesHeld, NumbersHeld).
template <class Window>
bool ratesHeldIn(const Window& w, bool tell = true, const QString& drCaption = QStringLiteral("Dr. Interest % (p.a.)"),
                 const QString& crCaption = QStringLiteral("Cr. Interest % (p.a.)"))
{
    if (!RatesHeld({{w.txtInterestRate, drCaption}, {w.txtInterestRate1, crCaption}}, tell))
        return false;
    const AmountBox grace[] = {{w.txtGraceDays, QStringLiteral("Grace Days (Dr.)")},
                               {w.txtGraceDays1, QStringLiteral("Grace Days(Cr.)")}};
    for (const AmountBox& b : grace)
        if (b.box && !TypedRate(b.box->text())) {
            if (tell)
                NumbersHeld({b});
            return false;
        }
    return true;
}

// A simple-interest build of the window's account, period and boxes; the
// previous year is the caller's to set.
template <class Window>
interest::SimpleInput simpleInputOf(const Window& w)
{
    const GraceBoxes b = graceBoxesOf(w);
    interest::SimpleInput in;
    in.account = GetComboId(w.cboAccountName);
    in.from = w.dtpFromDate->Value();
    in.to = b.to;
    in.yearDays = b.yearDays;
    in.drRate = b.drRate;
    in.crRate = b.crRate;
    in.drGrace = b.drGrace;
    in.crGrace = b.crGrace;
    return in;
}

// Before a print: with rows left unticked asks whether to skip them; true
// for Yes.
bool skipUntickedInPrint(const forms::ModelListView* list);

// F4 on a row: asks its grace days ("Enter Grace Days (Dr. Balance)" or
// "(Cr. Balance)", the side's grace days as the default; an empty answer,
// Cancel or a text that is no number count 0). An answer above 0 takes the
// row's days less the difference to the panel's grace days; 0 or less moves
// the row's date by the answer and counts the days from it. Days are not cut
// at 0. False, asking nothing, when the row has neither amount.
bool applyRowGraceDays(interest::SimpleRow& row, const GraceBoxes& boxes);

} // namespace palvo::books
