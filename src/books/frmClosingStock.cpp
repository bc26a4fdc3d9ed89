/*
 * Lets the user edit twelve month-end stock values, one box to a month, and stores them in the
 * ClosingStock table. Loading fills the boxes from the table, the autofill label fills them from
 * the stock valuation, and Update checks them and writes them back; in between, the boxes alone
 * hold the values. Boxes run from April, and monthOf turns a box's position into the calendar
 * month by which the table is read and written. The table must already have a row for each month,
 * since rows are updated and not inserted.
 */
#include "books/frmClosingStock.h"

#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/MainWindow.h"
#include "common/QuerySupport.h"
#include "common/dbModule.h"
#include "common/modStock.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/Errors.h"
#include "platform/dao/dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace palvo {

using queries::organisationDb;

namespace {

// In the order of the boxes, April at 0, which has to agree with monthOf. The first text is both
// the caption and the name given to the amount check; the second is the box's object name.
const char* const kMonths[12][2] = {
    {"April", "txtApril"},         {"May", "txtMay"},           {"June", "txtJune"},         {"July", "txtJuly"},
    {"August", "txtAugust"},       {"September", "txtSeptember"}, {"October", "txtOctober"}, {"November", "txtNovember"},
    {"December", "txtDecember"},   {"January", "txtJanuary"},   {"February", "txtFebruary"}, {"March", "txtMarch"}};

[[noreturn]] void noRow(int month)
{
    // Called by loading and by saving, so a month without a row stops either with an error instead
    // of being passed over.
    vb::Raise(dao::jet::NoCurrentRecord,
              QStringLiteral("The closing stock of month %1 has no row in ClosingStock.").arg(month));
}

} // namespace

