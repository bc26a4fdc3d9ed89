/*
 * Gives each library test a fresh organisation database in a temporary folder, with three students
 * and a main window over it. SetUp opens the database and sets the user's position before anything
 * is inserted, because the data helpers run on the shared connection and the rights rows are filed
 * under that position. Tests then seed books or rights, open the library window through its menu
 * entry and read its lists back as strings. TearDown closes the window before it drops the
 * connection and the session.
 */
#pragma once

// The main window on a temporary program folder with an organisation open
// (the built template), the school windows registered, three students, and
// scripted boxes: the road to the library window.

#include "common/Connections.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Form.h"
#include "platform/forms/Guard.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"
#include "school/SchoolForms.h"
#include "school/frmLibrary.h"
#include "shell/MdiMain.h"
#include "support/PositionRights.h"
#include "support/RawSql.h"
#include "support/MainWindowRoad.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <sqlite3.h>

namespace palvo::test::school {

class LibraryTest : public ::testing::Test, protected MainWindowRoad {
protected:
    // Members are destroyed in reverse order, so the hook in installBoxes goes before the boxes
    // object it refers to, and the temporary folder goes last.
    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    ScopedDialogs installBoxes{boxes};

    void SetUp() override
    {
        // Connections and session are shared by the whole process, so what an earlier test left
        // there is cleared before this one opens its own.
        resetConnections();
        resetSession();
        forms::setErrorHandler([](forms::Form*, long n, const QString& d) { ShowError(double(n), d); });
        registerSchoolForms();
        const QString folder = programFolder.path() + QStringLiteral("/Data 1");
        // A failed assertion here leaves SetUp at once; googletest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(placeTemplate(folder));
        connections().OrganisationFolder = folder;
        OpenOrganisationDatabase();
        ASSERT_TRUE(connections().OrganisationDatabase);
        session().CurrentUserPosition = QStringLiteral("CLERK");
        // Takes the position just stored in the session, and needs the database open.
        holdRights(*connections().OrganisationDatabase, session().CurrentUserPosition);
        student(901, QStringLiteral("A-101"), QStringLiteral("Anu"), QStringLiteral("VII"), QStringLiteral("B"), QStringLiteral("12"));
        student(902, QStringLiteral("A-102"), QStringLiteral("Binu"), QStringLiteral("VIII"), QStringLiteral("A"), QStringLiteral("7"));
        // Cyril has no section, which student() writes as Null, so the lists meet a student with
        // an empty column.
        student(903, QStringLiteral("33B"), QStringLiteral("Cyril"), QStringLiteral("IX"), QString(), QStringLiteral("3"));
        openMain(1500, 1000);
    }

    void TearDown() override
    {
        closeMain();
        forms::setErrorHandler({});
        resetConnections();
        resetSession();
    }

    dao::Database& db() { return *connections().OrganisationDatabase; }
    void exec(const QString& sql, const QVariantList& params = {}) { db().Execute(sql, params); }
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        // Reads the first field of the first row; a statement without rows gives an invalid
        // QVariant.
        auto rs = db().OpenRecordset(sql, params);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    // Every row of a statement, fields joined by "|", Null as <null>.
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        auto rs = db().OpenRecordset(sql, params);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs->FieldCount(); ++i)
                row << vb::CStr(vb::Nz(rs->Fields(i).Value(), QStringLiteral("<null>")));
            out << row.join(u'|');
        }
        return out;
    }
    // Runs SQL on the file through a connection of its own (triggers).
    void raw(const char* sql) { rawOnOrganisation(sql); }

    void student(double id, const QString& regnNo, const QString& name, const QString& cls, const QString& section,
                 const QString& rollNo)
    {
        // Several columns are made from the same argument: Anu with roll number 12 gets "Father of
        // Anu", the mobile 9847012 and the remark "note Anu". Group 97 is fixed in the statement.
        exec(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, RegnNo, FirstName, ClassName,"
                            " SectionName, RollNo, FName, FMobile, Remarks1) Values (?, ?, 97, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, name, regnNo, name, cls, section.isEmpty() ? QVariant() : QVariant(section), rollNo,
              QStringLiteral("Father of ") + name, QStringLiteral("98470") + rollNo, QStringLiteral("note ") + name});
    }

    void rights(const QString& entry, const QStringList& addModifyDeletePrintView)
    {
        // The list must hold exactly five flags in the order Add, Modify, Delete, Print, View;
        // with the position and the entry they fill the seven placeholders.
        QVariantList values{session().CurrentUserPosition, entry};
        for (const QString& f : addModifyDeletePrintView)
            values << f;
        exec(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], Print, View)"
                            " Values (?, ?, ?, ?, ?, ?, ?)"),
             values);
    }

    int openLibraries()
    {
        int n = 0;
        // A form of another kind casts to null and adds 0, so the sum counts the library windows.
        for (forms::Form* f : forms::loadedForms())
            n += dynamic_cast<frmLibrary*>(f) != nullptr;
        return n;
    }

    frmLibrary* openLibrary()
    {
        choose(QStringLiteral("mnuLibrary"));
        return newest<frmLibrary>();
    }

    // A book written straight into the table, as another window would leave it.
    void book(double id, const QString& accession, const QString& title, const QString& author,
              const QVariant& status = QStringLiteral("Available"))
    {
        // The accession number is bound twice and serves as the barcode as well. The issue and
        // card fields are zero or empty, as for a book nobody holds, whatever status is passed.
        exec(QStringLiteral("Insert Into Book (BookID, AccessionNo, Barcode, Title, Author, Subject, Publisher, Status,"
                            " IssueID, CardID, CardNo, Name, RollNo, IssueDate) Values (?, ?, ?, ?, ?, 'Science', 'NBT', ?,"
                            " 0, 0, 0, '', '', '')"),
             {id, accession, accession, title, author, status});
    }

    static QStringList column(const forms::ModelListView* list, int c)
    {
        QStringList out;
        for (int r = 0; r < list->ListItemsCount(); ++r)
            out << list->text(r, c);
        return out;
    }
    static QStringList rowOf(const forms::ModelListView* list, int r)
    {
        QStringList out;
        for (int c = 0; c < list->columnHeaderCount(); ++c)
            out << list->text(r, c);
        return out;
    }
    // Opens line `r` of a list by a double-click, as the user would.
    static void openLine(forms::ModelListView* list, int r)
    {
        list->setSelectedRow(r);
        int c = 0;
        // A column of zero width offers nothing to click, so the first one with a width is used.
        // The list must have at least one such column, or the loop finds no end.
        while (list->columnWidth(c) == 0)
            ++c;
        const QModelIndex i = list->model()->index(r, c);
        // visualRect gives viewport coordinates, so the double-click goes to the viewport and not
        // to the list itself.
        doubleClick(list->viewport(), list->visualRect(i).center());
    }
    static void type(QLineEdit* box, const QString& text)
    {
        // setText replaces the text without key events, and Qt emits no textEdited for it; what
        // hangs on single keys does not run.
        box->setText(text);
    }
    // Enter in a box, as the user presses it.
    static void enter(QWidget* w) { pressKey(w, Qt::Key_Return); }
};

} // namespace palvo::test::school
