#include "common/modDateFunctions.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QLineEdit>

#include <algorithm>
#include <memory>
#include <optional>

namespace palvo {

namespace {

const QString CustomFormat = QStringLiteral("dd-MM-yyyy");

bool isSet(const QDateTime& workingDate) { return workingDate.isValid() && !vb::IsZeroDate(workingDate); }

dao::Database& organisation() { return require(connections().OrganisationDatabase); }

QDateTime toDate(const QVariant& v) { return vb::CDate(v); }

bool hasVoucher(dao::Database& db)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Voucher"));
    return !rs->Eof();
}

QVariant financialYearStart(dao::Database& db)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select StartDate as a From FinancialYear"));
    return rs->Fields("a").Value();
}

QVariant firstValue(dao::Database& db, const QString& sql, const char* column)
{
    auto rs = db.OpenRecordset(sql);
    return rs->Fields(column).Value();
}

// Runs `body`; a runtime error goes to the error box and gives Empty.
template <class F>
QVariant trapped(F&& body)
{
    try {
        return body();
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
    }
    return vb::Empty();
}

void limitToFinancialYear(forms::DatePicker* picker)
{
    OpenOrganisationDatabase();
    picker->setFormat(1);
    auto rs = organisation().OpenRecordset(QStringLiteral("Select * From FinancialYear"));
    picker->setMinDate(toDate(rs->Fields("StartDate").Value()).date());
    picker->setMaxDate(toDate(rs->Fields("EndDate").Value()).date());
    picker->setRefusalHeading(QStringLiteral("The selected Date does not fall within current Financial Year Limits."));
}

void showCustomFormat(forms::DatePicker* picker)
{
    picker->setFormat(3);
    picker->setCustomFormat(CustomFormat);
}

// ---- free-form entry ----

enum class Member { Entry, Free, From, Mapped };

bool isSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char(',');
}

// Digits alone.
bool isNumeric(const QString& part)
{
    if (part.isEmpty())
        return false;
    for (const QChar c : part)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

// The number the part's digits make.
int partValue(const QString& part)
{
    qint64 n = 0;
    for (qsizetype i = 0; i < part.size() && part[i].unicode() >= '0' && part[i].unicode() <= '9'; ++i) {
        n = n * 10 + (part[i].unicode() - '0');
        if (n > 1000000)
            break;   // far beyond any day, month or year
    }
    return int(n);
}

// The text with each digit of another script (Devanagari, full-width ...) as
// the digit it is, and blanks at its ends aside.
QString plainDigits(const QString& text) { return vb::PlainDigits(text.trimmed()); }

struct Part {
    QString text;
    qsizetype from = 0;   // where it stands in the text
};

struct Layout {
    std::optional<Part> day, month, year;
};

// Which characters hold the day, month and year, by the text's length and
// where its separators are.
Layout readLayout(const QString& t)
{
    const int L = int(t.size());
    auto sep = [&](int n) { return n >= 1 && n <= L && isSeparator(t[n - 1]); };
    auto c = [&](int from, int to) { return Part{t.mid(from - 1, to - from + 1), from - 1}; };
    Layout p;
    switch (L) {
    case 1:
        p.day = c(1, 1);
        break;
    case 2:
        p.day = sep(2) ? c(1, 1) : c(1, 2);
        break;
    case 3:
        if (sep(2)) {
            p.day = c(1, 1);
            p.month = c(3, 3);
        }
        break;
    case 4:
        if (sep(2)) {
            p.day = c(1, 1);
            p.month = sep(4) ? c(3, 3) : c(3, 4);
        } else {
            p.day = c(1, 2);
            p.month = c(4, 4);
        }
        break;
    case 5:
        if (sep(2)) {
            p.day = c(1, 1);
            if (sep(4)) {
                p.month = c(3, 3);
                p.year = c(5, 5);
            } else if (sep(5)) {
                p.month = c(3, 4);
            }
        } else {
            p.day = c(1, 2);
            p.month = sep(5) ? c(4, 4) : c(4, 5);
        }
        break;
    case 6:
    case 7:
    case 8:
        if (sep(2)) {
            p.day = c(1, 1);
            if (sep(4)) {
                p.month = c(3, 3);
                p.year = c(5, L);
            } else if (sep(5)) {
                p.month = c(3, 4);
                p.year = c(6, L);
            }
        } else {
            p.day = c(1, 2);
            if (sep(5)) {
                p.month = c(4, 4);
                p.year = c(6, L);
            } else {
                p.month = c(4, 5);
                if (L == 6)
                    p.year = c(6, 6);
                else if (sep(6))
                    p.year = c(7, L);
            }
        }
        break;
    case 9:
        if (sep(2)) {
            p.day = c(1, 1);
            if (sep(5)) {
                p.month = c(3, 4);
                p.year = c(6, 9);
            }
        } else {
            p.day = c(1, 2);
            if (sep(5)) {   // "15/6/2023": a one-digit month, as at the shorter lengths
                p.month = c(4, 4);
                p.year = c(6, 9);
            } else if (sep(6)) {
                p.month = c(4, 5);
                p.year = c(7, 9);
            }
        }
        break;
    case 10:
        p.day = c(1, 2);
        p.month = c(4, 5);
        p.year = c(7, 10);
        break;
    default:
        break;
    }
    return p;
}

// A run of digits alone is ddmm, ddmmyy or ddmmyyyy ("1712", "08072026").
std::optional<Layout> digitRun(const QString& t)
{
    if (t.size() != 4 && t.size() != 6 && t.size() != 8)
        return std::nullopt;
    if (!isNumeric(t))
        return std::nullopt;
    Layout run{Part{t.mid(0, 2), 0}, Part{t.mid(2, 2), 2}, std::nullopt};
    if (t.size() > 4)
        run.year = Part{t.mid(4), 4};
    return run;
}

// Whether the text reads whole as a day, a month and a year in this order:
// each part read holds digits only (one of separators alone, as the year of
// "17/12/", is none), every other character is a separator, and a text that
// is not empty holds a day. "2024-05-15" and "15x05" read as no date.
bool readsWhole(const QString& t, Layout& layout)
{
    if (t.isEmpty())
        return true;
    QList<bool> inPart(t.size(), false);
    for (std::optional<Part>* part : {&layout.day, &layout.month, &layout.year}) {
        if (!*part)
            continue;
        const Part& p = **part;
        if (std::all_of(p.text.begin(), p.text.end(), isSeparator)) {
            part->reset();
            continue;
        }
        if (!isNumeric(p.text))
            return false;
        for (qsizetype i = p.from; i < p.from + p.text.size(); ++i)
            inPart[i] = true;
    }
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!inPart[i] && !isSeparator(t[i]))
            return false;
    return layout.day.has_value();
}

