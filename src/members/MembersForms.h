#pragma once

namespace palvo {

// Registers the household window and the five member lists under their
// form names ("frmHousehold", "frmMaritalStatus", "frmPersonGroup",
// "frmTalent", "frmMembership", "frmNeed"), the groups, group details,
// services and attendance windows ("frmGroup", "frmGroupDetails",
// "frmService", "frmAttendance"), a new instance at each opening.
void registerMembersForms();

} // namespace palvo
