#include "books/AccountPostings.h"

#include "platform/dao/dao.h"
#include "platform/vb/vb.h"

namespace palvo::books {

namespace {

// The columns read, in their order.
enum Column {
    cVoucherID, cDate, cTranType, cAccountID, cDC, cAmount, cShortNarration, cON1, cON2, cON3, cOT1, cOT2, cOT3, cOT4,
    cFound, cKind, cSubType, cFarmer, cBillNo, cBillDate, cLongNarration, cChequeNo, cChequeDate, cBank, cVON1
};

const QString kPeriod = QStringLiteral("t.AccountID = ? And t.Date Between ? And ?");

} // namespace

AccountPostings::AccountPostings(dao::Database& db, double account, const QDateTime& from, const QDateTime& to, Order order,
                                 Others others)
    : account_(account), mode_(others)
{
    const QVariantList params{account, from, to};
    {
        auto n = db.OpenRecordset(QStringLiteral("Select Count(*) From Tran As t Where ") + kPeriod, params);
        count_ = long(vb::CDbl(n->Fields(0).Value()));
    }
    if (others == Others::All) {
        auto o = db.OpenRecordset(
            QStringLiteral("Select VoucherID, AccountID, DC, AccountName, Amount, ON2 From Tran Where VoucherID In"
                           " (Select t.VoucherID From Tran As t Where ") + kPeriod + QLatin1Char(')'),
            params);
        for (; !o->Eof(); o->MoveNext()) {
            // A Null account or side never passes the statement's "<>".
            if (vb::IsNull(o->Fields(1).Value()) || vb::IsNull(o->Fields(2).Value()))
                continue;
            OtherSide s{vb::CDbl(o->Fields(1).Value()), vb::CStr(o->Fields(2).Value()),
                        vb::IsNull(o->Fields(3).Value()) ? QString() : vb::CStr(o->Fields(3).Value()),
                        o->Fields(4).Value(), o->Fields(5).Value()};
            sides_[vb::CDbl(o->Fields(0).Value())].push_back(std::move(s));
        }
    }
    rs_ = db.OpenRecordset(
        QStringLiteral("Select t.VoucherID, t.Date, t.TranType, t.AccountID, t.DC, t.Amount, t.ShortNarration, t.ON1, t.ON2,"
                       " t.ON3, t.OT1, t.OT2, t.OT3, t.OT4, v.VoucherID, v.TransactionType, v.SubType, v.FarmerName,"
                       " v.PurchaseBillNo, v.PurchaseBillDate, v.LongNarration, v.ChequeNo, v.ChequeDate, v.BankName, v.ON1") +
            // The first such row's name: a plain sub-select stops at it, where
            // First() would read every row of the voucher for the same answer.
            (others == Others::FirstName ? QStringLiteral(", (Select o.AccountName From Tran As o Where o.VoucherID = t.VoucherID"
                                                          " And o.AccountID <> t.AccountID And o.DC <> t.DC) As OtherName")
                                         : QString()) +
            QStringLiteral(" From Tran As t Left Join Voucher As v On v.VoucherID = t.VoucherID Where ") +
            kPeriod +
            (order == Order::DebitsFirst ? QStringLiteral(" Order By t.Date, t.DC Desc, t.VoucherID")
                                         : QStringLiteral(" Order By t.Date, t.VoucherID, t.DC")),
        params);
    read();
}

AccountPostings::~AccountPostings() = default;

bool AccountPostings::eof() const { return rs_->Eof(); }

void AccountPostings::next()
{
    rs_->MoveNext();
    read();
}

void AccountPostings::read()
{
    if (rs_->Eof())
        return;
    const auto f = [this](int c) { return rs_->Fields(c).Value(); };
    voucherId_ = vb::CDbl(f(cVoucherID));
    date_ = f(cDate);
    rowAccount_ = vb::IsNull(f(cAccountID)) ? 0 : vb::CDbl(f(cAccountID));
    const QVariant dc = f(cDC);
    dcNull_ = vb::IsNull(dc) || vb::IsNull(f(cAccountID));
    dc_ = vb::IsNull(dc) ? QString() : vb::CStr(dc);
    amount_ = f(cAmount);
    posting_ = {f(cTranType), f(cShortNarration), f(cON1), f(cON2), f(cON3), f(cOT1), f(cOT2), f(cOT3), f(cOT4)};
    voucherFound_ = !vb::IsNull(f(cFound));
    if (voucherFound_)
        voucher_ = {f(cKind),          f(cSubType),  f(cFarmer),     f(cBillNo), f(cBillDate),
                    f(cLongNarration), f(cChequeNo), f(cChequeDate), f(cBank),   f(cVON1)};
    if (mode_ == Others::FirstName) {
        const QVariant name = f(cVON1 + 1);
        hasFirst_ = !vb::IsNull(name);
        first_.name = hasFirst_ ? vb::CStr(name) : QString();
    }
}

const ParticularsVoucher& AccountPostings::voucher() const
{
    if (!voucherFound_)
        vb::Raise(vb::err::NoCurrentRecord);
    return voucher_;
}

std::vector<const OtherSide*> AccountPostings::others() const
{
    std::vector<const OtherSide*> out;
    const auto it = sides_.constFind(voucherId_);
    if (dcNull_ || it == sides_.cend())
        return out;
    for (const OtherSide& s : *it)
        if (s.account != rowAccount_ && s.dc != dc_)
            out.push_back(&s);
    return out;
}

const OtherSide* AccountPostings::firstOther() const
{
    if (mode_ == Others::FirstName)
        return hasFirst_ ? &first_ : nullptr;
    const auto it = sides_.constFind(voucherId_);
    if (dcNull_ || it == sides_.cend())
        return nullptr;
    for (const OtherSide& s : *it)
        if (s.account != rowAccount_ && s.dc != dc_)
            return &s;
    return nullptr;
}

} // namespace palvo::books
