/*
 * Helpers for building trial and group lists: they assemble SQL conditions with their bound
 * values, format amounts, make named widgets, set up grid rows and refill the Printing table.
 * Conditions and parameters grow together, so parameters must be added in the order their marks
 * appear in the statement. trapBuild runs a build and turns its exceptions into a message, while
 * BuildEnd restores the grid and hides the progress bar however the build ends.
 */
#include "books/TrialSupport.h"

#include "common/FixedLayout.h"
#include "common/FormatValue.h"
#include "grid/GridImageList.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/vb.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>

#include <cmath>

namespace palvo::trial {

using namespace vb;

void addBeginsWith(QStringList& conditions, QVariantList& params, const QString& column, const QString& typed)
{
    // An empty box adds neither condition nor value, so it does not narrow the result. Typing "Ra"
    // for column Name adds "Name Like ?" and the value "Ra*".
    if (typed.isEmpty())
        return;
    conditions << column + QStringLiteral(" Like ?");
    params << typed + u'*';
}

QString whereClause(const QStringList& conditions)
{
    return conditions.isEmpty() ? QString() : QStringLiteral(" Where ") + conditions.join(QStringLiteral(" And "));
}

double num(const QVariant& v) { return IsNullOrEmpty(v) ? 0.0 : CDbl(v); }

// The sign is dropped, so -1234.5 gives "1234.50" and the side has to be shown separately.
// groupedAmount does the same.
QString plainAmount(double x) { return FormatValue(Round(std::fabs(x), 2), QStringLiteral("0.00")).toString(); }

QString groupedAmount(double x) { return FormatValue(Round(std::fabs(x), 2), QStringLiteral("#,##0.00")).toString(); }

double readGrouped(const QString& shown)
{
    QString t = shown;
    // Val stops at a comma and would read "1,234.50" as 1; without the commas it reads 1234.5.
    t.remove(u',');
    return Val(t.trimmed());
}

QFrame* namedFrame(QWidget* parent, const char* name, bool border)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    if (border)
        f->setFrameShape(QFrame::StyledPanel);
    return f;
}

controls::DrawnButton* namedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new controls::DrawnButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLineEdit* namedBox(QWidget* parent, const char* name, int maxLength)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    // A length of 0 or less keeps QLineEdit's own limit.
    if (maxLength > 0)
        t->setMaxLength(maxLength);
    return t;
}

QLabel* placedLabel(QWidget* parent, const QString& caption, double left, double top, double width, double height)
{
    auto* lb = new QLabel(caption, parent);
    placeInTwips(lb, left, top, width, height);
    return lb;
}

QPixmap groupFolder(bool open)
{
    QPixmap folder(16, 16);
    folder.fill(Qt::transparent);
    QPainter p(&folder);
    p.setBrush(open ? QColor(0xF0, 0xD0, 0x70) : QColor(0xE0, 0xB0, 0x40));
    p.setPen(QColor(0x80, 0x60, 0x10));
    p.drawRect(1, 4, 13, 10);
    if (open)
        p.drawLine(3, 8, 12, 8);
    // The painter must finish with the pixmap before it is returned.
    p.end();
    return folder;
}

void prepareGrid(controls::ZeroDave* g, controls::GridImageList* images, bool grouped)
{
    // Redraw is still off on return; a BuildEnd holding this grid turns it back on.
    g->setRedraw(false);
    g->ClearAll();
    g->setImageList(images);
    g->setMinRowHeight(315);
    g->setAllowColumnResizing(false);
    g->setAllowEdit(false);
    g->setScrollBarStyle(0);
    g->setFocusRectStyle(1);
    g->setFocusRectMode(1);
    g->setFocusRowHighlight(true);
    g->setAllowColumnSort(false);
    // Grouped grids get no striping; their header rows take a back colour in addGroupHeader.
    g->setBackColorEvenRowsEnabled(!grouped);
    g->setFocusRowHighlightKeepTextForecolor(true);
    g->setAlphaBlendSelection(true);
}

void addHiddenColumn(controls::ZeroDave* g, const char* caption)
{
    g->AddColumn(QLatin1String(caption), 0, 4, 0, QString(), QString(), 4, false, 0, false, true);
}

int addGroupHeader(controls::ZeroDave* g, double groupId, const QStringList& cells)
{
    const int r = g->AddItemCells(cells);
    g->setRowGroupHeader(r, true);
    // The id is cut to an int, so it must be whole and within int's range to be recognised from
    // the row.
    g->setRowData(r, int(groupId));
    g->setRowLocked(r, false);
    g->setRowImage(r, 1);
    g->setRowHeight(r, 30);
    g->setRowBackColor(r, 0xF3F3ED);
    g->setRowFontBold(r, true);
    g->setRowVisible(r, true);
    g->setRowForeColor(r, 0x80);
    return r;
}

// Runs on a normal return and during unwinding alike. Declared inside the function given to
// trapBuild, it has restored the grid before the error message appears. The grid may be null, but
// the bar may not.
BuildEnd::~BuildEnd()
{
    if (grid)
        grid->setRedraw(true);
    bar->hide();
}

namespace {

void buildError(long number, const QString& description)
{
    forms::dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + QLatin1Char('\r') + description
                                + QStringLiteral("\r\rIf you continuously experience such errors then please contact "
                                                 "your Program vendor."),
                            vbOKOnly);
}

} // namespace

// False means the build failed and the user has been told. Nothing already built is undone here,
// and exceptions outside the three kinds caught pass through.
bool trapBuild(const std::function<void()>& build)
{
    try {
        build();
        return true;
    } catch (const Error& e) {
        buildError(e.Number(), e.Description());
    } catch (const std::bad_alloc&) {
        buildError(7, QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        buildError(51, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

QString inList(const std::vector<double>& ids, QVariantList& params)
{
    // An empty "IN ()" would not be valid SQL, so -1 stands in and matches nothing as long as no
    // id is -1. No parameter is added. Ids 3 and 7 give " IN (?,?)" and append both values.
    if (ids.empty())
        return QStringLiteral(" IN (-1)");
    QStringList marks;
    for (double id : ids) {
        marks << QStringLiteral("?");
        params << id;
    }
    return QStringLiteral(" IN (") + marks.join(u',') + u')';
}

void refillPrinting(dao::Database& db, const std::vector<StagedRow>& rows) { refillPrinting(db, rows, db); }

void refillPrinting(dao::Database& db, const std::vector<StagedRow>& rows, dao::Database& letterhead)
{
    // Read before restage starts, so a failure here leaves the Printing table untouched. The
    // letterhead may come from another database than the one being filled.
    const StagedColumns company = letterheadColumns(letterhead);
    // The caller's rows are const, so the company columns are added to a copy.
    std::vector<StagedRow> full = rows;
    for (StagedRow& row : full)
        for (const auto& [c, v] : company)
            row.set(c, v);
    books::restage(db, QStringLiteral("Printing"), full);
}

} // namespace palvo::trial
