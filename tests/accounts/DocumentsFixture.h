#pragma once

// The voucher organisation (its template holds the document tables as the
// structure upgrade makes them) with a letterhead in Company, helpers that write templates and
// documents the way the windows do and read them back, and the main window
// up for the menu roads.

#include "VoucherFixture.h"

#include "common/Connections.h"
#include "grid/ZeroDave.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"
#include "shell/WindowTab.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <sqlite3.h>

#include <utility>

namespace palvo::controls {
// Where a cell of a grid stands on its viewport (the window tests only).
class ZeroDaveTestAccess {
public:
    static QRect windowCellRect(const ZeroDave& g, int row, int col)
    {
        int left = 0, right = 0;
        g.GetColumnRect(col, left, right);
        return QRect(left, g.RowTop(row), right - left, g.RowAt(row).Height);
    }
    static QPoint documentsCellCentre(const ZeroDave& g, int row, int col)
    {
        const auto& c = g.ColumnTable[size_t(col)];
        return QPoint(c.Left + c.PixelWidth / 2, g.RowTop(row) + g.RowAt(row).Height / 2);
    }
};
} // namespace palvo::controls

namespace palvo::test {

using Columns = QList<std::pair<QString, QString>>;

class DocumentsTest : public VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        // The company list with its staging tables.
        QFile::copy(shareFolder() + QStringLiteral("/Rivaveved12.mdb"), programFolder.file(QStringLiteral("Rivaveved12.mdb")));
        QFile::setPermissions(programFolder.file(QStringLiteral("Rivaveved12.mdb")), QFile::ReadOwner | QFile::WriteOwner);
        db().Execute(QStringLiteral("Delete From Company"));
        db().Execute(QStringLiteral(
            "Insert Into Company (CompanyName, Address, Address2, City, Phone, Mobile, Email, TINNo, CSTNo, DealsIn)"
            " Values ('St Mark Church', 'Main Road', 'Near Park', 'Pune', '020-111', '98220', 'office@stmark.example',"
            " 'TIN77', 'CST88', 'Worship')"));
    }

    // A template's rows as the template window writes them.
    double addTemplate(const QString& name, const Columns& columns, const QString& path = QString())
    {
        const QVariant largest = value(QStringLiteral("Select Max(TemplateID) From Template"));
        const double id = largest.isNull() ? 1 : largest.toDouble() + 1;
        for (int i = 0; i < columns.size(); ++i)
            db().Execute(QStringLiteral("Insert Into Template (TemplateID, TemplateName, OM1, OT1, OT2, SerialOrder)"
                                        " Values (?, ?, ?, ?, ?, ?)"),
                         {id, name, path, columns[i].first, columns[i].second, i + 1});
        return id;
    }

    // A document's rows as the issue window writes them; returns its identifier.
    double addDocument(double templateId, const QString& templateName, const QVariant& number, const Columns& values)
    {
        const QVariant largest = value(QStringLiteral("Select Max(DocumentID) From Document"));
        const double id = largest.isNull() ? 1 : largest.toDouble() + 1;
        db().Execute(QStringLiteral("Insert Into Document (DocumentID, TemplateID, TemplateName, VchNo, NoOfFields)"
                                    " Values (?, ?, ?, ?, ?)"),
                     {id, templateId, templateName, number, values.size()});
        for (const auto& [entry, v] : values)
            db().Execute(QStringLiteral("Insert Into DocumentDetails (DocumentID, TemplateID, TemplateName, VchNo, Entry,"
                                        " Value) Values (?, ?, ?, ?, ?, ?)"),
                         {id, templateId, templateName, number, entry, v.isNull() ? QVariant() : QVariant(v)});
        return id;
    }

    // "Entry=Value" of a document's details, in the order written.
    QStringList details(double documentId)
    {
        QStringList out;
        auto rs = db().OpenRecordset(QStringLiteral("Select Entry, Value From DocumentDetails Where DocumentID = ?"),
                                     {documentId});
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString() + u'=' + rs->Fields(1).Value().toString();
        return out;
    }

    // Every row of the given tables, for "nothing changed" comparisons.
    QStringList rowsOf(std::initializer_list<const char*> tables)
    {
        QStringList rows;
        for (const char* table : tables) {
            auto rs = db().OpenRecordset(QStringLiteral("Select * From ") + QLatin1String(table));
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList cells{QLatin1String(table)};
                for (int i = 0; i < rs->FieldCount(); ++i)
                    cells << rs->Fields(i).Value().toString();
                rows << cells.join(u'|');
            }
        }
        return rows;
    }

    // Runs SQL on the organisation file through a connection of its own (triggers).
    void raw(const char* sql)
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + QStringLiteral("/Dazozorovi12.mdb")).constData(), &h), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(h);
    }

    // The position "Clerk" with the "Documents" "View" right refused.
    void refuseDocuments()
    {
        session().CurrentUserPosition = QStringLiteral("Clerk");
        db().Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [View]) Values ('Clerk', 'Documents', 'N')"));
    }

    static QStringList listed(forms::ListView* list, int column)
    {
        QStringList out;
        for (int i = 1; i <= list->ListItemsCount(); ++i)
            out << (column == 0 ? list->ListItems(i).Text() : list->ListItems(i).SubItems(column));
        return out;
    }
    // A double-click on a row of a grid, as the user makes it.
    static void doubleClickRow(controls::ZeroDave* g, int row)
    {
        g->Refresh();
        doubleClick(g->viewport(), controls::ZeroDaveTestAccess::documentsCellCentre(*g, row, 0));
        settle();
    }
    static QStringList gridRows(controls::ZeroDave* grid)
    {
        QStringList out;
        for (int r = 0; r < grid->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->Cols(); ++c)
                cells << grid->CellText(r, c);
            out << cells.join(u'|');
        }
        return out;
    }
};

class DocumentRoad : public OnMainWindow<DocumentsTest> {
protected:
    template <class T>
    QList<T*> openOf(const char* name)
    {
        QList<T*> out;
        for (forms::Form* f : open(name))
            out << static_cast<T*>(f);
        return out;
    }
    template <class T>
    T* only(const char* name)
    {
        const QList<T*> all = openOf<T>(name);
        EXPECT_EQ(all.size(), 1) << name;
        return all.isEmpty() ? nullptr : all.back();
    }
    // Brings an open window forward again, as a click on it would.
    void activate(forms::Form* w)
    {
        w->subWindow()->mdiArea()->setActiveSubWindow(w->subWindow());
        settle();
    }
};

} // namespace palvo::test
