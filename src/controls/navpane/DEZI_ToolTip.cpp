/*
 * Shows a small text window, plain or balloon shaped, when the pointer has rested on a widget.
 * DEZI_ToolTip holds the settings, which outlive the tip, and Create builds a DEZI_TipWindow from
 * them; later changes are passed on to the live tip. The tip window filters the widget's events: a
 * mouse move starts the show timer, whose end places and shows the tip and starts the hide timer.
 * popped_ keeps a tip that has timed out or been clicked away from returning until the pointer
 * leaves. Measuring and painting use the same margins and must be changed together.
 */
#include "controls/navpane/DEZI_ToolTip.h"

#include "controls/button/Surface.h"
#include "platform/forms/Colours.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

namespace palvo::controls::navpane {

namespace {

// Colours reach the tip as they stand: a system colour's high byte means
// nothing to it.
QColor colourOf(long rgb) { return QColor::fromRgb(rgbOf(rgb & 0xFFFFFF)); }

constexpr int kMargin = 3;         // inside the rectangular tip
constexpr int kBalloonMargin = 8;  // inside the balloon
constexpr int kStem = 14;          // the balloon's stem, high and wide
constexpr int kStemAt = 14;        // the stem's left edge from the balloon's
constexpr int kIconSize = 16;
constexpr int kBelowPointer = 20;  // a cursor's height under the hot spot

QString linesOf(const QString& text)
{
    QString t = text;
    // Pairs go first; otherwise "\r\n" would turn into two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void drawIcon(QPainter& p, int icon, const QRect& r)
{
    // The caller goes on drawing with the same painter, so font, pen, brush and antialiasing are
    // put back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(r.height() - 4);
    p.setFont(f);
    switch (icon) {
    case DEZI_TipWindow::Information:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 80, 200));
        p.drawEllipse(r.adjusted(0, 0, -1, -1));
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("i"));
        break;
    case DEZI_TipWindow::Warning: {
        QPainterPath tri;
        tri.moveTo(r.center().x() + 0.5, r.top());
        // QRect's right() and bottom() name the last pixel, so 1 is added to reach the edge: a 16
        // pixel square at 0,0 gets its base corners at 16,16 and 0,16.
        tri.lineTo(r.right() + 1, r.bottom() + 1);
        tri.lineTo(r.left(), r.bottom() + 1);
        tri.closeSubpath();
        p.setPen(QColor(120, 90, 0));
        p.setBrush(QColor(255, 200, 0));
        p.drawPath(tri);
        p.setPen(Qt::black);
        p.drawText(r.adjusted(0, 2, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case DEZI_TipWindow::Error:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 0, 0));
        p.drawEllipse(r.adjusted(0, 0, -1, -1));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(r.topLeft() + QPoint(5, 5), r.bottomRight() - QPoint(5, 5));
        p.drawLine(QPoint(r.right() - 5, r.top() + 5), QPoint(r.left() + 5, r.bottom() - 5));
        break;
    // An unknown icon number draws nothing, but the layout still keeps its room, since it tests
    // only for NoIcon.
    default:
        break;
    }
    p.restore();
}

} // namespace

// --- The tip window -------------------------------------------------------------

