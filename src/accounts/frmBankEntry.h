#pragma once

// The bank entry window: the seven kinds of bank entry, from a cheque issued
// to an online transfer. Its kind is the text of cboEntryType.

#include "accounts/QuickEntryWindow.h"

namespace palvo {

class frmBankEntry : public QuickEntryWindow {
    Q_OBJECT
public:
    frmBankEntry();

    QComboBox* cboEntryType;
    QFrame* fraExpenses;

    QString entryCode() const override;
    QString refSide() const override;
    void cmdSave_Click() override;
    void ShowEntryTypeFrames();
    void SetBankEntryNumber();
    // Enter in the cheque number box: names an entry of the kind that has it.
    void txtChequeNo_Enter();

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
    void loadStoredKind(dao::Recordset& rs) override;
    void loadStoredFields(dao::Recordset& rs) override;

private:
    const BankKind* kind() const;
    void LoadPartyAccounts();
    void LoadNarrations();
    void recompute();
    void txtAmount_Enter();
    void bankChosen();
};

} // namespace palvo
