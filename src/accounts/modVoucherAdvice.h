#pragma once

// The printed advice of a stored voucher: one payment advice, receipt, debit
// note or credit note per party line, staged in the company list's Printing
// and shown through the advice report file Tran.rpt (Reports/Tran.json).

#include <QDateTime>
#include <QString>

namespace palvo {

namespace forms {
class ListView;
}

struct AdviceSource {
    QString caption;                // the modification window's header
    const forms::ListView* lines;   // in the voucher lines layout
    QString VchNo;
    QString LongNarration;
    QDateTime Date;
};

// Whether the caption's kind prints an advice.
bool printsAdvice(const QString& caption);
// Empties the company list's Printing and stages one row per line of the
// kind's side, in one transaction. Nothing at all for a voucher without
// lines. Returns the rows staged, -1 when nothing was touched.
int StageVoucherAdvice(const AdviceSource& v);
// Stages the rows and opens the report window on Tran.rpt.
void PrintVoucherAdvice(const AdviceSource& v);

} // namespace palvo
