/*
 * Lists the organisations found under the data folder and hands the chosen one to the window that
 * asked for it. The asking window is known only by the number in session().CallerFormCode, which
 * decides which boxes are filled, found by form and object name. A double click and Return both
 * end in handOver. Most callers also get the program's organisation folder moved to the choice,
 * and the picker closes once the choice is delivered.
 */
#include "organisation/frmSelectCompany.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/modVoucherModify.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/NoTab.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QGridLayout>

namespace palvo {

namespace {

// Built as midnight UTC, so no change to summer time can make the hour invalid. 1 April 2024 is
// asked for as "01-04-2024".
QString ddMMyyyy(const QDate& d) { return vb::CStr(FormatValue(QDateTime(d, QTime(0, 0), Qt::UTC), QStringLiteral("dd-MM-yyyy"))); }

// A missing date becomes ZeroDate(), so callers get a date to work with and need no test for null.
QDate dateOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? ZeroDate() : vb::CDate(v).date(); }

// The caller's date picker gets the date, then its year is raised by one.
void setPickerYearAfter(forms::Form* form, const QString& name, const QDate& date)
{
    if (!form)
        return;
    // The date is set whole before the year is raised, so 01-04-2023 ends as 01-04-2024. A plain
    // QDateEdit is served too; there 29 February 2024 becomes 28 February 2025.
    if (auto* picker = form->findChild<forms::DatePicker*>(name)) {
        picker->setValue(date);
        picker->setYear(picker->Year() + 1);
    } else if (auto* edit = form->findChild<QDateEdit*>(name)) {
        edit->setDate(date.addYears(1));
    }
}

} // namespace

frmSelectCompany::frmSelectCompany()
{
    forms::setTakesNoTab(this);   // never a tab in the main window's strip
    setObjectName(QStringLiteral("frmSelectCompany"));
    setCaption(QStringLiteral("Select Company"));
    createHeader(QStringLiteral("SELECT ORGANISATION"));

    LV1->setToolTip(QStringLiteral("Double Click to edit.  Press <Delete> to Delete."));
    // The order of the columns is what handOver reads by number: 1 is opened as the database file,
    // though its heading says Company ID, 2 is the folder, and 3 and 4 are the start and end of
    // the year. Columns 1 and 4 have no width and only carry data.
    LV1->addColumnHeader(QStringLiteral("Company"), 5000);
    LV1->addColumnHeader(QStringLiteral("Company ID"), 0);
    LV1->addColumnHeader(QStringLiteral("Path"), 4100);
    LV1->addColumnHeader(QStringLiteral("F.Y.  From"), 2000);
    LV1->addColumnHeader(QString(), 0);

    auto* grid = new QGridLayout(this);
    layoutList(grid);
    resize(780, 460);

    hooks(LV1).DblClick = [this] { handOver(); };
    hooks(LV1).KeyDown = [this](int& KeyCode, int Shift) { LV1_KeyDown(KeyCode, Shift); };
}

void frmSelectCompany::ListFolders(const QString& strFolder)
{
    listOrganisations(strFolder, WalkFailures::StopFolder, true);
}

void frmSelectCompany::Form_Load()
{
    Move(0, 0);
    prepareBanding();
    // Without a data folder to show, the list stays empty, and handOver then does nothing.
    if (showDataRoot()) {
        listFrom(txtDefaultPath->text());
        LV1->update();
    }
}

void frmSelectCompany::LV1_KeyDown(int& KeyCode, int)
{
    // The shared list keys come first; only a key not used there reaches the switch.
    if (listKeyDown(KeyCode))
        return;
    switch (KeyCode) {
    case vb::vbKeyF7:
        askAndCompact(currentFolder());
        break;
    case vb::vbKeyReturn:
        // Zeroing the code uses up the key, so Return is not handled again after the hand-over.
        KeyCode = 0;
        handOver();
        break;
    default:
        break;
    }
}

