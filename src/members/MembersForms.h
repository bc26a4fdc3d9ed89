#pragma once

namespace palvo {

// Registers the household window and the five member lists under their
// form names ("frmHousehold", "frmMaritalStatus", "frmPersonGroup",
// "frmTalent", "frmMembership", "frmNeed"), the giving and pledge windows
// ("frmGiving", "frmPledge"), the groups, group details, services and
// attendance windows ("frmGroup", "frmGroupDetails", "frmService",
// "frmAttendance") and the membership and giving books, a new instance at
// each opening.
void registerMembersForms();

} // namespace palvo
