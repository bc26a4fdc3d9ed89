#pragma once

// Vouchers of every kind on six accounts and the cash account over three
// weeks of May 2024, from a fixed seed, for the tests that hold the books
// against modAccounts on data no one wrote by hand.

#include "BooksFixture.h"

#include <random>

namespace palvo::test::books {

inline void writeGeneratedVouchers(dao::Database& db, VoucherWriter& w, int count = 250)
{
    const double accounts[] = {201, 202, 203, 204, 205, 206};
    for (double a : accounts)
        w.account(a, QStringLiteral("Account %1").arg(a), a < 204 ? 25 : 16);
    const char* kinds[] = {"Payment", "Receipt", "Journal", "Contra", "Debit Note", "Credit Note", "Quick Payment",
                           "Quick Receipt", "Giving", "Fees Receipt", "Chq Issd", "Deposit", "Purchase", "Cash Payment"};
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> paise(1, 900000), pick(0, 5), kind(0, int(std::size(kinds)) - 1), dayOf(0, 20),
        cashSide(0, 2);
    dao::Transaction tx(db);
    for (int v = 1; v <= count; ++v) {
        const QDateTime date = day(2024, 5, 1).addDays(dayOf(rng));
        const QString type = QString::fromLatin1(kinds[kind(rng)]);
        const double a = paise(rng) / 100.0, b = paise(rng) / 100.0;
        const double other = accounts[pick(rng)], third = accounts[pick(rng)];
        switch (cashSide(rng)) {
        case 0:   // cash received against two credits
            w.voucher(v, date, type, {{1, "Cash", "D", a + b}, {other, "A", "C", a}, {third, "B", "C", b}});
            break;
        case 1:   // cash paid
            w.voucher(v, date, type, {{other, "A", "D", a}, {1, "Cash", "C", a}});
            break;
        default:  // no cash
            w.voucher(v, date, type, {{other, "A", "D", a + b}, {third, "B", "C", a}, {204, "C", "C", b}});
        }
    }
    tx.Commit();
}

} // namespace palvo::test::books
