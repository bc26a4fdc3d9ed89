#pragma once

namespace palvo {

// Registers the report windows by their form names: the report window
// frmCRViewer (one instance), the bill formats frmDesign, the print slip
// frmPrintBill and the catalogue windows frmReport and frmReport1, and the
// per-row picture handlers the report files name. Calling it again changes
// nothing.
void registerReportsForms();

} // namespace palvo
