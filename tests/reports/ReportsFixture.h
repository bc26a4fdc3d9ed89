/*
 * Builds a fresh program state around each report test and takes it down afterwards. SetUp resets
 * the shared connections and session, opens both databases and then shows the host window. A test
 * typically stages rows, writes a design, calls show with a report number and reads the result
 * with shownText. Connections, session and error handler outlive a single test, so TearDown clears
 * them once the windows are gone.
 */
#pragma once

// An organisation and the company-list database in a temporary program
// folder, the report windows registered in an MDI host, the program's error
// box over scripted boxes, and helpers to stage rows, write design files and
// read what a report shows through pdftotext.

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/ShowReportViewer.h"
#include "platform/dao/dao.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MdiHost.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFixtures.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"
#include "reports/ReportsForms.h"
#include "reports/frmCRViewer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace palvo::test::reports {

using report::test::containsInOrder;

// A derived fixture with its own SetUp must check IsSkipped after calling this one, because a skip
// returns only from the function it is in.
class ReportsTest : public ::testing::Test {
public:
    using Cells = QList<QPair<QString, QVariant>>;

protected:
    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    // Declared after boxes, which it refers to, so that it is destroyed first.
    ScopedDialogs installBoxes{boxes};
    // Owned by the fixture through SetUp and TearDown, and still null if SetUp stopped early.
    forms::MdiHost* host = nullptr;
    QTemporaryDir out;

    void SetUp() override
    {
        // Tested before anything is opened, so a machine without the tool skips the test instead
        // of failing it.
        if (report::test::pdfTool("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        sys::EnsureProgramFolder(shareFolder());
        resetConnections();
        resetSession();
        forms::setErrorHandler([](forms::Form*, long n, const QString& d) { ShowError(double(n), d); });
        registerReportsForms();
        const QString folder = programFolder.file(QStringLiteral("Data 1"));
        ASSERT_TRUE(placeTemplate(folder));
        // The open call takes no argument, so the folder is set on the shared connections
        // beforehand.
        connections().OrganisationFolder = folder;
        OpenOrganisationDatabase();
        // org() dereferences this pointer, so a failed open has to stop SetUp here.
        ASSERT_TRUE(connections().OrganisationDatabase);
        org().Execute(QStringLiteral("Insert Into Company (CompanyName, Address, City, Phone) "
                                     "Values ('St Mark Church', 'Main Road', 'Pune', '020-555')"));
        OpenCompanyListDatabase();
        ASSERT_TRUE(connections().CompanyListDatabase);
        host = new forms::MdiHost;
        host->resize(1100, 760);
        showActive(host);
    }

    void TearDown() override
    {
        // Windows go before the connections are reset, since open forms may still be using the
        // databases.
        unloadAllWindows();
        delete host;
        settle();
        // topLevelWidgets returns its own list, so deleting a viewer does not disturb the loop.
        // Report viewers are deleted here as windows of their own, outside the host.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::ReportViewer*>(w))
                delete w;
        report::setPrintRedirect({});
        forms::setErrorHandler({});
        resetConnections();
        resetSession();
    }

    // Valid only while the connection is open, from the middle of SetUp until TearDown resets it.
    static dao::Database& org() { return *connections().OrganisationDatabase; }
    static dao::Database& companyList() { return *connections().CompanyListDatabase; }

    // Rows into a staging table: each row a list of column = value pairs.
    static void stage(dao::Database& db, const QString& table, const QList<Cells>& rows)
    {
        // The table is emptied first, so it ends up with exactly the given rows, or none for an
        // empty list.
        db.Execute(QStringLiteral("Delete From ") + table);
        for (const Cells& row : rows) {
            QStringList columns, marks;
            QVariantList values;
            for (const auto& [c, v] : row) {
                columns << c;
                // Values travel as parameters, so quotes and Nulls need no escaping, while table
                // and column names go into the SQL as they are. A row with c1 and c2 becomes
                // Insert Into T (c1,c2) Values (?,?). Each row builds its own statement, so rows
                // may name different columns.
                marks << QStringLiteral("?");
                values << v;
            }
            db.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, columns.join(u','), marks.join(u',')),
                       values);
        }
    }

