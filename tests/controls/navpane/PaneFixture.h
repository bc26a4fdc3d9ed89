#pragma once

// A navigation pane on a test host, with items whose pictures are plain
// colours, and the pointer driven by sent mouse events.

#include "controls/navpane/ZodEdadoru.h"
#include "controls/navpane/DEZI_MenuHandler.h"
#include "controls/navpane/mGlobal.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace palvo::test::navpane {

using namespace palvo::controls::navpane;

inline NavPicture solidIcon(QRgb rgb)
{
    QPixmap p(32, 32);
    p.fill(QColor::fromRgb(rgb));
    return NavPicture{p, 3};
}

class PaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearThemeForTesting();
        host = std::make_unique<QWidget>();
        host->resize(300, 800);
        pane = new ZodEdadoru(host.get());
        pane->setGeometry(0, 0, 250, 700);
    }
    void TearDown() override
    {
        host.reset();
        clearThemeForTesting();
        DEZI_MenuHandler::setPopUpDriverForTesting({});
    }

    // Shows the host so that the pane gets its first resize.
    void show()
    {
        host->show();
        QApplication::processEvents();
    }

    // An item whose panel is a label named after the key.
    EDItem* add(const QString& key, bool withPanel = false, bool visible = true, QRgb colour = 0xFF00C000)
    {
        QWidget* panel = nullptr;
        if (withPanel) {
            panel = new QLabel(key, host.get());
            panel->setObjectName(key);
        }
        return pane->ZodEdadoruItems().Add(key + QStringLiteral(" caption"), key, solidIcon(colour), panel, visible);
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
               Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent e(type, QPointF(at), QPointF(pane->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(pane, &e);
    }
    void move(QPoint at, Qt::MouseButtons held = Qt::NoButton) { mouse(QEvent::MouseMove, at, Qt::NoButton, held); }
    void press(QPoint at, Qt::MouseButton b = Qt::LeftButton) { mouse(QEvent::MouseButtonPress, at, b, b); }
    void release(QPoint at, Qt::MouseButton b = Qt::LeftButton) { mouse(QEvent::MouseButtonRelease, at, b); }
    void click(QPoint at)
    {
        move(at);
        press(at);
        release(at);
    }

    long pixel(int x, int y) const { return pane->memDC().GetPixel(x, y); }
    // How many pixels of the box have the colour.
    int count(int left, int top, int right, int bottom, long rgb) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += pixel(x, y) == rgb;
        return n;
    }
    static long rgb(long oleColour) { return TranslateColor(oleColour); }

    std::unique_ptr<QWidget> host;
    ZodEdadoru* pane = nullptr;
};

} // namespace palvo::test::navpane
