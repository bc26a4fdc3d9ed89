#pragma once

// The outstanding analysis ("OUTSTANDING ANALYSIS"): the balances of the
// parties of Sundry Debtors (16) and Sundry Creditors (17), with the groups
// under them and the groups under those, as on one date, in eight views:
// receivable, payable, the standard and the classical eight-day registers,
// each grouped by account group or alphabetical. Only OK builds a view; each
// view keeps its grid, total and as-on date until its own next build.
//
// From the view on screen: a report (201 receivable and payable, 39 standard,
// 40 classical) through the organisation's Printing; party slips (Slips.rpt)
// through the company-list Printing; a balance text message for each checked
// party through the queue of SMS.mdb and the sender program. A double-click,
// Enter or Space on a row opens the party's ledger or the group's details.

#include "platform/forms/Form.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace palvo {

namespace controls {
class DrawnButton;
class GridImageList;
class ZeroDave;
} // namespace controls

namespace forms {
class CheckBox;
class DatePicker;
} // namespace forms

class frmOutstanding : public forms::Form {
    Q_OBJECT
public:
    enum View {
        ReceivableGrouped, ReceivableAlphabetical, PayableGrouped, PayableAlphabetical,
        StandardGrouped, StandardAlphabetical, ClassicalGrouped, ClassicalAlphabetical,
        NoView = -1
    };
    static constexpr int ViewCount = 8;

    frmOutstanding();
    ~frmOutstanding() override;

    QFrame* Frame1;
    QFrame* Frame2;
    QFrame* Frame3;
    QLineEdit* txtDate;
    forms::DatePicker* dtpToDate;
    controls::DrawnButton* cmdOK;
    controls::DrawnButton* cmdPrint;
    controls::DrawnButton* cmdSlips;
    controls::DrawnButton* cmdSMS;
    controls::DrawnButton* cmdClose;
    forms::CheckBox* chkSelectAll;
    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    QLineEdit* txtMin;
    QLineEdit* txtMax;
    forms::CheckBox* chkCustomer;
    forms::CheckBox* chkSupplier;
    forms::CheckBox* chkGroups;
    controls::DrawnButton* cmdReceivable;
    controls::DrawnButton* cmdPayable;
    controls::DrawnButton* cmdStandard;
    controls::DrawnButton* cmdClassical;
    std::array<QFrame*, ViewCount> frames{};
    std::array<controls::ZeroDave*, ViewCount> grids{};
    QFrame* fraSMS;
    QLineEdit* txtMessage;
    controls::DrawnButton* cmdSendSMS;
    QLineEdit* txtBalance;
    QProgressBar* ProgressBar1;
    std::unique_ptr<controls::GridImageList> ImageList1;

    // The view the kind buttons and "Show in Groups" choose; NoView when no
    // kind button is down.
    View currentView() const;
    controls::ZeroDave* grid(View v) const { return v == NoView ? nullptr : grids[v]; }

    void ShowSelectedView();
    void HideAllViews();
    QString GetPartyGroupList() const;
    static int CountCheckedRows(const controls::ZeroDave* g);
    static int CountPartyRows(const controls::ZeroDave* g);
    static void SetAllRowsChecked(controls::ZeroDave* g, bool state);
    // Some but not all party rows checked.
    static bool OnlyChecked(const controls::ZeroDave* g);

    void cmdOK_Click();
    void chkSelectAll_Click();
    void Build(View v);
    void DrillDown(controls::ZeroDave* g);

    // Report 201, 39 or 40 of the current view; returns false when nothing
    // was staged.
    bool cmdPrint_Click();
    bool PrintView(View v, bool onlyChecked);
    bool cmdSlips_Click();
    bool PrintSlips(View v, bool onlyChecked);
    void cmdSMS_Click();
    void cmdSendSMS_Click();
    // Returns true when the sender was started.
    bool QueueBalanceMessages(View v);

    // What each view's last build saw: its total text and as-on date.
    struct Built {
        bool done = false;
        QString total;
        QDateTime asOn;
    };
    const Built& built(View v) const { return built_[v]; }

    // The sender setting and its default, SMS.exe in the program folder.
    static QString senderProgram();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void buildBalances(View v);
    void buildRegister(View v);
    void stageReport(View v, bool onlyChecked);

    std::array<Built, ViewCount> built_{};
};

// Registers frmOutstanding (one shared instance).
void registerOutstandingForms();

} // namespace palvo
