#include "members/MembersForms.h"

#include "members/MemberListForm.h"
#include "members/frmGiving.h"
#include "members/frmHousehold.h"
#include "members/frmPledge.h"
#include "platform/forms/FormRegistry.h"

namespace palvo {

void registerMembersForms()
{
    forms::registerForm<frmHousehold>(QStringLiteral("frmHousehold"));
    forms::registerForm<frmGiving>(QStringLiteral("frmGiving"));
    forms::registerForm<frmPledge>(QStringLiteral("frmPledge"));
    for (const MemberListKind* kind : {&maritalStatusKind(), &personGroupKind(), &talentKind(), &membershipKind(), &needKind()})
        forms::registerForm(kind->formName, [kind] { return static_cast<forms::Form*>(new MemberListForm(*kind)); });
}

} // namespace palvo
