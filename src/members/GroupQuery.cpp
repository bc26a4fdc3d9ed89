/*
 * Turns rows of search criteria and a list of shown fields into the text of a Select statement.
 * Field names are matched against the table's columns, and a criterion becomes a piece of SQL
 * through operatorFragment, which writes its value either as a plain number or inside quotes.
 * unfitForQuery and buildGroupTexts apply the same two tests, a known column and a non-empty
 * fragment: the first reports what fails them, the second silently leaves it out. A caller that
 * wants nothing dropped therefore asks unfitForQuery before it builds.
 */
#include "members/GroupQuery.h"

#include "platform/dao/Types.h"

namespace palvo::groups {

namespace {

// These names and those of the next two lists are compared letter for letter, case included, in
// operatorFragment; a name changed here alone would give an empty fragment there and its criterion
// would drop out of the query.
const QStringList& numberOperators()
{
    static const QStringList ops{QStringLiteral("Equal To"), QStringLiteral("Not Equal To"), QStringLiteral("Greater than"),
                                 QStringLiteral("Greater than or Equal To"), QStringLiteral("Less than"),
                                 QStringLiteral("Less than or Equal To")};
    return ops;
}

const QStringList& yesNoOperators()
{
    static const QStringList ops{QStringLiteral("True"), QStringLiteral("False"), QStringLiteral("Both")};
    return ops;
}

const QStringList& textOperators()
{
    static const QStringList ops{QStringLiteral("Is Equal To"), QStringLiteral("Is Not Equal To"), QStringLiteral("Is Blank"),
                                 QStringLiteral("Is not Blank"), QStringLiteral("Contains"), QStringLiteral("Starts with"),
                                 QStringLiteral("Ends with")};
    return ops;
}

// Doubling keeps an apostrophe inside the literal instead of ending it: O'Brien becomes O''Brien.
QString quoted(const QString& value)
{
    QString v = value;
    v.replace(u'\'', QStringLiteral("''"));
    return v;
}

// Case is ignored in the match, but the callers write the name into the SQL as it was given, not
// as the column list spells it.
bool isColumn(const QStringList& columns, const QString& name)
{
    return !name.isEmpty() && columns.contains(name, Qt::CaseInsensitive);
}

} // namespace

QStringList operatorsFor(int daoType)
{
    switch (daoType) {
    case dao::dbLong:
    case dao::dbDouble:
    case dao::dbDate:
        return numberOperators();
    case dao::dbByte:
        return yesNoOperators();
    default:
        return textOperators();
    }
}

// Reads spaces, one sign, digits and at most one point, and stops at the first character that fits
// none of these: " -007.50kg" gives "-7.5", ".5" gives "0.5" and "1.2.3" gives "1.2". The result
// can stand in SQL without quotes because it is built from nothing but ASCII digits, a point and a
// minus.
QString leadingNumber(const QString& value)
{
    int i = 0;
    const int n = int(value.size());
    while (i < n && value[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (value[i] == u'+' || value[i] == u'-'))
        negative = value[i++] == u'-';
    QString whole, fraction;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = value[i];
        // isDigit also accepts the digits of other scripts, so the second test keeps the number to
        // 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            (point ? fraction : whole) += c;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    // The last digit stays even when it is a zero, so "000" ends as "0" and not as an empty text.
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString out = whole;
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    // A zero takes no minus: "-0.0" has lost its fraction by now and comes out as "0", while
    // "-0.5" keeps its sign.
    if (negative && out != QStringLiteral("0"))
        out.prepend(u'-');
    return out;
}

// The field goes in exactly as given, so callers check it with isColumn first. Each fragment
// starts with a space, which separates it from the bracket or joiner that buildGroupTexts puts
// before it.
QString operatorFragment(const QString& op, const QString& f, const QString& value)
{
    // Both forms are made before the operator is known; a branch that uses the value takes one of
    // them, never the typed text itself.
    const QString n = leadingNumber(value);
    const QString v = quoted(value);
    if (op == QStringLiteral("Equal To"))
        return u' ' + f + QStringLiteral(" = ") + n;
    if (op == QStringLiteral("Not Equal To"))
        return u' ' + f + QStringLiteral(" <> ") + n;
    if (op == QStringLiteral("Greater than"))
        return u' ' + f + QStringLiteral(" > ") + n;
    if (op == QStringLiteral("Greater than or Equal To"))
        return u' ' + f + QStringLiteral(" >= ") + n;
    if (op == QStringLiteral("Less than"))
        return u' ' + f + QStringLiteral(" < ") + n;
    if (op == QStringLiteral("Less than or Equal To"))
        return u' ' + f + QStringLiteral(" <= ") + n;
    if (op == QStringLiteral("Is Equal To"))
        return u' ' + f + QStringLiteral(" = '") + v + u'\'';
    if (op == QStringLiteral("Is Not Equal To"))
        return u' ' + f + QStringLiteral(" <> '") + v + u'\'';
    if (op == QStringLiteral("Is Blank"))
        return QStringLiteral(" (") + f + QStringLiteral(" = '') OR (") + f + QStringLiteral(" IS NULL) ");
    // Both tests must hold: an empty text is blank too.
    if (op == QStringLiteral("Is not Blank"))
        return QStringLiteral(" (") + f + QStringLiteral(" <> '') AND (") + f + QStringLiteral(" IS NOT NULL) ");
    // The star is the Like wildcard of DAO queries, where standard SQL has a percent sign: "an"
    // typed for City gives City Like '*an*'.
    if (op == QStringLiteral("Contains"))
        return u' ' + f + QStringLiteral(" Like '*") + v + QStringLiteral("*' ");
    if (op == QStringLiteral("Starts with"))
        return u' ' + f + QStringLiteral(" Like '") + v + QStringLiteral("*' ");
    if (op == QStringLiteral("Ends with"))
        return u' ' + f + QStringLiteral(" Like '*") + v + QStringLiteral("' ");
    if (op == QStringLiteral("True"))
        return u' ' + f + QStringLiteral(" = True ");
    if (op == QStringLiteral("False"))
        return u' ' + f + QStringLiteral(" = False ");
    if (op == QStringLiteral("Both"))
        return u' ' + f + QStringLiteral(" IN( True, False) ");
    // Every known operator has returned some text by now, so an empty result means an unknown
    // operator, and both functions below rely on that.
    return {};
}

QString unfitForQuery(const QString& table, const QStringList& shownFields, const QList<Criterion>& criteria,
                      const QStringList& columns)
{
    for (const Criterion& c : criteria) {
        // Such a row needs no report, since buildGroupTexts skips it too: an empty name is no
        // column.
        if (c.field.isEmpty() && c.howToSearch.isEmpty() && c.value.isEmpty())
            continue;
        // Only the filled cells are joined, so a row without a value reads as "City Contains",
        // with no trailing space.
        QStringList shown;
        for (const QString& part : {c.field, c.howToSearch, c.value})
            if (!part.isEmpty())
                shown << part;
        const QString named = QStringLiteral("The criterion \"") + shown.join(u' ') + QStringLiteral("\" cannot be saved: ");
        if (c.field.isEmpty())
            return named + QStringLiteral("it names no field.");
        if (!isColumn(columns, c.field))
            return named + table + QStringLiteral(" has no field \"") + c.field + QStringLiteral("\".");
        if (operatorFragment(c.howToSearch, c.field, c.value).isEmpty())
            return named + (c.howToSearch.isEmpty() ? QStringLiteral("it names no way to search.")
                                                    : u'"' + c.howToSearch + QStringLiteral("\" is no way to search."));
    }
    for (const QString& f : shownFields)
        if (!isColumn(columns, f))
            return QStringLiteral("The shown field \"") + f + QStringLiteral("\" cannot be saved: ") + table +
                   QStringLiteral(" has no such field.");
    return {};
}

GroupTexts buildGroupTexts(const QString& table, const QStringList& shownFields, const QList<Criterion>& criteria,
                           const QStringList& columns)
{
    GroupTexts t;
    QString list;
    for (const QString& f : shownFields)
        if (isColumn(columns, f))
            list += f + QStringLiteral(", ");
    // The key column leads any list of named fields: "City" shown for Person gives "PersonID,
    // City, ", and the chop then takes off the last comma and space. When no shown field is a
    // column, the star selects them all.
    if (!list.isEmpty()) {
        list.prepend(table + QStringLiteral("ID, "));
        list.chop(2);
    } else {
        list = QStringLiteral(" * ");
    }
    t.fieldNames = list;
    QString where;
    for (const Criterion& c : criteria) {
        if (!isColumn(columns, c.field))
            continue;
        // A row that is left out takes its brackets and joiner with it. One that stays, say Age
        // "Greater than" "30x" in brackets, adds "( Age > 30)".
        const QString fragment = operatorFragment(c.howToSearch, c.field, c.value);
        if (fragment.isEmpty())
            continue;
        where += (c.firstBracket == QStringLiteral("(") ? c.firstBracket : QString()) + fragment
                 + (c.lastBracket == QStringLiteral(")") ? c.lastBracket : QString())
                 + (c.andOr == QStringLiteral("AND") || c.andOr == QStringLiteral("OR") ? c.andOr : QString());
    }
    t.whereClause = where.isEmpty() ? QString() : QStringLiteral(" Where ") + where;
    t.fullQuery = QStringLiteral("Select ") + list + QStringLiteral(" From ") + table + u' ' + t.whereClause;
    return t;
}

} // namespace palvo::groups
