#pragma once

// Lets one object, the owner, take part in the event traffic of one window:
// the owner names the messages it wants before the window's own handling
// (the before list) and after it (the after list). An event filter on the
// window stands for the replaced window procedure. The owner is held by
// QPointer, so a destroyed owner is never called.
//
// Messages keep their window-message numbers; the events they stand for:
//   512 mouse move, 675 mouse leave, 21 palette change, 794 style or theme
//   change, 126 screen change. The start of a move or size of a window has
//   no event here and is never seen. Any other event is reported under
//   kUnmappedBase plus its QEvent type.

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <vector>

namespace palvo::controls::navpane {

// The owner's side. Both calls come only for listed messages.
class iSubclass {
public:
    virtual ~iSubclass() = default;
    // After the window has had the event; lReturn holds what its event()
    // answered (1 handled, 0 not) and may be changed.
    virtual void iSubclass_After(long& lReturn, QObject* hwnd, long uMsg, QEvent* event) = 0;
    // Before the window's own handling. bHandled arrives False, lReturn 0;
    // setting bHandled stops the event. The owner may change the message
    // number (the after list then matches the new one), the window and the
    // event the window is given.
    virtual void iSubclass_Before(bool& bHandled, long& lReturn, QObject*& hwnd, long& uMsg, QEvent*& event) = 0;
};

class DEZI_Subclass : public QObject {
    Q_OBJECT
public:
    static constexpr long kUnmappedBase = 0x10000;
    // The window-message numbers of the mapped events.
    static constexpr long kMouseMove = 512;
    static constexpr long kMouseLeave = 675;
    static constexpr long kPaletteChange = 21;
    static constexpr long kThemeChange = 794;
    static constexpr long kScreenChange = 126;
    // Never reported (no event), but an owner may list it.
    static constexpr long kEnterSizeMove = 561;

    explicit DEZI_Subclass(QObject* parent = nullptr);
    // Ends the subclassing first.
    ~DEZI_Subclass() override;

    // When = 1 the before list, any other value the after list; -1 stands for
    // every message.
    void AddMsg(long uMsg, long When);
    void DelMsg(long uMsg, long When);
    // A second call first ends the subclassing in place. The owner must be a
    // QObject implementing iSubclass.
    void Subclass(QObject* window, QObject* owner);
    void UnSubclass();
    // The window's own answer to the event: 1 handled, 0 not, 0 too when no
    // window is subclassed.
    long CallOrigWndProc(QEvent* event);

    QObject* window() const { return window_; }
    // The lists as kept: the count (0 none, -1 every message, n the first n
    // entries) and the entries, a free one holding -1.
    long beforeCount() const { return beforeCount_; }
    long afterCount() const { return afterCount_; }
    const std::vector<long>& beforeList() const { return before_; }
    const std::vector<long>& afterList() const { return after_; }

    // The message number an event is reported under.
    static long messageOf(QEvent::Type type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool matches(long count, const std::vector<long>& list, long uMsg);
    // Restores the window when the owner has gone; true when it has.
    bool ownerGone();

    long beforeCount_ = 0;
    long afterCount_ = 0;
    std::vector<long> before_;
    std::vector<long> after_;
    QPointer<QObject> window_;
    QPointer<QObject> owner_;
    iSubclass* callback_ = nullptr;
};

} // namespace palvo::controls::navpane
