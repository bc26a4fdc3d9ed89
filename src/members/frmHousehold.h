#pragma once

// The household window: the tree of the families with their persons beside
// one panel holding a family or a person. It has no Save button: what is
// typed is a pending task (txtTask) that SavePendingRecord stores when the
// user picks in the tree, adds a family or person, or closes the window.
// The class spreads over several files: the window and its tree here, the
// family and person records, the person's pages, the entry fields, and the
// delete, browse and print buttons.

#include "common/StampedReads.h"
#include "common/StoredRecord.h"
#include "platform/dao/dao.h"
#include "platform/forms/Form.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QUrl;
class QWidget;

namespace palvo::forms {
class CheckBox;
class DatePicker;
class TreeView;
}
namespace palvo::controls {
class DrawnButton;
class ZeroDave;
}

namespace palvo {

class frmHousehold : public forms::Form {
    Q_OBJECT
public:
    frmHousehold();

    // Loads a family or a person for viewing and change (also from other
    // windows, before they show this one: the record stays on view).
    void ModifyFields(double vFamilyID);
    void ModifyPerson(double vPersonID);

    // Opens a local file with the desktop's handler; tests replace it.
    // Returns false when nothing could open it.
    using FileOpener = std::function<bool(const QUrl& url)>;
    static void setFileOpener(FileOpener opener);

    // The twelve grids of the person pages are built here; the host sees them.
    // Left column.
    QFrame* fraPhoto;
    QLabel* imgPhoto;
    forms::TreeView* tvFamily;
    controls::DrawnButton *cmdAddFamily, *cmdAddPerson, *cmdDelete, *cmdPrint;
    controls::DrawnButton *cmdFirst, *cmdPrev, *cmdNext, *cmdLast, *cmdClose;

    // The family panel.
    QFrame* fraFamily;
    QLineEdit *txtFamilyID, *txtFamilyName;
    QComboBox* cboFamilyType;
    QComboBox *cboFAddress1, *cboFAddress2, *cboFCity, *cboFState, *cboFCountry, *cboFDistrict;
    QLineEdit *txtFZipCode, *txtFPhone1, *txtFPhone2, *txtFEmail;
    QComboBox *cboAAddress1, *cboAAddress2, *cboACity, *cboAState, *cboACountry, *cboADistrict;
    QLineEdit *txtAZipCode, *txtAPhone1, *txtAPhone2, *txtAEmail;
    QPlainTextEdit* txtFNotes;
    QLineEdit* txtVididoMailbox;
    forms::CheckBox *chkPublishInDirectories, *chkPublishEmail, *chkDoNotContact, *chkInactiveFamily, *chkIncludeSpouseName;
    QComboBox *cboRestrictions, *cboHeardFrom;

    // The person panel: header, page buttons and pages.
    QFrame* fraPerson;
    QLineEdit *txtPersonName, *txtFamilyID1, *txtPersonID, *txtEnvNo;
    controls::DrawnButton *cmdMain, *cmdNeeds, *cmdGiving, *cmdClasses, *cmdAttachment;
    QFrame *fraMain, *fraNeeds, *fraClasses, *fraGiving, *fraAttachment;
    QComboBox* cboTitle;
    QLineEdit *txtFirstName, *txtMiddleName, *txtLastName, *txtSuffix, *txtPrefferedName, *txtMaidenName, *txtSalutation;
    QComboBox *cboGender, *cboMaritalStatus, *cboAuthority, *cboMembershipName, *cboEmployer, *cboOccupation;
    QLineEdit *txtDOB, *txtDOM, *txtMemberSince, *txtDeceasedDate;
    forms::DatePicker *dtpDOB, *dtpDOM, *dtpMemberSince, *dtpDeceasedDate;
    QLineEdit *txtWorkPhone, *txtExt, *txtFax, *txtMobile, *txtPhone1, *txtPhone2, *txtEmailWork, *txtEmailHome, *txtWebPage;
    forms::CheckBox *chkPublishEmailWork, *chkPublishEmailHome, *chkProspect, *chkVisitor, *chkStaffMember, *chkDeceased;
    QLineEdit* txtLifeVerse;
    QList<QLabel*> lblAddress;   // 0..4 the person's family, 5..9 the chooser
    QList<controls::DrawnButton*> cmdAdd;   // 0..10
    controls::ZeroDave *grdTalent, *grdNeed, *grdPersonGroupJoined, *grdPersonGroupInterested;
    controls::ZeroDave *grdAttendanceHistory, *grdAttendanceSchedule, *grdAttachment, *grdDates;
    controls::ZeroDave *grdCurrentClass, *grdClassAchieved, *grdSpecialAwards, *grdClassTaught, *ZeroDave12;
    QPlainTextEdit *txtSundayClassNotes, *txtPastorNotes;
    QLineEdit *Text5, *Text6, *Text7;
    QLineEdit *txtAttachmentDescription, *txtFilePath;
    controls::DrawnButton *cmdBrowse, *cmdView, *cmdAddAttachment;

