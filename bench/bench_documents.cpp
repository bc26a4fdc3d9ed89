// The document windows on the generated organisation of 10,000 vouchers with,
// in a folder of its own, a template of 10 columns with 5,000 documents and
// two of 5 columns with 7,500 each: the issue book's OK (paged) and a page
// step, the full display of 5,000 against one SQLite statement giving the
// same cells, and a document's save, update and list of earlier values.
// Targets: OK and a page step under 100 ms; the full display within 2 times
// the plain statement; save, update and the earlier values under 20 ms.

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "accounts/AccountsForms.h"
#include "accounts/frmManualInvoice.h"
#include "accounts/frmManualInvoiceRegister.h"
#include "common/Connections.h"
#include "common/PageStrip.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormRegistry.h"
#include "schema/UpdateDatabaseStructure.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace palvo;
using namespace palvo::bench;

constexpr int Vouchers = 10000;

struct Shape {
    int templateId;
    const char* name;
    int columns;
    int documents;
};
constexpr Shape kTemplates[] = {{1, "Certificate", 10, 5000}, {2, "Letter", 5, 7500}, {3, "Receipt", 5, 7500}};

void step(sqlite3_stmt* st)
{
    sqlite3_step(st);
    sqlite3_reset(st);
}

void addDocuments(sqlite3* db)
{
    std::mt19937 rng(20240403);
    exec(db, "BEGIN");
    sqlite3_stmt* tpl = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Template (TemplateID, TemplateName, SerialOrder, OT1, OT2, OM1) VALUES (?, ?, ?, ?, ?, '')",
                       -1, &tpl, nullptr);
    sqlite3_stmt* doc = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Document (DocumentID, TemplateID, TemplateName, VchNo, NoOfFields) VALUES (?, ?, ?, ?, ?)",
                       -1, &doc, nullptr);
    sqlite3_stmt* det = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO DocumentDetails (DocumentID, TemplateID, TemplateName, VchNo, Entry, Value)"
                           " VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &det, nullptr);
    int id = 0;
    for (const Shape& s : kTemplates) {
        for (int c = 1; c <= s.columns; ++c) {
            const std::string column = "Column " + std::to_string(c);
            sqlite3_bind_int(tpl, 1, s.templateId);
            sqlite3_bind_text(tpl, 2, s.name, -1, SQLITE_STATIC);
            sqlite3_bind_int(tpl, 3, c);
            sqlite3_bind_text(tpl, 4, column.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(tpl, 5, "", -1, SQLITE_STATIC);
            step(tpl);
        }
        for (int d = 1; d <= s.documents; ++d) {
            ++id;
            sqlite3_bind_int(doc, 1, id);
            sqlite3_bind_int(doc, 2, s.templateId);
            sqlite3_bind_text(doc, 3, s.name, -1, SQLITE_STATIC);
            sqlite3_bind_int(doc, 4, d);
            sqlite3_bind_int(doc, 5, s.columns);
            step(doc);
            for (int c = 1; c <= s.columns; ++c) {
                const std::string column = "Column " + std::to_string(c);
                const std::string value = "Value " + std::to_string(rng() % 400) + " of " + std::to_string(c);
                sqlite3_bind_int(det, 1, id);
                sqlite3_bind_int(det, 2, s.templateId);
                sqlite3_bind_text(det, 3, s.name, -1, SQLITE_STATIC);
                sqlite3_bind_int(det, 4, d);
                sqlite3_bind_text(det, 5, column.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(det, 6, value.c_str(), -1, SQLITE_TRANSIENT);
                step(det);
            }
        }
    }
    sqlite3_finalize(tpl);
    sqlite3_finalize(doc);
    sqlite3_finalize(det);
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
}

// The generated organisation with the documents; made on first use.
QString documentsOrganisation()
{
    if (baseTemplate().isEmpty())
        return {};
    const GeneratedFolder made(QStringLiteral("documents-data/N%1").arg(Vouchers));
    if (made.current())
        return made.folder();
    made.start(organisation(Vouchers, false) + QStringLiteral("/Dazozorovi12.mdb"));
    resetConnections();
    connections().OrganisationFolder = made.folder();
    OpenOrganisationDatabase();
    CreateTemplateTable(connections().OrganisationDatabase);
    CreateDocumentTable(connections().OrganisationDatabase);
    CreateDocumentDetailsTable(connections().OrganisationDatabase);
    resetConnections();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(made.file()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    addDocuments(db);
    sqlite3_close(db);
    return made.finish();
}

// A copy of it to write in, gone with the object.
struct WritableCopy {
    QTemporaryDir dir;
    bool make(benchmark::State& state)
    {
        const QString source = documentsOrganisation();
        if (source.isEmpty() || !dir.isValid()
            || !QFile::copy(source + QStringLiteral("/Dazozorovi12.mdb"), dir.filePath(QStringLiteral("Dazozorovi12.mdb")))) {
            state.SkipWithError("the generated organisation could not be copied");
            return false;
        }
        QFile::setPermissions(dir.filePath(QStringLiteral("Dazozorovi12.mdb")), QFile::ReadOwner | QFile::WriteOwner);
        return openOrganisation(state, dir.path());
    }
};

template <class T>
T* loaded(const char* name)
{
    auto* w = static_cast<T*>(forms::newForm(QString::fromLatin1(name)));
    w->Load();
    return w;
}

void unload(forms::Form* w)
{
    w->Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmManualInvoiceRegister* bookOn(int templateId)
{
    auto* w = loaded<frmManualInvoiceRegister>("frmManualInvoiceRegister");
    w->resize(1000, 700);
    forms::setListIndex(w->cboTemplateName, FindComboIndexById(w->cboTemplateName, templateId));
    return w;
}

QString bookFile() { return documentsOrganisation() + QStringLiteral("/Dazozorovi12.mdb"); }

// The cells of the documents of one page straight on SQLite, through the
// DocumentID index, as the page's own statement reads them (the page's
// identifiers written into the statement).
double pageCellsMs(const frmManualInvoiceRegister* w, long page)
{
    QStringList ids;
    const size_t first = size_t(18 * page);
    for (size_t i = first; i < std::min(w->result().size(), first + 18); ++i)
        ids << QString::number(w->result()[i].DocumentID);
    const QByteArray sql = "SELECT DocumentID, Entry, Value FROM DocumentDetails WHERE DocumentID IN ("
                           + ids.join(u',').toLatin1() + ")";
    long rows = 0;
    return rawQueryMs(bookFile(), sql.constData(), {}, &rows);
}

// OK lists the first page of the template's documents found by the search.
// The yardstick: the fastest plain statement giving the documents found, in
// order (the search as a statement, or the template's documents read from
// Document's (TemplateID, VchNo) index), and the first page's cells.
void BM_BookOK(benchmark::State& state)
{
    if (!openOrganisation(state, documentsOrganisation()))
        return;
    frmManualInvoiceRegister* w = bookOn(1);
    state.counters["ms"] = meanMs(state, [&] { w->cmdOK_Click(); });
    long found = 0;
    int form = 0;
    const double rawMs =
        fastestRawQueryMs(bookFile(),
                          {"SELECT DISTINCT DocumentID, TemplateName, VchNo FROM DocumentDetails WHERE TemplateID = ?1"
                           " AND Entry LIKE 'Column 1%' AND Value IS NOT NULL ORDER BY VchNo, DocumentID",
                           "SELECT DocumentID, TemplateName, VchNo FROM Document WHERE TemplateID = ?1"
                           " ORDER BY VchNo, DocumentID"},
                          {1}, &found, &form)
        + pageCellsMs(w, 0);
    state.counters["found"] = double(w->result().size());
    state.counters["raw_found"] = double(found);
    state.counters["found_form"] = form;
    state.counters["rows"] = w->Grid->Rows();
    state.counters["raw_ms"] = rawMs;
    state.counters["ratio"] = state.counters["ms"] / rawMs;
    unload(w);
    closeOrganisation(state);
}

// A page step reads the cells of the page's 18 documents of the kept result;
// the yardstick reads the same cells of the same pages.
void BM_BookPageStep(benchmark::State& state)
{
    if (!openOrganisation(state, documentsOrganisation()))
        return;
    frmManualInvoiceRegister* w = bookOn(1);
    w->cmdOK_Click();
    long page = 0;
    std::vector<long> pages;
    state.counters["ms"] = meanMs(state, [&] {
        page = (page + 37) % 270;
        pages.push_back(page);
        w->ShowDocumentsPage(page);
    });
    double rawMs = 0;
    for (long p : pages)
        rawMs += pageCellsMs(w, p);
    rawMs /= double(std::max<size_t>(pages.size(), 1));
    state.counters["rows"] = w->Grid->Rows();
    state.counters["raw_ms"] = rawMs;
    state.counters["ratio"] = state.counters["ms"] / rawMs;
    unload(w);
    closeOrganisation(state);
}

void BM_BookFullDisplay(benchmark::State& state)
{
    const QString folder = documentsOrganisation();
    if (!openOrganisation(state, folder))
        return;
    frmManualInvoiceRegister* w = bookOn(1);
    w->cmdOK_Click();
    w->chkFastSearch->setValue(forms::vbUnchecked);
    // The yardstick: the fastest of the plain statements giving the cells of
    // the documents in the book's order, one row a cell or one row a document
    // with its values joined. The fastest (the last): the template's documents
    // from Document's (TemplateID, VchNo) index, each one's values joined
    // through the DocumentID index of its value rows, about 0.7 times the
    // grouped value rows of the template and 0.8 times one row a cell.
    const QString file = folder + QStringLiteral("/Dazozorovi12.mdb");
    const char* const byCell[] = {
        "SELECT DocumentID, VchNo, Entry, Value FROM DocumentDetails WHERE TemplateID = ?1 ORDER BY VchNo, DocumentID",
        "SELECT DocumentID, VchNo, Entry, Value FROM DocumentDetails NOT INDEXED WHERE TemplateID = ?1"
        " ORDER BY VchNo, DocumentID",
        "SELECT v.DocumentID, v.VchNo, v.Entry, v.Value FROM Document d JOIN DocumentDetails v"
        " ON v.DocumentID = d.DocumentID WHERE d.TemplateID = ?1 ORDER BY d.VchNo, d.DocumentID"};
    const char* const byDocument[] = {
        "SELECT DocumentID, VchNo, group_concat(Value, char(9)) FROM DocumentDetails WHERE TemplateID = ?1"
        " GROUP BY DocumentID ORDER BY VchNo, DocumentID",
        "SELECT DocumentID, VchNo, group_concat(Value, char(9)) FROM DocumentDetails NOT INDEXED WHERE TemplateID = ?1"
        " GROUP BY DocumentID ORDER BY VchNo, DocumentID",
        "SELECT d.DocumentID, d.VchNo, group_concat(v.Value, char(9)) FROM Document d JOIN DocumentDetails v"
        " ON v.DocumentID = d.DocumentID WHERE d.TemplateID = ?1 GROUP BY d.DocumentID ORDER BY d.VchNo, d.DocumentID",
        "SELECT d.DocumentID, d.VchNo, (SELECT group_concat(v.Value, char(9)) FROM DocumentDetails v"
        " WHERE v.DocumentID = d.DocumentID) FROM Document d WHERE d.TemplateID = ?1 ORDER BY d.VchNo, d.DocumentID"};
    long cellRows = 0, documentRows = 0;
    int cellForm = 0, documentForm = 0;
    const double cellMs = fastestRawQueryMs(file, {byCell[0], byCell[1], byCell[2]}, {1}, &cellRows, &cellForm);
    const double documentMs = fastestRawQueryMs(file, {byDocument[0], byDocument[1], byDocument[2], byDocument[3]}, {1},
                                                &documentRows, &documentForm);
    // The processor time too, steadier on a busy machine.
    const Times raw = rawTimes(file, cellMs < documentMs ? byCell[cellForm] : byDocument[documentForm], {1});
    state.counters["cell_form"] = cellForm;
    state.counters["document_form"] = documentForm;
    const Times measured = meanTimes(state, [&] { w->DoSearch(); });
    state.counters["rows"] = w->Grid->Rows();
    state.counters["raw_rows"] = double(cellRows);
    state.counters["raw_cell_ms"] = cellMs;
    state.counters["raw_document_ms"] = documentMs;
    state.counters["ms"] = measured.ms;
    setRatios(state, measured, {std::min(cellMs, documentMs), raw.cpuMs});
    unload(w);
    closeOrganisation(state);
}

frmManualInvoice* issueOn(int templateId)
{
    auto* w = loaded<frmManualInvoice>("frmManualInvoice");
    forms::setListIndex(w->cboTemplateName, FindComboIndexById(w->cboTemplateName, templateId));
    return w;
}

void fill(frmManualInvoice* w, int n)
{
    for (int r = 0; r < w->Grid->Rows(); ++r)
        w->Grid->setCellText(r, 1, QStringLiteral("Bench %1 row %2").arg(n).arg(r));
}

void BM_DocumentSave(benchmark::State& state)
{
    WritableCopy copy;
    if (!copy.make(state))
        return;
    frmManualInvoice* w = issueOn(1);
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w->Initialize();
        w->SetGrid(1);
        fill(w, saves);
        state.ResumeTiming();
        w->cmdNew_Click();
        ++saves;
    }
    // The saved message and the print question, nothing more.
    state.counters["boxes_per_save"] = saves ? double(benchDialogs().shown) / saves : 0;
    benchDialogs().shown = 0;
    unload(w);
    closeOrganisation(state);
}

void BM_DocumentUpdate(benchmark::State& state)
{
    WritableCopy copy;
    if (!copy.make(state))
        return;
    frmManualInvoice* w = issueOn(1);
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w->ModifyFields(2500);
        fill(w, saves);
        state.ResumeTiming();
        w->cmdNew_Click();
        ++saves;
    }
    state.counters["boxes_per_save"] = saves ? double(benchDialogs().shown) / saves : 0;
    benchDialogs().shown = 0;
    unload(w);
    closeOrganisation(state);
}

void BM_EarlierValues(benchmark::State& state)
{
    if (!openOrganisation(state, documentsOrganisation()))
        return;
    frmManualInvoice* w = issueOn(1);
    w->SetGrid(1);
    int offered = 0;
    state.counters["ms"] = meanMs(state, [&] {
        w->Grid->ForceCellEdit(3, 1);
        offered = w->cboItemName->count();
        w->cboItemName->hidePopup();
        w->Grid->UpdateCell(false);
    });
    state.counters["offered"] = offered;
    unload(w);
    closeOrganisation(state);
}

BENCHMARK(BM_BookOK)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BookPageStep)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BookFullDisplay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DocumentUpdate)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_EarlierValues)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { registerDocumentForms(); });
}