DEZI_TipWindow::DEZI_TipWindow(bool balloon)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      balloon_(balloon),
      showTimer_(new QTimer(this)),
      hideTimer_(new QTimer(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The area beside the stem and outside the rounded corners belongs to the window and has to
    // show what lies behind it.
    setAttribute(Qt::WA_TranslucentBackground, balloon_);
    setFont(QToolTip::font());
    showTimer_->setSingleShot(true);
    showTimer_->setInterval(initial_);
    hideTimer_->setSingleShot(true);
    hideTimer_->setInterval(autoPop_);
    QObject::connect(showTimer_, &QTimer::timeout, this, &DEZI_TipWindow::delayElapsed);
    QObject::connect(hideTimer_, &QTimer::timeout, this, &DEZI_TipWindow::visibleElapsed);
}

DEZI_TipWindow::~DEZI_TipWindow()
{
    if (tool_)
        tool_->removeEventFilter(this);
}

// Moves the tip to another widget, dropping the filter on the former one first. With a null tool
// the tip is attached to nothing, and delayElapsed refuses to show it.
void DEZI_TipWindow::addTool(QWidget* tool, bool centered, const QString& text)
{
    if (tool_)
        tool_->removeEventFilter(this);
    tool_ = tool;
    centered_ = centered;
    text_ = text;
    if (!tool)
        return;
    tool->installEventFilter(this);
    QObject::connect(tool, &QObject::destroyed, this, [this] { pop(); });
    // The pointer may already rest on the window the tip is made for.
    if (tool->underMouse())
        pointerRests(QCursor::pos());
}

// The size depends on the text, so a visible tip is measured and placed again, not just repainted.
void DEZI_TipWindow::setText(const QString& text)
{
    text_ = text;
    if (isVisible()) {
        place();
        update();
    }
}

void DEZI_TipWindow::setTitle(int icon, const QString& title)
{
    icon_ = icon;
    title_ = title;
    if (isVisible()) {
        place();
        update();
    }
}

void DEZI_TipWindow::setTextColor(long rgb)
{
    textColor_ = rgb;
    update();
}

void DEZI_TipWindow::setBackColor(long rgb)
{
    backColor_ = rgb;
    update();
}

void DEZI_TipWindow::setAutoPop(int ms)
{
    autoPop_ = ms;
    // On a tip already showing this restarts the hide timer, so it stays up for ms from now.
    hideTimer_->setInterval(ms);
}

void DEZI_TipWindow::setInitial(int ms)
{
    initial_ = ms;
    showTimer_->setInterval(ms);   // a running wait starts again with the new time
}

long DEZI_TipWindow::paintBackColor() const
{
    // A colour that was set wins even when it is 0, black; only an unset one falls back to the
    // system's tip colour. The mask drops the high byte, so 0x80000018 is used as 0x18.
    return backColor_ ? (*backColor_ & 0xFFFFFF) : vbOf(rgbOf(forms::vbInfoBackground));
}

long DEZI_TipWindow::paintTextColor() const
{
    return textColor_ ? (*textColor_ & 0xFFFFFF) : vbOf(rgbOf(forms::vbInfoText));
}

void DEZI_TipWindow::pointerRests(const QPoint& global)
{
    pointer_ = global;
    // Starting a running timer restarts it, so the full delay has to pass after the last move
    // before the tip shows.
    if (!isVisible() && !popped_)
        showTimer_->start(initial_);
}

void DEZI_TipWindow::delayElapsed()
{
    showTimer_->stop();
    if (!tool_ || !tool_->isVisible() || text_.isEmpty())
        return;
    // Placed before it is shown, so that it does not appear first at its former position.
    place();
    show();
    raise();
    hideTimer_->start(autoPop_);
}

void DEZI_TipWindow::visibleElapsed()
{
    hideTimer_->stop();
    hide();
    // Without this the next small move over the tool would bring the tip straight back.
    popped_ = true;
}

// Leaves popped_ alone, because the callers differ: leaving the tool clears it afterwards, a click
// sets it.
void DEZI_TipWindow::pop()
{
    showTimer_->stop();
    hideTimer_->stop();
    hide();
}

bool DEZI_TipWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tool_) {
        switch (event->type()) {
        case QEvent::MouseMove:
            pointerRests(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            pop();
            popped_ = false;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // A click ends the tip until the pointer comes back.
            pop();
            popped_ = true;
            break;
        default:
            break;
        }
    }
    // The base filter returns false, so the tool still gets the events watched here.
    return QWidget::eventFilter(watched, event);
}

QFont DEZI_TipWindow::titleFont() const
{
    QFont f = font();
    f.setBold(true);
    return f;
}

// Measures text and title line without margins. An icon with a 60 pixel title needs 16 + 4 + 60 =
// 80, which wins over a text 50 wide; with a title font 15 high, the line adds 16 + 2 = 18 to the
// height.
QSize DEZI_TipWindow::bodySize() const
{
    const QFontMetrics fm(font());
    const QRect textBox = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::TextExpandTabs, linesOf(text_));
    int w = textBox.width();
    int h = textBox.height();
    if (!title_.isEmpty() || icon_ != NoIcon) {
        const QFontMetrics tm(titleFont());
        const int iconPart = icon_ != NoIcon ? kIconSize + 4 : 0;
        w = std::max(w, iconPart + tm.horizontalAdvance(title_));
        h += std::max(tm.height(), icon_ != NoIcon ? kIconSize : 0) + 2;
    }
    return {w, h};
}

QSize DEZI_TipWindow::sizeHint() const
{
    const QSize body = bodySize();
    const int m = balloon_ ? kBalloonMargin : kMargin;
    // The extra 2 is the one pixel border on both sides. A body of 100 by 13 gives 108 by 21 as a
    // rectangle, and 118 by 45 as a balloon once the stem's 14 is added.
    QSize s(body.width() + 2 * m + 2, body.height() + 2 * m + 2);
    if (balloon_) {
        // At least 14 + 14 + 8 = 36 wide, so the stem fits under a very short text.
        s.setWidth(std::max(s.width(), kStemAt + kStem + 8));
        s.rheight() += kStem;
    }
    return s;
}

