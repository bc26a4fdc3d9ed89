#pragma once

// The voucher chart with stock items, their units and charge heads of every
// kind, and the steps a user takes in the stock purchase window, by keys.

#include "VoucherFixture.h"

#include "accounts/frmPurchase.h"
#include "accounts/modAccountMasters.h"
#include "common/Session.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace palvo::test {

// Items 1 Rice (Kg, alternate Bag), 2 Oil (Ltr), 3 Salt (no units);
// accounts 110 Freight Inward (25) and 111 Discount Received (27);
// heads 1 Cartage (+, absolute), 2 Discount (-, absolute), 3 Tax (%, on
// BasicAmount 5), 4 Surcharge (%, on TotalAmount 10), 5 Octroi (%, Net 2),
// 6 Loading (+ "1", 3), 7 Bags (+ "2", 1.5), 8 Misc (+ "3"), 9 Rebate (%, on
// ItemsTotal, 10, "-").
inline void addPurchaseChart(Books& b)
{
    auto& db = b.db();
    for (const char* unit : {"1, 'Kg'", "2, 'Bag'", "3, 'Ltr'"})
        db.Execute(QStringLiteral("Insert Into Unit (UnitID, UnitName) Values (") + QLatin1String(unit) + u')');
    // No opening stock, as an item master writes it (a Null opening makes the stock Null).
    for (const char* item : {"1, 'Rice', 'Tata', 1, 2, 1, 40", "2, 'Oil', 'Dhara', 3, 0, 3, 120", "3, 'Salt', 'Tata', Null, Null, Null, 5"})
        db.Execute(QStringLiteral("Insert Into Items (OpStock, OpStockValue, ItemID, ItemName, ItemCompanyName, PrimaryUnitID,"
                                  " AlternateUnitID, PerUnitID, SalePrice) Values (0, 0, ") +
                   QLatin1String(item) + u')');
    b.account(110, QStringLiteral("Freight Inward"), 25, 0.0, QStringLiteral("D"));
    b.account(111, QStringLiteral("Discount Received"), 27, 0.0, QStringLiteral("C"));
    struct Head {
        int id;
        const char *name, *type, *symbol, *applyOn;
        double rate;
        int account;
    };
    for (const Head& h : {Head{1, "Cartage", "+", "0", "Net", 0, 110}, Head{2, "Discount", "-", "0", "Net", 0, 111},
                          Head{3, "Tax", "+", "%", "BasicAmount", 5, 110}, Head{4, "Surcharge", "+", "%", "TotalAmount", 10, 110},
                          Head{5, "Octroi", "+", "%", "Net", 2, 110}, Head{6, "Loading", "+", "1", "Net", 3, 110},
                          Head{7, "Bags", "+", "2", "Net", 1.5, 110}, Head{8, "Misc", "+", "3", "Net", 0, 110},
                          Head{9, "Rebate", "-", "%", "ItemsTotal", 10, 111}})
        db.Execute(QStringLiteral("Insert Into BillSundry (BillSundryID, BillSundryName, BillSundryType, Symbol, ApplyOn,"
                                  " Percentage, AccountID, AccountName, IE) Values (?, ?, ?, ?, ?, ?, ?, ?, 'E')"),
                   {h.id, QLatin1String(h.name), QLatin1String(h.type), QLatin1String(h.symbol), QLatin1String(h.applyOn),
                    h.rate, h.account, h.account == 110 ? QStringLiteral("Freight Inward") : QStringLiteral("Discount Received")});
}

class PurchaseTest : public VoucherTest {
protected:
    ClosesDroppedLists closer;
    void SetUp() override
    {
        VoucherTest::SetUp();
        registerAccountMasterForms();
        qApp->installEventFilter(&closer);
        Books b = books();
        addPurchaseChart(b);
    }
    void TearDown() override
    {
        unloadAllWindows();
        settle();
        qApp->removeEventFilter(&closer);
        VoucherTest::TearDown();
        // The other tests of this binary expect the masters unregistered.
        for (const char* name : {"frmAccounts", "frmAccountsGroup", "frmAccountBook", "frmOpeningBalances",
                                 "frmStdNarration", "frmAdditional", "frmCRViewer"})
            forms::FormRegistry::instance().unregisterForm(QString::fromLatin1(name));
    }

