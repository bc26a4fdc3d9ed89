#pragma once

// What the new-year and new-session windows share: the frame of a roll-over
// and the stages both carry forward.
//
// A roll-over makes the new year as a further organisation, but in a scratch
// folder beside its final one: it is filled there, checked, and only then
// renamed to "Data <id>" and entered in the company list. A failed step or
// check removes the scratch folder, so a failed roll-over leaves nothing that
// the organisation list or the company list would show. The run is noted
// before its scratch folder is made, so that the next start removes a
// scratch folder a kill left, or enters in the company list a year already
// renamed into place. The old year is opened read-only and only read.

#include "platform/dao/dao.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QWidget;

namespace palvo {

class clsHuffman;
namespace forms {
class DatePicker;
}
namespace controls {
class DrawnButton;
}

namespace rollover {

// The steps of one run. Each step is tried once; it fails when it raises an
// error or when a box is shown while it runs (the queries show their own
// errors and give an empty result).
class Steps {
public:
    enum class Policy {
        ShowAndGoOn,   // the year: the shared error box, then the next step
        StopAtFirst,   // the session: the long box, then no further step
    };
    Steps(Policy policy, QProgressBar* bar);

    // Runs `body` unless the run has stopped; true when it ran clean.
    bool run(const std::function<void()>& body);
    // Counts a failure found outside a step (a check).
    void fail() { ++failures_; }
    // One step on the bar, which stops at its maximum; repainted at once,
    // since the run does not give way to the event loop.
    void progress();

    int failures() const { return failures_; }
    bool stopped() const { return policy_ == Policy::StopAtFirst && failures_ > 0; }
    Policy policy() const { return policy_; }

    // The error as the policy shows it.
    void show(long number, const QString& description) const;

    // While held, a failing step's box waits (the failure is counted) until
    // ShowHeld: a run that a failure ends undoes what it made and lets its
    // claim go before it tells why.
    void holdBoxes(bool hold) { holding_ = hold; }
    void showHeld();

private:
    Policy policy_;
    QProgressBar* bar_;
    int failures_ = 0;
    bool holding_ = false;
    QList<std::pair<long, QString>> held_;
};

// Opening balance as written: OpBal (non-negative) and DC.
struct Opening {
    double opBal = 0;
    QString dc;
};

// The two databases of a carry-forward and what the checks compare.
struct Carry {
    dao::Database& from;   // the old year, read-only
    dao::Database& to;     // the new year, in its scratch folder
    Steps& steps;
    QString oldFolder;
    QDateTime startDate;
    QDateTime endDate;
    // Rows each copied table must hold when the carry-forward is done.
    QMap<QString, long> rowsExpected;
    // The opening balance written for each account of the new year.
    QHash<double, Opening> openings;
    // Each old account's closing balance (as GetAccountBalance gives it).
    QHash<double, double> closing;
};

// Runs `body` for each row of `rs`; moving on is a step of its own, and a
// failed one ends the loop.
void forEachRow(Steps& steps, dao::Recordset& rs, const std::function<void()>& body);

enum class Nulls {
    Skip,   // the new row's column keeps its default
    Copy,
};

// Empties `table` in the new year and copies the old year's rows into it,
// column by column of the same name (the structure upgrade appends columns,
// so two databases can hold them in different orders). Each row is a step;
// the rows it must hold are noted for the checks. `where` limits the rows.
void CopyRows(Carry& c, const QString& table, Nulls nulls, const QString& where = {}, const dao::Params& params = {});

// The old organisation row (Nulls too) in place of the template's, linked
// back to the old folder (OM1, ON1 = 1).
void CopyCompanyRow(Carry& c);
// The one FinancialYear row with the new dates.
void WriteFinancialYear(Carry& c);

// Every account of the new year opens at its old closing balance, except
// those that the year's net profit counts (the groups under group 9 and their
// groups), which open at 0 keeping their side. OpBal1 becomes 0.
void ClosingBalances(Carry& c);
// The net profit shared among the capital accounts (group 1): by HalfYearlyDR
// when the shares add up to 100 (an empty share counts 0), else equally, in
// paise as the balance sheet splits it (SplitNetResult). Without one, account 3 opens
// at its closing balance less the net profit.
void NetResultToCapital(Carry& c);
// Account 2 opens at the old year's closing stock.
void ClosingStockToAccount(Carry& c);

// The church's masters, carried by both roll-overs after their own lists.
const QStringList& ChurchMasterTables();

// The inputs a roll-over window hands to the frame.
struct Window {
    QLineEdit* txtCompany;     // the old folder
    QLineEdit* txtCompanyID;
    QLineEdit* txtPath;        // the data root, then the new folder
    QDateTime startDate;
    QDateTime endDate;
    clsHuffman* codec;
    QProgressBar* bar;
    bool creationSteps;        // the year's bar also counts the making and the structure

    bool taxNumbers;           // the company-list row carries CSTNo, ITPAN, TINNo
};

// The whole run: refuses an empty choice ("No company has been selected"),
// opens the old year read-only, makes the new organisation in its scratch
// folder, upgrades the new database, calls `fill` inside one transaction,
// checks the result, and either puts the new year in its place with its
// company-list row ("Financial Year Changed Successfully") or removes it
// ("Financial Year Not Changed: " and the number of failed steps). True on
// success. On return OrganisationFolder names the old year and, after a
// success, OtherYearFolder the new one.
bool RunRollOver(const Window& w, Steps& steps, const std::function<void(Carry&)>& fill);

// "Error No. : " with the number and description and the line asking to
// contact the vendor: the session window's own box.
void ShowLongError(long number, const QString& description);

// A date picker of the roll-over windows: "dd-MM-yyyy", "Click to Choose Date".
forms::DatePicker* rollOverDatePicker(QWidget* parent, const char* name);
QLabel* namedLabel(QWidget* parent, const char* name, const QString& caption);
controls::DrawnButton* rollOverButton(QWidget* parent, const char* name, const QString& caption);

} // namespace rollover
} // namespace palvo
