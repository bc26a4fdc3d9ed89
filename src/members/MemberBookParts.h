#pragma once

// What the family, person and need books share besides their search strip:
// the detail lines of a family and of a person, the photo, and reading a
// whole result before a list is touched (a failed search leaves it as it was).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QLabel;

#include <functional>
#include <vector>

namespace palvo {

namespace dao {
class Recordset;
}
namespace controls {
class ZeroDave;
}
namespace forms {
class Form;
}

// One column of a member book's list: widths in twips; every column is
// visible, locked and vertically centred.
struct MemberColumn {
    const char* caption;
    float width;
    int alignment;   // 4 left, 5 centred
    int dataType;
    const char* format;
    bool wrap;
};

// The list set-up the member books share: drawing off, rows and columns
// removed, the row height, no row numbers, the columns, the full header, a
// vertical bar only; `fit` fits the columns and draws again (the family
// list instead sizes its columns to their texts and fits after its rows).
void setUpMemberList(controls::ZeroDave* grid, const std::vector<MemberColumn>& columns, bool fit = true);
// Replaces the list's rows: one per result row, its cells the fields after
// the first (plus `extraCells` empty ones), its row data the first field;
// then the blank rows, the fit, drawing on.
void fillMemberList(controls::ZeroDave* grid, const QList<QVariantList>& rows, int blankRows, int extraCells = 0);
// A click on the list, or one of the arrow keys or Space released over it,
// passes the current row's data to `pick` (inside the window's guard).
void connectMemberPick(forms::Form* window, controls::ZeroDave* grid, std::function<void(double)> pick);
// What the member books do first on loading: their place, and the focus
// colour on every text box.
void placeMemberBook(forms::Form* window);

// The seven detail lines of a family: name, address, city line, district
// line, the two phones and the e-mail.
QStringList familyDetailLines(dao::Recordset& family);
// The seven detail lines of a person: name, employer line, cell number,
// e-mail, gender and status, birth date, and the marriage date for exactly
// "Married" (else the authority).
QStringList personDetailLines(dao::Recordset& person);

// The stored picture, or the stock one of a family or person for an empty
// path or a file that is missing or no picture; with its tooltip.
void ShowMemberPhoto(QLabel* image, const QString& path, bool family);

// Every row of the statement, each its fields in order.
QList<QVariantList> readRows(const QString& sql, const QVariantList& params);

// A field as a list cell: Null is empty.
QString memberCell(const QVariant& v);
// An identifier as a list row's data: Null is 0.
int rowDataOf(const QVariant& v);

} // namespace palvo