// A typed year: four characters as they stand; one to three get 2000 added,
// except that the free member puts a two-digit year after this year's last
// two digits into the 1900s.
std::optional<int> readYear(const QString& part, Member member)
{
    const int v = partValue(part);
    if (part.size() == 4)
        return v;
    if (member == Member::Free && part.size() <= 2 && v >= 0 && v > vb::Today().year() % 100)
        return 1900 + v;
    return 2000 + v;
}

// "d/m/yyyy" names a real calendar day.
std::optional<QDate> realDate(int day, int month, int year)
{
    if (year < 100 || year > 9999)
        return std::nullopt;
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

struct FinancialYears {
    int start = 0;
    int end = 0;
};

FinancialYears readFinancialYear(dao::Database& db)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select * From FinancialYear"));
    return {vb::Year(toDate(rs->Fields("StartDate").Value())), vb::Year(toDate(rs->Fields("EndDate").Value()))};
}

int yearRule(int month, const FinancialYears& fy) { return month >= 1 && month <= 3 ? fy.end : fy.start; }

// The database whose financial year a mapped entry reads: the previous
// year's when the organisation is mapped to it, else the organisation's own,
// each opened for this call only.
std::shared_ptr<dao::Database> mappedYearDatabase()
{
    OpenOrganisationDatabase();
    const QString own = connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb");
    std::shared_ptr<dao::Database> db = dao::OpenDatabase(own, false, false, DatabaseConnectText());
    auto rs = organisation().OpenRecordset(QStringLiteral("Select * From Company"));
    if (rs->Eof())
        return db;
    const QVariant om1 = rs->Fields("OM1").Value();
    const QVariant on1 = rs->Fields("ON1").Value();
    if (vb::IsNullOrEmpty(om1) || om1.toString().isEmpty() || vb::IsNullOrEmpty(on1) || vb::Val(on1) != 1)
        return db;
    QString folder;
    try {
        folder = sys::MapStoredPath(om1.toString());
    } catch (const vb::Error&) {
        return db;
    }
    const QString file = folder + QStringLiteral("/Dazozorovi12.mdb");
    if (!sys::FolderExists(folder) || !sys::FileExists(file))
        return db;
    return dao::OpenDatabase(file, false, false, DatabaseConnectText());
}

QDate dateOrZero(const QVariant& v)
{
    // A failed default is Empty, which reads as the zero date.
    if (vb::IsDateValue(v))
        return v.toDateTime().date();
    return vb::ZeroDate().date();
}

