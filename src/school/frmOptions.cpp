/*
 * Shows four fees settings for editing and keeps them in the Options table of the organisation
 * database. Loading opens that database and copies OT6, OT8, OT9 and OT10 into one text box and
 * three check boxes. Update writes the same four fields back into the same row, so the load and
 * the update must stay paired field by field. Closing without Update leaves the table as it was,
 * since the controls are the only place where changes are held.
 */
#include "school/frmOptions.h"

#include "common/Connections.h"
#include "common/dbModule.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"
#include "shell/ShellWindows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace palvo {

namespace {

// Only an exact capital "Y" counts as set: Null, Empty, "N" and "y" all leave a box unchecked.
// Null is tested first because CStr cannot convert it.
bool isYes(const QVariant& v) { return !vb::IsNull(v) && !vb::IsEmpty(v) && vb::CStr(v) == QLatin1String("Y"); }
// The writing side of isYes: a ticked box gives "Y", which isYes reads back as true, and an
// unticked one gives "N", which it reads as false.
QString flag(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"); }

} // namespace

frmOptions::frmOptions()
{
    setObjectName(QStringLiteral("frmOptions"));
    setTakesNoTab(this);   // a settings box with no header: no tab in the strip
    setCaption(QStringLiteral("OPTIONS"));
    auto* outer = new QVBoxLayout(this);
    auto* title = new QGroupBox(this);
    auto* heading = new QLabel(QStringLiteral("OPTIONS"), title);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    heading->setFont(bold);
    (new QHBoxLayout(title))->addWidget(heading);
    outer->addWidget(title);

    auto* fields = new QGroupBox(this);
    auto* fl = new QVBoxLayout(fields);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("One Time Charges Printing Head"), fields));
    txtOT6 = new QLineEdit(fields);
    txtOT6->setObjectName(QStringLiteral("txtOT6"));
    LimitToTextColumn(txtOT6);
    head->addWidget(txtOT6, 1);
    fl->addLayout(head);
    chkGroupAnnualCharges = new QCheckBox(QStringLiteral("Group One Time Charges"), fields);
    chkGroupAnnualCharges->setObjectName(QStringLiteral("chkGroupAnnualCharges"));
    chkPrint = new QCheckBox(QStringLiteral("Print Fees Receipt Directly To Printer (Don't Show Preview)"), fields);
    chkPrint->setObjectName(QStringLiteral("chkPrint"));
    chkLockReceipt = new QCheckBox(QStringLiteral("Lock Receipt No. in Fees Transaction (User can not change)"), fields);
    chkLockReceipt->setObjectName(QStringLiteral("chkLockReceipt"));
    for (QCheckBox* c : {chkGroupAnnualCharges, chkPrint, chkLockReceipt})
        fl->addWidget(c);
    outer->addWidget(fields);

    auto* buttons = new QGroupBox(this);
    auto* bl = new QHBoxLayout(buttons);
    cmdUpdate = new controls::DrawnButton(QStringLiteral("&Update"), buttons);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdClose = new controls::DrawnButton(QStringLiteral("&Close"), buttons);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    bl->addStretch(1);
    bl->addWidget(cmdUpdate);
    bl->addWidget(cmdClose);
    outer->addWidget(buttons);
    resize(620, 260);
    setTabOrder({txtOT6, chkGroupAnnualCharges, chkPrint, chkLockReceipt, cmdUpdate, cmdClose});

    hooks(txtOT6).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    hooks(cmdUpdate).Click = [this] { cmdUpdate_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
}

void frmOptions::showError(long number, const QString& description)
{
    forms::dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + QLatin1Char('\r') + description +
                                QStringLiteral("\r\rIf you continuously experience such errors then please contact your "
                                               "Program vendor. "),
                            vb::vbOKOnly);
}

void frmOptions::Form_Load()
{
    Move(0, 12);
    // LoadFeesOptions leaves the box alone when OT6 is Null, so it has to be empty beforehand.
    txtOT6->clear();
    // Must come before LoadFeesOptions, which needs the open organisation connection.
    OpenOrganisationDatabase();
    forms::guard(this, [this] { LoadFeesOptions(); });
}

// Reads the first row of Options and fills the controls from it. An empty table raises "No current
// record." before any control is touched.
void frmOptions::LoadFeesOptions()
{
    auto rs = require(connections().OrganisationDatabase).OpenRecordset(QStringLiteral("SELECT * FROM Options"));
    if (rs->Eof())
        vb::Raise(vb::err::NoCurrentRecord, QStringLiteral("No current record."));
    const QVariant ot6 = rs->Fields(QStringLiteral("OT6")).Value();
    // A Null head leaves the box as it is, while the three flags below are set on every load.
    if (!vb::IsNull(ot6))
        txtOT6->setText(vb::CStr(ot6));
    chkGroupAnnualCharges->setChecked(isYes(rs->Fields(QStringLiteral("OT8")).Value()));
    chkPrint->setChecked(isYes(rs->Fields(QStringLiteral("OT9")).Value()));
    chkLockReceipt->setChecked(isYes(rs->Fields(QStringLiteral("OT10")).Value()));
}

void frmOptions::cmdUpdate_Click()
{
    // All four settings or none: a failure stores nothing and says so only in the error box.
    dao::Database& db = require(connections().OrganisationDatabase);
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Options"));
    // Update only changes an existing row and does not add one, so an empty table ends here with
    // the error.
    if (rs->Eof())
        vb::Raise(vb::err::NoCurrentRecord, QStringLiteral("No current record."));
    // Edit opens the row's edit buffer, and the four SetValue calls fill only that buffer. Nothing
    // reaches the table until Update, which writes them together.
    rs->Edit();
    rs->Fields(QStringLiteral("OT6")).SetValue(txtOT6->text());
    rs->Fields(QStringLiteral("OT8")).SetValue(flag(chkGroupAnnualCharges));
    rs->Fields(QStringLiteral("OT9")).SetValue(flag(chkPrint));
    rs->Fields(QStringLiteral("OT10")).SetValue(flag(chkLockReceipt));
    rs->Update();
    // Reached only when Update has raised nothing, so this message means the row was written.
    forms::dialogs().MsgBox(QStringLiteral("Options updated"), vb::vbInformation, QString());
}

} // namespace palvo
