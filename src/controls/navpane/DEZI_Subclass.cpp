/*
 * Puts an event filter on one window and calls an owner object around the window's own handling of
 * listed events. Subclass installs the filter; eventFilter turns an event into a message number,
 * tries it on the before list, lets the window handle it, then tries the after list. Both lists
 * share one count scheme, where -1 matches everything and 0 nothing. Subclassing a second time
 * clears the counts, so messages have to be added again after it.
 */
#include "controls/navpane/DEZI_Subclass.h"

#include <algorithm>

namespace palvo::controls::navpane {

namespace {

// The entries a list's count makes live.
long liveCount(long count, const std::vector<long>& list)
{
    return count > 0 ? std::min<long>(count, long(list.size())) : 0;
}

// At a count of -1 no entry is live, so adding a single number replaces "every message" with that
// one: the list gets one entry and the count becomes 1.
void add(long& count, std::vector<long>& list, long uMsg)
{
    if (uMsg == -1) {
        count = -1;
        return;
    }
    const long n = liveCount(count, list);
    for (long i = 0; i < n; ++i) {
        if (list[size_t(i)] == -1) {
            list[size_t(i)] = uMsg; // a free entry met first wins
            return;
        }
        if (list[size_t(i)] == uMsg)
            return;
    }
    list.resize(size_t(n + 1));
    list.back() = uMsg;
    count = n + 1;
}

void del(long& count, std::vector<long>& list, long uMsg)
{
    if (uMsg == -1) {
        count = 0;
        return;
    }
    const long n = liveCount(count, list);
    for (long i = 0; i < n; ++i)
        if (list[size_t(i)] == uMsg) {
            // The slot is freed, not closed up: deleting 21 from {512, 21, 675} leaves {512, -1,
            // 675} with the count still 3.
            list[size_t(i)] = -1;
            return;
        }
}

} // namespace

DEZI_Subclass::DEZI_Subclass(QObject* parent)
    : QObject(parent)
{
}

DEZI_Subclass::~DEZI_Subclass() { UnSubclass(); }

long DEZI_Subclass::messageOf(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseMove: return kMouseMove;
    case QEvent::Leave: return kMouseLeave;
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange: return kPaletteChange;
    case QEvent::StyleChange:
    case QEvent::ThemeChange: return kThemeChange;
    case QEvent::ScreenChangeInternal: return kScreenChange;
    // The base keeps these clear of the mapped numbers, which all lie below it; a paint event,
    // type 12, becomes 65548.
    default: return kUnmappedBase + long(type);
    }
}

void DEZI_Subclass::AddMsg(long uMsg, long When)
{
    if (When == 1)
        add(beforeCount_, before_, uMsg);
    else
        add(afterCount_, after_, uMsg);
}

void DEZI_Subclass::DelMsg(long uMsg, long When)
{
    if (When == 1)
        del(beforeCount_, before_, uMsg);
    else
        del(afterCount_, after_, uMsg);
}

void DEZI_Subclass::Subclass(QObject* window, QObject* owner)
{
    UnSubclass();
    if (!window)
        return;
    window_ = window;
    owner_ = owner;
    // Null when the owner does not implement iSubclass; ownerGone then takes the filter off at the
    // first listed event.
    callback_ = dynamic_cast<iSubclass*>(owner);
    window->installEventFilter(this);
}

void DEZI_Subclass::UnSubclass()
{
    // A destroyed window leaves window_ null but callback_ set, and the counts still have to be
    // cleared then.
    if (!window_ && !callback_)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = nullptr;
    owner_ = nullptr;
    callback_ = nullptr;
    beforeCount_ = 0;
    afterCount_ = 0;
}

long DEZI_Subclass::CallOrigWndProc(QEvent* event)
{
    if (!window_ || !event)
        return 0;
    // A direct event() call goes past the event filters, so it does not come back into
    // eventFilter.
    return window_->event(event) ? 1 : 0;
}

bool DEZI_Subclass::matches(long count, const std::vector<long>& list, long uMsg)
{
    if (count == -1)
        return true;
    const long n = liveCount(count, list);
    return std::find(list.begin(), list.begin() + n, uMsg) != list.begin() + n;
}

bool DEZI_Subclass::ownerGone()
{
    if (owner_ && callback_)
        return false;
    // Put the window back; this one event is answered as handled.
    if (window_)
        window_->removeEventFilter(this);
    window_ = nullptr;
    callback_ = nullptr;
    return true;
}

bool DEZI_Subclass::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || !window_)
        return false;
    // The owner may delete this object inside a callback; self tells whether members may still be
    // touched.
    const QPointer<DEZI_Subclass> self(this);
    long uMsg = messageOf(event->type());
    QObject* hwnd = watched;
    QEvent* e = event;
    long result = 0;
    bool handled = false;
    bool changed = false;
    if (beforeCount_ != 0 && matches(beforeCount_, before_, uMsg)) {
        if (ownerGone())
            return true;
        const long msgBefore = uMsg;
        callback_->iSubclass_Before(handled, result, hwnd, uMsg, e);
        if (!self)
            return handled;
        if (handled)
            return true;
        changed = hwnd != watched || e != event || uMsg != msgBefore;
        if (!hwnd || !e)
            return true;
    }
    const bool after = afterCount_ != 0 && matches(afterCount_, after_, uMsg);
    if (!after && !changed)
        return false; // the window has it as usual
    // The window's own handling first, then the owner.
    const QPointer<QObject> target(hwnd);
    result = hwnd->event(e) ? 1 : 0;
    // The window's handling may have destroyed either object or ended the subclassing. The result
    // is true regardless, since the event has been delivered and Qt must not deliver it again.
    if (!self || !target || !after || !window_)
        return true;
    if (ownerGone())
        return true;
    callback_->iSubclass_After(result, hwnd, uMsg, e);
    return true;
}

} // namespace palvo::controls::navpane
