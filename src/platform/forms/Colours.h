#pragma once

// VB colours are &H00BBGGRR: red in the low byte. System colours are
// &H80000000 + the index of a system colour, taken from the palette.

#include <QColor>

class QWidget;

namespace palvo::forms {

// System colours by their VB names.
constexpr long vbScrollBars = 0x80000000L;
constexpr long vbDesktop = 0x80000001L;
constexpr long vbActiveTitleBar = 0x80000002L;
constexpr long vbInactiveTitleBar = 0x80000003L;
constexpr long vbMenuBar = 0x80000004L;
constexpr long vbWindowBackground = 0x80000005L;
constexpr long vbWindowFrame = 0x80000006L;
constexpr long vbMenuText = 0x80000007L;
constexpr long vbWindowText = 0x80000008L;
constexpr long vbTitleBarText = 0x80000009L;
constexpr long vbActiveBorder = 0x8000000AL;
constexpr long vbInactiveBorder = 0x8000000BL;
constexpr long vbApplicationWorkspace = 0x8000000CL;
constexpr long vbHighlight = 0x8000000DL;
constexpr long vbHighlightText = 0x8000000EL;
constexpr long vbButtonFace = 0x8000000FL;
constexpr long vbButtonShadow = 0x80000010L;
constexpr long vbGrayText = 0x80000011L;
constexpr long vbButtonText = 0x80000012L;
constexpr long vbInactiveCaptionText = 0x80000013L;
constexpr long vb3DHighlight = 0x80000014L;
constexpr long vb3DDKShadow = 0x80000015L;
constexpr long vb3DLight = 0x80000016L;
constexpr long vbInfoText = 0x80000017L;
constexpr long vbInfoBackground = 0x80000018L;

// A VB colour as a QColor; accepts the system colours both as positive
// numbers and as the negative 32-bit values the code may carry. An unknown
// system index gives an invalid QColor.
QColor toQColor(long vbColour);
// A QColor as a VB colour (&H00BBGGRR).
long toVbColour(const QColor& colour);

// BackColor and ForeColor of a control.
void setBackColor(QWidget* control, long vbColour);
void setForeColor(QWidget* control, long vbColour);

} // namespace palvo::forms
