#pragma once

// What the accounting and stock queries share: the error trap that shows the
// error box and gives the empty result, the organisation database, numbers
// that may be Null, and dates as the queries bind them.

#include "platform/dao/dao.h"
#include "platform/vb/Variant.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace palvo::queries {

// Runs `body`; any error goes to the error box (ShowError) and the result is
// then Empty. The result is taken only when `body` finished.
QVariant trapped(const std::function<QVariant()>& body);
// The same for a body without a result; true when it finished.
bool trappedDo(const std::function<void()>& body);

// While one lives on a thread, the errors the trap meets on that thread are
// kept in it, in the order met, instead of shown: a part of a read on a
// thread of its own shows no box, and the window's thread shows them where
// the one read would have shown them (showKept).
class KeptErrors {
public:
    KeptErrors();
    ~KeptErrors();
    KeptErrors(const KeptErrors&) = delete;
    KeptErrors& operator=(const KeptErrors&) = delete;
    // The errors kept since the last take, and none kept after.
    std::vector<std::exception_ptr> take();

private:
    KeptErrors* outer_;
    std::vector<std::exception_ptr> kept_;
    friend void keep(const std::exception_ptr&);
};
// Shows the errors as the trap shows one (the error box each), in their order.
void showKept(const std::vector<std::exception_ptr>& errors);

// While one lives on a thread, an error the trap meets on that thread (in the
// event loop it was made in) goes on to the caller instead of its box, kept
// errors included (the first of them):
// a book's build, whose own trap shows the one box and ends the build, rather
// than a box for every figure that fails and a book built on from 0.
class RaisedErrors {
public:
    RaisedErrors();
    ~RaisedErrors();
    RaisedErrors(const RaisedErrors&) = delete;
    RaisedErrors& operator=(const RaisedErrors&) = delete;

private:
    int outer_;
};

// OrganisationDatabase as the caller left it; 91 when none was opened.
dao::Database& organisationDb();

// A Sum read back as a number: rounded to 15 significant digits, so that
// 0.1 + 0.2 reads as 0.3.
double significant15(double x);

// The date as SQL compares it: the start of its day (a time of day plays no part).
QDateTime dayOf(const QDateTime& date);

// A number that may be Null, with the runtime's arithmetic: Null runs through
// + - * /, and becomes error 94 only where a plain number is needed.
using Num = std::optional<double>;
// A field value: Null stays Null; anything else by CDbl (13 for text that is no number).
Num num(const QVariant& v);
QVariant variantOf(const Num& n);
Num operator+(const Num& a, const Num& b);
Num operator-(const Num& a, const Num& b);
Num operator*(const Num& a, const Num& b);
// Division by 0 raises 11; a Null operand gives Null.
Num divide(const Num& a, const Num& b);
// The plain number: Null raises 94.
double plain(const Num& n);

// The text of a field compared exactly (letter case counting): Null and
// Empty never equal.
bool isText(const QVariant& v, const QString& text);
// Two stored values compared as values; a Null on either side is not equal.
bool sameValue(const QVariant& a, const QVariant& b);

// A stored value's text as a list shows it: "" for Null and Empty.
QString textOf(const QVariant& v);

// The first row's column `field` of "Select * From Options".
QVariant optionsSetting(dao::Database& db, const QString& field);

// Every row of `sql` with `params`, each as its fields' values in order.
QList<QVariantList> allRows(dao::Database& db, const QString& sql, const QVariantList& params);

} // namespace palvo::queries
