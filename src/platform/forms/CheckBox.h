#pragma once

// A check box with VB's three values: 0 unticked, 1 ticked, 2 grey. Only the
// code sets grey; the user's click gives ticked from grey and otherwise
// toggles ticked and unticked.

#include <QCheckBox>

namespace palvo::forms {

enum : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    explicit CheckBox(const QString& caption, QWidget* parent = nullptr);

    int Value() const;
    // Error 380 for anything but 0, 1 and 2.
    void setValue(int value);

protected:
    void nextCheckState() override;
};

} // namespace palvo::forms
