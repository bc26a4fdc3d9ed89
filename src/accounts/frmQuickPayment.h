#pragma once

// The quick payment and receipt window: one party paid out of, or received
// into, one cash or bank account, with a discount and the party's pending
// bills. Its kind is the caption of lblHeader.

#include "accounts/QuickEntryWindow.h"

namespace palvo {

class frmQuickPayment : public QuickEntryWindow {
    Q_OBJECT
public:
    frmQuickPayment();

    QComboBox* cboBankName;
    QLineEdit* txtReceiptNo;

    QString entryCode() const override;
    QString refSide() const override;
    void cmdSave_Click() override;
    void GenerateVoucherNumber();

protected:
    void Form_Load() override;
    void setupDayList() override;
    void addDayRow(dao::Recordset& rs) override;
    void setDayColumnWidths(double account) override;
    QString dayRowNumber(const forms::ListItem& item) const override;
    QString dayRowName(const forms::ListItem& item) const override;
    void loadLists() override;
    bool printsCheques() const override;
    AdviceTexts adviceTexts(const QVariant& chequeNo, const QVariant& chequeDate) const override;
    void afterReset() override;
    void loadStoredFields(dao::Recordset& rs) override;

private:
    bool payment() const;
    void recompute();
    void txtAmount_Enter();
    void txtPaymentAmount_Enter();
    void cboAccountName_Enter();
    void lv1_ItemCheck();
    void LoadNarrations();
};

// "Quick Payment" or "Quick Receipt" by the header caption, "" for another.
QString GetQuickEntryType(const QString& caption);

} // namespace palvo
