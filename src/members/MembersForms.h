#pragma once

namespace palvo {

// Registers the household window and the five member lists under their
// form names ("frmHousehold", "frmMaritalStatus", "frmPersonGroup",
// "frmTalent", "frmMembership", "frmNeed") and the giving and pledge windows
// ("frmGiving", "frmPledge"), a new instance at each opening.
void registerMembersForms();

} // namespace palvo
