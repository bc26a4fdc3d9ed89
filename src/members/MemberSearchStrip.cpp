/*
 * Builds a row of six search boxes that show a placeholder while empty, and turns what is typed
 * into SQL conditions with their parameters. The form's hooks remove and restore the placeholder
 * and run the caller's search on a change. The conditions are built on filter, which reads a
 * placeholder as no text, so an untouched box adds nothing.
 */
#include "members/MemberSearchStrip.h"

#include "common/dbModule.h"
#include "platform/forms/Form.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>

namespace palvo {

const QStringList& MemberSearchStrip::placeholders()
{
    // The position is the box number, used by the constructor and by filter.
    static const QStringList texts{QStringLiteral("Search By Family Name"), QStringLiteral("Search By Phone No."),
                                   QStringLiteral("Search By Person Name"), QStringLiteral("Search By Address"),
                                   QStringLiteral("Search By City"),        QStringLiteral("Search By Cell No.")};
    return texts;
}

MemberSearchStrip::MemberSearchStrip(forms::Form* form, QWidget* parent, std::function<void()> search)
{
    frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* row = new QHBoxLayout(frame);
    for (int i = 0; i < 6; ++i) {
        auto* b = new QLineEdit(frame);
        b->setObjectName(QStringLiteral("txtSearch_%1").arg(i));
        b->setAlignment(Qt::AlignCenter);
        b->setText(placeholders()[i]);
        row->addWidget(b);
        txtSearch << b;
    }
    // Hooks are attached in a second pass, after the placeholders are set, so filling the boxes
    // does not start a search.
    for (int i = 0; i < 6; ++i) {
        QLineEdit* b = txtSearch[i];
        const QString placeholder = placeholders()[i];
        form->hooks(b).GotFocus = [b, placeholder] {
            if (b->text() == placeholder)
                b->setText(QString());
        };
        form->hooks(b).LostFocus = [b, placeholder] {
            if (b->text().isEmpty())
                b->setText(placeholder);
        };
        form->hooks(b).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
        form->hooks(b).Change = search;
    }
}

QString MemberSearchStrip::filter(int box) const
{
    const QString t = txtSearch[box]->text();
    return t == placeholders()[box] ? QString() : t;
}

bool MemberSearchStrip::anyOf(std::initializer_list<int> boxes) const
{
    for (int b : boxes)
        if (!filter(b).isEmpty())
            return true;
    return false;
}

QString MemberSearchStrip::beginsWith(int box, const QString& column, QVariantList& params) const
{
    QString t = filter(box);
    if (t.isEmpty())
        return {};
    QString compared = column;
    if (box == PersonName || box == FamilyName) {
        // A name as people write it: a full name without a middle name is
        // stored with two blanks, so runs of blanks count as one on both sides.
        static const QRegularExpression blanks(QStringLiteral(" {2,}"));
        t.replace(blanks, QStringLiteral(" "));
        // Each pass halves a run: 8 blanks become 4, then 2, then 1.
        for (int pass = 0; pass < 3; ++pass)   // a run of up to eight blanks
            compared = QStringLiteral("Replace(") + compared + QStringLiteral(", '  ', ' ')");
    }
    // "Ann" is passed as "Ann*". The parameter is added only together with its question mark,
    // which keeps the two in step.
    params << t + u'*';
    return QStringLiteral(" AND ") + compared + QStringLiteral(" Like ? ");
}

QString MemberSearchStrip::personAndFamilyFilters(QVariantList& params) const
{
    // Each part begins with " AND ", so the caller's statement needs a condition before it.
    // Parameters are appended in the order of the question marks.
    QString sql = beginsWith(PersonName, QStringLiteral("Person.PersonName"), params);
    sql += beginsWith(CellNo, QStringLiteral("Person.Mobile"), params);
    sql += beginsWith(FamilyName, QStringLiteral("Family.FamilyName"), params);
    sql += beginsWith(Phone, QStringLiteral("Family.FPhone1"), params);
    sql += beginsWith(Address, QStringLiteral("Family.FAddress1"), params);
    sql += beginsWith(City, QStringLiteral("Family.FCity"), params);
    return sql;
}

} // namespace palvo
