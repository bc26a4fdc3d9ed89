#pragma once

// The report engine in one include, and running a design to a destination as
// a window's report control does: preview in the viewer, or straight to the
// default printer with no dialog.

#include "platform/report/DataSet.h"
#include "platform/report/Design.h"
#include "platform/report/DesignFile.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"
#include "platform/report/Render.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/TabularDesign.h"

#include <functional>
#include <memory>

namespace palvo::report {

enum class Destination { Preview = 0, Printer = 1 };

// Shows a laid-out report for preview. The report window installs its own;
// without one, a viewer opens as a window of its own.
using PreviewHandler = std::function<void(std::shared_ptr<const Document>, std::shared_ptr<const DataSet>)>;
void setPreviewHandler(PreviewHandler handler);

// Sends printing without a dialog to a PDF file instead of the default
// printer (tests, and machines without a printer). Empty: the printer.
void setPrintRedirect(const QString& pdfFile);
QString printRedirect();

// Prints on the default printer, or to the redirect file. Raises error 5 with
// a clear text when there is no printer or it does not start.
void printWithoutDialog(const Document& doc);

// Lays the design out over the rows and sends it to the destination. Layout
// errors (vb::Error) reach the caller.
void run(const Design& design, std::shared_ptr<const DataSet> rows, Destination destination);

} // namespace palvo::report
