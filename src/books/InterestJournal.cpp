/*
 * Hands a calculated interest to the voucher window as a two-line journal, reworks one
 * simple-interest row for other grace days, and asks about unticked rows before a print.
 * postInterestJournal fills and shows the window but calls no save itself. applyRowGraceDays
 * changes only the row passed to it, writing its results back as text.
 */
#include "books/InterestJournal.h"

#include "accounts/frmPayment.h"
#include "accounts/modVoucher.h"
#include "common/FormatValue.h"
#include "common/modDateFunctions.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace palvo::books {

bool postInterestJournal(double interest, double partyId, const QString& partyName, const QDateTime& date)
{
    auto& registry = forms::FormRegistry::instance();
    const QList<forms::Form*> open = registry.loadedForms(QStringLiteral("frmPayment"));
    // The first loaded voucher window is reused, and a new one is made only when there is none.
    // The cast gives null for a missing form or one of another class, and then nothing is posted.
    auto* voucher = dynamic_cast<frmPayment*>(open.isEmpty() ? registry.newForm(QStringLiteral("frmPayment")) : open.front());
    if (!voucher)
        return false;
    if (!voucher->isLoaded())
        voucher->Load();
    // Lines of an entry under way are not mixed into the journal.
    if (voucher->LVDr->ListItemsCount() > 0) {
        if (forms::dialogs().MsgBox(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYesNo | vb::vbQuestion,
                                    QString()) != vb::vbYes)
            return false;
        voucher->LVDr->clearItems();
    }
    // Nothing in the voucher has been changed before this point, so a No above leaves its header,
    // number and date as they were.
    voucher->lblHeader->setText(QStringLiteral("JOURNAL"));
    voucher->txtTranType->setText(QStringLiteral("Journal"));
    voucher->txtVchNo->clear();
    voucher->dtpDate->setValue(date);
    // The box shows the date the voucher takes, so that leaving it keeps it.
    voucher->txtDate->setText(FormatDisplayDate(date));
    voucher->txtLongNarration->clear();
    // The amount carries no sign; the sign only picks the accounts and sides below. Interest of
    // -350.5 gives "350.50", debited to 991 and credited to the party.
    const QString amount = FormatValue(vb::Round(std::fabs(interest), 2), QStringLiteral("0.00")).toString();
    const QString party = vb::CStr(partyId);
    if (interest >= 0) {
        addVoucherLineItem(voucher->LVDr, party, QStringLiteral("D"), partyName, amount, QString());
        addVoucherLineItem(voucher->LVDr, QStringLiteral("990"), QStringLiteral("C"), QStringLiteral("Interest Receivable A/c"),
                           amount, QString());
    } else {
        addVoucherLineItem(voucher->LVDr, QStringLiteral("991"), QStringLiteral("D"), QStringLiteral("Interest Payable A/c"),
                           amount, QString());
        addVoucherLineItem(voucher->LVDr, party, QStringLiteral("C"), partyName, amount, QString());
    }
    // Both totals are computed from the list, so they must follow the lines added above.
    voucher->txtTotalDrAmount->setText(sideTotalText(voucher->LVDr, lines::Debit));
    voucher->txtTotalCrAmount->setText(sideTotalText(voucher->LVDr, lines::Credit));
    voucher->Show();
    return true;
}

bool applyRowGraceDays(interest::SimpleRow& item, const GraceBoxes& b)
{
    bool debit;
    // Debit is tested first, so a row holding both amounts is treated as a debit row.
    if (vb::Val(item.debit) != 0)
        debit = true;
    else if (vb::Val(item.credit) != 0)
        debit = false;
    else
        return false;
    const double grace = debit ? b.drGrace : b.crGrace;
    const QString prompt = debit ? QStringLiteral("Enter Grace Days (Dr. Balance)") : QStringLiteral("Enter Grace Days (Cr. Balance)");
    const double answer = vb::Val(forms::dialogs().InputBox(prompt, prompt, vb::CStr(grace)));
    double days;
    if (answer > 0) {
        // The row's days already have the panel's grace taken off, so it is added back before the
        // answer is subtracted: 30 days with grace 5 and answer 8 give 30 + 5 - 8 = 27.
        days = vb::Val(item.days) + grace - answer;
    } else {
        // An unreadable date raises before any field of the row has been changed.
        QDateTime date = interest::dayOf(item.date);
        if (!date.isValid())
            vb::Raise(vb::err::TypeMismatch);
        // The answer is 0 or negative here, so the date stays or moves back, any fraction being
        // dropped. With -3, 10 April becomes 7 April; up to 30 April that is 23 days, less a panel
        // grace of 5 gives 18.
        date = vb::MakeDate(date.date().addDays(qint64(answer)));
        item.date = interest::dayText(date);
        days = double(date.date().daysTo(b.to.date())) - grace;
    }
    item.days = vb::CStr(days);
    const double rate = debit ? b.drRate : b.crRate;
    const double amount = vb::Val(debit ? item.debit : item.credit);
    (debit ? item.drInterest : item.crInterest) = vb::CStr(interest::interestOn(amount, rate, days, b.yearDays));
    return true;
}

bool skipUntickedInPrint(const forms::ModelListView* list)
{
    int unticked = 0;
    for (int i = 0; i < list->ListItemsCount(); ++i)
        if (!list->Checked(i))
            ++unticked;
    // With every row ticked, or an empty list, the result is false and no question appears.
    return unticked > 0 &&
           forms::dialogs().MsgBox(QString::number(unticked) +
                                       QStringLiteral(" Entrie(s) are unselected in list. \r\rDo you wish to skip "
                                                      "these entries in printing"),
                                   vb::vbYesNo | vb::vbQuestion, QStringLiteral("Skip Unselected entries")) == vb::vbYes;
}

} // namespace palvo::books
