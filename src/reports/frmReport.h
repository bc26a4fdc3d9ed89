#pragma once

// The two "Catalogue" windows: IdentityCard.rpt of the program folder with a
// picture on each row. frmReport feeds it from the company-list Printing,
// frmReport1 from Vavu of the barcode database. Nothing opens either.

#include "platform/forms/Form.h"
#include "platform/report/DataSet.h"
#include "platform/report/Design.h"
#include "platform/report/ReportViewer.h"

#include <memory>
#include <optional>

namespace palvo {

class CatalogueWindow : public forms::Form {
    Q_OBJECT
public:
    CatalogueWindow();
    report::ReportViewer* CRViewer1;
    std::optional<report::Design> catalogueReport;
    std::shared_ptr<const report::DataSet> catalogueRecordset;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void Form_Unload() override;
};

class frmReport : public CatalogueWindow {
    Q_OBJECT
protected:
    void Form_Load() override;

private:
    void OpenCatalogueReport();
};

class frmReport1 : public CatalogueWindow {
    Q_OBJECT
protected:
    void Form_Load() override;
    void Form_Unload() override;
};

} // namespace palvo
