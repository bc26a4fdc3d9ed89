#pragma once

// The shared values of the running session that windows and shared routines
// read and write: the chosen organisation, the logged-in user, the working
// period, the report hand-off, the calling-form code and the data-changed flag.

#include <QDateTime>
#include <QString>

namespace palvo {

struct Session {
    QString SelectedOrganisationName;   // chosen in the organisation list
    QString CurrentUserPosition;        // the logged-in user's position ("" until a login)
    double CurrentUserId = 0;
    QString CurrentUserName;

    // The working period; the zero date means not chosen. Login resets both.
    QDateTime WorkingFromDate;
    QDateTime WorkingToDate;

    double CallerFormCode = 0;          // who opened the shared dialog last
    QString MenuEntryType;              // "Quick Payment" or "Quick Receipt"

    // Back colours as decimal text, written when the main window loads.
    QString FocusColour = QStringLiteral("16777215");
    QString FieldColour = QStringLiteral("15987693");

    bool SkipAutoComplete = false;

    // The report window builds the design that ReportNumber names; 1001 is an
    // external report file fed from ExternalReportTable of the company list.
    double ReportNumber = 0;
    QString ExternalReportFile;
    QString ExternalReportTable;
    // The FormVat2 rows reports 51 and 52 read; nothing sets it.
    double SelectedFormVat2ID = 0;

    // Set by deletions and changed saves; open books compute again on
    // activation while it is set.
    bool BooksNeedRefresh = false;
};

Session& session();
// Back to the state at program start (tests).
void resetSession();

} // namespace palvo
