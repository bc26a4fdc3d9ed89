#pragma once

// "Conversion House": a quantity typed into any of 36 unit boxes on six
// tabs becomes every other unit of its tab when Enter is pressed.

#include "controls/button/DrawnButton.h"
#include "platform/forms/Form.h"
#include "tools/modConversions.h"

#include <QHash>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>

#include <array>
#include <functional>

namespace palvo {

// Writes plain text to the clipboard; false when it did not take it. Tests
// put their own in its place.
std::function<bool(const QString&)>& clipboardWriter();

class frmConversions : public forms::Form {
    Q_OBJECT
public:
    frmConversions();

    QTabWidget* SSTab1;
    QStatusBar* StatusBar;
    controls::DrawnButton* Command1;   // Close
    controls::DrawnButton* Command2;   // copy
    // The unit boxes, by unit.
    QLineEdit* box(Unit u) const { return boxes_[size_t(u)]; }

    // Every box's text from its stored value.
    void ShowUnitValues();

protected:
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void convert(Unit u);
    void fallback(UnitTab tab);
    void Command1_Click();
    void Command2_Click();
    void hint(QWidget* w, const QString& text);

    std::array<QLineEdit*, kUnitCount> boxes_{};
    QHash<QObject*, QString> hints_;
};

} // namespace palvo
