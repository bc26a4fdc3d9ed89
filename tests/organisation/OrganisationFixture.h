/*
 * Gives each test its own program folder, main-window host and databases, and takes them down
 * again afterwards. SetUp must run first, because the helpers work on files it puts in place and
 * on the root path it sets. makeOrganisation writes folders under that root and can list them in
 * the company list, from which pickFirst later chooses through the real picker window. The SQL
 * helpers open a connection of their own for every call, apart from the program's shared one. A
 * derived fixture that overrides SetUp has to call this one before it makes an organisation.
 */
#pragma once

// A program folder laid out from the built share folder, a data root in it,
// the organisation windows registered in a main window, and stand-ins for
// the login and first-user windows. Organisations are made from the
// template's base database with their own Company and FinancialYear rows.

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "organisation/OrganisationForms.h"
#include "organisation/frmSelectCompany.h"
#include "organisation/modOrganisation.h"
#include "organisation/modPendingChanges.h"
#include "platform/dao/dao.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MdiHost.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

namespace palvo::test::org {

// An empty window standing for one that a later part of the program builds.
class StandIn : public forms::Form {
public:
    explicit StandIn(const QString& name) { setObjectName(name); }
};

class OrganisationTest : public ScriptedDialogsTest {
protected:
    void SetUp() override
    {
        // The company list lies in the program folder, so this comes before setDataRoot, which
        // updates a table in it.
        sys::EnsureProgramFolder(shareFolder());
        resetConnections();
        resetSession();
        resetMainWindowLink();
        // The callbacks only count, so a test can check that the program asked for a change of
        // menus or a close. They hold `this` and must not be called once the fixture is gone.
        mainWindow().SetMenusOrganisationOpen = [this] { ++menusOpened; };
        mainWindow().SetMenusOrganisationClosed = [this] { ++menusClosed; };
        mainWindow().CloseMainWindow = [this] { ++mainClosed; };
        registerOrganisationForms();
        // The factory keeps the bare pointer `name`, which stays valid after the loop because it
        // points to a string literal.
        for (const char* name : {"frmLogin", "frmSuperUser"})
            forms::registerForm(QString::fromLatin1(name), [name] { return new StandIn(QString::fromLatin1(name)); },
                                forms::Instancing::Single);
        host = new forms::MdiHost;
        host->resize(1100, 760);
        showActive(host);
        root = programFolder.file(QStringLiteral("Data root"));
        QDir().mkpath(root);
        setDataRoot(root);
    }

    void TearDown() override
    {
        // The host goes while the forms are still registered and the connections still stand; only
        // then are those taken away.
        delete host;
        settle();
        for (const char* name : {"frmLogin", "frmSuperUser", "frmChangeFinancialYear", "frmChangeSession"})
            forms::FormRegistry::instance().unregisterForm(QString::fromLatin1(name));
        resetConnections();
        resetMainWindowLink();
    }

    static QString baseDatabase() { return QStringLiteral(PALVO_BUILD_DIR "/templates/base/Dazozorovi12.mdb"); }
    static std::shared_ptr<dao::Database> open(const QString& file) { return dao::OpenDatabase(file, false, false, DatabaseConnectText()); }
    QString companyList() const { return programFolder.file(QStringLiteral("Rivaveved12.mdb")); }

    static QVariant value(const QString& file, const QString& sql, const QVariantList& params = {})
    {
        // Reads the first column of the first row; no row gives an invalid QVariant, not an error.
        auto db = open(file);
        auto rs = db->OpenRecordset(sql, params);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    static long count(const QString& file, const QString& sql, const QVariantList& params = {})
    {
        return long(vb::Val(value(file, sql, params)));
    }
    static void execute(const QString& file, const QString& sql, const QVariantList& params = {})
    {
        open(file)->Execute(sql, params);
    }
    // A file that cannot be opened reads as empty, so two missing files compare equal.
    static QByteArray bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // WriteOnly cuts an existing file to nothing first. A failed ASSERT leaves only this helper,
    // and the test goes on.
    static void writeBytes(const QString& file, const QByteArray& data)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Midnight in UTC, so the machine's time zone cannot move the date.
    static QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC); }

    void setDataRoot(const QString& path) { execute(companyList(), QStringLiteral("Update Path Set DefaultPath = ?"), {path}); }

    // <root>/<relative> holding an organisation named `name`; registered
    // under `id` unless it is 0. Returns the folder.
    QString makeOrganisation(const QString& relative, const QString& name, int id = 0, bool withYear = true)
    {
        const QString folder = root + QLatin1Char('/') + relative;
        QDir().mkpath(folder);
        // Both databases start as the same base copy, and only the organisation's gets the rows
        // below. QFile::copy does not overwrite, so a folder used twice keeps its old files and
        // gains a second Company row.
        for (const QString& file : {OrganisationDatabaseName, ExaminationDatabaseName})
            QFile::copy(baseDatabase(), FileInFolder(folder, file));
        const QString db = FileInFolder(folder, OrganisationDatabaseName);
        execute(db, QStringLiteral("Insert Into Company (CompanyName, DealsIn, Address, Address2, City, Phone, Mobile, Email, "
                                   "WebSite, CSTNo, ITPAN, TINNo) Values (?, 'Tamil Nadu', '', '', 'Sivakasi', '', '', '', '', "
                                   "'', '', 'India')"),
                {name});
        if (withYear)
            execute(db, QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"),
                    {day(2023, 4, 1), day(2024, 3, 31)});
        if (id != 0)
            execute(companyList(), QStringLiteral("Insert Into Company (CompanyID, CompanyName, Path) Values (?, ?, ?)"),
                    {id, name, folder});
        return folder;
    }

    // Nothing but an empty data root and an empty company list.
    void clearAll()
    {
        // Windows and connections are let go before the folders they may be using are removed. The
        // root is then made again under the same path, so DefaultPath still holds.
        unloadAllWindows();
        settle();
        resetConnections();
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        QDir(pending::MarkerFolder()).removeRecursively();
        execute(companyList(), QStringLiteral("Delete From Company"));
        // A register as new: the numbers the last run gave are not kept.
        execute(companyList(), QStringLiteral("Delete From IdentifierSequence"));
        boxes.clear();
    }

    // Clicks the window's "&Select Company" and chooses the picker's first row.
    void pickFirst(QPushButton* selectButton)
    {
        // No row is selected here: Return acts on the row the picker opens with, so at least one
        // organisation must be registered.
        click(selectButton);
        settle();
        auto* picker = findWindow<frmSelectCompany>();
        ASSERT_NE(picker, nullptr);
        pressKey(picker->LV1, Qt::Key_Return);
        settle();
    }

    template <class T>
    T* openWindow(const char* name)
    {
        // Null when the form opened is not a T, so callers check before using it.
        auto* f = dynamic_cast<T*>(forms::openForm(QString::fromLatin1(name)));
        settle();
        return f;
    }
    static bool isOpen(const char* name) { return LoadedForm(QString::fromLatin1(name)) != nullptr; }

    // Declared before the other members and so destroyed after them, when TearDown has already
    // run.
    TempProgramFolder programFolder;
    forms::MdiHost* host = nullptr;
    QString root;
    int menusOpened = 0;
    int menusClosed = 0;
    int mainClosed = 0;
};

} // namespace palvo::test::org
