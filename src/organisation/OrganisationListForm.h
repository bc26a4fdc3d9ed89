#pragma once

// The part the organisation list and the organisation picker have in common:
// the data-root box with its keys (F2 type a folder, F3 pick one, Enter list
// the typed one), the banded list of organisations and the compaction (F7).
// Neither writes a folder chosen this way anywhere.

#include "organisation/modOrganisation.h"
#include "platform/forms/ListView.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace palvo {

class OrganisationListForm : public OrganisationForm {
    Q_OBJECT
public:
    OrganisationListForm();

    QLabel* Label2;
    QLineEdit* txtDefaultPath;
    QLabel* Label3;
    QLabel* Label4;
    forms::ListView* LV1;
    QLabel* picGrdClr;

    // Adds one row per organisation database in and below strFolder; does
    // not empty the list first.
    virtual void ListFolders(const QString& strFolder) = 0;
    // Replaces the database by a compacted and repaired copy.
    void CompactRepairAccessDB(const QString& sDBFILE, const QString& sPASSWORD);

protected:
    // Lays the header, the data-root box with its key captions and the list
    // into rows 0 to 3 of `grid`, three columns wide.
    void layoutList(QGridLayout* grid);
    // ListFolders: one row per organisation found by the walk, with the
    // file, the folder and the first day of the year as sub-items 1 to 3,
    // and the last day as sub-item 4 when `withEndDate`.
    void listOrganisations(const QString& strFolder, WalkFailures failures, bool withEndDate);
    // The keys the list handles alike in both windows: F2 opens the path box
    // for typing, F3 picks a folder, Esc closes. False for any other key.
    bool listKeyDown(int KeyCode);

    // The folder of the current row (sub-item 2), "" when the list is empty.
    QString currentFolder() const;
    // The list's first row becomes the current one.
    void selectFirstRow();
    // Banding of every second row, through an empty row that is removed again.
    void prepareBanding();
    // Puts the data root into the box; false (after the "Path is not Valid"
    // box) when no such folder exists.
    bool showDataRoot();
    void listFrom(const QString& folder);

    // F2: the box becomes editable, in the tooltip colour.
    void makePathEditable();
    // F3: a folder picked with the folder browser is listed.
    void pickFolder();
    // Enter in the box: the typed folder is listed.
    void listTypedFolder();
    // F7: asks, then compacts the database of `folder`.
    void askAndCompact(const QString& folder);

private:
    void txtDefaultPath_KeyDown(int& KeyCode, int Shift);
    void lockPath();
};

// "Path is not Valid", CR, "Please Enter a valid path".
QString PathNotValidText();

} // namespace palvo
