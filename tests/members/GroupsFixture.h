#pragma once

// The member windows' fixture with the group, service and attendance tables
// and a small membership: three families of persons with their genders,
// envelope numbers, mobiles and places in the family.

#include "members/MembersFixture.h"
#include "members/frmAttendance.h"
#include "members/frmGroup.h"
#include "members/frmGroupDetails.h"
#include "members/frmService.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ListView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace palvo::controls {
// Where a cell of a grid stands on screen (the groups tests only).
class ZeroDaveTestAccess {
public:
    static QPoint groupsCellCentre(const ZeroDave& g, int row, int col)
    {
        const auto& c = g.ColumnTable[size_t(col)];
        return QPoint(c.Left + c.PixelWidth / 2, g.RowTop(row) + g.RowAt(row).Height / 2);
    }
};
} // namespace palvo::controls

namespace palvo::test::members {

struct Member {
    double personId;
    const char* name;
    double familyId;
    const char* gender;
    double envNo;
    const char* mobile;   // nullptr: Null
    const char* authority;
};

// Family 1 "Abraham", 2 "Baker", 3 "Cherian" (no contact person).
inline const char* const kFamilyNames[] = {"Abraham", "Baker", "Cherian"};
inline const Member kMembers[] = {
    {1, "Anna Abraham", 1, "Female", 150, "98200", "Spouse"},
    {2, "Aby Abraham", 1, "Male", 90, nullptr, "Contact"},
    {3, "Bella Baker", 2, "Female", 80, "", "Contact"},
    {4, "Ben Baker", 2, "Male", 120, "98300", "Son"},
    {5, "Clara Cherian", 3, "Female", 200, nullptr, "Daughter"},
};

class GroupsTest : public MembersTest {
protected:
    void SetUp() override
    {
        MembersTest::SetUp();
        if (HasFatalFailure())
            return;
        CheckClusterTable(connections().OrganisationDatabase);
        CheckClusterFieldsTable(connections().OrganisationDatabase);
        CheckServiceTable(connections().OrganisationDatabase);
        for (int id = 1; id <= 3; ++id)
            exec(QStringLiteral("Insert Into Family (FamilyID, FamilyName) Values (?, ?)"),
                 {id, QString::fromLatin1(kFamilyNames[id - 1])});
        for (const Member& m : kMembers)
            exec(QStringLiteral("Insert Into Person (PersonID, PersonName, FamilyID, Gender, EnvNo, Mobile, Authority)"
                                " Values (?, ?, ?, ?, ?, ?, ?)"),
                 {m.personId, QString::fromLatin1(m.name), m.familyId, QString::fromLatin1(m.gender), m.envNo,
                  m.mobile ? QVariant(QString::fromLatin1(m.mobile)) : QVariant(), QString::fromLatin1(m.authority)});
    }

    // A group stored directly: its criteria rows carry `where` as OM1.
    void storeGroup(double id, const QString& name, const QString& table, const QString& fieldNames, const QString& where)
    {
        exec(QStringLiteral("Insert Into Cluster (ClusterID, ClusterName, ShowTable, FieldNames, FullQuery, OM1, ON1)"
                            " Values (?, ?, ?, ?, ?, ?, 1)"),
             {id, name, table, fieldNames, QStringLiteral("Select ") + fieldNames + QStringLiteral(" From ") + table + u' ' + where,
              where});
    }

    // Chooses an item with the mouse. The box is given the focus first: its
    // GotFocus drops the list, which is closed again before the choice.
    static void pickItem(QComboBox* combo, const QString& text)
    {
        combo->setFocus();
        settle();
        closePopup();
        chooseComboItem(combo, text);
        closePopup();
    }

    // Enter in a control that drops a list when it takes the focus.
    static void enterIn(QWidget* w)
    {
        w->setFocus();
        settle();
        closePopup();
        pressKey(Qt::Key_Return);
        closePopup();
    }

    static QPoint cell(controls::ZeroDave* g, int row, int col)
    {
        return controls::ZeroDaveTestAccess::groupsCellCentre(*g, row, col);
    }

    // A left click on a cell of a grid, as the user makes it.
    static void clickCell(controls::ZeroDave* g, int row, int col, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        g->Refresh();
        click(g->viewport(), cell(g, row, col), m);
    }

    static QStringList column(controls::ZeroDave* g, int col)
    {
        QStringList cells;
        for (int r = 0; r < g->Rows(); ++r)
            cells << g->CellText(r, col);
        return cells;
    }

    static QList<int> rowData(controls::ZeroDave* g)
    {
        QList<int> ids;
        for (int r = 0; r < g->Rows(); ++r)
            ids << g->RowData(r);
        return ids;
    }

    // The rows of a statement, each row's columns joined by "|".
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        auto rs = db().OpenRecordset(sql, params);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QVariant v = rs->Fields(i).Value();
                cells << (vb::IsNull(v) ? QStringLiteral("<null>") : vb::CStr(v));
            }
            out << cells.join(u'|');
        }
        return out;
    }
};

} // namespace palvo::test::members
