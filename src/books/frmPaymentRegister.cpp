#include "books/frmPaymentRegister.h"

#include "common/Connections.h"
#include "platform/dao/dao.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace palvo {

frmPaymentRegister::frmPaymentRegister()
    : VoucherBookWindow({QStringLiteral("PAYMENT REGISTER"), false, false, false, false},
                        {QStringLiteral("AccountName"), QStringLiteral("LongNarration"), QStringLiteral("No.")},
                        QStringLiteral("Long Narration"), Narration::Register)
{
    setObjectName(QStringLiteral("frmPaymentRegister"));
    setCaption(QStringLiteral("Register"));
    hooks(txtSearch).Change = [this] { BuildRegisterQuery(); };
}

QString frmPaymentRegister::registerType(const QString& caption)
{
    static const QHash<QString, QString> types = {
        {QStringLiteral("QUICK PAYMENT REGISTER"), QStringLiteral("Quick Payment")},
        {QStringLiteral("QUICK RECEIPT REGISTER"), QStringLiteral("Quick Receipt")},
        {QStringLiteral("PAYMENT REGISTER"), QStringLiteral("Payment")},
        {QStringLiteral("RECEIPT REGISTER"), QStringLiteral("Receipt")},
        {QStringLiteral("JOURNAL REGISTER"), QStringLiteral("Journal")},
        {QStringLiteral("CONTRA REGISTER"), QStringLiteral("Contra")},
        {QStringLiteral("DEBIT NOTE REGISTER"), QStringLiteral("Debit Note")},
        {QStringLiteral("CREDIT NOTE REGISTER"), QStringLiteral("Credit Note")},
        {QStringLiteral("CASH PAYMENT REGISTER"), QStringLiteral("Cash Payment")},
        {QStringLiteral("CASH RECEIPT REGISTER"), QStringLiteral("Cash Receipt")},
        {QStringLiteral("COMBINED PAYMENT REGISTER"), QStringLiteral("Combined Payment")},
        {QStringLiteral("COMBINED RECEIPT REGISTER"), QStringLiteral("Combined Receipt")},
    };
    return types.value(caption);
}

void frmPaymentRegister::BuildRegisterQuery()
{
    dao::Database& db = require(connections().OrganisationDatabase);
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    QVariantList params{registerType(lblHeader->text()), from, to};
    QString search;
    const QString text = txtSearch->text();
    switch (cboSearch->currentIndex()) {
    case 1:   // the voucher's long narration
    case 2: { // its number, matched as a whole pattern
        const bool number = cboSearch->currentIndex() == 2;
        search = QStringLiteral("Exists (Select 1 From Voucher As v Where v.VoucherID = Tran.VoucherID And v.") +
                 (number ? QStringLiteral("VchNo") : QStringLiteral("LongNarration")) + QStringLiteral(" Like ?)");
        params << (number ? (text.isEmpty() ? QStringLiteral("*") : text) : text + QLatin1Char('*'));
        // The amount condition holds for a posting of the same voucher.
        if (!txtSearch2->text().isEmpty()) {
            search += QStringLiteral(" And Exists (Select 1 From Tran As t Where t.VoucherID = Tran.VoucherID And t.Amount ") +
                      amountOperator(cboSearch2->currentIndex()) + QStringLiteral(" ?)");
            params << leadingNumber(txtSearch2->text());
        }
        break;
    }
    default:
        if (!searchIsOpen())
            search = postingCondition(QStringLiteral("AccountName"), params, from.daysTo(to) > 92);
    }
    const bool open = search.isEmpty();
    const QString where = QStringLiteral(" Where Tran.TranType = ? And Tran.Date Between ? And ?") +
                          (open ? QString() : QStringLiteral(" And ") + search);
    auto rs = db.OpenRecordset(QStringLiteral("Select ") + lineColumns() + where +
                                   QStringLiteral(" Order By Tran.Date, Tran.VoucherID, Tran.DC"),
                               params);
    fillList(*rs, rs->Eof() ? 0 : postingsBetween(from, to), open ? 3 : -1, QStringLiteral("AccountName"));
    ranFrom_ = from;
    ranTo_ = to;
    lv1->viewport()->update();
}

} // namespace palvo
