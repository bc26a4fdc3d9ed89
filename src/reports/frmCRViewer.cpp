/*
 * Shows the report whose number the session holds, either as a drawn report or as text pages.
 * ShowReportByNumber looks the number up in the catalogue, then takes an external report file with
 * a company-list table, or a design with a staging table of the organisation database.
 * ShowReportByNumberText lays the design out, turns it into text and keeps the pages for saveText.
 * Drawn designs are held in designs_ after their first use, and rows are passed to the viewer
 * through shared pointers. Session values must be set before the window loads, since Form_Load
 * shows the report at once.
 */
#include "reports/frmCRViewer.h"

#include "reports/ReportCatalogue.h"
#include "reports/ReportDesigns.h"
#include "reports/ReportSections.h"
#include "reports/TextPages.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/WaitCursor.h"
#include "platform/report/Layout.h"
#include "platform/report/RecordsetSource.h"
#include "platform/sys/Folders.h"
#include "platform/vb/vb.h"

#include <QDir>
#include <QPushButton>
#include <QToolButton>

namespace palvo {

namespace {

// The company-list tables report files are fed from.
bool isExternalStagingTable(const QString& table)
{
    // Letter case is ignored, so "PRINTING1" is accepted; the name is then used as the caller
    // wrote it.
    static const QStringList known = {QStringLiteral("Printing"), QStringLiteral("Printing1"),
                                      QStringLiteral("Printing3")};
    return known.contains(table, Qt::CaseInsensitive);
}

} // namespace

frmCRViewer::frmCRViewer()
{
    setCaption(QStringLiteral("Report"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    CRViewer1 = new report::ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    // The viewer covers the whole window, the close button beneath it.
    CRViewer1->setAutoFillBackground(true);
    // The command belongs to the viewer, so the viewer has to exist first. It stays hidden until
    // showText has pages to save.
    cmdSaveText = CRViewer1->addCommand(QStringLiteral("cmdSaveText"), QStringLiteral("Save as &Text..."),
                                        QStringLiteral("Save the report as a text file"));
    cmdSaveText->hide();
    resize(900, 640);
    hooks(cmdClose).Click = [this] { Unload(); };
    connect(cmdSaveText, &QToolButton::clicked, this, [this] { forms::guard(this, [this] { saveText(); }); });
}

void frmCRViewer::Form_Load()
{
    forms::guard(this, [this] {
        OpenOrganisationDatabase();
        ShowReportByNumber();
    });
}

void frmCRViewer::Form_Activate() { RegMDIChild(this); }

void frmCRViewer::resizeEvent(QResizeEvent* e)
{
    forms::Form::resizeEvent(e);
    forms::guard(this, [this] { CRViewer1->setGeometry(rect()); });
}

const report::Design* frmCRViewer::heldDesign(const QString& name) const
{
    // Looks only at the designs already held and loads nothing; drawnDesign is the one that
    // searches. The pointer leads into designs_, so it must not be kept beyond changes to that
    // container.
    const auto it = designs_.constFind(name);
    return it == designs_.cend() ? nullptr : &*it;
}

const report::Design* frmCRViewer::drawnDesign(const QString& name)
{
    if (const auto it = designs_.constFind(name); it != designs_.cend())
        return &*it;
    // Only a design that was found is stored. A name without one is searched again on each call,
    // so a file added later is still picked up, whereas a change to a design already held is not
    // seen.
    if (std::optional<report::Design> drawn = findReportDesign(name))
        return &*designs_.insert(name, *drawn);
    return nullptr;
}

report::Design frmCRViewer::designFor(const QString& name, const report::DataSet& rows)
{
    if (const report::Design* drawn = drawnDesign(name))
        return *drawn;
    // Not drawn yet: the table depends on the rows, so nothing is kept.
    return stagingTableDesign(name, rows);
}

std::shared_ptr<const report::DataSet> frmCRViewer::readStaging(const QString& table,
                                                                 const std::optional<QStringList>& columns)
{
    dao::Database& db = require(connections().OrganisationDatabase);
    // This table is narrowed to the one row chosen in the session, with the id passed as a
    // parameter. The column list is not used here: the row comes with all its columns.
    if (table == u"FormVat2") {
        auto rs = db.OpenRecordset(QStringLiteral("Select * From FormVat2 Where FormVat2ID = ?"),
                                   {session().SelectedFormVat2ID});
        return std::make_shared<const report::DataSet>(report::dataSetFrom(*rs));
    }
    // No list means the whole table, which is different from an empty list.
    if (columns)
        return std::make_shared<const report::DataSet>(report::readStagingTable(db, table, *columns));
    return std::make_shared<const report::DataSet>(report::readStagingTable(db, table));
}

void frmCRViewer::ShowReportByNumber()
{
    forms::WaitCursor wait;
    try {
        OpenOrganisationDatabase();
        // A request never shows the report of the one before, and its rows
        // (and their temporary file) go before the next are read.
        CRViewer1->clear();
        // The viewer was handed shares of these rows, so it is cleared before the members let go
        // of theirs; while any share is left, the rows stay in memory.
        ReportRecordset.reset();
        ExternalReportRecordset.reset();
        setCaption(QStringLiteral("Report"));
        textPages_.clear();
        cmdSaveText->hide();
        const std::optional<CatalogueEntry> entry = findReport(int(session().ReportNumber));
        if (entry && entry->source == StagingSource::External) {
            // ExternalReport is read only after OpenExternalReport has returned true, as that is
            // when it has been filled for this request. On false the viewer stays cleared.
            if (OpenExternalReport(session().ExternalReportFile, session().ExternalReportTable))
                CRViewer1->showReport(*ExternalReport, ExternalReportRecordset);
        } else if (entry) {
            // A drawn design reads only its own columns of the wide table.
            const report::Design* drawn = entry->hasDesign() ? drawnDesign(entry->design) : nullptr;
            // Without a drawn design all columns are read, because stagingTableDesign builds its
            // table from whatever the rows hold. The lookup happens before the read for this
            // reason: the design decides the columns.
            ReportRecordset = readStaging(entry->stagingTable(),
                                          drawn ? report::columnsRead(*drawn) : std::optional<QStringList>());
            // A number without a design shows an empty viewer.
            if (entry->hasDesign()) {
                // A drawn design comes from designs_ this time, not from its builder or file
                // again, so it is the same one the columns were chosen by.
                const report::Design design = designFor(entry->design, *ReportRecordset);
                // The window is titled with the report it shows.
                setCaption(design.title.isEmpty() ? QStringLiteral("Report") : design.title);
                CRViewer1->showReport(design, ReportRecordset);
            }
        }
        wait.restore();
        CRViewer1->setZoom(report::ReportViewer::kDefaultZoom);
    } catch (const vb::Error& e) {
        // The cursor is put back before the message opens, or the user would face the box with the
        // wait cursor. Only vb::Error is handled here; other exceptions go on to the caller.
        wait.restore();
        ShowError(double(e.Number()), e.Description());
    }
}

void frmCRViewer::ShowReportByNumberText()
{
    forms::WaitCursor wait;
    try {
        OpenOrganisationDatabase();
        const std::optional<CatalogueEntry> entry = findReport(int(session().ReportNumber));
        if (entry && entry->inTextList) {
            // The whole table is read, since the design is chosen only afterwards and may turn out
            // to be the generic one, which needs every column.
            ReportRecordset = readStaging(entry->stagingTable());
            // Listed without a text design: the number's own design, if any.
            const QString name = entry->textDesign.isEmpty() ? entry->design : entry->textDesign;
            if (!name.isEmpty())
                showText(designFor(name, *ReportRecordset), ReportRecordset);
        }
        wait.restore();
        CRViewer1->setZoom(report::ReportViewer::kDefaultZoom);
    } catch (const vb::Error& e) {
        wait.restore();
        ShowError(double(e.Number()), e.Description());
    }
}

void frmCRViewer::showText(const report::Design& design, std::shared_ptr<const report::DataSet> rows)
{
    // The layout is done once and used twice: its elements give the text, and its title, page
    // layout and page size carry over to the text document.
    const report::Document laidOut = report::layout(design, *rows);
    QStringList pages = palvo::textPages(laidOut);
    CRViewer1->setDocument(std::make_shared<const report::Document>(textDocument(pages, laidOut)), std::move(rows));
    // The pages are moved only after textDocument has read them. Keeping them means saveText
    // writes the same lines the viewer shows, without laying the report out again.
    textPages_ = std::move(pages);
    cmdSaveText->show();
}

bool frmCRViewer::saveText()
{
    // False stands for nothing to save, a cancelled dialog and a failed write alike; only the last
    // shows a message. True means the file has been written.
    if (textPages_.isEmpty())
        return false;
    const QString path = forms::dialogs().GetSaveFileName(QStringLiteral("Save as Text"), sys::DocumentsFolder(),
                                                          QStringLiteral("Text Files (*.txt)"));
    if (path.isEmpty())
        return false;
    QString error;
    if (!writeTextFile(textPages_, path, &error)) {
        forms::dialogs().MsgBox(QStringLiteral("The report could not be saved to %1: %2")
                                    .arg(QDir::toNativeSeparators(path), error),
                                vb::vbExclamation);
        return false;
    }
    return true;
}

bool frmCRViewer::OpenExternalReport(const QString& fileName, const QString& tableName, const QString& sectionName1,
                                     const QString& sectionName2, const QStringList& fieldNames)
{
    // The table goes into the statement: only the staging tables are taken.
    if (!isExternalStagingTable(tableName))
        vb::Raise(vb::err::TableNotFound,
                  QStringLiteral("The Microsoft Jet database engine cannot find the input table or query '%1'.")
                      .arg(tableName));
    OpenCompanyListDatabase();
    if (!connections().CompanyListDatabase)
        return false;
    // The design is loaded before the rows, so a refused or missing report file raises while
    // ExternalReportRecordset is still untouched.
    report::Design design = loadReportFile(fileName);
    ExternalReportRecordset =
        std::make_shared<const report::DataSet>(report::readStagingTable(*connections().CompanyListDatabase, tableName));
    ApplyReportFontOverride(design, sectionName1, sectionName2, fieldNames);
    return true;
}

void frmCRViewer::ApplyReportFontOverride(const report::Design& report, const QString& sectionName1,
                                          const QString& sectionName2, const QStringList& fieldNames)
{
    // The changes go into a copy that replaces ExternalReport only at the end. If a section name
    // is unknown, reportSection raises and the former report stays whole; the caller may also pass
    // ExternalReport itself.
    report::Design d = report;
    overrideFieldFonts(d, sectionName1, fieldNames);
    overrideFieldFonts(d, sectionName2, fieldNames);
    ExternalReport = std::move(d);
}

} // namespace palvo
