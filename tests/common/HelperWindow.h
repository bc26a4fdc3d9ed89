/*
 * Builds a form in its constructor, first the controls, then the layout and tab order, then the
 * event handlers that pass focus, text and key events to the shared helpers. The fixture below
 * opens that form beside an MDI host once the base fixture has a database open. Tests reach the
 * controls through the public pointers, while the handlers also share state with the helpers
 * through the session.
 */
#pragma once

// A small entry window wired the way the program's entry windows use the
// shared helpers: combo boxes that fill from queries, drop down on focus and
// complete while typing, date boxes with the date key filter.

#include "HelpersFixture.h"

#include "common/DateBoxKeyPress.h"
#include "common/modVoucherModify.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListView.h"
#include "platform/forms/MdiHost.h"
#include "support/WindowTest.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace palvo::test::helpers {

class HelperWindow : public forms::Form {
public:
    HelperWindow()
    {
        setObjectName(QStringLiteral("frmHelperSample"));
        createHeader(QStringLiteral("Helper Sample"));
        // The controls are made without a parent; adding them to the window's layout below
        // reparents them, and the window then deletes them.
        cboAccount = new QComboBox;
        cboAccount->setObjectName(QStringLiteral("cboAccount"));
        forms::setComboStyle(cboAccount, forms::ComboStyle::DropdownList);
        cboParty = new QComboBox;
        cboParty->setObjectName(QStringLiteral("cboParty"));
        // Unlike the drop-down list above, this style lets the user type text, which is what the
        // completion handler below needs.
        forms::setComboStyle(cboParty, forms::ComboStyle::DropdownCombo);
        txtName = new QLineEdit;
        txtName->setObjectName(QStringLiteral("txtName"));
        txtDOB = new QLineEdit;
        txtDOB->setObjectName(QStringLiteral("txtDOB"));
        lblName = new QLabel(QStringLiteral("Name"));
        lblName->setObjectName(QStringLiteral("lblName"));
        // A label paints no background of its own, so its palette colour would not show without
        // this.
        lblName->setAutoFillBackground(true);
        Frame1 = new QGroupBox(QStringLiteral("Address"));
        txtCity = new QLineEdit;
        txtCity->setObjectName(QStringLiteral("txtCity"));
        auto* frameLayout = new QVBoxLayout(Frame1);
        frameLayout->addWidget(txtCity);
        cmdSave = new QPushButton(QStringLiteral("&Save"));
        cmdSave->setObjectName(QStringLiteral("cmdSave"));
        // In a dialog, Enter pressed in another field can click an auto-default button.
        cmdSave->setAutoDefault(false);
        dtpDate = new forms::DatePicker;
        dtpDate->setObjectName(QStringLiteral("dtpDate"));
        LV1 = new forms::ListView;
        LV1->setObjectName(QStringLiteral("LV1"));

        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{lblHeader, lblName, txtName, cboAccount, cboParty, txtDOB,
                                                           Frame1, dtpDate, LV1, cmdSave})
            layout->addWidget(w);
        resize(420, 520);
        // txtCity stands here in place of its frame, and the labels are left out because they take
        // no input.
        setTabOrder({txtName, cboAccount, cboParty, txtDOB, txtCity, dtpDate, LV1, cmdSave});

        hooks(cboAccount).GotFocus = [this] { ComboGotFocus(cboAccount); };
        hooks(cboAccount).Click = [this] { ++accountClicks; };
        // KeyDown comes before the text changes, so the session flag is already set when Change
        // calls ComboAutoComplete. This window sets the flag but does not clear it.
        hooks(cboParty).KeyDown = [](int& KeyCode, int) {
            if (KeyCode == 46 || KeyCode == 8)
                session().SkipAutoComplete = true;
        };
        hooks(cboParty).Change = [this] { ComboAutoComplete(cboParty); };
        // KeyAscii is passed by reference, so the filter can alter the key before the box takes
        // it. This call also hands over the box, while the one for txtName passes the key alone,
        // which covers both forms of the call.
        hooks(txtDOB).KeyPress = [this](int& KeyAscii) { DateBoxKeyPress(KeyAscii, txtDOB); };
        hooks(txtName).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii); };
    }

    // Set once in the constructor and valid only while the window exists.
    QComboBox* cboAccount;
    QComboBox* cboParty;
    QLineEdit* txtName;
    QLineEdit* txtDOB;
    QLabel* lblName;
    QGroupBox* Frame1;
    QLineEdit* txtCity;
    QPushButton* cmdSave;
    forms::DatePicker* dtpDate;
    forms::ListView* LV1;
    int accountClicks = 0;
};

// The window open and active in a main window, over an organisation.
class HelperWindowTest : public HelperOrganisation {
protected:
    void SetUp() override
    {
        // Runs first so that the database, session and clock are ready before the window is built.
        HelperOrganisation::SetUp();
        host = new forms::MdiHost;
        host->resize(900, 700);
        form = new HelperWindow;
        form->Show();
        showActive(host);
    }
    void TearDown() override
    {
        // The host goes while the database is still open; the base then unloads the remaining
        // windows and resets the connections.
        delete host;
        settle();
        HelperOrganisation::TearDown();
    }
    forms::MdiHost* host = nullptr;
    HelperWindow* form = nullptr;
};

} // namespace palvo::test::helpers
