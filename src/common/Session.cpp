/*
 * Keeps the process's one session, built on first call; a reset assigns over it, so held
 * references stay valid.
 */
#include "common/Session.h"

#include "platform/vb/Date.h"

namespace palvo {

namespace {
Session fresh()
{
    Session s;
    s.WorkingFromDate = vb::ZeroDate();
    s.WorkingToDate = vb::ZeroDate();
    return s;
}
} // namespace

Session& session()
{
    static Session s = fresh();
    return s;
}

void resetSession() { session() = fresh(); }

} // namespace palvo
