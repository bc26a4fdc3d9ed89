#pragma once

// A themed header band over the controls put into it (meant for a
// navigation pane): a border line at the top and bottom of the band, a
// vertical two-colour gradient between them and the caption. Every control
// inside is laid over the whole area below the header, which shows the
// control's BackColor where nothing covers it. It paints on its off-screen
// surface, copied to the window in paintEvent, and follows changes of the
// system colours and of the display through its subclass.

#include "controls/navpane/DEZI_MemDC.h"
#include "controls/navpane/DEZI_Subclass.h"
#include "controls/navpane/NavPicture.h"

#include <QWidget>

namespace palvo::controls {
class ButtonPropertyBag;
}

namespace palvo::controls::navpane {

class ZodEdadoruContainer : public QWidget, public iSubclass {
    Q_OBJECT
public:
    // Initialised and set up as a newly placed control: no header band until
    // a font is set or properties are read.
    explicit ZodEdadoruContainer(QWidget* parent = nullptr);
    ~ZodEdadoruContainer() override;

    long BackColor() const { return backColor_; }
    // Not repainted: the next paint uses it.
    void setBackColor(long colour);
    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Kept and saved, not drawn.
    const NavPicture& HeaderIcon() const { return headerIcon_; }
    void setHeaderIcon(const NavPicture& icon);
    QFont Font() const { return font(); }
    // Measures the header anew and lays the controls out again.
    void setFont(const QFont& font);
    long ForeColor() const { return foreColor_; }
    void setForeColor(long colour);
    QWidget* hwnd() { return this; }
    bool UseCustomColors() const { return useCustomColors_; }
    void setUseCustomColors(bool use);
    long CustomColor() const { return customColor_; }
    void setCustomColor(long colour);

    int HeaderHeight() const { return headerHeight_; }
    long HeaderColorFrom() const { return headerColorFrom_; }
    long HeaderColorTo() const { return headerColorTo_; }
    long BorderColor() const { return borderColor_; }

    void SetupThemeColors();
    void PaintHeader();
    // The resize routine: a fresh surface, the controls below the header,
    // the header painted.
    void layOut();

    // Seven keys, read and written in one order.
    void ReadProperties(const ButtonPropertyBag& bag);
    void WriteProperties(ButtonPropertyBag& bag) const;

    // The surface as last painted (empty before the first resize).
    const QImage& face() const;
    const DEZI_Subclass& windowSubclass() const { return windowSubclass_; }

    void iSubclass_After(long& lReturn, QObject* hwnd, long uMsg, QEvent* event) override;
    void iSubclass_Before(bool& bHandled, long& lReturn, QObject*& hwnd, long& uMsg, QEvent*& event) override;

signals:
    // After the system colours change, with the current theme name.
    void ThemeChanged(const QString& sThemeName);
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void measureHeader();
    QFont ambientFont() const;

    DEZI_Subclass windowSubclass_;
    DEZI_MemDC memDC_;
    long headerColorFrom_ = 0;
    long headerColorTo_ = 0;
    long borderColor_ = 0;
    int headerHeight_ = 0;
    QString caption_;
    NavPicture headerIcon_;
    long foreColor_;
    bool useCustomColors_ = false;
    long customColor_;
    long backColor_;
    bool painting_ = false;
};

} // namespace palvo::controls::navpane