    // Hidden: the pending task and the photo path.
    QLineEdit *txtTask, *txtPhoto;

    // The family chooser.
    QFrame* fraSelectFamily;
    QComboBox* cboFamilyName;

    int LastMasterOpened() const { return lastMasterOpened_; }

    // The attachment grid's Click, as the grid raises it.
    void grdAttachment_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void showError(long number, const QString& description) override;

private:
    // The five address lines of a family into the labels, in line order.
    void showAddressLines(double FamilyID, const QList<QLabel*>& lines);
    void buildLeftColumn(QWidget* host);
    QFrame* buildFamilyPanel();
    QFrame* buildPersonPanel();
    QFrame* buildMainPage();
    QFrame* buildNeedsPage();
    QFrame* buildOtherPages();
    QFrame* buildChooser();
    void connectFields();

    // The window and its tree.
    bool SavePendingRecord();
    // What a panel shows, box by box: walked, taken whole, or compared with
    // what it showed until the first difference.
    bool walkPanel(QWidget* panel, const std::function<bool(const QString&)>& take) const;
    enum class Shown { Box, Combo, Text, Check, Grid };
    const QList<QPair<Shown, QWidget*>>& shownWidgets(QWidget* panel) const;
    // The date pickers' children: a picker adds its calendar's boxes when it
    // first drops down.
    QList<qsizetype> pickerChildren() const;
    QStringList panelState(QWidget* panel) const;
    bool panelShows(QWidget* panel, const QStringList& state) const;
    // False when an update met another desk's change or deletion and stored
    // nothing.
    bool StoreFamily(bool isNew);
    bool StorePerson(bool isNew);
    static bool isPersonKey(const QString& column);
    const QString& personUpdateSql() const;
    static const QString& personKeyUpdateSql(const QString& column);
    static QStringList linkStatements();
    void PrepareStores();
    void FillFamilyTree();
    void TreePick(bool byFocus = false);
    void ShowFamilyPanel();
    void ShowPersonPanel();
    void LockPanels();
    void UnlockPanels();
    void setPanelsLocked(bool locked);
    void RestClosedPopups();
    void ClearPanels();
    void cmdAdd_Click(int index);
    void ShowChooserAddress();
    void ShowFamilyAddress();
    void cmdClose_Click();

    // The records.
    void cmdAddFamily_Click();
    void cmdAddPerson_Click();
    void WriteFamilyFields(dao::Recordset& rs);
    void WritePersonFields(dao::Recordset& rs);
    // The Person columns the panel writes, with their values, in order.
    QList<QPair<QString, QVariant>> personFields() const;
    void FillDistinctLists();
    void FillPersonLists();
    void FillPersonGrids();
    void LoadFailed();
    // A family or person the tree names that is no longer stored: said once
    // for each in a row of picks (a refocus loads it again).
    void LoadedGone(const QString& noun, double id);
    static QString goneKey(const QString& noun, double id) { return noun + u' ' + QString::number(id, 'f', 0); }
    void applyRights(controls::DrawnButton* addButton, bool& stopped);
    QVariant studentRight(const QString& action);

