/*
 * Lists persons with their family's fields in a grid and shows the picked person's details and a
 * picture above it. The constructor builds and wires the widgets; Form_Load then opens the
 * organisation database, sets up the columns and runs the first search. The search strip calls
 * SearchPersons again, which rebuilds the statement from the strip's filters and refills Grid1.
 * Picking a row hands its id to ShowPerson, which reads the person and then the family afresh from
 * the database, not from the grid.
 */
#include "members/frmPersonBook.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "members/MemberBookParts.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace palvo {

namespace {

using controls::ZeroDave;

// Where each detail label stands: row and column of the panel's grid.
const int kPlace[13][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 2}, {2, 1}, {3, 1},
                           {0, 3}, {1, 3}, {2, 3}, {3, 3}, {2, 4}, {3, 4}};

} // namespace

frmPersonBook::frmPersonBook()
{
    setObjectName(QStringLiteral("frmPersonBook"));
    // No header label: the tab reads the caption, the menu's words.
    setCaption(QStringLiteral("List Of Persons"));

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    imgPhoto = new QLabel(this);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setFixedSize(105, 97);
    imgPhoto->setScaledContents(true);
    top->addWidget(imgPhoto);
    auto* labels = new QGridLayout;
    // The position in lblPerson is the label's meaning: ShowPerson writes the person's lines to 0
    // to 6 and the family's to 7 to 12. The labels must therefore be appended in the order of
    // kPlace.
    for (int i = 0; i < 13; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblPerson_%1").arg(i));
        labels->addWidget(l, kPlace[i][0], kPlace[i][1]);
        lblPerson << l;
    }
    top->addLayout(labels, 1);
    cmdNew = new controls::DrawnButton(QStringLiteral("&New"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdClose = new controls::DrawnButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    top->addWidget(cmdNew, 0, Qt::AlignTop);
    top->addWidget(cmdClose, 0, Qt::AlignTop);
    outer->addLayout(top);
    Grid1 = new ZeroDave(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->ReadProperties();
    outer->addWidget(Grid1, 1);
    strip = std::make_unique<MemberSearchStrip>(this, this, [this] { forms::guard(this, [this] { SearchPersons(); }); });
    outer->addWidget(strip->frame);
    resize(1014, 641);

    // Tab goes from the grid to Close, through the search boxes and last to New. The loop ties
    // neighbours in pairs, so it starts at 1.
    QList<QWidget*> order{Grid1, cmdClose};
    for (QLineEdit* b : strip->txtSearch)
        order << b;
    order << cmdNew;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    hooks(cmdNew).Click = [] { forms::openForm(QStringLiteral("frmHousehold")); };
    hooks(cmdClose).Click = [this] { Unload(); };
    connectMemberPick(this, Grid1, [this](double id) { ShowPerson(id); });
}

frmPersonBook::~frmPersonBook() = default;

void frmPersonBook::Form_Load()
{
    placeMemberBook(this);
    forms::guard(this, [this] {
        // The order matters: SearchPersons needs the open database to read from and the columns of
        // SetUpGrid to fill.
        OpenOrganisationDatabase();
        for (QLabel* l : lblPerson)
            l->clear();
        SetUpGrid();
        SearchPersons();
        Grid1->setRow(0);
        Grid1->setFocus();
    });
}

void frmPersonBook::Form_Activate() { RegMDIChild(this); }

void frmPersonBook::SetUpGrid()
{
    // These eight columns follow the order of the fields selected in SearchPersons after PersonID,
    // which has no entry here. A column added or moved in one place must be added or moved in the
    // other.
    setUpMemberList(Grid1, {{"Person", 3000, 4, ZeroDave::dtText, "", false},
                            {"Family", 1500, 4, ZeroDave::dtText, "", true},
                            {"Address", 1500, 4, ZeroDave::dtText, "", true},
                            {"City", 1500, 4, ZeroDave::dtText, "", true},
                            {"Cell No.", 2000, 4, ZeroDave::dtText, "", true},
                            {"Phone", 2000, 4, ZeroDave::dtText, "", true},
                            {"Email", 2000, 4, ZeroDave::dtText, "", true},
                            {"D.O.B.", 1500, 5, ZeroDave::dtDate, "dd-MM-yyyy", true}});
}

void frmPersonBook::SearchPersons()
{
    // One statement with the family's fields: the person must have a family
    // row, as the family look-ups of each row require.
    QVariantList params;
    // The condition 1 = 1 holds for every row; it gives the statement a Where clause that the
    // strip's filters can extend. The filters put their values into params in the order of their
    // question marks.
    QString sql = QStringLiteral("Select Person.PersonID, Person.PersonName, Family.FamilyName, Family.FAddress1, Family.FCity,"
                                 " Person.Mobile, Person.Phone1, Person.EmailWork, Person.DOB"
                                 " From Person Inner Join Family On Person.FamilyID = Family.FamilyID Where 1 = 1 ");
    sql += strip->personAndFamilyFilters(params);
    sql += QStringLiteral(" Order By Person.PersonName");
    fillMemberList(Grid1, readRows(sql, params), 20);
}

// An id of 0 or a person no longer stored leaves the panel as it was, because the labels are
// cleared only once the row is found.
void frmPersonBook::ShowPerson(double PersonID)
{
    if (PersonID == 0)
        return;
    dao::Database& db = require(connections().OrganisationDatabase);
    auto person = db.OpenRecordset(QStringLiteral("Select * From Person Where PersonID = ?"), {PersonID});
    if (person->Eof())
        return;
    for (QLabel* l : lblPerson)
        l->clear();
    const QStringList lines = personDetailLines(*person);
    for (int i = 0; i < 7; ++i)
        lblPerson[i]->setText(lines[i]);
    ShowPhoto(memberCell(person->Fields(QStringLiteral("PhotoPath")).Value()), false);
    auto family = db.OpenRecordset(QStringLiteral("Select * From Family Where FamilyID = ?"),
                                   {person->Fields(QStringLiteral("FamilyID")).Value()});
    // Without a family row the person's seven lines stay and labels 7 to 12 remain blank from the
    // clearing above.
    if (family->Eof())
        return;
    const QStringList lines2 = familyDetailLines(*family);
    for (int i = 1; i < 7; ++i)
        lblPerson[6 + i]->setText(lines2[i]);
    ShowPhoto(memberCell(family->Fields(QStringLiteral("PhotoPath")).Value()), true);
}

void frmPersonBook::ShowPhoto(const QString& path, bool family) { ShowMemberPhoto(imgPhoto, path, family); }

} // namespace palvo
