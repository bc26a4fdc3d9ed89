#pragma once

// A tool tip over one whole window: it shows after the pointer has rested on
// the window for the delay and goes after the visible time, when the pointer
// leaves or a button is pressed. Qt's own tool tip has no title, icon,
// balloon or colours, so the tip is a frameless window of ours, timed by
// QTimer. DEZI_ToolTip keeps the settings; what reaches an existing tip
// window follows the rules of each member (some wait for the next Create).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QTimer;

namespace palvo::controls::navpane {

// The tip window: what it was last told, the timers and the painting.
class DEZI_TipWindow : public QWidget {
    Q_OBJECT
public:
    enum Icon { NoIcon = 0, Information = 1, Warning = 2, Error = 3 };

    explicit DEZI_TipWindow(bool balloon);
    ~DEZI_TipWindow() override;

    // The one tool: the whole window, the tip centred below it or at the pointer.
    void addTool(QWidget* tool, bool centered, const QString& text);

    bool balloon() const { return balloon_; }
    bool centered() const { return centered_; }
    QWidget* tool() const { return tool_; }
    const QString& text() const { return text_; }
    const QString& title() const { return title_; }
    int icon() const { return icon_; }
    // Colours as RGB values; none while the platform's stand.
    std::optional<long> textColor() const { return textColor_; }
    std::optional<long> backColor() const { return backColor_; }
    int autoPop() const { return autoPop_; }
    int initial() const { return initial_; }

    void setText(const QString& text);
    void setTitle(int icon, const QString& title);
    void setTextColor(long rgb);
    void setBackColor(long rgb);
    void setAutoPop(int ms);
    void setInitial(int ms);

    // The timers, for tests: the wait before showing and the time shown.
    QTimer* showTimer() const { return showTimer_; }
    QTimer* hideTimer() const { return hideTimer_; }
    // What their time-outs do.
    void delayElapsed();
    void visibleElapsed();
    bool showing() const { return isVisible(); }

    // The colours the tip is painted in.
    long paintBackColor() const;
    long paintTextColor() const;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pointerRests(const QPoint& global);
    void pop();
    void place();
    QFont titleFont() const;
    QSize bodySize() const;

    bool balloon_;
    bool centered_ = false;
    QPointer<QWidget> tool_;
    QString text_;
    QString title_;
    int icon_ = 0;
    std::optional<long> textColor_;
    std::optional<long> backColor_;
    int autoPop_ = 5000;
    int initial_ = 500;
    QTimer* showTimer_;
    QTimer* hideTimer_;
    QPoint pointer_;
    bool popped_ = false;   // shown and timed out: not again until the pointer leaves
};

class DEZI_ToolTip {
public:
    // The one tool: flags, the window it covers (also its id) and the text.
    struct ToolInfo {
        enum : unsigned { TTF_IDISHWND = 1, TTF_CENTERTIP = 2, TTF_SUBCLASS = 0x10 };
        unsigned flags = 0;
        QPointer<QWidget> window;
        QString text;
    };

    DEZI_ToolTip() = default;
    DEZI_ToolTip(const DEZI_ToolTip&) = delete;
    DEZI_ToolTip& operator=(const DEZI_ToolTip&) = delete;
    ~DEZI_ToolTip();

    // 1 a balloon, anything else the rectangular tip; at the next Create.
    long Style() const { return style_; }
    void setStyle(long style) { style_ = style; }
    // Centred below the window; at the next Create.
    bool Centered() const { return centered_; }
    void setCentered(bool centered) { centered_ = centered; }
    // Makes the tip window for the window, replacing one there is.
    void Create(QWidget* parentHwnd);
    // 0 none, 1 information, 2 warning, 3 error.
    long Icon() const { return icon_; }
    void setIcon(long icon);
    // RGB values, passed as they stand.
    long ForeColor() const { return foreColor_; }
    void setForeColor(long colour);
    const QString& Title() const { return title_; }
    void setTitle(const QString& title);
    long BackColor() const { return backColor_; }
    void setBackColor(long colour);
    const QString& TipText() const { return tipText_; }
    void setTipText(const QString& text);
    void Destroy();
    // Milliseconds; at the next Create.
    long VisibleTime() const { return visibleTime_; }
    void setVisibleTime(long ms) { visibleTime_ = ms; }
    long DelayTime() const { return delayTime_; }
    void setDelayTime(long ms) { delayTime_ = ms; }

    DEZI_TipWindow* TipWindow() const { return tipWindow_; }
    QWidget* ParentWindow() const { return parentWindow_; }
    const ToolInfo& ToolRecord() const { return toolRecord_; }

private:
    void sendTitle();

    long backColor_ = 0;
    QString title_;
    long foreColor_ = 0;
    long icon_ = 0;
    bool centered_ = false;
    long style_ = 0;
    QString tipText_;
    long visibleTime_ = 5000;
    long delayTime_ = 500;
    QPointer<DEZI_TipWindow> tipWindow_;
    QPointer<QWidget> parentWindow_;
    ToolInfo toolRecord_;
};

} // namespace palvo::controls::navpane
