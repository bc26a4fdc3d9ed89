#pragma once

// What the three document windows share: the "Documents" right that opens
// them, the template list and the template window F3 opens.

#include <QString>

class QComboBox;

namespace palvo {

// The current position may open the document windows ("Documents" "View" not "N").
bool documentsAllowed();

// Fills a template list: the distinct templates by name, nothing selected.
void FillTemplateCombo(QComboBox* combo);

// F3 on a template list: a new template window.
void OpenTemplateWindow();

// The files the template window's Browse offers.
extern const QString kReportFileFilter;

} // namespace palvo