void frmSelectCompany::handOver()
{
    const forms::ListItem item = LV1->SelectedItem();
    if (LV1->ListItemsCount() == 0 || !item)
        return;
    const double code = session().CallerFormCode;
    // This caller has its own path because it also needs the organisation's database opened and
    // its classes listed.
    if (code == 28) {
        handOverToSession(item);
        return;
    }
    // Only the path of the previous year's books is wanted here, so it returns before the
    // organisation folder is changed.
    if (code == 29) {
        SetBoxText(LoadedForm(QStringLiteral("frmCompany")), QStringLiteral("txtPreviousYearPath"), item.SubItems(2));
        Unload();
        return;
    }

    const QString name = item.Text();
    const QString folder = item.SubItems(2);
    connections().OrganisationFolder = folder;
    const QString period = QStringLiteral("From :  ") + item.SubItems(3) + QStringLiteral(" To ") + item.SubItems(4);
    QDate start = ZeroDate();
    QDate end = ZeroDate();
    {
        // The block closes the recordset and database before any window is filled or opened, so no
        // handle from here stays on the file. Without a FinancialYear row both dates remain
        // ZeroDate().
        auto db = dao::OpenDatabase(item.SubItems(1), false, false, DatabaseConnectText());
        auto rs = db->OpenRecordset(QStringLiteral("Select * From FinancialYear"));
        if (!rs->Eof()) {
            start = dateOf(rs->Fields(QStringLiteral("StartDate")).Value());
            end = dateOf(rs->Fields(QStringLiteral("EndDate")).Value());
        }
    }

    // The identifier is the organisation's own row of the register, so that
    // a deletion or a mapping acts on that row and on no other.
    auto fill = [&](const char* form, bool withId, bool withName) {
        forms::Form* f = LoadedForm(QString::fromLatin1(form));
        if (withId)
            SetBoxText(f, QStringLiteral("txtCompanyID"), RegisterIdForFolder(folder));
        if (withName)
            SetBoxText(f, QStringLiteral("txtCompanyName"), name);
        // The folder goes in last: in frmRestore its change reloads the kept books, and by then
        // the identifier and name are already in place.
        SetBoxText(f, QStringLiteral("txtCompany"), folder);
    };
    if (code == 21) {
        forms::openForm(QStringLiteral("frmLogin"));
    } else if (code == 22) {
        fill("frmBackup", true, true);
    } else if (code == 23) {
        forms::Form* f = LoadedForm(QStringLiteral("frmChangeFinancialYear"));
        SetBoxText(f, QStringLiteral("txtCompany"), folder);
        SetBoxText(f, QStringLiteral("txtCompanyName"), name);
        SetBoxText(f, QStringLiteral("txtFY"), period);
        // The new year is proposed as the old one moved on by one: 01-04-2023 to 31-03-2024 gives
        // 01-04-2024 to 31-03-2025.
        setPickerYearAfter(f, QStringLiteral("dtpStartDate"), start);
        setPickerYearAfter(f, QStringLiteral("dtpEndDate"), end);
    } else if (code == 24) {
        fill("frmCreateCompany", false, false);
    } else if (code == 25) {
        fill("frmDeleteCompany", true, false);
    } else if (code == 26) {
        fill("frmRestore", true, true);
    } else if (code == 27) {
        fill("frmMapCompanyPath", true, true);
    } else {
        return;   // an unknown caller: only the folder changes, the picker stays
    }
    Unload();
}

void frmSelectCompany::handOverToSession(const forms::ListItem& item)
{
    const QString folder = item.SubItems(2);
    connections().OrganisationFolder = folder;
    forms::Form* f = LoadedForm(QStringLiteral("frmChangeSession"));
    SetBoxText(f, QStringLiteral("txtCompanyName"), item.Text());
    SetBoxText(f, QStringLiteral("txtCompany"), folder);
    OpenOrganisationDatabase();
    // Goes on only when the open database is the one in the chosen folder, or another
    // organisation's year and classes would be shown. Otherwise the picker stays open, with name
    // and folder already handed over.
    if (!IsOpenOn(connections().OrganisationDatabase, FileInFolder(folder, OrganisationDatabaseName)))
        return;
    auto rs = connections().OrganisationDatabase->OpenRecordset(QStringLiteral("Select * From FinancialYear"));
    const QDate start = dateOf(rs->Fields(QStringLiteral("StartDate")).Value());
    const QDate end = dateOf(rs->Fields(QStringLiteral("EndDate")).Value());
    rs->Close();
    SetBoxText(f, QStringLiteral("txtFinancialYear"), ddMMyyyy(start) + QStringLiteral(" To ") + ddMMyyyy(end));
    setPickerYearAfter(f, QStringLiteral("dtpStartDate"), start);
    setPickerYearAfter(f, QStringLiteral("dtpEndDate"), end);
    if (f) {
        // Both class boxes get the same list, read through the database just opened, so this must
        // follow the check above.
        const QString classes = QStringLiteral("Select ClassID, ClassName from Class Order By ClassName");
        if (auto* combo = f->findChild<QComboBox*>(QStringLiteral("cboClassName")))
            FillCombo(combo, classes, false, QString(), 0);
        if (auto* combo = f->findChild<QComboBox*>(QStringLiteral("cboClassName1")))
            FillCombo(combo, classes, false, QString(), 0);
    }
    Unload();
}

} // namespace palvo
