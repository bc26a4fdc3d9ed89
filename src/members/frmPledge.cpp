/*
 * Takes in a pledge, saves it as a Pledge row and loads a stored one back for change.
 * DayEntriesWindow carries the shared work: pledgeKind describes the table to it, and the
 * overrides here supply the list columns, the row texts, the stored record and the deletion.
 * Form_Load prepares the boxes for a new pledge, while ModifyFields fills the same boxes from a
 * stored one. cmdSave_Click checks the boxes, copies them into a Pledge and writes it through
 * writeEntry, for new and loaded pledges alike. The frequency travels as a text between the option
 * buttons and the table.
 */
#include "members/frmPledge.h"

#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/dbModule.h"
#include "common/modAutoSizeComboWidth.h"
#include "common/modDateFunctions.h"
#include "common/modListView.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "members/memberWidgets.h"
#include "members/modGiving.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ListView.h"
#include "platform/forms/WaitCursor.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace palvo {

using memberWidgets::named;
using memberWidgets::text;

namespace {

// The description is passed to the base class constructor, before any member of this window
// exists, so it lives in a function static that is built on the first call and lasts as long as
// the program. The order of its column list matters: dayRow reads VoucherID as 0, EnvNo as 1 and
// so on to LongNarration as 8.
const DayEntriesKind& pledgeKind()
{
    static const DayEntriesKind kind{QStringLiteral("Pledge"),      QStringLiteral("Pledge"),
                                     QStringLiteral("[Date], VoucherID Desc"),
                                     QStringLiteral("AccountName"), QStringLiteral("TotalAmount"),
                                     QString(),
                                     QStringLiteral("VoucherID, EnvNo, PersonName, TotalAmount, AccountName,"
                                                    " Frequency, FromDate, ToDate, LongNarration")};
    return kind;
}


// Today next year; 29 February goes to 28 February.
QDate sameDayNextYear(const QDate& d) { return d.addYears(1); }

} // namespace

frmPledge::frmPledge() : DayEntriesWindow(pledgeKind())
{
    setObjectName(QStringLiteral("frmPledge"));
    createHeader(QStringLiteral("PLEDGE"));
    optWeekly = named(new QRadioButton(QStringLiteral("Weekly"), this), "optWeekly");
    optBiWeekly = named(new QRadioButton(QStringLiteral("Bi-Weekly"), this), "optBiWeekly");
    optMonthly = named(new QRadioButton(QStringLiteral("Monthly"), this), "optMonthly");
    optYearly = named(new QRadioButton(QStringLiteral("Yearly"), this), "optYearly");
    dtpFromDate = named(new forms::DatePicker(this), "dtpFromDate");
    dtpToDate = named(new forms::DatePicker(this), "dtpToDate");
    for (forms::DatePicker* p : {dtpFromDate, dtpToDate}) {
        p->setCustomFormat(QStringLiteral("dd-MM-yyyy"));
        p->setToolTip(QStringLiteral("Click to Choose Date"));
    }
    // The pledge date is the window's own: not shown, not typed.
    txtDate->setParent(Frame2);
    // The date box stays in use inside Frame2: Form_Load sets it to today and cmdSave_Click stores
    // its value as the pledge's Date.
    dtpDate->setParent(Frame2);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(lblHeader, 1, 0);
    // The header stands in column 0, so the fields start at 1; each call puts the label in row 0,
    // the box under it, and moves one column on. Env No. gets 1, the person 2, the amount 3 and
    // the account 4, which leaves 5 for Close. The stretches below name columns 2 and 4, the
    // person and the account, so a field put in between shifts them.
    int column = 1;
    auto field = [&](const char* label, QWidget* box) {
        top->addWidget(new QLabel(QLatin1String(label), this), 0, column);
        top->addWidget(box, 1, column++);
    };
    field("Env No.", txtEnvNo);
    field("Or  Name", cboPersonName);
    field("Amount", txtAmount);
    field("On Account of", cboAccountName);
    top->addWidget(cmdClose, 1, column);
    top->setColumnStretch(2, 3);
    top->setColumnStretch(4, 2);
    outer->addLayout(top);
    auto* row = new QHBoxLayout;
    auto* frequency = new QGroupBox(QStringLiteral("Frequency"), this);
    auto* fl = new QHBoxLayout(frequency);
    // Adding the buttons to this layout makes them children of the group box. Radio buttons with
    // the same parent exclude one another, so checking one unchecks the others; Form_Load and
    // ModifyFields rely on that.
    for (QRadioButton* o : {optWeekly, optBiWeekly, optMonthly, optYearly})
        fl->addWidget(o);
    row->addWidget(frequency);
    row->addWidget(new QLabel(QStringLiteral("Start Date"), this));
    row->addWidget(dtpFromDate);
    row->addWidget(new QLabel(QStringLiteral("End Date"), this));
    row->addWidget(dtpToDate);
    row->addWidget(new QLabel(QStringLiteral("Comments"), this));
    row->addWidget(cboShortNarration, 1);
    row->addWidget(cmdSave);
    outer->addLayout(row);
    outer->addWidget(buildLowerHalf(nullptr), 1);
    auto* hidden = new QHBoxLayout(Frame2);
    for (QWidget* w : {static_cast<QWidget*>(txtDate), static_cast<QWidget*>(dtpDate),
                       static_cast<QWidget*>(txtVoucherID), static_cast<QWidget*>(txtTranType)})
        hidden->addWidget(w);
    outer->addWidget(Frame2);
    outer->addWidget(picGrdClr);
    resize(1100, 600);
    setTabOrder({txtEnvNo, cboPersonName, txtAmount, cboAccountName, optWeekly, optBiWeekly, optMonthly, optYearly,
                 dtpFromDate, dtpToDate, cboShortNarration, cmdSave});

    wireSharedFields(26);
    hooks(txtEnvNo).KeyPress = [this](int& KeyAscii) { KeyPressDecimal(KeyAscii, txtEnvNo); };
}

