// The household window's delete, browse and print buttons.

#include "members/frmHousehold.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modDateFunctions.h"
#include "controls/button/DrawnButton.h"
#include "members/HouseholdParts.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace palvo {

using forms::dialogs;
using namespace vb;
using household::number;
using household::text;

// Works on whatever record the panels hold: a nonzero person number means the person goes, and the
// family is looked at only when that number is 0. With both 0 there is nothing to delete and the
// user is told so. Each branch builds its question, asks, and gives DeleteAtDesk the delete itself
// together with a way to load the record again. Only a delete that went through reaches the shared
// ending, which empties the window.
void frmHousehold::cmdDelete_Click()
{
    dao::Database& db = require(connections().OrganisationDatabase);
    const double person = number(txtPersonID);
    const double family = number(txtFamilyID);
    QString done;
    if (person != 0) {
        auto rs = db.OpenRecordset(QStringLiteral("Select PersonName, FamilyID From Person Where PersonID = ?"), {person});
        // Gone since it was read (deleted at another desk): asked about as
        // the window shows it, and the delete says it went.
        const bool gone = rs->Eof();
        // The stored values are preferred over the shown ones, so the question names the person as
        // the database has it now.
        const QString question = QStringLiteral("Person Name: ") + (gone ? txtPersonName->text() : text(rs->Fields(0).Value())) +
                                 QStringLiteral("\rFamily ID: ") + (gone ? txtFamilyID1->text() : text(rs->Fields(1).Value())) +
                                 QStringLiteral("\r\rAre you sure you want to Delete this Contact?");
        // Let go before the question: an open read holds the file's read lock.
        rs->Close();
        if (dialogs().MsgBox(question, vbYesNo | vbQuestion, Caption()) != vbYes)
            return;
        // A false result ends the click here, before the panels are cleared, so the window keeps
        // its record and the tree is not refilled.
        if (!DeleteAtDesk(db, read_, person, [&] { db.Execute(QStringLiteral("Delete From Person Where PersonID = ?"), {person}); },
                          [&] { ModifyPerson(person); }))
            return;
        done = QStringLiteral("Person deleted.");
    } else if (family == 0) {
        dialogs().MsgBox(QStringLiteral("No Person to delete."), vbInformation, Caption());
        return;
    } else {
        auto rs = db.OpenRecordset(QStringLiteral("Select FamilyName From Family Where FamilyID = ?"), {family});
        const QString name = rs->Eof() ? txtFamilyName->text() : text(rs->Fields(0).Value());   // gone: as shown
        // The persons the question counts are the ones the window read with
        // the family, which the user agrees to delete: one added or deleted
        // at another desk since is a change to the family, asked about
        // before anything goes.
        const auto personsOf = [&] { return household::personsOfFamily(db, family); };
        // The list read with the family serves only while that same family is the loaded one; for
        // another family number the persons are read now. It is not const because the delete below
        // replaces it when the stored persons turn out to differ.
        QList<double> counted = loadedFamilyId_ == family ? familyPersons_ : personsOf();
        const QString question = QStringLiteral("Family : ") + name + QStringLiteral("\rNo. of persons =  ") +
                                 QString::number(counted.size()) +
                                 QStringLiteral("\rBe Sure, It will delete all contacts associated with this family"
                                                "\rAre you sure you want to Delete this Family?");
        rs->Close();
        if (dialogs().MsgBox(question, vbYesNo | vbQuestion, Caption()) != vbYes)
            return;
        // The family and its persons go together or not at all.
        const auto del = [&] {
            // Read again inside the delete, not before it, because persons may be added or removed
            // while the question is open. The lists are compared element by element in order. With
            // 3 and 5 counted and 9 added at another desk, 3, 5, 9 differs from 3, 5 and nothing
            // is deleted in this run; a second run finds the lists equal and goes through.
            const QList<double> now = personsOf();
            if (now != counted) {
                // Gone on with, the persons stored then are the ones deleted.
                counted = now;
                // Thrown ahead of both Delete statements, so neither the family nor its persons
                // are touched by this run.
                throw vb::Error(dao::jet::DataChanged,
                                QStringLiteral("The family's persons were changed at another desk since it was opened."), QStringLiteral("DAO"));
            }
            db.Execute(QStringLiteral("Delete From Family Where FamilyID = ?"), {family});
            // Deletes by family number, not by the counted list; the comparison above is what ties
            // the rows removed to the persons the user agreed to.
            db.Execute(QStringLiteral("Delete From Person Where FamilyID = ?"), {family});
        };
        if (!DeleteAtDesk(db, read_, family, del, [&] { ModifyFields(family); }))
            return;
        done = QStringLiteral("Family deleted.");
    }
    // Both branches end here. With no record left in the panels, Delete and Print are switched off
    // and the panels locked, and the tree is filled again from what is stored.
    ClearPanels();
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    LockPanels();
    dialogs().MsgBox(done, vbInformation, Caption());
    FillFamilyTree();
}

