#pragma once

// One Display menu command's road: an organisation from the built template
// with the year April 2024 to March 2025, the windows the fixture registers,
// scripted boxes, the program's error box, and the main window opened and
// logged into by the test; the road of a window shown once at a time.

#include "common/Connections.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"
#include "platform/report/ReportFixtures.h"
#include "support/MainWindowRoad.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace palvo::test {

class BooksRoad : public ::testing::Test, protected MainWindowRoad {
protected:
    BooksRoad(void (*registerForms)(), const char* form) : registerForms_(registerForms), form_(QString::fromLatin1(form)) {}

    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    ScopedDialogs installBoxes{boxes};

    void SetUp() override
    {
        resetConnections();
        resetSession();
        forms::setErrorHandler([](forms::Form*, long n, const QString& d) { ShowError(double(n), d); });
        registerForms_();
        const QString folder = programFolder.file(QStringLiteral("Data 1"));
        ASSERT_TRUE(placeTemplate(folder));
        connections().OrganisationFolder = folder;
        OpenOrganisationDatabase();
        ASSERT_TRUE(connections().OrganisationDatabase);
        connections().OrganisationDatabase->Execute(
            QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"),
            {vb::MakeDate(2024, 4, 1), vb::MakeDate(2025, 3, 31)});
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
    }
    void TearDown() override
    {
        closeMain();
        forms::setErrorHandler({});
        resetConnections();
        resetSession();
    }
    void openMain() { MainWindowRoad::openMain(1000, 680, false); }
    void login(const char*) { openMenus(); }
    // The loaded windows of the fixture's form.
    QList<forms::Form*> open() const { return forms::FormRegistry::instance().loadedForms(form_); }

    // The menu item shows the one window, brings it forward unchanged from
    // behind another while it is open, and shows a fresh one after it was
    // closed: `w` ends as the fresh one.
    template <class W>
    void showsTheOneWindow(const QString& menu, W*& w)
    {
        choose(menu);
        ASSERT_EQ(open().size(), 1);
        w = dynamic_cast<W*>(open().front());
        ASSERT_TRUE(w);
        EXPECT_EQ(main->activeForm(), w);
        w->cmdOK_Click();
        w->txtSearch->setText(QStringLiteral("kept"));

        auto* other = new forms::Form;
        other->setCaption(QStringLiteral("OTHER"));
        other->Show();
        settle();
        EXPECT_NE(main->activeForm(), w);
        choose(menu);
        ASSERT_EQ(open().size(), 1);
        EXPECT_EQ(open().front(), w);
        EXPECT_EQ(main->activeForm(), w);
        EXPECT_EQ(w->txtSearch->text(), QStringLiteral("kept"));

        w->Unload();
        settle();
        choose(menu);
        ASSERT_EQ(open().size(), 1);
        w = dynamic_cast<W*>(open().front());
        EXPECT_TRUE(w->txtSearch->text().isEmpty());
    }

private:
    void (*registerForms_)();
    QString form_;
};

} // namespace palvo::test
