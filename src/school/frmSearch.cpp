/*
 * Finds students by the beginning of their name, class and father's name and hands the chosen one
 * to the fees receipt window. Each keystroke in a search box runs the query again and stores all
 * matches in found_. The list then shows either one page of found_ or the whole of it, so turning
 * pages needs no new query. Choosing a row passes its account number to the open fees window, and
 * this window closes only when that window accepts the student.
 */
#include "school/frmSearch.h"

#include "common/Connections.h"
#include "common/PageStrip.h"
#include "common/Session.h"
#include "common/modListView.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"
#include "platform/vb/vb.h"
#include "shell/ShellWindows.h"
#include "school/frmMiscFeesReceipt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace palvo {

namespace {

// Null and Empty become an empty text, since CStr cannot convert Null and a student may lack a
// city or a father's name.
QString textOf(const QVariant& v) { return vb::IsNull(v) || vb::IsEmpty(v) ? QString() : vb::CStr(v); }

QLineEdit* searchBox(const char* name, QWidget* parent)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

frmSearch::frmSearch()
{
    setObjectName(QStringLiteral("frmSearch"));
    setTakesNoTab(this);   // a picker over the fees window, with no header: no tab
    setFrameless(true);
    forms::setBackColor(this, 0xFFFFFF);
    Frame3 = new QGroupBox(QStringLiteral("Search"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Label17 = new QLabel(QStringLiteral("SEARCH"), this);
    Label17->setObjectName(QStringLiteral("Label17"));
    QFont bold = Label17->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    Label17->setFont(bold);
    txtSearch = searchBox("txtSearch", Frame3);
    txtSearch2 = searchBox("txtSearch2", Frame3);
    txtSearch3 = searchBox("txtSearch3", Frame3);
    chkEnableFastSearch = new QCheckBox(QStringLiteral("Enable &Fast Search"), Frame3);
    chkEnableFastSearch->setObjectName(QStringLiteral("chkEnableFastSearch"));
    chkEnableFastSearch->setChecked(true);
    fraWindow = new PageStrip(this, Frame3, QStringLiteral("Watch Window No. :"));
    fraWindow->setObjectName(QStringLiteral("fraWindow"));
    fraWindow->setPageSize(pageSize_);
    cmdOK = new controls::DrawnButton(QStringLiteral("&OK"), Frame3);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose = new controls::DrawnButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Close"));
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));
    lv1 = new forms::ListView(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    // The headings must follow the order of the Select in SearchStudents. The first column has
    // width 0 and carries the AccountID, which handOver reads back.
    const std::pair<const char*, double> columns[] = {{"StudentID", 0}, {"Name", 5000}, {"Class", 2000},
                                                      {"Regn No.", 2000}, {"Father", 4000}, {"City", 2500}};
    for (const auto& [heading, width] : columns)
        lv1->addColumnHeader(QLatin1String(heading), width);
    picGrdClr = new QLabel(this);
    picGrdClr->setObjectName(QStringLiteral("picGrdClr"));
    forms::setBackColor(picGrdClr, 0xF3F3ED);
    picGrdClr->hide();

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Label17, 1);
    top->addWidget(cmdClose);
    outer->addLayout(top);
    auto* g = new QGridLayout(Frame3);
    g->addWidget(new QLabel(QStringLiteral("Student Name"), Frame3), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Class"), Frame3), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Father"), Frame3), 0, 2);
    g->addWidget(txtSearch, 1, 0);
    g->addWidget(txtSearch2, 1, 1);
    g->addWidget(txtSearch3, 1, 2);
    g->addWidget(cmdOK, 1, 3);
    g->addWidget(chkEnableFastSearch, 2, 0);
    g->addWidget(fraWindow, 0, 4, 3, 1);
    g->setColumnStretch(4, 1);
    outer->addWidget(Frame3);
    outer->addWidget(lv1, 1);
    outer->addWidget(picGrdClr);
    resize(1014, 641);   // 15210 by 9615 twips
    setTabOrder({txtSearch, txtSearch2, txtSearch3, chkEnableFastSearch, cmdOK, lv1});

    // The strip asks for a page by its zero-based number, and the page is cut from found_ as the
    // last search left it.
    fraWindow->onPage = [this](long page) { ShowStudentsPage(page); };
    for (QLineEdit* b : {txtSearch, txtSearch2, txtSearch3}) {
        // The check box for fast search has no handler of its own, so switching it shows its
        // effect at the next keystroke or OK.
        hooks(b).Change = [this] { SearchStudents(); };
        // The Down key moves from any search box into the list, where Enter or Space chooses the
        // student without the mouse.
        hooks(b).KeyDown = [this](int& KeyCode, int) {
            if (KeyCode == vb::vbKeyDown)
                lv1->setFocus(Qt::OtherFocusReason);
        };
    }
    hooks(cmdOK).Click = [this] { SearchStudents(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    hooks(lv1).DblClick = [this] { handOver(); };
    hooks(lv1).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn || KeyCode == vb::vbKeySpace)
            handOver();
    };
}

