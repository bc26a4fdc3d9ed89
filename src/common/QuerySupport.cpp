#include "common/QuerySupport.h"

#include "common/Connections.h"
#include "common/ShowError.h"
#include "platform/vb/vb.h"

#include <QThread>

#include <charconv>
#include <cmath>
#include <new>

namespace palvo::queries {

void keep(const std::exception_ptr& error);

namespace {

thread_local KeptErrors* keeping = nullptr;
// The event loop level of the build that raises (-1: none): a box's own loop
// run inside the build (a timer's handler in it) shows its errors as ever.
thread_local int raising = -1;

void show(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
    } catch (const std::bad_alloc&) {
        ShowError(7, vb::ErrorText(7));
    } catch (const std::exception& e) {
        ShowError(51, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowError(51, vb::ErrorText(51));
    }
}

void report(const std::exception_ptr& error)
{
    // A part's thread keeps what it meets; the thread that raises is the window's.
    if (raising >= 0 && !keeping && QThread::currentThread()->loopLevel() == raising)
        std::rethrow_exception(error);
    if (keeping)
        keep(error);
    else
        show(error);
}

} // namespace

void keep(const std::exception_ptr& error) { keeping->kept_.push_back(error); }

KeptErrors::KeptErrors() : outer_(keeping) { keeping = this; }

KeptErrors::~KeptErrors() { keeping = outer_; }

std::vector<std::exception_ptr> KeptErrors::take()
{
    std::vector<std::exception_ptr> out;
    out.swap(kept_);
    return out;
}

RaisedErrors::RaisedErrors() : outer_(raising) { raising = QThread::currentThread()->loopLevel(); }

RaisedErrors::~RaisedErrors() { raising = outer_; }

void showKept(const std::vector<std::exception_ptr>& errors)
{
    for (const std::exception_ptr& e : errors)
        report(e);
}

QVariant trapped(const std::function<QVariant()>& body)
{
    try {
        return body();
    } catch (...) {
        report(std::current_exception());
    }
    return vb::Empty();
}

bool trappedDo(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (...) {
        report(std::current_exception());
    }
    return false;
}

dao::Database& organisationDb() { return require(connections().OrganisationDatabase); }

double significant15(double x)
{
    // What Val(CStr(x)) gives, without the text: CStr writes the 15
    // significant digits of %.14e (whole numbers below 1E+15 as they are),
    // which to_chars writes alike (exactly rounded, halves to even), and Val
    // reads them back correctly rounded. Zero, the far edges and what is
    // no number go by the text.
    const double a = std::fabs(x);
    if (!(a > 1e-300 && a < 1e300))
        return vb::Val(vb::CStr(x));
    if (a < 1e15 && x == std::trunc(x))
        return x;
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 14);
    double v = 0;
    std::from_chars(text, written.ptr, v);
    return v;
}

QDateTime dayOf(const QDateTime& date) { return vb::MakeDate(date.date()); }

Num num(const QVariant& v)
{
    if (vb::IsNull(v))
        return std::nullopt;
    return vb::CDbl(v);
}

QVariant variantOf(const Num& n) { return n ? QVariant(*n) : vb::Null(); }

Num operator+(const Num& a, const Num& b)
{
    if (!a || !b)
        return std::nullopt;
    return *a + *b;
}

Num operator-(const Num& a, const Num& b)
{
    if (!a || !b)
        return std::nullopt;
    return *a - *b;
}

Num operator*(const Num& a, const Num& b)
{
    if (!a || !b)
        return std::nullopt;
    return *a * *b;
}

Num divide(const Num& a, const Num& b)
{
    if (!a || !b)
        return std::nullopt;
    if (*b == 0)
        vb::Raise(vb::err::DivisionByZero);
    return *a / *b;
}

double plain(const Num& n)
{
    if (!n)
        vb::Raise(vb::err::InvalidUseOfNull);
    return *n;
}

QString textOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QString() : vb::CStr(v); }

bool isText(const QVariant& v, const QString& text)
{
    if (vb::IsNullOrEmpty(v))
        return false;
    return vb::CStr(v) == text;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (vb::IsNullOrEmpty(a) || vb::IsNullOrEmpty(b))
        return false;
    if (vb::IsNumberValue(a) && vb::IsNumberValue(b))
        return vb::CDbl(a) == vb::CDbl(b);
    return a == b;
}

QVariant optionsSetting(dao::Database& db, const QString& field)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Options"));
    return rs->Fields(field).Value();
}

QList<QVariantList> allRows(dao::Database& db, const QString& sql, const QVariantList& params)
{
    auto rs = db.OpenRecordset(sql, params);
    QList<QVariantList> rows;
    const int n = rs->FieldCount();
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << rs->Fields(i).Value();
        rows << row;
    }
    return rows;
}

} // namespace palvo::queries