    // The pages.
    void ShowPage(controls::DrawnButton* button, QFrame* page);
    void HidePersonPages();
    void SetUpGrid(controls::ZeroDave* grid, bool checkBoxes, bool smallHeaders);
    void SetUpGrids();
    void FillMasterGrid(controls::ZeroDave* grid, const QString& sql, const QString& masterType);
    void FillTalentGrid();
    void FillNeedGrid();
    void FillGroupsJoinedGrid();
    void FillGroupsInterestedGrid();
    void FillAttachmentGrid();
    void FillAttendanceHistoryGrid();
    void FillAttendanceScheduleGrid();
    void FillAttendanceGrid(controls::ZeroDave* grid, bool history);
    // `links`, when given, are the person's Master rows as stored now.
    void AddMore(dao::Database& db, const QList<QVariantList>* links = nullptr);
    void cmdAddAttachment_Click();
    void cmdBrowse_Click();
    void cmdView_Click();
    void OpenAttachment(const QString& path);

    // Delete, browse, print.
    void cmdDelete_Click();
    void Browse(bool forward, bool firstOrNext);
    void cmdPrint_Click();
    bool PrintAdmissionForm();

    // The entry fields.
    struct FieldWidgets {
        QList<QLineEdit*> boxes;        // the text parts of combos and pickers too
        QList<QLineEdit*> plainBoxes;   // the boxes but those parts
        QList<QComboBox*> combos;
        QList<QPlainTextEdit*> texts;
    };
    const FieldWidgets& fieldWidgets() const;
    void ResetFieldColours();
    void ResetFieldColours(const FieldWidgets& fields);
    void ShowPhoto(const QString& path, bool family);
    void imgPhoto_Click();
    void ComposeNames(bool all);
    void DateBoxLostFocus(QLineEdit* box, forms::DatePicker* picker);
    void PickerLostFocus(QLineEdit* box, forms::DatePicker* picker);
    // Each picker's date as the focus entered it, and whether a day was
    // taken in its calendar since: passing a picker gives its box nothing.
    struct PickerVisit {
        QDate entered;
        bool dayChosen = false;
    };
    QHash<const forms::DatePicker*, PickerVisit> pickerVisits_;

    int lastMasterOpened_ = 0;
    bool panelsLocked_ = false;   // a hidden panel takes it when shown
    QObject* popupOpener_ = nullptr;   // watches the closed drop-downs
    mutable FieldWidgets fields_;   // as fieldWidgets last found them
    // Each field's palette (its key) and background fill as the last reset
    // of the colours left them, and the colour it set.
    QHash<const QWidget*, QPair<qint64, bool>> resetPalettes_;
    long resetColour_ = 0;
    mutable QString personUpdateSql_;
    // Where the person's family and envelope number, and a link's kind,
    // identifier and person's name, stand in a row of "Select *", with the
    // rows' width; -1 where not known.
    struct StoredColumns {
        int width = -1, first = -1, second = -1, third = -1;
    };
    StoredColumns personKeys_, linkKeys_;
    mutable QList<qsizetype> fieldsPickers_;   // the date pickers' children then
    struct ShownWidgets {
        QWidget* panel = nullptr;
        QList<qsizetype> pickers;
        QList<QPair<Shown, QWidget*>> widgets;
    };
    mutable ShownWidgets familyShown_, personShown_;
    bool loadedBeforeShow_ = false;   // another window loaded a record before showing this one
    double loadedFamilyId_ = 0;   // the family ModifyFields loaded; "Update Family" writes this row
    // The rights and the family's address as last read, while the file holds.
    StampedReads reads_;
    StoredRecord read_;           // what was read of the family or person loaded for update
    QString goneTold_;            // the record last said to be gone
    // The persons of the family loaded for update, as read with it: a
    // Delete removes these and asks before any other.
    QList<double> familyPersons_;
    // The user typed into a panel since the pending task began: a save that
    // is refused then says why.
    bool typedInTask_ = false;
    // The panel as the record loaded for update showed it.
    QStringList loadedState_;
    QPixmap familyPicture_, personPicture_;
};

} // namespace palvo