frmClosingStock::frmClosingStock()
{
    setObjectName(QStringLiteral("frmClosingStock"));
    setCaption(QStringLiteral("CLOSING STOCK VALUES"));
    createHeader(QStringLiteral("CLOSING STOCK ENTRY FORM"));
    fraClosingStockInformation = new QGroupBox(QStringLiteral("Closing Stock at the end of"), this);
    fraClosingStockInformation->setObjectName(QStringLiteral("fraClosingStockInformation"));
    auto* grid = new QGridLayout(fraClosingStockInformation);
    // Each month takes a caption column and a box column: for i = 7, November, the row is 1, the
    // caption goes in column 2 and the box in column 3.
    for (int i = 0; i < 12; ++i) {
        auto* caption = new QLabel(QLatin1String(kMonths[i][0]), fraClosingStockInformation);
        QLineEdit* t = new QLineEdit(fraClosingStockInformation);
        t->setObjectName(QLatin1String(kMonths[i][1]));
        t->setAlignment(Qt::AlignRight);
        t->setFixedWidth(140);
        months[size_t(i)] = t;
        // Two columns of six: April to September, October to March.
        grid->addWidget(caption, i % 6, (i / 6) * 2);
        grid->addWidget(t, i % 6, (i / 6) * 2 + 1);
        hooks(t).KeyPress = [](int& KeyAscii) { KeyPressNumberList(KeyAscii); };
        hooks(t).GotFocus = [t] { t->selectAll(); };
    }
    cmdUpdate = new DrawnButton(QStringLiteral("&Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdClose = new DrawnButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (DrawnButton* b : {cmdUpdate, cmdClose})
        b->setMinimumSize(80, 28);
    lblAutofill = new QLabel(QStringLiteral("Get Closing Stock Figures Automatically"), this);
    lblAutofill->setObjectName(QStringLiteral("lblAutofill"));
    lblAutofill->setCursor(Qt::PointingHandCursor);
    QFont f = lblAutofill->font();
    f.setUnderline(true);
    lblAutofill->setFont(f);

    auto* body = new QVBoxLayout(this);
    body->addWidget(lblHeader);
    body->addWidget(fraClosingStockInformation);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblAutofill);
    buttons->addStretch(1);
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdClose);
    body->addLayout(buttons);
    body->addStretch(1);
    resize(560, 320);

    hooks(cmdUpdate).Click = [this] { cmdUpdate_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    hooks(lblAutofill).Click = [this] { lblAutofill_Click(); };
}

void frmClosingStock::Form_Load()
{
    // Set before the load, so when that stops at a missing month, its box and those after it still
    // show 0.00.
    ClearClosingStockBoxes();
    OpenOrganisationDatabase();
    forms::guard(this, [this] { LoadClosingStock(); });
}

void frmClosingStock::Form_Activate() { RegMDIChild(this); }

void frmClosingStock::ClearClosingStockBoxes()
{
    for (QLineEdit* t : months)
        t->setText(QStringLiteral("0.00"));
}

void frmClosingStock::LoadClosingStock()
{
    dao::Database& db = organisationDb();
    for (int i = 0; i < 12; ++i) {
        // Boxes 0 to 8 give months 4 to 12, and boxes 9 to 11 give months 1 to 3.
        const int month = monthOf(i);
        auto rs = db.OpenRecordset(QStringLiteral("SELECT ClosingStockValue FROM ClosingStock where Month = ?"), {month});
        if (rs->Eof())
            noRow(month);
        const QVariant v = rs->Fields(0).Value();
        // A Null value empties the box, which sets it apart from a stored zero.
        months[size_t(i)]->setText(vb::IsNullOrEmpty(v) ? QString() : vb::CStr(v));
    }
}

void frmClosingStock::SaveClosingStock()
{
    // Every value is read before anything is written; grouping commas are read through.
    std::array<double, 12> values{};
    for (int i = 0; i < 12; ++i)
        values[size_t(i)] = ReadAmount(months[size_t(i)]->text());
    dao::Database& db = organisationDb();
    // The twelve updates share one transaction: a month without a row raises its error ahead of
    // Commit, so the months updated before it are not kept.
    dao::Transaction tx(db);
    for (int i = 0; i < 12; ++i) {
        const int month = monthOf(i);
        if (db.Execute(QStringLiteral("UPDATE ClosingStock SET ClosingStockValue = ? WHERE Month = ?"),
                       {values[size_t(i)], month})
            == 0)
            noRow(month);
    }
    tx.Commit();
}

void frmClosingStock::cmdUpdate_Click()
{
    // Stops at the first box the check refuses, before any value is saved.
    for (int i = 0; i < 12; ++i)
        if (!AmountsHeld({{months[size_t(i)], QLatin1String(kMonths[i][0])}}))
            return;
    forms::guard(this, [this] {
        SaveClosingStock();
        // Not reached when saving fails, as the error leaves this block first.
        forms::dialogs().MsgBox(QStringLiteral("Closing Stock Values Updated"), vb::vbInformation);
    });
}

// Fills the boxes alone; nothing is stored until Update. An error partway leaves the months
// already filled as they are.
void frmClosingStock::lblAutofill_Click()
{
    forms::guard(this, [this] {
        auto rs = organisationDb().OpenRecordset(QStringLiteral("Select StartDate, EndDate From FinancialYear"));
        if (rs->Eof())
            vb::Raise(dao::jet::NoCurrentRecord, QStringLiteral("No current record."));
        const QVariant start = rs->Fields(0).Value();
        const QVariant end = rs->Fields(1).Value();
        // Both years are needed to date the months, so a missing date stops the fill before a box
        // is changed.
        if (vb::IsNullOrEmpty(start) || vb::IsNullOrEmpty(end))
            vb::Raise(vb::err::InvalidUseOfNull, QStringLiteral("The financial year has no dates."));
        const int startYear = vb::CDate(start).date().year();
        const int endYear = vb::CDate(end).date().year();
        for (int i = 0; i < 12; ++i) {
            const int month = monthOf(i);
            // April to December fall in the start year and January to March in the end year. For a
            // year from April 2023 to March 2024, February gives 1 February 2024; a month on and a
            // day back is 29 February 2024, so leap years need no case of their own.
            const QDate first(month >= 4 ? startYear : endYear, month, 1);
            const QDate last = first.addMonths(1).addDays(-1);
            const QVariant value = GetStockValueAllItems(vb::MakeDate(last.year(), last.month(), last.day()));
            months[size_t(i)]->setText(vb::IsNullOrEmpty(value) ? QString() : vb::CStr(value));
        }
        forms::dialogs().MsgBox(QStringLiteral("Auto Fill Complete....!"), vb::vbInformation);
    });
}

} // namespace palvo