// `forward`: the rows above the loaded one (Next, Last); `first`: take the
// first row of the set (First, Next), else the last (Prev, Last).
void frmHousehold::Browse(bool forward, bool first)
{
    // The pending task tells which kind of record is on view and whether it is stored yet. With
    // families 2, 5, 9, 12 and 15 and 9 loaded for update, First takes 2, Prev 5, Next 12 and Last
    // 15.
    const QString task = txtTask->text();
    QString sql;
    QVariantList params;
    const QString order = first ? QString() : QStringLiteral(" Desc");
    // A new record has no place among the stored ones, so `forward` plays no part: First and Next
    // give the lowest number, Prev and Last the highest.
    if (task == QLatin1String("Save Family")) {
        sql = QStringLiteral("Select FamilyID From Family Order By FamilyID") + order;
    } else if (task == QLatin1String("Update Family")) {
        // Only the comparison sign is put into the text; the number goes in as a parameter. The
        // loaded row is itself left out of the set.
        sql = QStringLiteral("Select FamilyID From Family Where FamilyID %1 ? Order By FamilyID").arg(forward ? QStringLiteral(">") : QStringLiteral("<")) + order;
        params << number(txtFamilyID);
    } else if (task == QLatin1String("Save Person")) {
        // Persons are browsed within the family named on the person panel, never across families.
        sql = QStringLiteral("Select PersonID From Person Where FamilyID = ? Order By PersonID") + order;
        params << number(txtFamilyID1);
    } else if (task == QLatin1String("Update Person")) {
        sql = QStringLiteral("Select PersonID From Person Where FamilyID = ? And PersonID %1 ? Order By PersonID").arg(forward ? QStringLiteral(">") : QStringLiteral("<")) + order;
        params << number(txtFamilyID1) << number(txtPersonID);
    } else {
        // Any other task text, an empty one included, makes the button do nothing, without a
        // message.
        return;
    }
    auto rs = require(connections().OrganisationDatabase).OpenRecordset(sql, params);
    // Reached at either end of the rows: on the highest number both Next and Last find no row, and
    // the record on view stays loaded.
    if (rs->Eof()) {
        dialogs().MsgBox(QStringLiteral("No More Records"), vbInformation, QStringLiteral("That's All"));
        return;
    }
    const double id = CDbl(rs->Fields(0).Value());
    // The ending of the task text tells whether the number found is a FamilyID or a PersonID, for
    // new and stored records alike.
    if (task.endsWith(QLatin1String("Family")))
        ModifyFields(id);
    else
        ModifyPerson(id);
}

// The row is written before the question is asked, so answering No leaves it in Printing and
// merely opens no report.
void frmHousehold::cmdPrint_Click()
{
    // A fill that failed has shown its error: nothing to print.
    if (!PrintAdmissionForm())
        return;
    if (dialogs().MsgBox(QStringLiteral("Do you want to Print Admission Form"), vbYesNo | vbQuestion, QStringLiteral("Bill Print")) != vbYes)
        return;
    // ShowReportViewer takes no arguments, so the report's file, table and number are put in the
    // session before the call.
    session().ExternalReportFile = QStringLiteral("AdmissionForm.rpt");
    session().ExternalReportTable = QStringLiteral("Printing");
    session().ReportNumber = 1001;
    ShowReportViewer();
}

