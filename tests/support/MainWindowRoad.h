#pragma once

// The main window as a login leaves it with an organisation open, over a
// stand-in for the organisation list it opens on loading: the road of the
// menu commands. A fixture inherits it beside its test base and closes it in
// its TearDown.

#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "shell/MdiMain.h"
#include "shell/WindowTab.h"
#include "support/WindowTest.h"

#include <QAction>

#include <gtest/gtest.h>

namespace palvo::test {

class MainWindowRoad {
protected:
    MdiMain* main = nullptr;

    // The main window up at the size asked; its organisation menus open
    // unless the test opens them itself (openMenus).
    void openMain(int width, int height, bool menus = true)
    {
        forms::registerForm(QStringLiteral("frmCompanyMaster"), [] { return static_cast<forms::Form*>(new OrganisationList); });
        main = new MdiMain;
        main->resize(width, height);
        main->Load();
        showActive(main);
        if (menus)
            main->SetMenusOrganisationOpen();
        settle();
    }
    void openMenus()
    {
        main->SetMenusOrganisationOpen();
        settle();
    }

    // Every window closed, then the main window; the stand-in unregistered.
    void closeMain()
    {
        unloadAllWindows();
        settle();
        delete main;
        main = nullptr;
        settle();
        forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmCompanyMaster"));
    }

    // Chooses a menu item as the user would.
    void choose(const QString& name)
    {
        QAction* a = main->menuAction(name);
        ASSERT_TRUE(a) << name.toStdString();
        a->trigger();
        settle();
    }

    // The captions of the tabs the strip shows.
    QStringList tabCaptions() const
    {
        QStringList captions;
        for (WindowTab* t : main->cmdOpenForms())
            if (t->isVisible())
                captions << t->Caption();
        return captions;
    }

    // The window of class T loaded last: the one a command has just opened.
    template <class T>
    static T* newest()
    {
        T* found = nullptr;
        for (forms::Form* f : forms::loadedForms())
            if (auto* t = dynamic_cast<T*>(f))
                found = t;
        return found;
    }

private:
    class OrganisationList : public forms::Form {
    public:
        OrganisationList() { createHeader(QStringLiteral("ORGANISATION LIST")); }
    };
};

} // namespace palvo::test