QString parse(QLineEdit* box, forms::DatePicker* picker, Member member)
{
    const bool general = member == Member::Entry || member == Member::Free;

    // 1. The parts not typed come from the default date.
    const QVariant defaultDate = general ? GetDefaultToDate() : GetDefaultFromDate();
    const QDate fallback = dateOrZero(defaultDate);
    int day = fallback.day();
    int month = fallback.month();
    int year = 0;

    // 2. The financial year.
    std::optional<FinancialYears> fy;
    try {
        if (member == Member::Mapped) {
            auto db = mappedYearDatabase();
            fy = readFinancialYear(*db);
        } else {
            fy = readFinancialYear(organisation());
        }
    } catch (const vb::Error& e) {
        if (!general) {
            ShowError(double(e.Number()), e.Description());
            return QString();
        }
    }

    // 3.-4. The parts by layout, read from the whole text: one that does
    // not read whole as a day, a month and a year in this order ("2024-05-15",
    // "05/15/2024", "17/12/2023 extra") is no date. Digits of every script
    // count. The From members take the day and the month of a full date.
    const QString text = plainDigits(box->text());
    std::optional<Layout> layout;
    if (text.size() <= 10) {
        layout = digitRun(text);
        if (!layout)
            layout = readLayout(text);
        if (!readsWhole(text, *layout))
            layout.reset();
    }
    std::optional<QDate> date;
    if (layout) {
        if (layout->day)
            day = partValue(layout->day->text);
        if (layout->month)
            month = partValue(layout->month->text);
        if (general && layout->year)
            if (const auto y = readYear(layout->year->text, member))
                year = *y;

        // 5. The year rule.
        if (general) {
            if (fy) {
                if (year == 0)
                    year = yearRule(month, *fy);
                else if (member == Member::Entry && (year < fy->start || year > fy->end))
                    year = yearRule(month, *fy);
            }
        } else {
            year = yearRule(month, *fy);
        }
        // 7. A day, month or year beyond its limits, or a day its month
        // lacks ("31/04"), names no date.
        date = realDate(day, month, year);
    }

    // 8.-9.
    if (!layout || (!date && fy && !text.isEmpty())) {
        // Said, and the date the box held before comes back.
        forms::dialogs().MsgBox(QStringLiteral("Date not valid!!!"), vb::vbInformation);
        box->setText(FormatDisplayDate(picker->Value()));
        return box->text();
    }
    if (!date) {
        box->setText(FormatDisplayDate(defaultDate));
        return box->text();
    }
    if (general) {
        // Each write on its own; one the picker refuses is passed over.
        auto attempt = [](auto&& write) {
            try {
                write();
            } catch (const vb::Error&) {
            }
        };
        attempt([&] { picker->setValue(*date); });
        attempt([&] { picker->setYear(year); });
        attempt([&] { picker->setMonth(month); });
        attempt([&] { picker->setDay(day); });
    } else {
        try {
            picker->setYear(year);
            picker->setMonth(month);
            picker->setDay(day);
        } catch (const vb::Error& e) {
            ShowError(double(e.Number()), e.Description());
            return QString();
        }
    }
    box->setText(FormatDisplayDate(picker->Value()));
    return box->text();
}

} // namespace

QVariant GetDefaultToDate()
{
    const QDateTime working = session().WorkingToDate;
    if (isSet(working))
        return working;
    return trapped([]() -> QVariant {
        OpenOrganisationDatabase();
        dao::Database& db = organisation();
        const QVariant rule = firstValue(db, QStringLiteral("Select OT15 From Options"), "OT15");
        // A voucher without a date (older files hold them) passes the choice
        // on: to the latest date, then to the year's start. Without vouchers
        // the latest date is Null too.
        if (vb::IsStringValue(rule) && rule.toString() == QLatin1String("Show Last Voucher Date")) {
            if (!hasVoucher(db))
                return toDate(financialYearStart(db));
            const QVariant last = firstValue(
                db, QStringLiteral("Select Date From Voucher Where VoucherID = (Select Max(VoucherID) as a From Voucher)"),
                "Date");
            if (!vb::IsNull(last))
                return toDate(last);
        }
        const QVariant latest = firstValue(db, QStringLiteral("Select Max(Date) as a From Voucher"), "a");
        return toDate(vb::IsNull(latest) ? financialYearStart(db) : latest);
    });
}

QVariant GetDefaultFromDate()
{
    const QDateTime working = session().WorkingFromDate;
    if (isSet(working))
        return working;
    return trapped([]() -> QVariant {
        OpenOrganisationDatabase();
        dao::Database& db = organisation();
        if (!hasVoucher(db))
            return toDate(financialYearStart(db));
        const QVariant earliest = firstValue(db, QStringLiteral("Select Min(Date) as a From Voucher"), "a");
        return toDate(vb::IsNull(earliest) ? financialYearStart(db) : earliest);
    });
}