// The admission-form row of the company list's Printing, in one transaction.
bool frmHousehold::PrintAdmissionForm()
{
    return forms::guard(this, [this] {
        OpenCompanyListDatabase();
        dao::Database& list = require(connections().CompanyListDatabase);
        dao::Database& org = require(connections().OrganisationDatabase);
        auto company = org.OpenRecordset(QStringLiteral("Select * From Company"));
        auto year = org.OpenRecordset(QStringLiteral("Select StartDate, EndDate From FinancialYear"));

        // Covers the company list only; the organisation database is just read. Emptying the table
        // and adding the new row belong together, and an error on the way never reaches the
        // Commit.
        dao::Transaction tx(list);
        // Emptied first, so the table holds just the one row added below.
        list.Execute(QStringLiteral("Delete From Printing"));
        auto rs = list.OpenRecordset(QStringLiteral("Select * From Printing"));
        rs->AddNew();
        auto set = [&](const char* column, const QVariant& value) { rs->Fields(column) = value; };
        // Gives an empty text when no list entry is selected, even if something is typed. The
        // title, employer and occupation skip this and print the text as it stands.
        auto selected = [](QComboBox* c) { return forms::ListIndex(c) < 0 ? QString() : c->currentText(); };
        // Any state other than checked prints as No.
        auto yesNo = [](forms::CheckBox* b) { return b->Value() == forms::vbChecked ? QStringLiteral("Yes") : QStringLiteral("No"); };
        set("T1", txtPersonName->text());
        set("T2", cboTitle->currentText());
        set("T3", txtFirstName->text());
        set("T4", txtMiddleName->text());
        set("T5", txtLastName->text());
        set("T6", txtSuffix->text());
        set("T7", txtPrefferedName->text());
        set("T8", txtMaidenName->text());
        set("T9", txtSalutation->text());
        set("T10", txtPersonID->text());
        set("T11", txtFamilyID1->text());
        set("T12", txtEnvNo->text());
        set("T13", txtPhone1->text());
        set("T14", txtDOB->text());
        if (!txtDOB->text().isEmpty()) {
            // Only a text that makes a date gives one; another person's date never stands in.
            const QString t = txtDOB->text();
            // The text is cut by position as day, month, year: 25/12/2010 gives 2010, 12, 25. For
            // 31/02/2010 no valid date results, so FromDate is left unset while T14 still carries
            // the text as typed.
            const QDate d(Val(t.mid(6, 4)), Val(t.mid(3, 2)), Val(t.mid(0, 2)));
            if (d.isValid())
                set("FromDate", QVariant(SyncDatePicker(t, dtpDOB)));
        }
        // Only these two words are printed; any other choice gives an empty field.
        const QString gender = selected(cboGender);
        set("T15", gender == QLatin1String("Male") || gender == QLatin1String("Female") ? gender : QString());
        set("T16", QStringLiteral("ADMISSION FORM"));
        set("T17", txtDOM->text());
        set("T18", txtMobile->text());
        set("T19", txtPhone2->text());
        set("T20", txtWorkPhone->text());
        set("T21", txtExt->text());
        set("T22", txtFax->text());
        set("T23", txtEmailWork->text());
        set("T24", txtEmailHome->text());
        set("T25", txtWebPage->text());
        set("T26", selected(cboMaritalStatus));
        set("T27", selected(cboMembershipName));
        set("T28", txtMemberSince->text());
        set("T29", selected(cboAuthority));
        set("T30", cboEmployer->currentText());
        set("T31", cboOccupation->currentText());
        set("T32", txtLifeVerse->text());
        set("T33", lblAddress[0]->text());
        set("T34", lblAddress[1]->text());
        set("T35", lblAddress[2]->text());
        set("T36", lblAddress[3]->text());
        set("T38", lblAddress[4]->text());
        set("T39", yesNo(chkProspect));
        set("T40", yesNo(chkVisitor));
        set("T41", yesNo(chkStaffMember));
        set("T42", yesNo(chkDeceased));
        set("T43", txtDeceasedDate->text());
        set("T44", txtPastorNotes->toPlainText().left(255));
        set("T45", txtPhoto->text());
        set("T46", txtSundayClassNotes->toPlainText().left(255));
        // Without a Company row the letterhead columns and C13 stay unset, and the form is still
        // stored.
        if (!company->Eof()) {
            for (const auto& [column, value] : letterheadColumns(org))
                rs->Fields(column) = text(value);
            set("C13", text(company->Fields("DealsIn").Value()));
        }
        // The financial year as a four-digit start and a two-digit end: a year from 2024 to 2025
        // gives 2024-25.
        if (!year->Eof())
            set("C14", text(FormatValue(year->Fields(0).Value(), QStringLiteral("yyyy"))) + u'-' +
                           text(FormatValue(year->Fields(1).Value(), QStringLiteral("yy"))));
        // The row has to be stored before the Commit, which then keeps it and the emptying of the
        // table together.
        rs->Update();
        tx.Commit();
    });
}

} // namespace palvo
