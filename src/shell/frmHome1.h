#pragma once

// The school home screen: the logo and ten large task icons; the icon under
// the mouse blinks. The icons start nothing.

#include "platform/forms/Form.h"

#include <array>

class QGroupBox;
class QLabel;
class QMouseEvent;
class QPushButton;
class QTimer;

namespace palvo {

class frmHome1 : public forms::Form {
    Q_OBJECT
public:
    frmHome1();

    struct Icon {
        QLabel* image = nullptr;       // imgStudent ...
        QLabel* highlight = nullptr;   // imgStudent1 ...: the picture shown lit
        QLabel* normal = nullptr;      // imgStudent2 ...
        QLabel* caption = nullptr;
        int code = 0;                  // the hover code, 1 .. 10
    };
    // The icon of hover code 1 .. 10.
    const Icon& icon(int code) const { return icons_.at(size_t(code - 1)); }
    int hoverCode() const { return hoverCode_; }
    int blinkPhase() const { return blinkPhase_; }

    QGroupBox* Frame1;   // hidden: the header, the timer's partners, the pictures
    QPushButton* cmdClose;
    QTimer* Timer1;
    QLabel* Image1;      // the logo
    std::array<QLabel*, 4> decoration{};   // Image3 .. Image6

    // Timer1's tick.
    void Timer1_Timer();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void showError(long number, const QString& description) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Reset();

    std::array<Icon, 10> icons_;
    int hoverCode_ = 0;
    int blinkPhase_ = 0;
};

} // namespace palvo