// Centred tips hang below the tool; a balloon puts the stem's point on the pointer, so 200,300
// gives a window at 186,300.
void DEZI_TipWindow::place()
{
    if (!tool_)
        return;
    const QSize size = sizeHint();
    resize(size);
    QPoint at;
    const QRect toolBox(tool_->mapToGlobal(QPoint(0, 0)), tool_->size());
    if (centered_)
        at = QPoint(toolBox.center().x() - size.width() / 2, toolBox.bottom() + 1);
    else if (balloon_)
        at = pointer_ - QPoint(kStemAt, 0);
    else
        at = pointer_ + QPoint(0, kBelowPointer);
    if (const QScreen* screen = tool_->screen()) {
        const QRect room = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires; a tip wider than the screen starts at the left edge. With room from 0 to 1919
        // and a width of 200, x ends at 1720 at most.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    }
    move(at);
}

void DEZI_TipWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor back = colourOf(paintBackColor());
    const QColor fore = colourOf(paintTextColor());
    QRect body = rect();
    int m = kMargin;
    if (balloon_) {
        m = kBalloonMargin;
        body.setTop(kStem);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
        QPainterPath stem;
        stem.moveTo(kStemAt, 0);
        // The stem reaches one pixel into the body, so that uniting the two gives a single
        // outline.
        stem.lineTo(kStemAt, kStem + 1);
        stem.lineTo(kStemAt + kStem, kStem + 1);
        stem.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(fore);
        p.setBrush(back);
        p.drawPath(shape.united(stem));
        p.setRenderHint(QPainter::Antialiasing, false);
    } else {
        p.fillRect(body, back);
        p.setPen(fore);
        p.drawRect(body.adjusted(0, 0, -1, -1));
    }
    // Takes off margin and border on each side, the same 2 * m + 2 that sizeHint added.
    QRect inner = body.adjusted(m + 1, m + 1, -m - 1, -m - 1);
    if (!title_.isEmpty() || icon_ != NoIcon) {
        const QFontMetrics tm(titleFont());
        const int lineHeight = std::max(tm.height(), icon_ != NoIcon ? kIconSize : 0);
        int x = inner.left();
        if (icon_ != NoIcon) {
            drawIcon(p, icon_, QRect(x, inner.top() + (lineHeight - kIconSize) / 2, kIconSize, kIconSize));
            x += kIconSize + 4;
        }
        p.setFont(titleFont());
        p.setPen(fore);
        p.drawText(QRect(x, inner.top(), inner.right() + 1 - x, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   title_);
        // The same line height and gap of 2 as in bodySize; if they differ, the text no longer
        // fits.
        inner.setTop(inner.top() + lineHeight + 2);
    }
    p.setFont(font());
    p.setPen(fore);
    p.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, linesOf(text_));
}

// --- The settings ------------------------------------------------------------------

DEZI_ToolTip::~DEZI_ToolTip() { Destroy(); }

void DEZI_ToolTip::Create(QWidget* parentHwnd)
{
    // The tip window has no parent widget to delete it, so an earlier one is removed here before
    // it is replaced.
    if (tipWindow_)
        delete tipWindow_.data();
    parentWindow_ = parentHwnd;
    tipWindow_ = new DEZI_TipWindow(style_ == 1);
    toolRecord_.flags = ToolInfo::TTF_IDISHWND | ToolInfo::TTF_SUBCLASS | (centered_ ? unsigned(ToolInfo::TTF_CENTERTIP) : 0u);
    toolRecord_.window = parentHwnd;
    tipWindow_->addTool(parentHwnd, centered_, toolRecord_.text);
    if (!title_.isEmpty() || icon_ != 0)
        sendTitle();
    // Black is never sent here: the tip keeps its own colour then.
    if (foreColor_ != 0)
        tipWindow_->setTextColor(foreColor_);
    if (backColor_ != 0)
        tipWindow_->setBackColor(backColor_);
    // These follow addTool, which may already have started the wait if the pointer is on the
    // widget; setInitial then restarts it with the delay set here.
    tipWindow_->setAutoPop(int(visibleTime_));
    tipWindow_->setInitial(int(delayTime_));
}

void DEZI_ToolTip::sendTitle() { tipWindow_->setTitle(int(icon_), title_); }

// A live tip is told only when both icon and title are set. Otherwise the value waits for the next
// Create, which sends the pair when either is set.
void DEZI_ToolTip::setIcon(long icon)
{
    icon_ = icon;
    if (tipWindow_ && !title_.isEmpty() && icon != 0)
        sendTitle();
}

// Unlike in Create, 0 is passed on here and paints the text of a live tip black.
void DEZI_ToolTip::setForeColor(long colour)
{
    foreColor_ = colour;
    if (tipWindow_)
        tipWindow_->setTextColor(colour);
}

void DEZI_ToolTip::setTitle(const QString& title)
{
    title_ = title;
    if (tipWindow_ && !title_.isEmpty() && icon_ != 0)
        sendTitle();
}

void DEZI_ToolTip::setBackColor(long colour)
{
    backColor_ = colour;
    if (tipWindow_)
        tipWindow_->setBackColor(colour);
}

void DEZI_ToolTip::setTipText(const QString& text)
{
    tipText_ = text;
    // This copy is the one Create hands to a new tip, so text set before Create is not lost.
    toolRecord_.text = text;
    if (tipWindow_)
        tipWindow_->setText(text);
}

// Removes only the window; the settings stay, so a later Create builds the tip from them again.
void DEZI_ToolTip::Destroy()
{
    if (tipWindow_)
        delete tipWindow_.data();
    tipWindow_ = nullptr;
}

} // namespace palvo::controls::navpane
