#pragma once

// The member master list window: a searchable list of one table's rows, an
// entry panel with the name (and a description) and a Save button that reads
// "&Save" for a new row and "&Update" for one loaded by a double-click, and
// the Delete key on the list. Marital statuses, person groups, talents,
// memberships and needs are five configurations of it.

#include "common/StoredRecord.h"
#include "platform/dao/dao.h"
#include "platform/forms/Form.h"

#include <QString>

class QLineEdit;
class QLabel;
class QRadioButton;

namespace palvo::controls {
class DrawnButton;
class ZeroDave;
}

namespace palvo {

// What differs between the five lists.
struct MemberListKind {
    QString formName;
    QString caption;           // the window's caption, the title of most boxes
    QString header;            // lblHeader, the tab's caption
    QString table;
    QString idColumn;
    QString nameColumn;
    QString noun;              // the entry in the two-desk messages ("talent")
    bool hasDescription = false;
    bool descriptionFiltered = false;   // the person group's description takes the key filter and the focus colour
    bool talentTypes = false;
    QString nameLabel;
    QString searchLabel;
    QString listNameCaption;
    float descriptionWidth = 3000;
    // The use test: a statement counting rows that use the identifier (one parameter).
    QString inUseSql;

    // Messages.
    QString emptyName, duplicateText, duplicateTitle, added, updated, noRowLine1, noRowLine2, deleteNone,
        inUseText, inUseTitle, deleteQuestion1, deleteQuestion2, deleted;
};

const MemberListKind& maritalStatusKind();
const MemberListKind& personGroupKind();
const MemberListKind& talentKind();
const MemberListKind& membershipKind();
const MemberListKind& needKind();

class MemberListForm : public forms::Form {
    Q_OBJECT
public:
    explicit MemberListForm(const MemberListKind& kind);

    const MemberListKind& kind() const { return kind_; }

    controls::DrawnButton* cmdClose;
    controls::DrawnButton* cmdSave;
    QLineEdit* txtName;          // txtMaritalStatusName, txtTalentName ...
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtSearch;
    QLineEdit* txtID;            // hidden: txtMaritalStatusID, txtTalentID ...
    controls::ZeroDave* lv1;
    // The talent window's type buttons, in the order T H S A G M I O.
    QList<QRadioButton*> optTypes;

    // The letter of the first selected type button; "S" when none is.
    QString GetTalentType() const;

    // The list's events, as the grid raises them.
    void lv1_DblClick();
    void lv1_KeyDown(int KeyCode);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void showError(long number, const QString& description) override;

private:
    void AddListColumns();
    void FillList();
    void ClearTextBoxes();
    // Ready for a new entry, the list as stored.
    void newEntry();
    void ResetFieldColours();
    void WriteFields(dao::Recordset& rs);
    void LoadFields(dao::Recordset& rs);
    // The stored entry in the fields for change; nothing when it is gone.
    void LoadEntry(double id);
    void DeleteEntry(double id);
    void cmdSave_Click();
    void nameGotFocus(QLineEdit* box);

    MemberListKind kind_;
    StoredRecord read_;
};

} // namespace palvo
