#pragma once

#include <QString>

namespace palvo {

// The program's one error box: "Info No. : <n>", two CRs, the description,
// with the hint lines for 94 and 3265. Never raises.
void ShowError(double number, const QString& description);

// The text and title ShowError would use (no title = the program's title).
struct ErrorBoxText {
    QString text;
    bool hasTitle = false;
    QString title;
};
ErrorBoxText ShowErrorText(double number, const QString& description);

} // namespace palvo
