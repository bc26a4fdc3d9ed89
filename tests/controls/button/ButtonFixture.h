#pragma once

// A drawn button on a plain container with a fixed classic palette, and an
// event log of what it raises.

#include "controls/button/DrawnButton.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace palvo::test {

// The classic system colours the pixel tests are written against.
inline QPalette classicPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    p.setColor(QPalette::Button, QColor(0xD4, 0xD0, 0xC8));
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = QApplication::palette();
        QApplication::setPalette(classicPalette());
        host = std::make_unique<QWidget>();
        host->resize(400, 200);
    }
    void TearDown() override
    {
        host.reset();
        QApplication::setPalette(saved_);
    }

    // A button of 120 x 30 on the host, logging its events.
    controls::DrawnButton* make(const QString& caption, QWidget* parent = nullptr, int x = 10, int y = 10)
    {
        auto* b = new controls::DrawnButton(caption, parent ? parent : host.get());
        b->setGeometry(x, y, 120, 30);
        record(b);
        return b;
    }

    void record(controls::DrawnButton* b)
    {
        using B = controls::DrawnButton;
        const QString n = b->Caption();
        QObject::connect(b, &B::MouseDown, [this](int button, int, double, double) { log << QStringLiteral("MouseDown %1").arg(button); });
        QObject::connect(b, &B::MouseUp, [this](int button, int, double, double) { log << QStringLiteral("MouseUp %1").arg(button); });
        QObject::connect(b, &B::KeyDown, [this](int& code, int) { log << QStringLiteral("KeyDown %1").arg(code); });
        QObject::connect(b, &B::KeyUp, [this](int& code, int) { log << QStringLiteral("KeyUp %1").arg(code); });
        QObject::connect(b, &B::Click, [this, b] { log << QStringLiteral("Click ") + b->Caption(); });
        QObject::connect(b, &B::DoubleClick, [this](int button) { log << QStringLiteral("DoubleClick %1").arg(button); });
        QObject::connect(b, &B::MouseOnButton, [this](bool on) { log << QStringLiteral("MouseOnButton %1").arg(on); });
    }

    QStringList take()
    {
        QStringList l = log;
        log.clear();
        return l;
    }

    std::unique_ptr<QWidget> host;
    QStringList log;

private:
    QPalette saved_;
};

} // namespace palvo::test