void frmSearch::showError(long number, const QString& description)
{
    forms::dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + QLatin1Char('\r') + description +
                                QStringLiteral("\r\rIf you continuously experience such errors then please contact your "
                                               "Program vendor. "),
                            vb::vbOKOnly);
}

void frmSearch::Form_Load()
{
    // The blank item is there only while the banding is set up; it is removed again so that the
    // list opens empty.
    lv1->addItem(QString());
    BandListViewRows(lv1, picGrdClr, false, -1);
    lv1->clearItems();
    // The strip and ShowStudentsPage must work with the same page size, so both are set together
    // here.
    pageSize_ = 18;
    fraWindow->setPageSize(pageSize_);
    ResetSearchFieldColours();
    Move(0, 12);
    OpenOrganisationDatabase();
}

void frmSearch::ResetSearchFieldColours()
{
    // findChildren looks through all levels, so boxes inside Frame3 are coloured too.
    for (QLineEdit* b : findChildren<QLineEdit*>())
        forms::setBackColor(b, FieldColourValue());
}

// All three conditions are always part of the query. An empty box gives a bare "*", which matches
// whatever text the column holds, while "Ra" gives "Ra*" and keeps only names that begin so.
// Accounts with neither an admission number nor a first name are left out. LastName is used for
// sorting only and is not shown.
void frmSearch::SearchStudents()
{
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select AccountID, FirstName, ClassName, RegnNo, FName, City1 From Account"
                                                " Where FirstName Like ? And ClassName Like ? And FName Like ?"
                                                " And (Trim(RegnNo) <> '' Or Trim(FirstName) <> '')"
                                                " Order By ClassName, FirstName, LastName"),
                                 {txtSearch->text() + QLatin1Char('*'), txtSearch2->text() + QLatin1Char('*'),
                                  txtSearch3->text() + QLatin1Char('*')});
    std::vector<QStringList> found;
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList row;
        // The six fields go into the row in Select order, which puts the AccountID first.
        for (int c = 0; c < 6; ++c)
            row << textOf(rs->Fields(c).Value());
        found.push_back(row);
    }
    // Replaced only after the whole result has been read, so an error during reading keeps the
    // former matches.
    found_ = std::move(found);
    if (chkEnableFastSearch->isChecked()) {
        fraWindow->show();
        // A new search starts at the first page again, because the old page number may lie beyond
        // the new matches.
        ShowStudentsPage(0);
    } else {
        fraWindow->hide();
        ShowAllStudents();
    }
}

// Shows one page of found_, counted from 0. With 18 rows to a page and 40 matches, page 2 starts
// at index 36 and holds the last four; a page past the end leaves the list empty.
void frmSearch::ShowStudentsPage(long pageIndex)
{
    fraWindow->show();
    const long n = long(found_.size());
    QList<QStringList> rows;
    for (long r = pageSize_ * pageIndex; r < n && rows.size() < pageSize_; ++r)
        rows << found_[size_t(r)];
    lv1->clearItems();
    lv1->addRows(rows);
    // The strip gets the number of all matches, not of the rows shown, together with the current
    // page.
    fraWindow->showPage(n, pageIndex);
}

void frmSearch::ShowAllStudents()
{
    QList<QStringList> rows;
    rows.reserve(qsizetype(found_.size()));
    for (const QStringList& r : found_)
        rows << r;
    lv1->clearItems();
    lv1->addRows(rows);
}

// Gives the highlighted student to the fees receipt window. Every early return leaves this window
// open and the list unchanged.
void frmSearch::handOver()
{
    if (lv1->ListItemsCount() == 0)
        return;
    const forms::ListItem item = HighlightedItem(lv1);
    // Only the fees receipt window takes a student from here.
    if (item.isNull() || session().CallerFormCode != 103)
        return;
    // Looks for a window that is already loaded and does not create one, so without an open fees
    // window nothing happens.
    const QList<forms::Form*> open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmMiscFeesReceipt"));
    if (open.isEmpty())
        return;
    // The cast is unchecked and relies on the registry name belonging to frmMiscFeesReceipt alone.
    auto* fees = static_cast<frmMiscFeesReceipt*>(open.front());
    // Val reads the AccountID from the hidden first column. On a refusal, such as a discontinued
    // student, the search stays open for another choice.
    if (!fees->PickStudent(vb::Val(item.Text())))
        return;
    // From here on only the local pointer fees is used and no member of this window. The admission
    // number box gets the focus last, once the fees window is shown.
    Unload();
    fees->Show();
    fees->txtRegnNo->setFocus(Qt::OtherFocusReason);
}

} // namespace palvo
