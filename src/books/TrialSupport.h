#pragma once

// What the trial balance, the group windows and the outstanding analysis
// share: the filters by the beginning of a name, the amount texts, the
// controls and grids of their fixed layouts, the error box of a build, and
// the fill of Printing with the organisation's letterhead on every row.

#include "books/StagedRows.h"
#include "platform/dao/Database.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QWidget;

namespace palvo::controls {
class DrawnButton;
class GridImageList;
class ZeroDave;
} // namespace palvo::controls

namespace palvo::trial {

// A typed filter as a condition on `column` ("column Like ?" with the text
// and "*" as a parameter); an empty box adds none, so a Null stored value
// drops no row when nothing is typed.
void addBeginsWith(QStringList& conditions, QVariantList& params, const QString& column, const QString& typed);
// " Where " and the conditions joined by " And "; "" without conditions.
QString whereClause(const QStringList& conditions);

// A number of a field, 0 for Null or Empty.
double num(const QVariant& v);

// The absolute amount rounded to two decimals, "0.00" or "#,##0.00".
QString plainAmount(double x);
QString groupedAmount(double x);
// A grouped amount text back as a number.
double readGrouped(const QString& shown);

// Controls of the fixed layouts: named, the label placed in twips.
QFrame* namedFrame(QWidget* parent, const char* name, bool border = true);
controls::DrawnButton* namedButton(QWidget* parent, const char* name, const QString& caption);
// A text box; a maximum length of 0 leaves it unlimited.
QLineEdit* namedBox(QWidget* parent, const char* name, int maxLength = 0);
QLabel* placedLabel(QWidget* parent, const QString& caption, double left, double top, double width, double height);
// The folder picture of a group header row, shown open or closed.
QPixmap groupFolder(bool open);

// The grid settings every view starts from, drawing off.
void prepareGrid(controls::ZeroDave* g, controls::GridImageList* images, bool grouped);
// A column the rows carry but the grid does not show.
void addHiddenColumn(controls::ZeroDave* g, const char* caption);
// A group's header row: its id as the row's data, picture 1, bold on the band colour.
int addGroupHeader(controls::ZeroDave* g, double groupId, const QStringList& cells);

// Drawing back on (when there is a grid) and the bar hidden however a build ends.
struct BuildEnd {
    controls::ZeroDave* grid;
    QProgressBar* bar;
    ~BuildEnd();
};

// Runs a build; an error it raises goes to the error box with the vendor hint.
// True when the build finished.
bool trapBuild(const std::function<void()>& build);

// " IN (?, ?, ...)" for `ids`, the ids appended to `params`; an empty list
// matches nothing.
QString inList(const std::vector<double>& ids, QVariantList& params);

using books::StagedRow;

// Empties Printing and adds the rows, each with the organisation's letterhead
// (common/Letterhead.h; no Company row is "no current record"), as one change.
void refillPrinting(dao::Database& db, const std::vector<StagedRow>& rows);
// The same into another database's Printing, the letterhead read from `letterhead`.
void refillPrinting(dao::Database& db, const std::vector<StagedRow>& rows, dao::Database& letterhead);

} // namespace palvo::trial
