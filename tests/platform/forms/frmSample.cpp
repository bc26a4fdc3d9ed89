/*
 * Builds a small entry window with text boxes, a combo box, a list and two buttons, whose handlers
 * log their events by name so that a test can compare what fired and in which order. The
 * constructor creates and places the controls, attaches general logging hooks and then replaces
 * some of them with specific ones. The list and the combo box are filled later, on load. Save adds
 * a row to the list and Delete removes the selected one, both asking or warning through the
 * dialogs object.
 */
#include "frmSample.h"

#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Error.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace palvo::test {

using namespace palvo::vb;
using forms::dialogs;

frmSample::frmSample()
{
    setCaption(QStringLiteral("Sample Entry"));
    createHeader(QStringLiteral("Sample Entry"));

    txtName = new QLineEdit;
    txtName->setObjectName(QStringLiteral("txtName"));
    txtCode = new QLineEdit;
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtAmount = new QLineEdit;
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    txtAmount->setAlignment(Qt::AlignRight);
    cboGroup = new QComboBox;
    cboGroup->setObjectName(QStringLiteral("cboGroup"));
    chkActive = new forms::CheckBox(QStringLiteral("Active"));
    chkActive->setObjectName(QStringLiteral("chkActive"));
    dtpDate = new forms::DatePicker;
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    LV1 = new forms::ListView;
    LV1->setObjectName(QStringLiteral("LV1"));
    cmdSave = new QPushButton(QStringLiteral("&Save"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // Qt lets Enter press an auto-default button in a dialog; with this off, Enter is left to the
    // key handlers that are being logged.
    cmdSave->setAutoDefault(false);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdDelete->setAutoDefault(false);

    // The controls are created without a parent. Adding them to the layout installed on this
    // window makes the window their parent, so they are deleted with it.
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblHeader, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Name")), 1, 0);
    grid->addWidget(txtName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Code")), 1, 2);
    grid->addWidget(txtCode, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Group")), 2, 0);
    grid->addWidget(cboGroup, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Amount")), 2, 2);
    grid->addWidget(txtAmount, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Date")), 3, 0);
    grid->addWidget(dtpDate, 3, 1);
    grid->addWidget(chkActive, 3, 3);
    grid->addWidget(LV1, 4, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdDelete);
    grid->addLayout(buttons, 5, 0, 1, 4);
    resize(520, 380);

    forms::setMaxLength(txtName, 10);
    // Follows the rows of the grid from left to right, except that the list comes before the
    // buttons below it.
    setTabOrder({txtName, txtCode, cboGroup, txtAmount, dtpDate, chkActive, LV1, cmdSave, cmdDelete});

    for (auto [control, name] : {std::pair<QWidget*, const char*>{txtName, "txtName"}, {txtAmount, "txtAmount"},
                                 {cboGroup, "cboGroup"}, {chkActive, "chkActive"}, {dtpDate, "dtpDate"},
                                 {LV1, "LV1"}})
        logHooks(control, QString::fromLatin1(name));
    // The general hooks go on first, because each assignment replaces the handler before it. If
    // logHooks ran after the next lines, it would overwrite the code box's own key handlers.
    logHooks(txtCode, QStringLiteral("txtCode"));
    hooks(txtCode).KeyDown = [this](int& KeyCode, int Shift) { txtCode_KeyDown(KeyCode, Shift); };
    hooks(txtCode).KeyPress = [this](int& KeyAscii) { txtCode_KeyPress(KeyAscii); };
    // Replaces the plain Click entry with one that carries the item's data: choosing "Cash" logs
    // 5, and with nothing selected it logs -1.
    hooks(cboGroup).Click = [this] { log(QStringLiteral("cboGroup_Click %1").arg(forms::ListIndex(cboGroup) >= 0 ? forms::ItemData(cboGroup, forms::ListIndex(cboGroup)) : -1)); };
    // The buttons get no general hooks, so only their clicks are logged.
    hooks(cmdSave).Click = [this] { cmdSave_Click(); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
}

// Every procedure of a control logs "<name>_<event>" (key procedures with the code).
void frmSample::logHooks(QWidget* control, const QString& name)
{
    forms::ControlHooks& h = hooks(control);
    // The lambdas outlive this call, so name is captured by value. The key arrives by reference
    // but is only read here, so logging does not change what the control receives.
    h.KeyDown = [this, name](int& KeyCode, int) { log(name + QStringLiteral("_KeyDown %1").arg(KeyCode)); };
    h.KeyPress = [this, name](int& KeyAscii) { log(name + QStringLiteral("_KeyPress %1").arg(KeyAscii)); };
    h.KeyUp = [this, name](int& KeyCode, int) { log(name + QStringLiteral("_KeyUp %1").arg(KeyCode)); };
    h.Change = [this, name] { log(name + QStringLiteral("_Change")); };
    h.Click = [this, name] { log(name + QStringLiteral("_Click")); };
    h.DblClick = [this, name] { log(name + QStringLiteral("_DblClick")); };
    h.GotFocus = [this, name] { log(name + QStringLiteral("_GotFocus")); };
    h.LostFocus = [this, name] { log(name + QStringLiteral("_LostFocus")); };
    // Only the button number is logged; shift state and position are dropped, which keeps expected
    // logs independent of the layout.
    h.MouseDown = [this, name](int Button, int, double, double) { log(name + QStringLiteral("_MouseDown %1").arg(Button)); };
    h.MouseUp = [this, name](int Button, int, double, double) { log(name + QStringLiteral("_MouseUp %1").arg(Button)); };
}

void frmSample::Form_Load()
{
    // Counted apart from the log, so clearing the log does not lose the number of loads.
    ++loads;
    log(QStringLiteral("Form_Load"));
    // The data values 0, 5 and 9 differ from the list positions 0, 1 and 2 after the first item,
    // so a mix-up of the two shows.
    forms::AddItem(cboGroup, QStringLiteral("N.A."), 0);
    forms::AddItem(cboGroup, QStringLiteral("Cash"), 5);
    forms::AddItem(cboGroup, QStringLiteral("Bank"), 9);

    LV1->addColumnHeader(QStringLiteral("Name"), 3000);
    LV1->addColumnHeader(QStringLiteral("Amount"), 1500, forms::ListView::lvwColumnRight);
    // A width of 0 keeps the ID column out of sight while its text can still be read from the row.
    LV1->addColumnHeader(QStringLiteral("ID"), 0);
    LV1->setBandColor(0xF3F3ED);
    const struct { const char* name; const char* amount; int id; } rows[] = {
        {"Offertory", "1,250.00", 11}, {"Tithe", "4,000.00", 12}, {"Building Fund", "500.00", 13}};
    for (const auto& r : rows) {
        forms::ListItem item = LV1->addItem(QString::fromLatin1(r.name));
        item.setSubItems(1, QString::fromLatin1(r.amount));
        // Sub-item 1 is the second column, since the item's own text fills the first. The ID is
        // kept twice, as text here and as the tag below.
        item.setSubItems(2, QString::number(r.id));
        item.setTag(r.id);
    }
}

void frmSample::Form_Activate()
{
    ++activations;
    log(QStringLiteral("Form_Activate"));
}

void frmSample::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    log(QStringLiteral("Form_KeyDown %1").arg(KeyCode));
}

void frmSample::Form_KeyPress(int& KeyAscii) { log(QStringLiteral("Form_KeyPress %1").arg(KeyAscii)); }

void frmSample::Form_KeyUp(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    log(QStringLiteral("Form_KeyUp %1").arg(KeyCode));
}

void frmSample::Form_QueryUnload(bool& Cancel)
{
    log(QStringLiteral("Form_QueryUnload"));
    // The question is asked only when cancelUnload is set, because && stops before the dialog
    // otherwise. An answer other than Yes sets Cancel.
    if (cancelUnload && dialogs().MsgBox(QStringLiteral("Do you want to Cancel Transaction?"), vbYesNo | vbQuestion, QString()) != vbYes)
        Cancel = true;
}

void frmSample::Form_Unload() { log(QStringLiteral("Form_Unload")); }

// Enter on an empty code is refused with a message; the box takes Enter's Tab.
void frmSample::txtCode_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    log(QStringLiteral("txtCode_KeyDown %1").arg(KeyCode));
    // KeyCode is left as it is, so the message does not swallow the key.
    if (KeyCode == vbKeyReturn && txtCode->text().isEmpty())
        dialogs().MsgBox(QStringLiteral("Enter Code"), vbInformation);
}

// Codes are upper case and never hold a quote.
void frmSample::txtCode_KeyPress(int& KeyAscii)
{
    // Logged before the change, so the log shows the key as typed: "a" is logged as 97 and then
    // becomes 65, "A". Setting the code to 0 drops the character.
    log(QStringLiteral("txtCode_KeyPress %1").arg(KeyAscii));
    if (KeyAscii == '\'' || KeyAscii == 22)
        KeyAscii = 0;
    else if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 32;
}

void frmSample::cmdSave_Click()
{
    forms::guard(this, [&] {
        log(QStringLiteral("cmdSave_Click"));
        // A name made only of blanks counts as missing. The return leaves just the lambda, before
        // the amount is looked at.
        if (txtName->text().trimmed().isEmpty()) {
            dialogs().MsgBox(QStringLiteral("Enter Name"), vbInformation);
            return;
        }
        bool ok = false;
        const double amount = txtAmount->text().toDouble(&ok);
        if (!ok)
            Raise(err::TypeMismatch);
        forms::ListItem item = LV1->addItem(txtName->text());
        // Written with two decimals, so 12.5 shows as "12.50". Rows added here get neither an ID
        // text nor a tag, unlike those from Form_Load.
        item.setSubItems(1, QString::number(amount, 'f', 2));
    });
}

void frmSample::cmdDelete_Click()
{
    forms::guard(this, [&] {
        log(QStringLiteral("cmdDelete_Click"));
        forms::ListItem item = LV1->SelectedItem();
        // With nothing selected the click is logged but no question is asked.
        if (item.isNull())
            return;
        if (dialogs().MsgBox(QStringLiteral("Confirm Delete"), vbYesNo | vbCritical, QStringLiteral("Delete")) == vbYes)
            LV1->removeItem(item.Index());
    });
}

} // namespace palvo::test
