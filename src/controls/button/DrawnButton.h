#pragma once

// The program's own push button. It draws itself in one of eight styles
// (5, flat with a frame while hovered, is the usual one), can take a slanted,
// oval or picture-cut shape, lays out a picture and a wrapped caption, and is
// a command button, a check box (Mode 1) or an option button (Mode 2; the
// option buttons of one container form a group). Windows react to Click and
// read or set Caption, Enabled and Value.
//
// Click also raises QAbstractButton::clicked, so a form's Click procedure
// (hooks(button).Click) runs for it. Value is the button's own state, not
// Qt's checked state. The access key is the letter after the caption's last
// single "&".

#include "controls/button/CaptionLayout.h"
#include "controls/button/Surface.h"

#include <QAbstractButton>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QVariant>

#include <optional>

class QShortcut;

namespace palvo::controls {

// The stored settings of a button: keys compare without regard to case; a
// value equal to its write default is not stored.
class ButtonPropertyBag {
public:
    void write(const QString& key, const QVariant& value, const QVariant& writeDefault);
    void writeAlways(const QString& key, const QVariant& value);
    QVariant read(const QString& key, const QVariant& readDefault) const;
    bool contains(const QString& key) const;
    QStringList keys() const { return order_; }

private:
    QHash<QString, QVariant> values_;
    QStringList order_;
};

class DrawnButton : public QAbstractButton {
    Q_OBJECT
    // Read by the forms layer: Enter clicks a focused button in mode 0 only.
    Q_PROPERTY(int Mode READ Mode WRITE setMode)
public:
    enum Style {
        ClassicBevel = 0,
        FramedBevel = 1,
        ThemedRounded = 2,
        SoftGrey = 3,
        ThinRaised = 4,
        HoverFlat = 5,
        FlatBevel = 6,
        RoundedBlackFrame = 7,
    };
    enum ButtonMode { Command = 0, CheckBox = 1, OptionButton = 2 };

    explicit DrawnButton(QWidget* parent = nullptr);
    explicit DrawnButton(const QString& caption, QWidget* parent = nullptr);
    ~DrawnButton() override;

    // The public members; a value outside its range is ignored.
    int ButtonStyle() const { return buttonStyle_; }
    void setButtonStyle(int style);                  // 0 to 7
    int Mode() const { return mode_; }
    void setMode(int mode);                          // 0 command, 1 check, 2 option
    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    // Qt's name for the caption, the same as setCaption. A caption written
    // through QAbstractButton::setText is taken up by the paint it asks for.
    void setText(const QString& caption) { setCaption(caption); }
    int CaptionAlign() const { return captionAlign_; }
    void setCaptionAlign(int align);                 // 0 left, 1 right, 2 centre
    int CaptionStyle() const { return captionStyle_; }
    void setCaptionStyle(int style);                 // 0 flat, 1 sunken, 2 raised
    int CustomClick() const { return customClick_; }
    void setCustomClick(int direction);              // 0 to 8
    int ButtonShape() const { return buttonShape_; }
    void setButtonShape(int shape);                  // 0 to 8
    // The picture (an icon at its natural size).
    QPixmap Picture() const;
    QIcon PictureIcon() const { return pictureIcon_; }
    bool PictureIsIcon() const { return pictureIsIcon_; }
    void setPicture(const QPixmap& bitmap);          // a null pixmap removes it
    void setPicture(const QIcon& icon);
    int PictureAlign() const { return pictureAlign_; }
    void setPictureAlign(int align);                 // 0 to 5
    bool Enabled() const { return isEnabled(); }
    bool ShowFocusRect() const { return showFocusRect_; }
    void setShowFocusRect(bool show);
    bool Value() const { return value_; }
    void setValue(bool value);                       // True on a command button clicks it
    int PictureSize() const;
    void setPictureSize(int size);                   // 0 to 4: 16, 24, 32, stretch, fit
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int code);
    QPixmap MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QPixmap& icon);
    int FontStyle() const;
    void setFontStyle(int style);                    // 2 bold, 4 italic, 8 underline
    long ForeColor() const { return foreColor_; }
    void setForeColor(long colour);
    long BackColor() const { return backColor_; }
    void setBackColor(long colour);
    long GradientColor() const { return gradientColor_; }
    void setGradientColor(long colour);
    int GradientMode() const { return gradientMode_; }
    void setGradientMode(int mode);                  // 0 none, 1 to 4 directions
    bool ResetDefaultColors() const { return false; }
    void setResetDefaultColors(bool reset);          // a designer's command: nothing at run time
    int HoverColorLocks() const { return hoverColorLocks_; }
    void setHoverColorLocks(int locks);
    long HoverForeColor() const { return hoverForeColor_; }
    void setHoverForeColor(long colour);
    long HoverBackColor() const { return hoverBackColor_; }
    void setHoverBackColor(long colour);
    void Refresh();
    void DelayDrawing(bool delay);

    // The window's default (Enter) and cancel (Escape) button.
    bool Default() const { return default_ != nullptr; }
    void setDefault(bool on);
    bool Cancel() const { return cancel_ != nullptr; }
    void setCancel(bool on);

    // The stored settings, written and read in the form file's order.
    void WriteProperties(ButtonPropertyBag& bag) const;
    void ReadProperties(const ButtonPropertyBag& bag);
    // A new element of a button array starts from another's stored settings.
    void copySettingsFrom(const DrawnButton& other);

    // What the painters drew, the layout and the shape, as the screen gets them.
    // A redraw left for the next paint is made first.
    const QImage& face() const;
    // The caption as the painter last drew it: the text, the font it took to
    // stand whole in its face (the button's own or smaller), the box and the
    // drawing flags. No text when no caption was drawn.
    struct DrawnCaption {
        QString text;
        QFont font;
        Box box;
        int flags = 0;
    };
    const DrawnCaption& drawnCaption() const;
    Box captionRect() const { return captionRect_; }
    Box pictureRect() const { return pictureRect_; }
    int faceLeft() const { return faceLeft_; }
    int faceRight() const { return faceRight_; }
    QRegion shapeRegion() const { return region_; }
    bool isHovering() const { return hovering_; }
    bool hasDefaultLook() const { return defaultLook_; }
    // The access key of a caption: the letter after its last single "&".
    static QChar accessKeyOf(const QString& caption);

    // A click with the mouse's main button, as Qt's click() of other buttons
    // (invokable, so that a click by name reaches this one).
    Q_INVOKABLE void click();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void MouseOnButton(bool OnButton);
    void Click();
    void DoubleClick(int Button);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool hitButton(const QPoint& pos) const override;

