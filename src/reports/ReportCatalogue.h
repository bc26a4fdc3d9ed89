#pragma once

// The report catalogue: what each report number shows. A printing window
// fills the staging table, sets ReportNumber and asks for the report window,
// which looks the number up here. Each number names one design (or none) and
// the table that feeds it; the text-printer dispatch has a design of its own
// for some numbers.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace palvo {

enum class StagingSource {
    Printing,    // Printing of the organisation database
    Printing2,   // Printing2 of the organisation database
    FormVat2,    // the FormVat2 rows of SelectedFormVat2ID
    External,    // ExternalReportTable of the company-list database (1001)
};

struct CatalogueEntry {
    short number = 0;
    QString design;       // empty: the number has no design
    StagingSource source = StagingSource::Printing;
    // The text-printer dispatch: whether it lists the number, and its design
    // there (empty: listed without a design).
    bool inTextList = false;
    QString textDesign;

    bool hasDesign() const { return !design.isEmpty(); }
    // The table the rows are read from ("Printing", "Printing2", "FormVat2").
    QString stagingTable() const;
};

// Every row, in number order.
const std::vector<CatalogueEntry>& reportCatalogue();

// The row of `number`; none for a number outside the catalogue.
std::optional<CatalogueEntry> findReport(int number);

// The number the external report file path uses.
inline constexpr short kExternalReportNumber = 1001;

} // namespace palvo
