#pragma once

namespace palvo {

// Shows the report window "frmCRViewer" for the report the printing window
// has prepared (ReportNumber, the Printing rows). A report window still open
// from an earlier hand-off is closed first, so that the window always shows
// the report just prepared. Not modal; errors reach the caller.
void ShowReportViewer();

} // namespace palvo