private:
    friend class ButtonPainter;

    void init(const QString& caption);
    // The redraw dispatcher: the style's painter draws into the buffer,
    // which the screen then shows.
    void RequestRedraw();
    void ResizeButton();
    void PrepareBackBuffer();
    void LayoutCaption(bool rebuildPicture);
    void followText();
    void BuildButtonRegion();
    void UpdateDrawingResource(const QString& name);
    bool UpdateOptionGroup(int action);
    void PreparePicture(int width, int height, QRegion* region);
    void runClick();
    void press(int button, int shift, QPointF pos);
    void startHover(bool leftDown);
    void endHover();
    void updateDefaultLook();
    QWidget* container() const;
    bool pressed() const { return buttonHeld_ && pointerOver_; }
    bool designMode() const { return false; }
    void emitClick();
    void applyFont();
    int xOf(double v) const;
    QSize naturalPictureSize() const;

    // Members.
    int buttonStyle_ = 0;
    int mode_ = 0;
    QString caption_;
    int captionAlign_ = 2;
    int captionStyle_ = 0;
    int customClick_ = 0;
    int buttonShape_ = 0;
    QPixmap picture_;
    QIcon pictureIcon_;
    int pictureAlign_ = 0;
    bool showFocusRect_ = true;
    bool value_ = false;
    int mousePointer_ = 0;
    QPixmap mouseIcon_;
    long foreColor_ = 0x80000012L;
    long backColor_ = 0x8000000FL;
    long gradientColor_ = 0;
    int gradientMode_ = 0;
    int hoverColorLocks_ = 0;
    long hoverForeColor_ = 0x80000012L;
    long hoverBackColor_ = 0x8000000FL;
    QShortcut* default_ = nullptr;
    QShortcut* cancel_ = nullptr;

    // Private state.
    bool defaultLook_ = false;
    bool buttonHeld_ = false;
    bool pointerOver_ = false;
    bool customClickApplied_ = false;
    bool hovering_ = false;
    bool pushLatch_ = false;
    bool drawingDelayed_ = false;
    bool paintPending_ = true;
    bool afterDoubleClick_ = false;
    int lastMouseButton_ = 0;
    long ambientBackColor_ = 0;
    int picturePixelSize_ = 16;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    bool pictureIsIcon_ = false;
    Box captionRect_;
    Box pictureRect_;
    int faceLeft_ = 0;
    int faceRight_ = 0;
    QRegion region_;
    QRegion insetRegion1_;
    QRegion insetRegion2_;
    bool hasInsets_ = false;
    QImage buffer_;
    QFont captionFont_;
    QFont drawnFont_;   // captionFont_, or smaller where the caption needs it
    // What the caption's font was last fitted for: the layout's inputs and
    // the button's own font.
    struct CaptionFit {
        CaptionLayoutInput in;
        QFont own;
        QFont drawn;
    };
    std::optional<CaptionFit> fitted_;
    DrawnCaption drawnCaption_;
    long faceColour_ = 0;
    long pressedFaceColour_ = 0;
    long hoverFaceColour_ = 0;
    long checkedFaceColour_ = 0;
    QImage pictureCache_;
    QPointer<QWidget> groupContainer_;
};

// A button that shows `picture` centred and no caption.
void makePictureButton(DrawnButton* button, const QIcon& picture);

} // namespace palvo::controls
