#include "organisation/frmResetFinancialYear.h"

#include "common/Connections.h"
#include "platform/dao/Transaction.h"
#include "organisation/modRollOver.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/NoTab.h"
#include "platform/vb/vb.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace palvo {

frmResetFinancialYear::frmResetFinancialYear()
{
    forms::setTakesNoTab(this);   // never a tab in the main window's strip
    setObjectName(QStringLiteral("frmResetFinancialYear"));
    setCaption(QStringLiteral("Reset Financial Year"));

    Label4 = rollover::namedLabel(this, "Label4", QStringLiteral("Reset Financial Year of Current Company"));
    dtpStartDate = rollover::rollOverDatePicker(this, "dtpStartDate");
    dtpEndDate = rollover::rollOverDatePicker(this, "dtpEndDate");
    cmdCreateCompany = rollover::rollOverButton(this, "cmdCreateCompany", QStringLiteral("C&hange"));
    cmdClose = rollover::rollOverButton(this, "cmdClose", QStringLiteral("&Close"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label4, 0, 0, 1, 4);
    grid->addWidget(rollover::namedLabel(this, "Label2", QStringLiteral("From")), 1, 0);
    grid->addWidget(dtpStartDate, 1, 1);
    grid->addWidget(rollover::namedLabel(this, "Label3", QStringLiteral("To")), 1, 2);
    grid->addWidget(dtpEndDate, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCreateCompany);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 2, 0, 1, 4);
    resize(460, 160);

    hooks(cmdCreateCompany).Click = [this] { cmdCreateCompany_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
}

void frmResetFinancialYear::Form_Load()
{
    Move(0, 12);
    OpenOrganisationDatabase();
    loadDates();
}

void frmResetFinancialYear::loadDates()
{
    dao::Database& db = require(connections().OrganisationDatabase);
    auto rs = db.OpenRecordset(QStringLiteral("Select * From FinancialYear"));
    // A date that is Null leaves its picker as it was, and the other is read
    // all the same: a change writes what both pickers show.
    for (const auto& [column, picker] : {std::pair{"StartDate", dtpStartDate}, std::pair{"EndDate", dtpEndDate}}) {
        const QVariant v = rs->Fields(QLatin1String(column)).Value();
        if (!vb::IsNull(v))
            picker->setValue(vb::CDate(v));
    }
    rs->Close();
    read_ = StoredRecord(QStringLiteral("financial year"),
                         {{QStringLiteral("Select StartDate, EndDate From FinancialYear"), {}}});
    read_.read(db);
}

void frmResetFinancialYear::cmdCreateCompany_Click()
{
    // Every entry window checks its date against the year: an end before the
    // start would refuse them all.
    if (dtpEndDate->Value() < dtpStartDate->Value()) {
        forms::dialogs().MsgBox(QStringLiteral("End Date cannot be before Start Date"), vb::vbOKOnly | vb::vbInformation);
        return;
    }
    if (forms::dialogs().MsgBox(QStringLiteral("Are you sure to reset financial year of current company"),
                                vb::vbYesNo | vb::vbQuestion)
        != vb::vbYes)
        return;
    OpenOrganisationDatabase();
    dao::Database& db = require(connections().OrganisationDatabase);
    // The dates as loaded are checked inside the write: another desk may
    // have changed them since.
    const bool saved = SaveAtDesk(
        db, read_,
        [&] {
            dao::Transaction tx(db);
            read_.check(db);
            auto rs = db.OpenRecordset(QStringLiteral("Select * From FinancialYear"));
            rs->Edit();
            rs->Fields(QStringLiteral("StartDate")) = dtpStartDate->Value();
            rs->Fields(QStringLiteral("EndDate")) = dtpEndDate->Value();
            rs->Update();
            rs->Close();
            tx.Commit();
        },
        [this] { loadDates(); });
    if (!saved)
        return;
    // The window stays open: a next change is checked against these dates.
    read_.read(db);
    forms::dialogs().MsgBox(QStringLiteral("Financial Year has been reset successfully"), vb::vbInformation, QString());
}

} // namespace palvo
