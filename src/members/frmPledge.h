#pragma once

// The pledge window: a person's promise of a total amount on account of an
// income account over a period at a frequency, kept as one Pledge row (not
// posted), with the pledges of the shown day below it.

#include "members/DayEntriesWindow.h"

class QRadioButton;

namespace palvo {

class frmPledge : public DayEntriesWindow {
    Q_OBJECT
public:
    frmPledge();

    QRadioButton* optWeekly;
    QRadioButton* optBiWeekly;
    QRadioButton* optMonthly;
    QRadioButton* optYearly;
    forms::DatePicker* dtpFromDate;
    forms::DatePicker* dtpToDate;

    void ModifyFields(double VoucherID) override;
    void cmdSave_Click() override;
    // The stored text of the selected frequency.
    QString frequency() const;

protected:
    void Form_Load() override;
    void setupDayList() override;
    QStringList dayRow(dao::Recordset& rs) override;
    QString loadedQuestion() const override;
    StoredRecord entryRecord(double VoucherID) const override;
    QList<double> deleteEntries(dao::Database& db, const QList<double>& ids) override;
    bool defaultDateAfterTickedDeletion() const override { return false; }
};

} // namespace palvo
