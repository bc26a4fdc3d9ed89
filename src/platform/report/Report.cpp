/*
 * Lays out a report and sends it to the default printer, a PDF file or a preview. The preview
 * handler and the PDF path are process-wide settings, read at the moment of each run, so they must
 * be set beforehand. Printing that fails raises an error, whichever way it goes.
 */
#include "platform/report/Report.h"

#include "platform/forms/WaitCursor.h"
#include "platform/vb/Error.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace palvo::report {

namespace {

// A function-local static is built on first use, so a handler can be installed even during static
// initialization.
PreviewHandler& previewHandler()
{
    static PreviewHandler h;
    return h;
}

QString& redirect()
{
    static QString path;
    return path;
}

} // namespace

void setPreviewHandler(PreviewHandler handler) { previewHandler() = std::move(handler); }

void setPrintRedirect(const QString& pdfFile) { redirect() = pdfFile; }

QString printRedirect() { return redirect(); }

void printWithoutDialog(const Document& doc)
{
    if (!redirect().isEmpty()) {
        QString error;
        if (!writePdf(doc, redirect(), &error))
            vb::Raise(vb::err::InvalidProcedureCall, QStringLiteral("The report could not be written to %1: %2").arg(redirect(), error));
        return;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        vb::Raise(vb::err::InvalidProcedureCall, QStringLiteral("No printer is set up to print the report on."));
    QPrinter printer(info, QPrinter::HighResolution);
    // Also clears any page range, so the whole document is printed.
    preparePrinter(doc, printer);
    if (!print(doc, printer))
        vb::Raise(vb::err::InvalidProcedureCall, QStringLiteral("The report could not be sent to the printer %1.").arg(info.printerName()));
}

void run(const Design& design, std::shared_ptr<const DataSet> rows, Destination destination)
{
    // The busy cursor covers layout and direct printing, and is gone before a preview opens.
    std::shared_ptr<const Document> doc;
    {
        const forms::WaitCursor busy;
        doc = std::make_shared<const Document>(layoutPaged(design, rows));
        if (destination == Destination::Printer) {
            printWithoutDialog(*doc);
            return;
        }
    }
    // The handler receives no design; the viewer below does, and uses it for its CSV export.
    if (previewHandler()) {
        previewHandler()(std::move(doc), std::move(rows));
        return;
    }
    // The window has no parent and deletes itself when closed.
    auto* viewer = new ReportViewer;
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(doc->title);
    viewer->setDocument(std::move(doc), std::move(rows), std::make_shared<const Design>(design));
    viewer->resize(900, 700);
    viewer->show();
}

} // namespace palvo::report
