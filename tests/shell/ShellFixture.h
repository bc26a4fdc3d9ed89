#pragma once

// The main window on a temporary program folder, with stand-in task windows
// registered under the form names the menus open, scripted boxes and the
// program's error box. OrganisationOpen adds an organisation database (the
// built template) and a logged-in position.

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/modOpeners.h"
#include "platform/dao/dao.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"
#include "shell/MdiMain.h"
#include "shell/ShellWindows.h"
#include "shell/WindowTab.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>

namespace palvo::test::shell {

// A task window that does nothing but carry its header and count activations.
class StubWindow : public forms::Form {
    Q_OBJECT
public:
    explicit StubWindow(const QString& header)
    {
        createHeader(header);
        resize(320, 200);
    }
    int activations = 0;
    QString headerAtFirstActivation;
    bool refuseToClose = false;

protected:
    void Form_Activate() override
    {
        if (activations++ == 0)
            headerAtFirstActivation = headerText();
    }
    void Form_QueryUnload(bool& Cancel) override { Cancel = refuseToClose; }
};

class ShellTest : public ::testing::Test {
protected:
    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    ScopedDialogs installBoxes{boxes};
    MdiMain* main = nullptr;
    QStringList registered;
    // Set by a stand-in's factory as its window is created.
    std::function<void(const QString& name)> onCreate;

    void SetUp() override
    {
        resetConnections();
        resetSession();
        resetVoucherHandOff();
        registerSelection() = RegisterSelection();
        forms::setErrorHandler([](forms::Form*, long n, const QString& d) { ShowError(double(n), d); });
        stub(QStringLiteral("frmCompanyMaster"), QStringLiteral("ORGANISATION LIST"));
    }

    void TearDown() override
    {
        closeMain();
        unloadAllWindows();
        settle();
        for (const QString& name : registered)
            forms::FormRegistry::instance().unregisterForm(name);
        forms::setErrorHandler({});
        MdiMain::setUrlOpener({});
        resetConnections();
        resetSession();
    }

    // Registers a stand-in window under `name`.
    void stub(const QString& name, const QString& header = QString())
    {
        const QString caption = header.isEmpty() ? name.mid(3).toUpper() : header;
        forms::registerForm(name, [this, name, caption] {
            if (onCreate)
                onCreate(name);
            return static_cast<forms::Form*>(new StubWindow(caption));
        });
        registered << name;
    }

    void openMain(int width = 1000, int height = 680)
    {
        main = new MdiMain;
        main->resize(width, height);
        main->Load();
        showActive(main);
        settle();
    }

    void closeMain()
    {
        if (!main)
            return;
        delete main;
        main = nullptr;
        settle();
    }

    // The windows of one form name, in load order.
    QList<StubWindow*> windows(const QString& name) const
    {
        QList<StubWindow*> found;
        for (forms::Form* f : forms::FormRegistry::instance().loadedForms(name))
            if (auto* s = qobject_cast<StubWindow*>(f))
                found << s;
        return found;
    }

    // Chooses a menu item as the user would: nothing when it cannot be chosen.
    void choose(const QString& name)
    {
        QAction* a = main->menuAction(name);
        ASSERT_TRUE(a) << name.toStdString();
        a->trigger();
        settle();
    }

    QStringList infoNumbers() const
    {
        QStringList numbers;
        for (const ShownBox& b : boxes.boxes())
            if (b.text.startsWith(QLatin1String("Info No. : ")))
                numbers << b.text.section(QLatin1Char('\r'), 0, 0).mid(11);
        return numbers;
    }
};

// An organisation open (the built template) and a position logged in.
class OrganisationOpen : public ShellTest {
protected:
    QString folder;

    void SetUp() override
    {
        ShellTest::SetUp();
        folder = programFolder.path() + QStringLiteral("/Data 1");
        ASSERT_TRUE(placeTemplate(folder));
        connections().OrganisationFolder = folder;
        OpenOrganisationDatabase();
        ASSERT_TRUE(connections().OrganisationDatabase);
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
    }

    dao::Database& db() { return *connections().OrganisationDatabase; }

    void rights(const QString& position, const QString& entry, const QStringList& flags)
    {
        QVariantList values{position, entry};
        for (const QString& f : flags)
            values << (f == QLatin1String("<null>") ? vb::Null() : QVariant(f));
        db().Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], Print, View)"
                                    " Values (?, ?, ?, ?, ?, ?, ?)"),
                     values);
    }

    // What a successful login does to the main window.
    void login(const QString& position)
    {
        session().CurrentUserPosition = position;
        main->setWindowTitle(main->windowTitle() + QStringLiteral(" [Company Name: St Mark, Pune]"));
        main->SetMenusOrganisationOpen();
        settle();
    }
};

} // namespace palvo::test::shell
