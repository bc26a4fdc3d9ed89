/*
 * Binds form names to factories, so that a window can be opened by its name without the caller
 * knowing its class. The list windows made in the loop share one class, MemberListForm, and differ
 * only in the kind object handed to each. The names must match the strings given to
 * forms::openForm, such as "frmGroup" and "frmService" in the attendance window.
 */
#include "members/MembersForms.h"

#include "members/MemberListForm.h"
#include "members/frmAttendance.h"
#include "members/frmFamilyBook.h"
#include "members/frmGiving.h"
#include "members/frmGivingBook.h"
#include "members/frmGroup.h"
#include "members/frmGroupDetails.h"
#include "members/frmHousehold.h"
#include "members/frmNeedBook.h"
#include "members/frmPersonBook.h"
#include "members/frmPledge.h"
#include "members/frmPledgeBook.h"
#include "members/frmPledgeSummary.h"
#include "members/frmService.h"
#include "platform/forms/FormRegistry.h"

namespace palvo {

void registerMembersForms()
{
    forms::registerForm<frmHousehold>(QStringLiteral("frmHousehold"));
    forms::registerForm<frmGiving>(QStringLiteral("frmGiving"));
    forms::registerForm<frmPledge>(QStringLiteral("frmPledge"));
    // Each factory keeps the pointer and reads *kind at every opening, so the kind objects must
    // live as long as the registration. The pointer is captured by value because the loop variable
    // is gone by the time a window is opened.
    for (const MemberListKind* kind : {&maritalStatusKind(), &personGroupKind(), &talentKind(), &membershipKind(), &needKind()})
        forms::registerForm(kind->formName, [kind] { return static_cast<forms::Form*>(new MemberListForm(*kind)); });
    forms::registerForm<frmGroup>(QStringLiteral("frmGroup"));
    forms::registerForm<frmGroupDetails>(QStringLiteral("frmGroupDetails"));
    forms::registerForm<frmService>(QStringLiteral("frmService"));
    forms::registerForm<frmAttendance>(QStringLiteral("frmAttendance"));
    // The pledge, giving and member books: a further window at every opening.
    forms::registerForm<frmPledgeBook>(QStringLiteral("frmPledgeBook"));
    forms::registerForm<frmPledgeSummary>(QStringLiteral("frmPledgeSummary"));
    forms::registerForm<frmGivingBook>(QStringLiteral("frmGivingBook"));
    forms::registerForm<frmFamilyBook>(QStringLiteral("frmFamilyBook"));
    forms::registerForm<frmPersonBook>(QStringLiteral("frmPersonBook"));
    forms::registerForm<frmNeedBook>(QStringLiteral("frmNeedBook"));
}

} // namespace palvo
