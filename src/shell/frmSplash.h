#pragma once

// The splash window: fades in, and after 4 seconds or at a click hands over
// to the main window and the organisation list.

#include "platform/forms/Form.h"

class QLabel;
class QTimer;

namespace palvo {

class frmSplash : public forms::Form {
    Q_OBJECT
public:
    frmSplash();

    QLabel* imgSplash;   // the window's picture
    QTimer* Timer1;      // the hand-over, 4000 ms
    QTimer* Timer2;      // the fade, 10 ms, one tick

    // The opacities the fade set, in order (one pass, no pause between).
    const QList<double>& fadeSteps() const { return fadeSteps_; }

protected:
    void Form_Load() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void LoadSplashPicture();
    void Timer1_Timer();
    void Timer2_Timer();
    void handOver();

    QList<double> fadeSteps_;
    bool handedOver_ = false;
};

} // namespace palvo
