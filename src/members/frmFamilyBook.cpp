/*
 * Shows the families in one grid and, for the one picked, its persons, detail lines and photo
 * beside it. Loading opens the database, fills the family grid and gives the person grid its
 * columns; after that a pick in either grid runs ShowFamily or ShowPerson, which write to the same
 * seven labels and the same photo. Search refills the families from the strip's boxes, then the
 * persons of the family kept in the hidden txtFamilyID. The strip's person boxes narrow the person
 * grid as well, so a pick reads them too.
 */
#include "members/frmFamilyBook.h"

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

} // namespace

frmFamilyBook::frmFamilyBook()
{
    setObjectName(QStringLiteral("frmFamilyBook"));
    // No header label: the tab reads the caption, the menu's words.
    setCaption(QStringLiteral("Family Book"));

    auto* outer = new QVBoxLayout(this);
    auto* panel = new QHBoxLayout;
    Grid = new ZeroDave(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->ReadProperties();
    Grid->setMinimumWidth(320);
    panel->addWidget(Grid, 1);

    auto* right = new QVBoxLayout;
    auto* details = new QHBoxLayout;
    imgPhoto = new QLabel(this);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setFixedSize(105, 97);
    imgPhoto->setScaledContents(true);
    details->addWidget(imgPhoto);
    auto* labels = new QGridLayout;
    // Label 0 spans both columns as the heading; 1 to 3 stand below it on the left and 4 to 6
    // beside them, so label 2 shares its row with label 5. Family and person lines are both shown
    // by these indexes, so the order of the lines decides where each appears.
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblPerson_%1").arg(i));
        lblPerson << l;
    }
    labels->addWidget(lblPerson[0], 0, 0, 1, 2);
    for (int i = 1; i <= 3; ++i) {
        labels->addWidget(lblPerson[i], i, 0);
        labels->addWidget(lblPerson[i + 3], i, 1);
    }
    details->addLayout(labels, 1);
    cmdNew = new controls::DrawnButton(QStringLiteral("&New"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdClose = new controls::DrawnButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    details->addWidget(cmdNew, 0, Qt::AlignTop);
    details->addWidget(cmdClose, 0, Qt::AlignTop);
    right->addLayout(details);
    Grid1 = new ZeroDave(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->ReadProperties();
    right->addWidget(Grid1, 1);
    panel->addLayout(right, 2);
    outer->addLayout(panel, 1);

    txtFamilyID = new QLineEdit(this);
    txtFamilyID->setObjectName(QStringLiteral("txtFamilyID"));
    txtFamilyID->hide();

    // The strip calls Search, and Search and fillPersons read the strip's boxes in turn, so it
    // must exist before the first search or family pick.
    strip = std::make_unique<MemberSearchStrip>(this, this, [this] { forms::guard(this, [this] { Search(); }); });
    outer->addWidget(strip->frame);
    resize(1014, 641);

    hooks(cmdNew).Click = [] { forms::openForm(QStringLiteral("frmHousehold")); };
    hooks(cmdClose).Click = [this] { Unload(); };
    connectMemberPick(this, Grid, [this](double id) { ShowFamily(id); });
    connectMemberPick(this, Grid1, [this](double id) { ShowPerson(id); });
}

// As a member, the strip is destroyed before the QWidget base deletes the child widgets.
frmFamilyBook::~frmFamilyBook() = default;

void frmFamilyBook::Form_Load()
{
    placeMemberBook(this);
    forms::guard(this, [this] {
        // Comes first because the lists, and later each pick, read from this database.
        OpenOrganisationDatabase();
        for (QLabel* l : lblPerson)
            l->clear();
        FillFamilyList();
        SetUpPersonList();
    });
}

void frmFamilyBook::Form_Activate() { RegMDIChild(this); }

void frmFamilyBook::setUpFamilyColumns()
{
    // Two columns for three selected values: FamilyID leads each family query and has no column
    // here, then come FamilyName and FPhone1.
    setUpMemberList(Grid, {{"Family", 3000, 4, ZeroDave::dtText, "", false}, {"Phones", 3000, 4, ZeroDave::dtText, "", true}}, false);
}

void frmFamilyBook::addFamilyRows(const QList<QVariantList>& families) { fillMemberList(Grid, families, 26); }

void frmFamilyBook::FillFamilyList()
{
    // The rows are read before the grid is touched, so a query that throws leaves the grid as it
    // was.
    const auto families = readRows(QStringLiteral("Select FamilyID, FamilyName, FPhone1 From Family Order By FamilyName"), {});
    setUpFamilyColumns();
    addFamilyRows(families);
}

void frmFamilyBook::SetUpPersonList()
{
    // The columns follow the order of the values fillPersons selects after PersonID. Authority has
    // width 0 but must keep its place, or the mobile number and the values after it would no
    // longer line up with their headings.
    setUpMemberList(Grid1, {{"Person", 3000, 4, ZeroDave::dtText, "", false},
                            {"Authority", 0, 4, ZeroDave::dtText, "", true},
                            {"Cell No.", 2000, 4, ZeroDave::dtText, "", true},
                            {"Phone", 2000, 4, ZeroDave::dtText, "", true},
                            {"Email", 2000, 4, ZeroDave::dtText, "", true},
                            {"D.O.B.", 1500, 5, ZeroDave::dtDate, "dd-MM-yyyy", true},
                            {"View", 500, 4, ZeroDave::dtButton, "", true}});
}

void frmFamilyBook::fillPersons(double FamilyID)
{
    // The family's id stands first because its ? does. The strip's conditions share this list, so
    // the calls must run in the order their text is joined.
    QVariantList params{FamilyID};
    QString sql = QStringLiteral("Select PersonID, PersonName, Authority, Mobile, Phone1, EmailWork, DOB From Person Where FamilyID = ? ");
    sql += strip->beginsWith(MemberSearchStrip::PersonName, QStringLiteral("PersonName"), params);
    sql += strip->beginsWith(MemberSearchStrip::CellNo, QStringLiteral("Mobile"), params);
    sql += QStringLiteral(" Order By PersonName");
    // The "View" button cells stay empty.
    fillMemberList(Grid1, readRows(sql, params), 20, 1);
}

void frmFamilyBook::ShowFamily(double FamilyID)
{
    // Emptied before the id is tested: id 0 leaves no persons listed, while txtFamilyID, the
    // labels and the photo keep what they had.
    Grid1->setRedraw(false);
    Grid1->Clear();
    Grid1->setRedraw(true);
    if (FamilyID == 0)
        return;
    // Written as plain digits so that Search reads the same id back. The default format keeps six
    // significant digits: 1234567 would become 1.23457e+06 and come back as 1234570.
    txtFamilyID->setText(QString::number(FamilyID, 'f', 0));
    fillPersons(FamilyID);
    // Cleared before the lookup, so a family whose row is gone shows empty labels and not another
    // one's lines.
    for (QLabel* l : lblPerson)
        l->clear();
    auto rs = require(connections().OrganisationDatabase).OpenRecordset(QStringLiteral("Select * From Family Where FamilyID = ?"), {FamilyID});
    if (rs->Eof())
        return;
    const QStringList lines = familyDetailLines(*rs);
    for (int i = 0; i < 7; ++i)
        lblPerson[i]->setText(lines[i]);
    ShowPhoto(memberCell(rs->Fields(QStringLiteral("PhotoPath")).Value()), true);
}

// An id of 0 or a missing row leaves the labels and photo as they are. txtFamilyID is not touched,
// so the next search still lists the persons of the family picked before.
void frmFamilyBook::ShowPerson(double PersonID)
{
    if (PersonID == 0)
        return;
    auto rs = require(connections().OrganisationDatabase).OpenRecordset(QStringLiteral("Select * From Person Where PersonID = ?"), {PersonID});
    if (rs->Eof())
        return;
    const QStringList lines = personDetailLines(*rs);
    for (int i = 0; i < 7; ++i)
        lblPerson[i]->setText(lines[i]);
    ShowPhoto(memberCell(rs->Fields(QStringLiteral("PhotoPath")).Value()), false);
}

void frmFamilyBook::ShowPhoto(const QString& path, bool family) { ShowMemberPhoto(imgPhoto, path, family); }

void frmFamilyBook::Search()
{
    QVariantList params;
    // The condition 1 = 1 is true for each row and lets what follows be joined with AND, whichever
    // boxes are filled.
    QString sql = QStringLiteral("Select FamilyID, FamilyName, FPhone1 From Family Where 1 = 1 ");
    sql += strip->beginsWith(MemberSearchStrip::FamilyName, QStringLiteral("FamilyName"), params);
    sql += strip->beginsWith(MemberSearchStrip::Phone, QStringLiteral("FPhone1"), params);
    sql += strip->beginsWith(MemberSearchStrip::Address, QStringLiteral("FAddress1"), params);
    sql += strip->beginsWith(MemberSearchStrip::City, QStringLiteral("FCity"), params);
    // Persons narrow the families only when a person box holds text, so a
    // family without persons stays listed.
    if (strip->anyOf({MemberSearchStrip::PersonName, MemberSearchStrip::CellNo})) {
        // The person conditions go inside the subquery, and their values join params after the
        // family ones. With City and PersonName filled, params holds the city first, then the
        // person's name.
        sql += QStringLiteral(" AND FamilyID IN (Select FamilyID From Person Where 1 = 1 ");
        sql += strip->beginsWith(MemberSearchStrip::PersonName, QStringLiteral("PersonName"), params);
        sql += strip->beginsWith(MemberSearchStrip::CellNo, QStringLiteral("Mobile"), params);
        sql += QStringLiteral(") ");
    }
    sql += QStringLiteral(" Order By FamilyName");
    const auto families = readRows(sql, params);
    addFamilyRows(families);
    // The persons are read again because the person boxes narrow them too. The family stays the
    // one picked last, even when the search no longer lists it.
    fillPersons(vb::Val(txtFamilyID->text()));
}

} // namespace palvo