void frmPledge::Form_Load()
{
    startLoad();
    // What the opening reads serves the first save too.
    const KeptReads keep(*this);
    const QDate today = QDate::currentDate();
    // The dates come before FillDayList, which lists the pledges of the shown day. The end date is
    // set to today here and moved a year on below: opened on 15-03-2023, the window offers
    // 15-03-2023 to 15-03-2024.
    dtpDate->setValue(today);
    dtpFromDate->setValue(today);
    dtpToDate->setValue(today);
    showDateInBox();
    dtpToDate->setValue(sameDayNextYear(today));
    optWeekly->setChecked(true);
    fillPersons();
    fillIncomeAccounts();
    FillNarrations();
    // The first account is preselected only if there is one; with an empty list the combo has no
    // row 0 to select.
    if (cboAccountName->count() > 0)
        forms::setListIndex(cboAccountName, 0);
    FillDayList();
    initialFocus = txtEnvNo;
}

// These texts are what the table holds, and the pledge book and the summary compare against them.
// "BiWeekly" has no hyphen although the button reads "Bi-Weekly"; a changed spelling must also
// change in ModifyFields, in the book's combo and in the summary's list. With no button checked
// the result is "Weekly".
QString frmPledge::frequency() const
{
    if (optWeekly->isChecked())
        return QStringLiteral("Weekly");
    if (optBiWeekly->isChecked())
        return QStringLiteral("BiWeekly");
    if (optMonthly->isChecked())
        return QStringLiteral("Monthly");
    if (optYearly->isChecked())
        return QStringLiteral("Yearly");
    return QStringLiteral("Weekly");
}

void frmPledge::cmdSave_Click()
{
    const KeptReads keep(*this);
    // The checks run from left to right and stop at the first that fails, so the user meets one
    // complaint at a time. The number checks come before boxNumber reads the same boxes below.
    if (saveRefused() || !NumbersHeld({{txtEnvNo, QStringLiteral("Env No.")}})
        || !AmountsHeld({{txtAmount, QStringLiteral("Amount")}}))
        return;
    // An id of 0 counts as no person chosen, whatever text the combo shows. The account below is
    // held to the same rule.
    if (GetComboId(cboPersonName) == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Select a valid Person name"), vb::vbExclamation);
        cboPersonName->setFocus();
        return;
    }
    if (GetComboId(cboAccountName) == 0) {
        forms::dialogs().MsgBox(QStringLiteral("Select a valid account name"), vb::vbExclamation);
        cboAccountName->setFocus();
        return;
    }
    forms::WaitCursor wait;
    // Noted before the write and the clearing, since refreshDayList needs to know at the end
    // whether the pledge was new when the save began.
    const bool wasNew = !loaded();
    Pledge p;
    p.EnvNo = boxNumber(txtEnvNo);
    p.PersonID = GetComboId(cboPersonName);
    p.PersonName = cboPersonName->currentText();
    p.AccountID = GetComboId(cboAccountName);
    p.AccountName = cboAccountName->currentText();
    p.Date = dtpDate->Value();
    p.FromDate = dtpFromDate->Value();
    p.ToDate = dtpToDate->Value();
    p.TotalAmount = boxNumber(txtAmount);
    p.LongNarration = cboShortNarration->currentText();
    p.Frequency = frequency();
    double savedId = 0;
    // The lambda receives the id and the stored record from writeEntry and hands the id SavePledge
    // returns out through savedId. That id is used only after the check that the entry was saved.
    const bool saved =
        writeEntry([&](double id, const StoredRecord* read) { savedId = SavePledge(orgDb(), p, id, read); });
    // The normal cursor comes back before the message box waits for an answer.
    wait.restore();
    if (!saved)
        return;
    forms::dialogs().MsgBox(QStringLiteral("Pledge Saved Successfully"), vb::vbInformation, QString());
    // Reached only after a successful save; a save that was not made returns above with the boxes
    // still filled, so the user can try again.
    clearAfterSave();
    FillNarrations();
    showDateInBox();
    setUpdateMode(false);
    refreshDayList(savedId, wasNew);
    initialFocus = txtEnvNo;
}

