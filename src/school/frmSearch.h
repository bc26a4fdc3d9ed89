#pragma once

// The student search: students found by the beginning of their name, class
// and father's name as the user types, a page of 18 at a time with page
// links (the fast search) or all at once; the chosen one goes to the new
// receipt of the fees receipt window (calling-form code 103).

#include "platform/forms/Form.h"

#include <QStringList>

#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace palvo {

class PageStrip;

namespace controls {
class DrawnButton;
}
namespace forms {
class ListView;
}

class frmSearch : public forms::Form {
    Q_OBJECT
public:
    frmSearch();

    QGroupBox* Frame3;
    QLabel* Label17;
    QLineEdit* txtSearch;    // FirstName
    QLineEdit* txtSearch2;   // ClassName
    QLineEdit* txtSearch3;   // FName
    QCheckBox* chkEnableFastSearch;
    PageStrip* fraWindow;
    controls::DrawnButton* cmdOK;
    controls::DrawnButton* cmdClose;
    forms::ListView* lv1;
    QLabel* picGrdClr;

    void SearchStudents();
    void ShowStudentsPage(long pageIndex);
    void ShowAllStudents();
    void ResetSearchFieldColours();

    void showError(long number, const QString& description) override;

protected:
    void Form_Load() override;

private:
    void handOver();

    long pageSize_ = 18;
    // The last search's students: AccountID, Name, Class, Regn No., Father, City.
    std::vector<QStringList> found_;
};

} // namespace palvo
