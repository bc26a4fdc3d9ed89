#pragma once

// The report window: one shared instance that shows the report a printing
// window has prepared. Its load looks ReportNumber up in the catalogue, reads
// the number's staging table, binds the number's design to the rows and
// shows it at 115 per cent; 1001 shows an external report file fed from a
// staging table of the company-list database. Paging, zoom, printing and
// export are the viewer's own.

#include "platform/forms/Form.h"
#include "platform/report/DataSet.h"
#include "platform/report/Design.h"
#include "platform/report/ReportViewer.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

class QPushButton;
class QToolButton;

namespace palvo {

class frmCRViewer : public forms::Form {
    Q_OBJECT
public:
    frmCRViewer();

    report::ReportViewer* CRViewer1;
    QPushButton* cmdClose;       // beneath the viewer, as the window has it
    QToolButton* cmdSaveText;    // on the viewer's bar while a text report shows

    // The main dispatch, which the load runs; reports its own errors.
    void ShowReportByNumber();
    // The text-printer dispatch: the number's text design as pages of plain
    // text, which can be printed or saved as a text file. Nothing runs it.
    void ShowReportByNumberText();

    // Opens `fileName` (relative to the program folder) as ExternalReport
    // over every row of `tableName` of the company-list database, then gives
    // the fields `fieldNames` of the two sections the override font. Errors
    // reach the caller; false when the company-list database could not be
    // opened (its open has said so).
    bool OpenExternalReport(const QString& fileName, const QString& tableName, const QString& sectionName1 = {},
                            const QString& sectionName2 = {}, const QStringList& fieldNames = {});
    // Makes `report` the ExternalReport with the same override.
    void ApplyReportFontOverride(const report::Design& report, const QString& sectionName1,
                                 const QString& sectionName2, const QStringList& fieldNames);

    // The staging rows of the current showing.
    std::shared_ptr<const report::DataSet> ReportRecordset;
    std::optional<report::Design> ExternalReport;
    std::shared_ptr<const report::DataSet> ExternalReportRecordset;
    // The pages of the text report shown, empty for any other.
    const QStringList& textPages() const { return textPages_; }
    // Writes the text pages to a file chosen in the save dialog.
    bool saveText();

    // The design object of a catalogue design, made on first use.
    const report::Design* heldDesign(const QString& name) const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The design a catalogue name stands for, over these rows.
    report::Design designFor(const QString& name, const report::DataSet& rows);
    // A drawn design, kept once found; none when the name has none.
    const report::Design* drawnDesign(const QString& name);
    // The staging rows; with `columns`, only those are read.
    std::shared_ptr<const report::DataSet> readStaging(const QString& table,
                                                       const std::optional<QStringList>& columns = std::nullopt);
    void showText(const report::Design& design, std::shared_ptr<const report::DataSet> rows);

    QHash<QString, report::Design> designs_;
    QStringList textPages_;
};

} // namespace palvo
