#pragma once

// The day book: every posting of every voucher of a period, voucher by
// voucher, searched on the account name or the transaction type with an
// optional amount condition; the whole of each matching voucher is listed.

#include "books/VoucherBook.h"

namespace palvo {

class frmDayBookTotal : public VoucherBookWindow {
    Q_OBJECT
public:
    frmDayBookTotal();

    // Opens the day book query into the list.
    void BuildDayBookQuery();

protected:
    void runBook() override;
    void linesEnded() override;
};

} // namespace palvo
