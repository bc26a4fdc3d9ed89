#pragma once

// What the three document windows share: the "Documents" right that opens
// them, the template list, the template window F3 opens, and the identifier
// of a new template.

#include <QString>

class QComboBox;

namespace palvo {

namespace dao {
class Database;
}

// The current position may open the document windows ("Documents" "View" not "N").
bool documentsAllowed();

// One above the largest TemplateID of Template and of Document, so that the
// documents of a deleted template never join a new one; 1 for none.
double NewTemplateID(dao::Database& db);

// Fills a template list: the distinct templates by name, nothing selected.
void FillTemplateCombo(QComboBox* combo);

// F3 on a template list: a new template window.
void OpenTemplateWindow();

// The files the template window's Browse offers.
extern const QString kReportFileFilter;

} // namespace palvo
