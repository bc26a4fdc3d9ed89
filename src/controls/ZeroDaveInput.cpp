// Mouse, keyboard, wheel, focus and scroll-bar input.

#include "controls/ZeroDave.h"

#include "controls/ZeroDaveToolTip.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

namespace palvo::controls {

// Qt delivers key and mouse events already accepted, and an empty handler leaves them so. A key
// pressed in the grid therefore ends here and is not passed on to the parent window.
void ZeroDave::keyPressEvent(QKeyEvent*) {}
void ZeroDave::keyReleaseEvent(QKeyEvent*) {}
void ZeroDave::mousePressEvent(QMouseEvent*) {}
void ZeroDave::mouseMoveEvent(QMouseEvent*) {}
void ZeroDave::mouseReleaseEvent(QMouseEvent*) {}
void ZeroDave::mouseDoubleClickEvent(QMouseEvent*) {}
// Without a call to the base class the wheel does not move the scroll bars, as QAbstractScrollArea
// would otherwise pass the event to them.
void ZeroDave::wheelEvent(QWheelEvent*) {}
void ZeroDave::focusInEvent(QFocusEvent* e) { QAbstractScrollArea::focusInEvent(e); }
void ZeroDave::focusOutEvent(QFocusEvent* e) { QAbstractScrollArea::focusOutEvent(e); }
void ZeroDave::enterEvent(QEnterEvent*) {}
void ZeroDave::leaveEvent(QEvent*) {}
void ZeroDave::changeEvent(QEvent* e) { QAbstractScrollArea::changeEvent(e); }
void ZeroDave::dragEnterEvent(QDragEnterEvent*) {}
void ZeroDave::dragMoveEvent(QDragMoveEvent*) {}
void ZeroDave::dropEvent(QDropEvent*) {}
bool ZeroDave::eventFilter(QObject* w, QEvent* e) { return QAbstractScrollArea::eventFilter(w, e); }
// The base call must stay: it is what hands the viewport's paint, mouse and wheel events to
// paintEvent and the handlers above.
bool ZeroDave::viewportEvent(QEvent* e) { return QAbstractScrollArea::viewportEvent(e); }
bool ZeroDave::focusNextPrevChild(bool next) { return QAbstractScrollArea::focusNextPrevChild(next); }
void ZeroDave::OnScrollAction(int, int) {}
void ZeroDave::HandleScrollCode(int, int, int, bool) {}
void ZeroDave::AutoScrollStep() {}
void ZeroDave::ShowCellToolTip() {}

} // namespace palvo::controls
