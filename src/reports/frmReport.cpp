/*
 * Shows one report design in two windows that differ in where the rows come from and how they
 * treat a failure. Each load puts a picture handler on one section of the design, reads its rows
 * into a data set, and hands both to the viewer that the base window makes and keeps at its own
 * size. frmReport lets an error stop the load, while frmReport1 runs step by step and carries on
 * past a failed one. Unloading drops the data and the design, and frmReport1 also gives up the
 * shared barcode connection.
 */
#include "reports/frmReport.h"

#include "reports/ReportDesigns.h"
#include "reports/ReportSections.h"

#include "common/Connections.h"
#include "platform/forms/Guard.h"
#include "platform/forms/WaitCursor.h"
#include "platform/report/RecordsetSource.h"

namespace palvo {

namespace {

const QString kCatalogueFile = QStringLiteral("IdentityCard.rpt");

// One step of frmReport1's load: a failure leaves it undone, silently.
template <class F>
void quietly(F&& step)
{
    try {
        step();
    } catch (...) {
    }
}

} // namespace

CatalogueWindow::CatalogueWindow()
{
    setCaption(QStringLiteral("Catalogue"));
    CRViewer1 = new report::ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    resize(900, 640);
}

void CatalogueWindow::resizeEvent(QResizeEvent* e)
{
    forms::Form::resizeEvent(e);
    CRViewer1->setGeometry(rect());
}

void CatalogueWindow::Form_Unload()
{
    catalogueRecordset.reset();
    catalogueReport.reset();
}

void frmReport::Form_Load()
{
    // This must come first: it fills both members, and the design is dereferenced below without a
    // test.
    OpenCatalogueReport();
    forms::WaitCursor wait;
    CRViewer1->showReport(*catalogueReport, catalogueRecordset);
}

void frmReport::OpenCatalogueReport()
{
    OpenCompanyListDatabase();
    catalogueRecordset = std::make_shared<const report::DataSet>(
        report::readStagingTable(require(connections().CompanyListDatabase), QStringLiteral("Printing")));
    report::Design design = loadReportFile(kCatalogueFile);
    // Our engine lays the whole report out at once, so the picture handler
    // is on the section before the report is shown.
    reportSection(design, QStringLiteral("GH1")).onFormat = cataloguePicture;
    // The design becomes the member only once its handler is set, so an error above leaves no
    // half-prepared design behind.
    catalogueReport = std::move(design);
}

void frmReport1::Form_Load()
{
    quietly([] { OpenBarcodeDatabase(); });
    forms::WaitCursor wait;
    quietly([this] { catalogueReport = loadReportFile(kCatalogueFile); });
    quietly([this] {
        if (catalogueReport)
            reportSection(*catalogueReport, QStringLiteral("Section5")).onFormat = barcodePicture;
    });
    // If the query fails, catalogueRecordset stays null and the design is still passed to the
    // viewer with it.
    quietly([this] {
        auto rs = require(connections().BarcodeConnection).OpenRecordset(QStringLiteral("SELECT * FROM Vavu"));
        catalogueRecordset = std::make_shared<const report::DataSet>(report::dataSetFrom(*rs));
    });
    quietly([this] {
        if (catalogueReport)
            CRViewer1->showReport(*catalogueReport, catalogueRecordset);
        CRViewer1->setZoom(1);
    });
}

void frmReport1::Form_Unload()
{
    CatalogueWindow::Form_Unload();
    auto& barcode = connections().BarcodeConnection;
    if (barcode) {
        // Close has its own guard so that the shared pointer is reset even when closing fails.
        quietly([&] { barcode->Close(); });
        barcode.reset();
    }
}

} // namespace palvo
