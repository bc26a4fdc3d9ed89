/*
 * Turns the header caption, the period and the search row into one parameterised query on the
 * postings and hands it to runLines. The fixed part asks for the transaction type and the dates,
 * and the search adds at most one block of conditions to it. SQL text and parameter list grow side
 * by side, so a condition and its values must be added together and in the same order. A plain
 * voucher number is first turned into voucher identifiers by a lookup of its own, which narrows
 * the main query.
 */
#include "books/frmPaymentRegister.h"

#include "common/Connections.h"
#include "platform/dao/dao.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>
#include <optional>
#include <vector>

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

// The whole caption must match, letter case and spaces included, so a new register needs its
// caption here exactly as the header shows it. An unknown caption gives an empty type, which
// BuildRegisterQuery still passes on to its query.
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

namespace {

// The vouchers a number typed with no wild card may name, found through the
// index on the kind and the number (each kind met by one step of it): a
// voucher matches only when its number is written so, which the search's
// own condition still asks. Nothing for a text that is no plain number.
std::optional<std::vector<double>> vouchersNumbered(dao::Database& db, const QString& typed)
{
    // Zero, or up to 15 digits with no leading zero. Texts such as "007", "12*" or "1.5" fail here
    // and are left to the Like condition alone.
    static const QRegularExpression plainNumber(QStringLiteral("^(0|[1-9][0-9]{0,14})$"));
    if (!plainNumber.match(typed).hasMatch())
        return std::nullopt;
    // The runtime writes a number with 15 significant digits: every number
    // written as the one typed lies this near it.
    const double n = typed.toDouble();
    // For 1250 the margin is 1.25e-11 and for 0 it is nothing. For a number of 15 digits it comes
    // near 10, so neighbouring numbers can be fetched too, and the Like condition in the main
    // query drops them.
    const double near = std::fabs(n) * 1e-14;
    std::vector<double> out;
    const auto add = [&](const QString& sql, QVariantList params) {
        // The two bounds go in last, so each statement given to add must end with its Between. The
        // list is a copy, and the caller's stays as it was.
        params << n - near << n + near;
        for (auto rs = db.OpenRecordset(sql, params); !rs->Eof(); rs->MoveNext())
            out.push_back(vb::CDbl(rs->Fields(0).Value()));
    };
    // Neither Min nor an equals sign ever meets a Null, so vouchers without a kind need this query
    // of their own.
    add(QStringLiteral("Select VoucherID From Voucher Where TransactionType Is Null And VchNo Between ? And ?"), {});
    QVariant kind;
    // Steps through the distinct kinds in rising order: the lowest first, then the lowest above
    // the one just done. Min over no rows gives Null, which ends the loop. With Contra, Journal
    // and Payment in the table, Min is asked four times.
    for (;;) {
        auto next = vb::IsNull(kind) || !kind.isValid()
                        ? db.OpenRecordset(QStringLiteral("Select Min(TransactionType) From Voucher"))
                        : db.OpenRecordset(QStringLiteral("Select Min(TransactionType) From Voucher Where TransactionType > ?"),
                                           {kind});
        const QVariant found = next->Eof() ? vb::Null() : next->Fields(0).Value();
        if (vb::IsNull(found))
            break;
        kind = found;
        add(QStringLiteral("Select VoucherID From Voucher Where TransactionType = ? And VchNo Between ? And ?"), {kind});
    }
    return out;
}

} // namespace

void frmPaymentRegister::BuildRegisterQuery()
{
    dao::Database& db = require(connections().OrganisationDatabase);
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    // These three fill the fixed part of the condition, which stands first in the text. What the
    // search appends must follow in the order of its question marks.
    QVariantList params{registerType(lblHeader->text()), from, to};
    QString search;
    const QString text = txtSearch->text();
    // Stays at -1 unless the number lookup ran, so 0 means that the lookup ran and found no
    // voucher.
    long rowsAhead = -1;
    switch (cboSearch->currentIndex()) {
    case 1:   // the voucher's long narration
    case 2: { // its number, matched as a whole pattern
        const bool number = cboSearch->currentIndex() == 2;
        // A plain number: the few vouchers numbered so, through the index.
        if (const auto numbered = number ? vouchersNumbered(db, text) : std::nullopt) {
            search = QStringLiteral("Tran.VoucherID In (");
            for (size_t i = 0; i < numbered->size(); ++i) {
                search += i ? QStringLiteral(", ?") : QStringLiteral("?");
                params << (*numbered)[i];
            }
            // With no voucher found the list reads "In (Null)", which is valid SQL and true for no
            // row, where empty brackets would be an error.
            search += numbered->empty() ? QStringLiteral("Null) And ") : QStringLiteral(") And ");
            rowsAhead = long(numbered->size());
        }
        search += QStringLiteral("Exists (Select 1 From Voucher As v Where v.VoucherID = Tran.VoucherID And v.") +
                  (number ? QStringLiteral("VchNo") : QStringLiteral("LongNarration")) + QStringLiteral(" Like ?)");
        // A number is matched whole unless the user types a wild card: "12" finds 12 but not 120,
        // and an empty box becomes "*". A narration is matched by its beginning, so "rent" is sent
        // as "rent*".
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
        // The last argument tells whether the period runs over more than 92 days: 1 April to 30
        // June is 90 and gives false, a full year gives true.
        if (!searchIsOpen())
            search = postingCondition(QStringLiteral("AccountName"), params, from.daysTo(to) > 92);
    }
    // Searches by narration or number always build a condition, so they never count as open, even
    // with an empty box.
    const bool open = search.isEmpty();
    const QString where = QStringLiteral(" Where Tran.TranType = ? And Tran.Date Between ? And ?") +
                          (open ? QString() : QStringLiteral(" And ") + search);
    runLines(where, params, from, to, open ? 3 : -1, QStringLiteral("AccountName"), rowsAhead);
    lv1->viewport()->update();
}

} // namespace palvo
