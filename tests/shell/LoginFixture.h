#pragma once

// An organisation unpacked from the shipped template into a temporary
// program folder, scripted boxes, a fixed "today" (Thursday 13 June 2024),
// a main window host and a stand-in for the main window's menus and caption
// that records what the windows ask of it.

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "organisation/clsHuffman.h"
#include "platform/dao/dao.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MdiHost.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"
#include "shell/LoginForms.h"
#include "shell/frmLogin.h"
#include "shell/modUserPassword.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

namespace palvo::test::login {

inline const QString kProgramName = QStringLiteral("Palvo");

// Plays the main window: its caption, menu states and tab registrations.
struct FakeMainWindow {
    QString caption = kProgramName;
    int organisationOpen = 0;     // SetMenusOrganisationOpen calls
    int organisationClosed = 0;   // SetMenusOrganisationClosed calls
    QStringList disabledMenus;
    QStringList registered;       // form names given to RegMDIChild

    void install()
    {
        MainWindowLink& link = mainWindow();
        link.SetMenusOrganisationOpen = [this] { ++organisationOpen; };
        link.SetMenusOrganisationClosed = [this] {
            ++organisationClosed;
            caption = kProgramName;
        };
        link.Caption = [this] { return caption; };
        link.SetCaption = [this](const QString& c) { caption = c; };
        link.SetMenuEnabled = [this](const QString& name, bool enabled) {
            if (!enabled)
                disabledMenus << name;
        };
        link.RegMDIChild = [this](forms::Form* f) { registered << f->formName(); };
    }
};

// A folder with a fresh organisation from the template (both databases).
inline void unpackOrganisation(const QString& programFolder, const QString& folder)
{
    QDir().mkpath(folder);
    const QString saved = connections().OrganisationFolder;
    connections().OrganisationFolder = folder;
    clsHuffman codec;
    codec.DecodeFile(programFolder + QStringLiteral("/DB/Dazozorovi12_Backup.bk"), folder + QStringLiteral("/unpacked.tmp"));
    connections().OrganisationFolder = saved;
}

class LoginTest : public ::testing::Test {
protected:
    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    ScopedDialogs installBoxes{boxes};
    FakeMainWindow main;
    forms::MdiHost* host = nullptr;
    QString folder;

    void SetUp() override
    {
        resetConnections();
        resetSession();
        resetMainWindowLink();
        vb::SetClockForTests(vb::MakeDateTime(QDate(2024, 6, 13), QTime(9, 30)));
        sys::EnsureProgramFolder(shareFolder());
        main.install();
        registerLoginForms();
        OpenCompanyListDatabase();
        folder = programFolder.path() + QStringLiteral("/Data 1");
        unpackOrganisation(programFolder.path(), folder);
        connections().OrganisationFolder = folder;
        OpenOrganisationDatabase();
        ASSERT_TRUE(connections().OrganisationDatabase);
        db().Execute(QStringLiteral("Insert Into Company (CompanyName, City) Values (?, ?)"),
                     {QStringLiteral("St. Mark's Church"), QStringLiteral("Pune")});
        db().Execute(QStringLiteral("Delete From FinancialYear"));
        db().Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"),
                     {vb::MakeDate(2024, 4, 1), vb::MakeDate(2025, 3, 31)});
        session().SelectedOrganisationName = QStringLiteral("St. Mark's Church");
        host = new forms::MdiHost;
        host->resize(1000, 720);
        showActive(host);
    }

    void TearDown() override
    {
        unloadAllWindows();
        delete host;
        settle();
        resetMainWindowLink();
        resetConnections();
        resetSession();
        vb::SetClockForTests(QDateTime());
    }

    dao::Database& db() { return *connections().OrganisationDatabase; }

    // A user row with the password stored exactly as given.
    void addUserRow(double id, const QString& name, const QString& position, const QString& storedPassword)
    {
        db().Execute(QStringLiteral("Insert Into Users (UserID, UserName, UserFullName, UserPosition, [Password]) "
                                    "Values (?, ?, ?, ?, ?)"),
                     {id, name, name, position, storedPassword});
    }
    void addUser(double id, const QString& name, const QString& position, const QString& password)
    {
        addUserRow(id, name, position, HashUserPassword(password));
    }

    QVariant storedPassword(const QString& name)
    {
        auto rs = db().OpenRecordset(QStringLiteral("Select [Password] From Users Where UserName = ?"), {name});
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }

    // Opens the window; a login window's load is waited for to its end
    // (the day's backup, then the upgrades).
    template <class T>
    T* open(const QString& name)
    {
        auto* form = dynamic_cast<T*>(forms::openForm(name));
        settle();
        if (auto* login = qobject_cast<frmLogin*>(form))
            waitForLoad(login);
        return form;
    }

    // settle(), then the end of the load of a login window that opened.
    void settleLogin()
    {
        settle();
        if (auto* login = findWindow<frmLogin>())
            waitForLoad(login);
    }

    // Lets the window thread's events run until the login's load has ended
    // (or the window has closed).
    static void waitForLoad(frmLogin* login)
    {
        const QPointer<frmLogin> window(login);
        QElapsedTimer waited;
        waited.start();
        while (window && window->isLoaded() && !window->LoadFinished() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(!window || !window->isLoaded() || window->LoadFinished()) << "the login's load did not end";
        settle();
    }

    // Opens the login window, picks `user` by its name and types the password.
    frmLogin* loginAs(const QString& user, const QString& password)
    {
        auto* login = open<frmLogin>(QStringLiteral("frmLogin"));
        if (!login)
            return nullptr;
        login->cmdNext->click();
        login->txtUserName->setText(user);
        login->txtPassword->setText(password);
        return login;
    }

    QStringList loadedFormNames() const
    {
        QStringList names;
        for (forms::Form* f : forms::loadedForms())
            names << f->formName();
        return names;
    }
};

} // namespace palvo::test::login
