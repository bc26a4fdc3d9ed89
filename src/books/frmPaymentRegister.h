#pragma once

// The voucher registers: the postings of one transaction type in a period,
// voucher by voucher. One window serves every register; it takes its type
// from its header caption each time it runs, and a change of the search text
// runs it at once.

#include "books/VoucherBook.h"

namespace palvo {

class frmPaymentRegister : public VoucherBookWindow {
    Q_OBJECT
public:
    frmPaymentRegister();

    // The transaction type a header caption selects; "" for none.
    static QString registerType(const QString& caption);

    void BuildRegisterQuery();

protected:
    void runBook() override { BuildRegisterQuery(); }
};

} // namespace palvo