    // The rows of a staging table, each the columns asked joined by "|"
    // (Null as "<null>").
    static QStringList staged(dao::Database& db, const QString& table, const QStringList& columns)
    {
        // Hides the fixture's temporary folder of the same name inside this function.
        QStringList out;
        // There is no Order By, so rows come in whatever order the recordset gives.
        for (auto rs = db.OpenRecordset(QStringLiteral("Select * From ") + table); !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (const QString& c : columns) {
                const QVariant v = rs->Fields(c).Value();
                cells << (vb::IsNull(v) ? QStringLiteral("<null>") : vb::CStr(v));
            }
            out << cells.join(u'|');
        }
        return out;
    }

    // A small design file in the program folder's Reports: a heading from
    // c1 and T16, and a detail line of `columns`.
    void writeDesign(const QString& name, const QString& heading, const QStringList& columns,
                     const QString& detailExtra = {})
    {
        QStringList items;
        double x = 0;
        for (const QString& c : columns) {
            items << QStringLiteral(R"({ "kind": "field", "rect": [%1, 0, 45, 5], "column": "%2" })").arg(x).arg(c);
            // Fields are 45 wide with a gap of 2, starting at 0, 47, 94 and 141. Four end at 186,
            // within the heading's 190.
            x += 47;
        }
        // detailExtra lands directly after the height, so a value must begin with a comma to keep
        // the JSON valid. Names and headings are inserted unescaped and must already suit a JSON
        // string.
        const QString json = QStringLiteral(R"({ "palvoReport": 1, "name": "%1",
  "pageHeader": { "height": 14, "items": [
    { "kind": "text", "rect": [0, 0, 190, 6], "text": "%2" },
    { "kind": "field", "rect": [0, 6, 190, 6], "column": "c1" } ] },
  "detail": { "height": 6 %4, "items": [ %3 ] } })")
                                 .arg(name, heading, items.join(QStringLiteral(", ")), detailExtra);
        writeFile(QStringLiteral("Reports/") + name + QStringLiteral(".json"), json.toUtf8());
    }

    void writeFile(const QString& relative, const QByteArray& bytes)
    {
        const QString path = programFolder.file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A failure here leaves only this helper; the test is marked failed but goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    void writePicture(const QString& relative, QColor colour)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        QDir().mkpath(QFileInfo(programFolder.file(relative)).absolutePath());
        // The format is given outright, so the file is a PNG whatever its suffix.
        ASSERT_TRUE(image.save(programFolder.file(relative), "PNG"));
    }

    // Every page of a document through a PDF file and pdftotext.
    QString pdfText(const report::Document& doc)
    {
        // The counter gives each call its own file, report1.pdf and then report2.pdf, so an
        // earlier one is not overwritten.
        const QString pdf = out.filePath(QStringLiteral("report%1.pdf").arg(++pdfs_));
        QString error;
        // ASSERT_TRUE needs a function returning void, so a failed write is only recorded here.
        EXPECT_TRUE(report::writePdf(doc, pdf, &error)) << error.toStdString();
        QString text;
        for (int p = 1; p <= doc.pageCount(); ++p)
            text += report::test::pdfPageText(pdf, p);
        return text;
    }

    frmCRViewer* viewer()
    {
        const QList<forms::Form*> open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCRViewer"));
        // With several viewers loaded, the first in the registry's list is taken.
        return open.isEmpty() ? nullptr : dynamic_cast<frmCRViewer*>(open.front());
    }

    // ShowReportViewer for `number`; the window it shows.
    frmCRViewer* show(int number)
    {
        // ShowReportViewer takes no argument and finds the report through the session, so the
        // number is set first.
        session().ReportNumber = number;
        ShowReportViewer();
        settle();
        return viewer();
    }

    QString shownText()
    {
        frmCRViewer* v = viewer();
        // No window and no document both read as empty text, so a test expecting no text should
        // check viewer() as well.
        if (!v || !v->CRViewer1->document())
            return {};
        return pdfText(*v->CRViewer1->document());
    }

private:
    int pdfs_ = 0;
};

} // namespace palvo::test::reports
