#pragma once

// The search strip of the family, person and need books: six boxes, each
// showing its placeholder while it holds no search text. Entering a box
// clears its placeholder, leaving it empty puts it back, and every change
// (these included) runs the window's search.

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

class QFrame;
class QLineEdit;
class QWidget;

namespace palvo {

namespace forms {
class Form;
}

class MemberSearchStrip {
public:
    enum Box { FamilyName = 0, Phone = 1, PersonName = 2, Address = 3, City = 4, CellNo = 5 };

    MemberSearchStrip(forms::Form* form, QWidget* parent, std::function<void()> search);

    static const QStringList& placeholders();

    // The box's search text: empty while it shows its own placeholder.
    QString filter(int box) const;
    bool anyOf(std::initializer_list<int> boxes) const;

    // " AND <column> Like ? " with the box's text and "*" bound, or "" for
    // an empty box (an empty box sets no condition, so Null fields pass).
    // The name boxes compare runs of blanks as one.
    QString beginsWith(int box, const QString& column, QVariantList& params) const;
    // The six boxes' conditions on a statement that joins Person and Family.
    QString personAndFamilyFilters(QVariantList& params) const;

    QFrame* frame;
    QList<QLineEdit*> txtSearch;
};

} // namespace palvo
