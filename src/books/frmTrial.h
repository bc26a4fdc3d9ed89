#pragma once

// The trial balance ("TRIAL BALANCE"): every account in one of four views,
// the closing balances as on the To date, the opening balances of the
// masters, the summary of a period and the consolidated opening and closing
// balances side by side; all but the summary grouped by account group or
// alphabetical. Filters by the beginning of the account, group and city
// names. Only OK (or an activation while the books are marked for refresh)
// builds the view on show; each view keeps its last build, which its print
// copies into Printing. Rows open ledgers, masters and group details.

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
class ListView;
} // namespace forms

class frmTrial : public forms::Form {
    Q_OBJECT
public:
    enum View {
        ClosingGrouped, ClosingAlphabetical, OpeningGrouped, OpeningAlphabetical, Summary,
        ConsolidatedGrouped, ConsolidatedAlphabetical,
        NoView = -1
    };
    static constexpr int ViewCount = 7;

    frmTrial();
    ~frmTrial() override;

    QLabel* lblFromDate;
    QLineEdit* txtFromDate;
    forms::DatePicker* dtpFromDate;
    QLabel* lblToDate;
    QLineEdit* txtDate;
    forms::DatePicker* dtpToDate;
    controls::DrawnButton* cmdOK;
    controls::DrawnButton* cmdPrint;
    controls::DrawnButton* cmdClose;
    QLineEdit* txtSearch;    // account
    QLineEdit* txtSearch1;   // group
    QLineEdit* txtSearch2;   // city
    forms::CheckBox* chkHideZero;
    forms::CheckBox* chkGroups;
    controls::DrawnButton* cmdClosingTrial;
    controls::DrawnButton* cmdOpeningTrial;
    controls::DrawnButton* cmdSummary;
    controls::DrawnButton* cmdConsolidated;
    QProgressBar* ProgressBar1;
    QWidget* picGrdClr;
    std::unique_ptr<controls::GridImageList> ImageList1;

    std::array<QFrame*, ViewCount> frames{};
    controls::ZeroDave* GridClosingGrouped;
    controls::ZeroDave* GridClosingAlphabetical;
    controls::ZeroDave* GridOpeningGrouped;
    controls::ZeroDave* GridOpeningAlphabetical;
    forms::ListView* lv1;
    forms::ListView* lvConsolidatedGrouped;
    forms::ListView* lvConsolidatedAlphabetical;

    QLineEdit *txtTotalDr, *txtTotalCr, *txtTotalDr1, *txtTotalCr1;
    QLineEdit *txtTotalDr2, *txtTotalCr2, *txtTotalDr3, *txtTotalCr3;
    QLineEdit *txtOpDebit, *txtOpCredit, *txtDr, *txtCr, *txtClDebit, *txtClCredit;
    QLineEdit *txtOpDebit1, *txtOpCredit1, *txtClDebit1, *txtClCredit1;
    QLineEdit *txtOpDebit2, *txtOpCredit2, *txtClDebit2, *txtClCredit2;

    // The view the view buttons and "Show in Groups" choose.
    View currentView() const;

    void ShowTrialView();
    void HideTrialFrames();
    void ShowFromDateControls(bool visible);
    void ShowToDateControls(bool visible);

    void cmdOK_Click();
    void cmdPrint_Click();

    void BuildClosingGrouped();
    void BuildClosingAlphabetical();
    void BuildOpeningGrouped();
    void BuildOpeningAlphabetical();
    void BuildSummary();
    void BuildConsolidatedGrouped();
    void BuildConsolidatedAlphabetical();

    void PrintClosingGrouped(const QString& title);
    void PrintClosingAlphabetical(const QString& title);
    void PrintOpeningGrouped(const QString& title);
    void PrintOpeningAlphabetical(const QString& title);
    void PrintSummary(bool grouped);
    void PrintConsolidatedGrouped(const QString& title);
    void PrintConsolidatedAlphabetical(const QString& title);

    // The report title of a view, with the dates of its last build.
    QString printTitle(View v) const;

    // The dates each view was last built for.
    struct Built {
        bool done = false;
        QDateTime from, to;
    };
    const Built& built(View v) const { return built_[v]; }

    // Row handlers.
    void GridHeaderClick(controls::ZeroDave* g);
    void OpenFromClosingGrid(controls::ZeroDave* g);
    void OpenFromOpeningGrid(controls::ZeroDave* g);
    void lv1_DblClick();
    void OpenFromConsolidatedList(forms::ListView* list);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void buildGrid(View v);
    void printGrid(View v, const QString& title);
    void printConsolidated(View v, const QString& title);

    std::array<Built, ViewCount> built_{};
};

// Registers frmTrial (one shared instance) and the group details and group
// opening windows.
void registerTrialForms();

} // namespace palvo
