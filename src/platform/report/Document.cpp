/*
 * Reads a laid-out page's texts as the reader sees them, filling in page number and page count at
 * the time of asking.
 */
#include "platform/report/Document.h"

#include <QStringList>

namespace palvo::report {

QString Document::textOf(const Element& e, int pageIndex) const
{
    if (!e.pageTemplate)
        return e.text;
    QString s = e.text;
    s.replace(QStringLiteral("{page}"), QString::number(pageIndex + 1));
    s.replace(QStringLiteral("{pages}"), QString::number(pageCount()));
    return s;
}

QStringList Document::texts(int pageIndex) const
{
    QStringList out;
    // An index outside the document gives an empty list, not an error.
    if (pageIndex < 0 || pageIndex >= pageCount())
        return out;
    for (const Element& e : page(pageIndex).elements)
        if (e.kind == Element::Text)
            out << textOf(e, pageIndex);
    return out;
}

} // namespace palvo::report
