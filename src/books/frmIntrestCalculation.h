#pragma once

// Cumulative interest on one account: the period is cut at the account's
// posting dates and divided into rests of a month to a year; each rest's
// interest, at the debit or the credit rate on a year of 360 days, is added
// to the balance before the next rest. The bill-wise window applies the same
// to one bill, cut at the dates of the bill's reference rows.

#include "books/frmPeriodFrame.h"
#include "books/modInterest.h"

#include <QDateTime>
#include <QList>
#include <QVariantList>

#include <vector>

namespace palvo {

namespace dao {
class Database;
}

class frmIntrestCalculation : public PeriodFrame {
    Q_OBJECT
public:
    frmIntrestCalculation();

    QComboBox* cboPeriod;
    QLineEdit* txtIntrestReceivable;
    QLineEdit* txtIntrestPayble;

    void cmdOK_Click() override;
    void cmdPrint_Click();

protected:
    // The bill-wise window passes its header and adds its bill list.
    frmIntrestCalculation(const QString& header, bool billWise);
    void Form_Load() override;
    // The cuts of the period and the books' balance at a cut.
    virtual QList<QDateTime> cuts();
    // The books' balance as on the cut of that place in cuts().
    virtual double balanceAt(qsizetype index, const QDateTime& cut);
    // The print's title.
    virtual QString printTitle() const;

    bool billWise_ = false;

private:
    // The balances at the cuts, read with them, in their order.
    std::vector<double> cutBalances_;
    // The rests listed; their texts are made as the list shows them.
    std::vector<interest::CompoundLine> lines_;

    void build(const QString& header);
    void cboPeriod_Click();
};

class frmIntrestCalculationRef : public frmIntrestCalculation {
    Q_OBJECT
public:
    frmIntrestCalculationRef();

    QComboBox* cboRefNo;

    void FillBillList() override;

protected:
    QList<QDateTime> cuts() override;
    double balanceAt(qsizetype index, const QDateTime& cut) override;
    QString printTitle() const override;
};

} // namespace palvo
