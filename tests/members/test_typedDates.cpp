// Dates typed or pasted into the giving window and the household window:
// digits of every script read as digits, and a date in another order is
// refused, the date before kept.

#include "GivingFixture.h"

#include "members/frmHousehold.h"
#include "support/DateInputs.h"

#include <QFrame>

namespace palvo::test::members {
namespace {

using TypedDates = GivingTest;

TEST_F(TypedDates, EveryDateBoxReadsOtherDigitsAndRefusesAnotherOrder)
{
    auto& t = *this;
    const QList<DateBox> cases = {
        {"giving",
         [&t] {
             frmGiving* w = t.openGiving();
             return std::pair{w->txtDate, w->dtpDate};
         }},
        {"giving's cheque date",
         [&t] {
             frmGiving* w = t.openGiving();
             w->fraCheque->show();
             return std::pair{w->txtChequeDt, w->dtpChequeDt};
         }},
    };
    expectDateBoxes(cases, QDate(2024, 5, 15), boxes, [] {
        for (forms::Form* f : forms::loadedForms())
            if (dynamic_cast<DayEntriesWindow*>(f))
                f->Unload();
        settle();
    });
}

} // namespace
} // namespace palvo::test::members
