/*
 * Lists the needs recorded for persons in a grid, together with family and contact details. The
 * constructor builds and wires the controls without reading data; Form_Load then opens the
 * database, sets up the columns and fills the grid and the need combo. The OK button and the
 * search strip's callback both lead to FillNeedList, which builds one query from the chosen need
 * and the strip's filters and refills the grid. The query's select list and the grid's columns
 * have to stay in step.
 */
#include "members/frmNeedBook.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "members/MemberBookParts.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace palvo {

namespace {

using controls::ZeroDave;

// The bytes run blue, green, red: 0x233CE9 is red E9, green 3C and blue 23. Read in the usual RGB
// order it would be a blue.
constexpr long kAmber = 0x47C6F5;
constexpr long kRed = 0x233CE9;
constexpr long kYellow = 0x34F2FC;
constexpr long kDarkGrey = 0x404040;
constexpr long kWhite = 0xFFFFFF;

} // namespace

frmNeedBook::frmNeedBook()
{
    setObjectName(QStringLiteral("frmNeedBook"));
    auto* outer = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Frame7"));
    panel->setAutoFillBackground(true);
    forms::setBackColor(panel, kAmber);
    auto* inPanel = new QVBoxLayout(panel);
    auto* top = new QHBoxLayout;
    top->addWidget(createHeader(QStringLiteral("NEED BOOK")));
    QFont headerFont = lblHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(16);
    lblHeader->setFont(headerFont);
    forms::setForeColor(lblHeader, kWhite);
    auto* Label1 = new QLabel(QStringLiteral("Search Persons with this need"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    top->addWidget(Label1);
    cboNeedName = new QComboBox(panel);
    cboNeedName->setObjectName(QStringLiteral("cboNeedName"));
    forms::setComboStyle(cboNeedName, forms::ComboStyle::DropdownList);
    cboNeedName->setMinimumWidth(361);
    top->addWidget(cboNeedName);
    top->addStretch(1);
    cmdOK = new controls::DrawnButton(QStringLiteral("&OK"), panel);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose = new controls::DrawnButton(QStringLiteral("&Close"), panel);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    top->addWidget(cmdOK);
    top->addWidget(cmdClose);
    inPanel->addLayout(top);
    Grid1 = new ZeroDave(panel);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->ReadProperties();
    Grid1->setBackColorEvenRows(kAmber);
    Grid1->setBackColor(kWhite);
    Grid1->setBackColorSel(kRed);
    Grid1->setForeColorSel(kYellow);
    inPanel->addWidget(Grid1, 1);
    outer->addWidget(panel, 1);

    // The strip gets the same list fill as the OK button, so its filters and the chosen need apply
    // together whichever of the two starts the search. forms::guard is put around it as in
    // Form_Load.
    strip = std::make_unique<MemberSearchStrip>(this, this, [this] { forms::guard(this, [this] { FillNeedList(); }); });
    strip->frame->setAutoFillBackground(true);
    forms::setBackColor(strip->frame, kRed);
    for (QLineEdit* b : strip->txtSearch) {
        QFont f = b->font();
        f.setBold(true);
        f.setItalic(true);
        b->setFont(f);
        forms::setForeColor(b, kDarkGrey);
    }
    outer->addWidget(strip->frame);
    resize(1014, 641);

    // setTabOrder links two widgets at a time, so the loop chains neighbours in this list: grid,
    // Close, the search boxes, the need combo, OK. A control left out of the list gets no set
    // place in the chain.
    QList<QWidget*> order{Grid1, cmdClose};
    for (QLineEdit* b : strip->txtSearch)
        order << b;
    order << cboNeedName << cmdOK;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    hooks(cmdOK).Click = [this] { FillNeedList(); };
    hooks(cmdClose).Click = [this] { Unload(); };
}

frmNeedBook::~frmNeedBook() = default;

void frmNeedBook::Form_Load()
{
    placeMemberBook(this);
    forms::setBackColor(cboNeedName, FocusColourValue());
    // The order matters: the database has to be open before the queries run, and the columns have
    // to exist before rows are added.
    forms::guard(this, [this] {
        OpenOrganisationDatabase();
        SetUpGrid();
        FillNeedList();
        // FillNeedList ends on row -1; on opening, the grid is moved to row 0 instead.
        Grid1->setRow(0);
        // The prompt item is passed with 0, the value FillNeedList takes as no narrowing.
        FillCombo(cboNeedName, QStringLiteral("Select NeedID, NeedName From Need Order By NeedName"), true,
                  QStringLiteral("----Select A Need----"), 0);
        cboNeedName->setCurrentIndex(0);
    });
}

void frmNeedBook::Form_Activate() { RegMDIChild(this); }

void frmNeedBook::SetUpGrid()
{
    // The columns follow the select list of FillNeedList from MasterName to DOB, nine in all;
    // MasterID comes before them and has no column. A field added in one place needs its column in
    // the other.
    setUpMemberList(Grid1, {{"Need", 3000, 4, ZeroDave::dtText, "", false},
                            {"Person", 3000, 4, ZeroDave::dtText, "", false},
                            {"Family", 1500, 4, ZeroDave::dtText, "", true},
                            {"Address", 1500, 4, ZeroDave::dtText, "", true},
                            {"City", 1500, 4, ZeroDave::dtText, "", true},
                            {"Cell No.", 1500, 4, ZeroDave::dtText, "", true},
                            {"Phone", 1500, 4, ZeroDave::dtText, "", true},
                            {"Email", 2000, 4, ZeroDave::dtText, "", true},
                            {"D.O.B.", 1500, 5, ZeroDave::dtDate, "dd-MM-yyyy", true}});
}

void frmNeedBook::FillNeedList()
{
    // One statement with the person's and the family's fields: a row whose
    // person or family is missing is not listed, as the look-ups require.
    QVariantList params;
    // Ends in a Where with a fixed condition, so that each further one can be appended with AND.
    QString sql = QStringLiteral("Select Master.MasterID, Master.MasterName, Master.PersonName, Family.FamilyName, Family.FAddress1,"
                                 " Family.FCity, Person.Mobile, Person.Phone1, Person.EmailWork, Person.DOB"
                                 " From (Master Inner Join Person On Master.PersonID = Person.PersonID)"
                                 " Inner Join Family On Master.FamilyID = Family.FamilyID Where Master.MasterType = 'Need' ");
    const double need = GetComboId(cboNeedName);
    // With need 5 chosen, one condition is added and 5 becomes the first parameter; with 0 all
    // needs are listed.
    if (need != 0) {
        sql += QStringLiteral(" AND Master.MasterID = ? ");
        params << need;
    }
    // Parameters are matched to the question marks by position, so the strip's conditions and
    // values both have to come after the need's.
    sql += strip->personAndFamilyFilters(params);
    sql += QStringLiteral(" Order By Master.MasterName");
    fillMemberList(Grid1, readRows(sql, params), 26);
    Grid1->setRow(-1);
}

} // namespace palvo