    static QList<frmPurchase*> windows()
    {
        QList<frmPurchase*> out;
        for (forms::Form* f : forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPurchase")))
            out << static_cast<frmPurchase*>(f);
        return out;
    }
    frmPurchase* openNew()
    {
        forms::openForm(QStringLiteral("frmPurchase"));
        settle();
        return windows().value(windows().size() - 1);
    }

    // The party chosen and confirmed with Enter: its balance, the transport panel.
    static void party(frmPurchase* w, const QString& name)
    {
        focus(w->cboAccountName);
        forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(name));
        pressKey(w->cboAccountName, Qt::Key_Return);
        settle();
    }
    // "Continue >>": the item list opens over the first line.
    static void toLines(frmPurchase* w)
    {
        w->cmdContinue->click();
        settle();
    }
    // One line by keys, from its open item list to the next line's.
    static void line(frmPurchase* w, const QString& item, const QString& remark, const QString& qty, const QString& rate)
    {
        forms::setListIndex(w->cboItemName, w->cboItemName->findText(item));
        pressKey(w->cboItemName, Qt::Key_Return);
        settle();
        typeText(remark + QStringLiteral("\r"));
        typeText(qty + QStringLiteral("\r"));
        typeText(rate + QStringLiteral("\r"));
        pressKey(Qt::Key_Return);   // on "Amount": the next line
        settle();
    }
    // Space from the item lines opens the head list over the first charge line.
    static void toCharges(frmPurchase* w)
    {
        w->Grid->RowColSet(0, frmPurchase::icQty);
        focus(w->Grid);
        pressKey(w->Grid, Qt::Key_Space);
        settle();
    }
    // A head chosen on the open list; an amount typed where the head leaves
    // the cursor on "Amount", else Enter on "On Value" works it out.
    static void charge(frmPurchase* w, const QString& head, const QString& amount = QString())
    {
        forms::setListIndex(w->cboBillSundryName, w->cboBillSundryName->findText(head));
        pressKey(w->cboBillSundryName, Qt::Key_Return);
        settle();
        if (!amount.isEmpty()) {
            typeText(amount + QStringLiteral("\r"));
        } else {
            pressKey(w->Grid2, Qt::Key_Return);   // On Value: the amount
            pressKey(w->Grid2, Qt::Key_Return);   // "@"
            pressKey(w->Grid2, Qt::Key_Return);   // Amount: the next line
        }
        settle();
    }
    // `note`: what the message adds when the save stored another number.
    void save(frmPurchase* w, const QString& note = {})
    {
        boxes.answer(QStringLiteral("Bill Saved Successfully") + note, vb::vbOK);
        w->cmdNew->click();
        settle();
    }
    // Debits less credits of a voucher's postings, in paise.
    long long imbalance(double voucherId)
    {
        return std::llround(vb::CDbl(vb::Nz(value(QStringLiteral("Select Sum(IIf(DC = 'D', Amount, -Amount)) From Tran"
                                                                 " Where VoucherID = ?"),
                                                  {voucherId}),
                                            0)) *
                            100);
    }
    double lastVoucher() { return vb::CDbl(vb::Nz(value(QStringLiteral("Select Max(VoucherID) From Voucher")), 0)); }
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        auto rs = db().OpenRecordset(sql, params);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i)
                cells << (rs->Fields(i).Value().isNull() ? QStringLiteral("~") : vb::CStr(rs->Fields(i).Value()));
            out << cells.join(u'|');
        }
        return out;
    }
};

} // namespace palvo::test