// Loads a stored pledge into the boxes. A user without the right to view leaves before anything is
// changed, and one without the right to delete does not see the delete button.
void frmPledge::ModifyFields(double VoucherID)
{
    if (refused("View"))
        return;
    cmdDelete->setVisible(!refused("Delete"));
    dao::Recordset& rs = openStoredEntry(VoucherID);
    auto f = [&rs](const char* name) { return rs.Fields(QLatin1String(name)).Value(); };
    showStoredDay(rs);
    // The lists are filled before anything is selected in them, since a selection needs its row to
    // be there. The person is looked up by id and stored name, the account by id alone.
    fillPersons();
    fillIncomeAccounts();
    FillNarrations();
    txtEnvNo->setText(text(f("EnvNo")));
    selectStoredPerson(cboPersonName, f("PersonID"), f("PersonName"));
    selectStored(cboAccountName, f("AccountID"));
    txtAmount->setText(text(f("TotalAmount")));
    const QVariant from = f("FromDate");
    const QVariant to = f("ToDate");
    // A missing start or end date leaves its picker at the date it already shows.
    if (!vb::IsNullOrEmpty(from))
        dtpFromDate->setValue(from.toDateTime());
    if (!vb::IsNullOrEmpty(to))
        dtpToDate->setValue(to.toDateTime());
    const QString stored = text(f("Frequency"));
    // A text this window never writes shows "Weekly", its default.
    QRadioButton* option = stored == QLatin1String("BiWeekly") ? optBiWeekly
                           : stored == QLatin1String("Monthly") ? optMonthly
                           : stored == QLatin1String("Yearly")  ? optYearly
                                                                : optWeekly;
    option->setChecked(true);
    cboShortNarration->setEditText(text(f("LongNarration")));
    FillDayList();
}

// ---- the day list ----

void frmPledge::setupDayList()
{
    using LV = forms::ListView;
    // Nine columns in the order of the values dayRow returns; the two have to change together.
    setDayColumns({{"ID", LV::lvwColumnLeft, 459},          {"Env No.", LV::lvwColumnLeft, 2117},
                   {"Person", LV::lvwColumnLeft, 5292},     {"Amount", LV::lvwColumnLeft, 2470},
                   {"On Account", LV::lvwColumnLeft, 3528}, {"Frequency", LV::lvwColumnLeft, 2822},
                   {"Start Dt.", LV::lvwColumnCenter, 2646}, {"End Date", LV::lvwColumnCenter, 2646},
                   {"Comments", LV::lvwColumnLeft, 2646}});
}

// Turns a record into the texts of a list row by column position, not by name. Position 3 is the
// amount and gets its own format, 6 and 7 are the dates, and a missing date gives an empty cell.
QStringList frmPledge::dayRow(dao::Recordset& rs)
{
    auto f = [&rs](int column) { return rs.Fields(column).Value(); };
    auto date = [](const QVariant& v) {
        return vb::IsNullOrEmpty(v) ? QString() : FormatValue(v, QStringLiteral("dd-MM-yyyy")).toString();
    };
    // The columns as the list selects them.
    return {listText(f(0)), listText(f(1)), listText(f(2)), listAmount(f(3)), listText(f(4)), listText(f(5)),
            date(f(6)), date(f(7)), listText(f(8))};
}

QString frmPledge::loadedQuestion() const
{
    return QStringLiteral("Person: ") + cboPersonName->currentText() +
           QStringLiteral("\n\n\nAre you sure to Delete this entry?");
}

StoredRecord frmPledge::entryRecord(double VoucherID) const
{
    // One statement covers the whole entry, because a pledge is a single row of Pledge.
    return StoredRecord(QStringLiteral("pledge"), {{QStringLiteral("Select * From Pledge Where VoucherID = ?"), {VoucherID}}});
}

QList<double> frmPledge::deleteEntries(dao::Database& db, const QList<double>& ids) { return DeletePledges(db, ids); }

} // namespace palvo
