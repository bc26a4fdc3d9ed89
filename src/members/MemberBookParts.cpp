/*
 * Prepares what the member book windows show: detail lines from a record, a photo or its
 * placeholder, and the grid that lists members. The grid is set up by setUpMemberList, filled by
 * fillMemberList from rows such as readRows returns, and watched by connectMemberPick. The link
 * between them is the row data: the first value of a row is its identifier, kept beside the cells
 * rather than in them, and handed to the pick callback when the row is chosen.
 */
#include "members/MemberBookParts.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/QuerySupport.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "members/HouseholdParts.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Form.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QLabel>
#include <QLineEdit>

namespace palvo {

namespace {

QString field(dao::Recordset& rs, const char* name) { return household::text(rs.Fields(QLatin1String(name)).Value()); }

QString dayText(dao::Recordset& rs, const char* name)
{
    const QVariant v = rs.Fields(QLatin1String(name)).Value();
    if (vb::IsNullOrEmpty(v))
        return {};
    return FormatValue(v, QStringLiteral("dd-MM-yyyy")).toString();
}

} // namespace

QString memberCell(const QVariant& v) { return household::text(v); }

int rowDataOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? 0 : int(vb::CDbl(v)); }

QStringList familyDetailLines(dao::Recordset& f)
{
    return {field(f, "FamilyName"),
            field(f, "FAddress1") + u' ' + field(f, "FAddress2"),
            field(f, "FCity") + QStringLiteral(" - ") + field(f, "FZipcode") + QStringLiteral(" (") + field(f, "FState") + u')',
            field(f, "FDistrict") + QStringLiteral(" - ") + field(f, "FCountry"),
            field(f, "FPhone1"),
            field(f, "FPhone2"),
            field(f, "FEmail")};
}

// The place of a text in the list decides where it is shown, so an empty field still gives its
// line. The last line depends on the status: the wedding date for exactly "Married", the Authority
// field for any other.
QStringList personDetailLines(dao::Recordset& p)
{
    const QString status = field(p, "MaritalStatusName");
    return {field(p, "PersonName"),
            field(p, "Employer") + QStringLiteral(" (") + field(p, "Occupation") + u')',
            field(p, "Mobile"),
            field(p, "EmailWork"),
            field(p, "Gender") + QStringLiteral("  ") + status,
            QStringLiteral("Date of Birth : ") + dayText(p, "DOB"),
            status == QLatin1String("Married") ? QStringLiteral("Married On : ") + dayText(p, "DOM") : field(p, "Authority")};
}

void ShowMemberPhoto(QLabel* image, const QString& path, bool family)
{
    image->setScaledContents(true);
    if (path.isEmpty()) {
        image->setPixmap(household::placeholderPicture(family));
        image->setToolTip(QStringLiteral("No Picture has been selected, Click here to select"));
        return;
    }
    // A path whose file cannot be loaded shows the placeholder, yet the tooltip still names the
    // path, so the user can see which file was expected.
    const QPixmap picture = household::storedPhoto(path);
    image->setPixmap(picture.isNull() ? household::placeholderPicture(family) : picture);
    image->setToolTip(QStringLiteral("Picture located at : ") + path);
}

// Without `fit` the grid is left with redrawing off, and it is fillMemberList that turns it on
// again; with `fit` it is ready to be seen at once.
void setUpMemberList(controls::ZeroDave* grid, const std::vector<MemberColumn>& columns, bool fit)
{
    grid->setRedraw(false);
    grid->Clear();
    grid->ClearAll();
    grid->setMinRowHeight(260);
    grid->setShowRowNumbers(false);
    grid->setShowRowNumbersVary(false);
    // A column given no width holds what the code reads back: it stays hidden.
    for (const MemberColumn& c : columns)
        grid->AddColumn(QString::fromLatin1(c.caption), c.width, c.alignment, c.dataType, QString::fromLatin1(c.format), {}, 4,
                        c.wrap, 0, c.width > 0, true);
    grid->setColumnHeaderSmall(false);
    if (!fit)
        grid->ColWidthAutoSize();
    grid->setScrollBars(1);
    if (fit) {
        grid->ColForceFit();
        grid->setRedraw(true);
    }
}

// Each row needs at least its identifier, as r[0] is read unchecked. With one extra cell, the row
// 7, "Ann", "Oslo" becomes the cells "Ann", "Oslo" and an empty one, with 7 as row data; a Null
// identifier is stored as 0.
void fillMemberList(controls::ZeroDave* grid, const QList<QVariantList>& rows, int blankRows, int extraCells)
{
    grid->setRedraw(false);
    grid->Clear();
    for (const QVariantList& r : rows) {
        QStringList line;
        for (qsizetype i = 1; i < r.size(); ++i)
            line << memberCell(r[i]);
        for (int i = 0; i < extraCells; ++i)
            line << QString();
        grid->AddItemCells(line, -1, false, false, false, true, rowDataOf(r[0]));
    }
    for (int i = 0; i < blankRows; ++i)
        grid->AddItem();
    grid->ColForceFit();
    grid->setRedraw(true);
}

// The lambdas outlive this call, so they hold their own copy of `pick`; with the window as
// context, Qt drops the connections when it is destroyed. `pick` has to cope with 0, the row data
// of a row that has no identifier.
void connectMemberPick(forms::Form* window, controls::ZeroDave* grid, std::function<void(double)> pick)
{
    QObject::connect(grid, &controls::ZeroDave::Click, window,
                     [window, grid, pick] { forms::guard(window, [&] { pick(grid->RowData(grid->Row())); }); });
    QObject::connect(grid, &controls::ZeroDave::KeyUp, window, [window, grid, pick](int& KeyCode, int&) {
        // Codes 37 to 40 are the arrow keys and 32 is the space bar. Acting on the key's release
        // means the grid has already moved to the new row when Row is read.
        if ((KeyCode >= 37 && KeyCode <= 40) || KeyCode == 32)
            forms::guard(window, [&] { pick(grid->RowData(grid->Row())); });
    });
}

void placeMemberBook(forms::Form* window)
{
    window->Move(0, 12);
    for (QLineEdit* b : window->findChildren<QLineEdit*>())
        forms::setBackColor(b, FocusColourValue());
}

// Values come back in the order of the select, so a statement meant for fillMemberList names the
// identifier first.
QList<QVariantList> readRows(const QString& sql, const QVariantList& params)
{
    return queries::allRows(require(connections().OrganisationDatabase), sql, params);
}

} // namespace palvo
