#include "members/MembersForms.h"

#include "members/MemberListForm.h"
#include "members/frmAttendance.h"
#include "members/frmGroup.h"
#include "members/frmGroupDetails.h"
#include "members/frmService.h"
#include "members/frmHousehold.h"
#include "platform/forms/FormRegistry.h"

namespace palvo {

void registerMembersForms()
{
    forms::registerForm<frmHousehold>(QStringLiteral("frmHousehold"));
    for (const MemberListKind* kind : {&maritalStatusKind(), &personGroupKind(), &talentKind(), &membershipKind(), &needKind()})
        forms::registerForm(kind->formName, [kind] { return static_cast<forms::Form*>(new MemberListForm(*kind)); });
    forms::registerForm<frmGroup>(QStringLiteral("frmGroup"));
    forms::registerForm<frmGroupDetails>(QStringLiteral("frmGroupDetails"));
    forms::registerForm<frmService>(QStringLiteral("frmService"));
    forms::registerForm<frmAttendance>(QStringLiteral("frmAttendance"));
}

} // namespace palvo