void SetupDatePicker(forms::DatePicker* picker)
{
    trapped([&]() -> QVariant {
        limitToFinancialYear(picker);
        showCustomFormat(picker);
        return {};
    });
}

QVariant SetupFromDatePicker(forms::DatePicker* picker)
{
    return trapped([&]() -> QVariant {
        limitToFinancialYear(picker);
        QDateTime result = session().WorkingFromDate;
        if (!isSet(result)) {
            dao::Database& db = organisation();
            result = hasVoucher(db) ? toDate(firstValue(db, QStringLiteral("Select Min(Date) as a From Voucher"), "a"))
                                    : toDate(financialYearStart(db));
        }
        showCustomFormat(picker);
        return result;
    });
}

QVariant SetupToDatePicker(forms::DatePicker* picker)
{
    return trapped([&]() -> QVariant {
        limitToFinancialYear(picker);
        QDateTime result = session().WorkingToDate;
        if (!isSet(result)) {
            dao::Database& db = organisation();
            result = hasVoucher(db) ? toDate(firstValue(db, QStringLiteral("Select Max(Date) as a From Voucher"), "a"))
                                    : toDate(financialYearStart(db));
        }
        showCustomFormat(picker);
        return result;
    });
}

void SetPickerDefault(forms::DatePicker* picker, const QVariant& day)
{
    if (!vb::IsNullOrEmpty(day))
        picker->setValue(qBound(picker->MinDate(), vb::CDate(day).date(), picker->MaxDate()));
}

std::optional<QDateTime> ReadTypedDate(const QString& text)
{
    QString t = plainDigits(text);
    if (const std::optional<Layout> run = digitRun(t); run && run->year)
        t = run->day->text + QLatin1Char('/') + run->month->text + QLatin1Char('/') + run->year->text;
    // The day comes first, as the free-form entry reads it: a year first
    // ("2024-05-15") reads as no date.
    qsizetype day = 0;
    while (day < t.size() && t.at(day).unicode() >= '0' && t.at(day).unicode() <= '9')
        ++day;
    if (day == 0 || day > 2 || !vb::IsDate(t))
        return std::nullopt;
    return vb::CDate(t);
}

void SetPickerHeldDate(forms::DatePicker* picker, const QDateTime& day)
{
    if (day.isValid()) {
        const QDate d = day.date();
        if (d < picker->MinDate())
            picker->setMinDate(d);
        if (d > picker->MaxDate())
            picker->setMaxDate(d);
    }
    picker->setValue(day);
}

QString DisplayDatePattern()
{
    OpenOrganisationDatabase();
    const QVariant setting = firstValue(organisation(), QStringLiteral("Select OT16 From Options"), "OT16");
    const QString s = vb::IsStringValue(setting) ? setting.toString() : QString();
    if (s == QLatin1String("dd-mm-yyyy"))
        return QStringLiteral("dd-MM-yyyy");
    if (s == QLatin1String("dd.mm.yyyy"))
        return QStringLiteral("dd.mm.yyyy");
    return QStringLiteral("dd/mm/yyyy");
}

QString FormatDisplayDate(const QVariant& date, const QString& pattern)
{
    const QVariant text = FormatValue(date, pattern);
    return vb::IsNull(text) ? QString() : text.toString();
}

QString FormatDisplayDate(const QVariant& date)
{
    return trapped([&]() -> QVariant { return FormatDisplayDate(date, DisplayDatePattern()); }).toString();
}

QDateTime SyncDatePicker(const QString& text, forms::DatePicker* picker)
{
    const int day = vb::CInt(vb::Mid(text, 1, 2));
    const int month = vb::CInt(vb::Mid(text, 4, 2));
    const int year = vb::CInt(vb::Mid(text, 7, 4));
    const QString dateText = QStringLiteral("%1/%2/%3").arg(day).arg(month).arg(year);
    if (vb::IsDate(dateText)) {
        picker->setValue(vb::CDate(dateText));
        picker->setYear(year);
        if (month == 2 || month == 4 || month == 6 || month == 9 || month == 11) {
            picker->setMonth(month);
            picker->setDay(day);
        } else {
            picker->setDay(day);
            picker->setMonth(month);
        }
    }
    return picker->Value();
}

QString ParseDateEntry(QLineEdit* box, forms::DatePicker* picker) { return parse(box, picker, Member::Entry); }
QString ParseDateEntryFree(QLineEdit* box, forms::DatePicker* picker) { return parse(box, picker, Member::Free); }
QString ParseDateEntryFrom(QLineEdit* box, forms::DatePicker* picker) { return parse(box, picker, Member::From); }
QString ParseDateEntryMapped(QLineEdit* box, forms::DatePicker* picker) { return parse(box, picker, Member::Mapped); }

} // namespace palvo
