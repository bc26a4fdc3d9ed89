/*
 * Checks where the default period comes from, how dates are displayed, and how a text typed into a
 * date box becomes a full dd/mm/yyyy date. The defaults use the session's working dates when they
 * are set, then the vouchers, then the start of the financial year. The parsing members take a box
 * and a picker, fill in missing parts and bring both to the same date. A text that names no date
 * is reported, and the picker's date is shown again. The expected years follow from a financial
 * year running from 1 April 2023 to 31 March 2024.
 */
#include "HelpersFixture.h"

#include "common/modDateFunctions.h"
#include "platform/forms/DatePicker.h"

#include <QLineEdit>

using namespace palvo;
using namespace palvo::test::helpers;

namespace {

class DefaultDates : public HelperOrganisation {};

// Holds one box and one picker per test, so a date accepted by one call is still in the picker at
// the next unless the test sets it again.
class FreeDateEntry : public HelperOrganisation {
protected:
    void SetUp() override
    {
        HelperOrganisation::SetUp();
        // The general member fills gaps from the working To date, so 15 May 2023 appears below
        // wherever the day or the month was not typed.
        session().WorkingFromDate = date(2023, 4, 1);
        session().WorkingToDate = date(2023, 5, 15);
    }
    // Takes the member as a pointer so that the same texts can be run through different ones; the
    // box is filled first because the members read it themselves.
    QString parse(QString (*member)(QLineEdit*, forms::DatePicker*), const QString& typed)
    {
        box.setText(typed);
        return member(&box, &picker);
    }
    QLineEdit box;
    forms::DatePicker picker;
};

QDateTime dateOf(const QVariant& v) { return v.toDateTime(); }

} // namespace

TEST_F(DefaultDates, WithoutVouchersBothAreTheStartOfTheYear)
{
    // With no voucher to look at, the setting makes no difference.
    for (const char* rule : {"Show Max Date", "Show Last Voucher Date"}) {
        option(QStringLiteral("OT15"), QString::fromLatin1(rule));
        EXPECT_EQ(dateOf(GetDefaultToDate()), date(2023, 4, 1)) << rule;
        EXPECT_EQ(dateOf(GetDefaultFromDate()), date(2023, 4, 1)) << rule;
    }
}

TEST_F(DefaultDates, ToDateFollowsTheSettingFromDateTheEarliestVoucher)
{
    voucher(1, date(2023, 5, 10));
    voucher(2, date(2023, 7, 20));
    voucher(3, date(2023, 6, 1));   // entered last, dated before the latest
    // The setting is compared with its case: written in small letters it is not recognised and
    // gives the latest date, just as Null or an unknown text does.
    const struct {
        QVariant rule;
        QDateTime to;
    } cases[] = {
        {QStringLiteral("Show Last Voucher Date"), date(2023, 6, 1)},
        {QStringLiteral("show last voucher date"), date(2023, 7, 20)},
        {QStringLiteral("Show Max Date"), date(2023, 7, 20)},
        {vb::Null(), date(2023, 7, 20)},
        {QStringLiteral("Anything"), date(2023, 7, 20)},
    };
    for (const auto& c : cases) {
        option(QStringLiteral("OT15"), c.rule);
        EXPECT_EQ(dateOf(GetDefaultToDate()), c.to) << c.rule.toString().toStdString();
    }
    EXPECT_EQ(dateOf(GetDefaultFromDate()), date(2023, 5, 10));

    // The picker set-up takes the latest date whatever the setting says.
    option(QStringLiteral("OT15"), QStringLiteral("Show Last Voucher Date"));
    forms::DatePicker to;
    forms::DatePicker from;
    EXPECT_EQ(dateOf(SetupToDatePicker(&to)), date(2023, 7, 20));
    EXPECT_EQ(dateOf(SetupFromDatePicker(&from)), date(2023, 5, 10));
    // The set-up also limits the picker to the financial year, in contrast to the period dialog's
    // pickers.
    EXPECT_EQ(to.MinDate(), QDate(2023, 4, 1));
    EXPECT_EQ(to.MaxDate(), QDate(2024, 3, 31));
    EXPECT_EQ(to.displayFormat(), QStringLiteral("dd-MM-yyyy"));
}

TEST_F(DefaultDates, WorkingDatesAreTakenAsTheyStand)
{
    voucher(1, date(2023, 5, 10));
    // Working dates win over the voucher of 10 May and are not checked against the year or each
    // other; the To date even keeps its time of day.
    session().WorkingFromDate = date(2025, 1, 9);   // after the To date and outside the year
    session().WorkingToDate = vb::MakeDateTime(QDate(2022, 2, 3), QTime(13, 30));
    EXPECT_EQ(dateOf(GetDefaultFromDate()), date(2025, 1, 9));
    EXPECT_EQ(dateOf(GetDefaultToDate()), vb::MakeDateTime(QDate(2022, 2, 3), QTime(13, 30)));
    forms::DatePicker picker;
    EXPECT_EQ(dateOf(SetupFromDatePicker(&picker)), date(2025, 1, 9));
}

TEST_F(DefaultDates, DisplayFormatBySetting)
{
    // 5 April 2024 shows a swap of day and month at once. The setting is compared with its case,
    // so dd-MM-yyyy is not the known dd-mm-yyyy and falls back to slashes.
    const struct {
        QVariant setting;
        const char* text;
    } cases[] = {
        {QStringLiteral("dd/mm/yyyy"), "05/04/2024"}, {QStringLiteral("dd-mm-yyyy"), "05-04-2024"},
        {QStringLiteral("dd.mm.yyyy"), "05.04.2024"}, {QStringLiteral("dd-MM-yyyy"), "05/04/2024"},
        {QString(QLatin1String("")), "05/04/2024"},   {vb::Null(), "05/04/2024"},
    };
    for (const auto& c : cases) {
        option(QStringLiteral("OT16"), c.setting);
        EXPECT_EQ(FormatDisplayDate(date(2024, 4, 5)), QString::fromLatin1(c.text)) << c.setting.toString().toStdString();
    }
}

TEST_F(DefaultDates, FailuresShowTheErrorBoxAndGiveEmpty)
{
    // Vouchers without a date give the year's start, with no box.
    voucher(1, vb::Null());
    // Just the dates are compared, which leaves a time of day out of account.
    EXPECT_EQ(GetDefaultToDate().toDateTime().date(), GetDefaultFromDate().toDateTime().date());
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // Without the options record the setting cannot be read; 3021 is the database library's number
    // for no current record.
    db().Execute(QStringLiteral("Delete From Options"));
    boxes.answer(vb::vbOK);
    EXPECT_EQ(FormatDisplayDate(date(2024, 4, 5)), QString());
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3021\r")));

    // The limits come from this table, so the failure comes before the picker is changed.
    db().Execute(QStringLiteral("Delete From FinancialYear"));
    forms::DatePicker picker;
    boxes.answer(vb::vbOK);
    SetupDatePicker(&picker);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3021\r")));
    EXPECT_EQ(picker.MinDate(), forms::picker::earliest());   // limits not reached
}

TEST_F(DefaultDates, SyncDatePickerFromADisplayText)
{
    forms::DatePicker picker;
    picker.setValue(QDate(2021, 1, 31));
    // The picker starts on another date, so the result shows that it was left alone and that its
    // own date is returned.
    EXPECT_EQ(SyncDatePicker(QStringLiteral("31-04-2020"), &picker), date(2021, 1, 31));   // no 31 April
    EXPECT_EQ(SyncDatePicker(QStringLiteral("05.03.2020"), &picker), date(2020, 3, 5));
    EXPECT_EQ(SyncDatePicker(QStringLiteral("30/11/2020"), &picker), date(2020, 11, 30));   // month before day
    long number = 0;
    // A text without a year raises the error to the caller instead of showing a box; the number
    // stays 0 if nothing is thrown.
    try {
        SyncDatePicker(QStringLiteral("5/3"), &picker);
    } catch (const vb::Error& e) {
        number = e.Number();
    }
    EXPECT_EQ(number, vb::err::TypeMismatch);
}

TEST_F(FreeDateEntry, TheGeneralMember)
{
    // A missing year is taken from the financial year: April to December fall in 2023, January to
    // March in 2024, so 7/1 becomes 07/01/2024. A typed year stands if it is one of those two,
    // which is why 7/8/24 stays in 2024 although that August is past the year's end, while 7/8/25
    // goes back to 2023.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"", "15/05/2023"},
        {"7", "07/05/2023"},
        {"7/", "07/05/2023"},
        {"27", "27/05/2023"},
        {"7/8", "07/08/2023"},
        {"7/1", "07/01/2024"},
        {"7-12", "07/12/2023"},
        {"17/2", "17/02/2024"},
        {"1712", "17/12/2023"},   // four digits alone: ddmm
        {"17/12", "17/12/2023"},
        {"7/8/24", "07/08/2024"},
        {"7/8/25", "07/08/2023"},
        {"5/6/2023", "05/06/2023"},
        {"5/06/2023", "05/06/2023"},
        {"17-12-23", "17/12/2023"},
        {"17/12/2023", "17/12/2023"},
        {"7.8", "07/08/2023"},
        {"7,8,2023", "07/08/2023"},
        {"15/6/2023", "15/06/2023"},   // a two-digit day with a one-digit month and the full year
        {"17/12/", "17/12/2023"},
        {" 7/8 ", "07/08/2023"},
        {"१५/०५/२०२३", "15/05/2023"},   // Devanagari digits
        {"１５/０５/２０２３", "15/05/2023"},   // full-width digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(ParseDateEntry, QString::fromUtf8(c.typed)), QString::fromLatin1(c.shown)) << c.typed;

    // Starts from a different date to show that the returned text, the picker and the box end up
    // agreeing.
    picker.setValue(QDate(2023, 9, 9));
    EXPECT_EQ(parse(ParseDateEntry, QStringLiteral("7/1")), QStringLiteral("07/01/2024"));
    EXPECT_EQ(picker.Value(), date(2024, 1, 7));
    EXPECT_EQ(box.text(), QStringLiteral("07/01/2024"));
}

TEST_F(FreeDateEntry, DatesOfBirthKeepTheirYear)
{
    // A two-digit year later than the present one belongs to the century before: with 2023 as this
    // year, 23 gives 2023 but 24 gives 1924. Four digits are taken as typed, and the financial
    // year is used just where no year is given.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"5/6/1985", "05/06/1985"},
        {"5/6/85", "05/06/1985"},   // a birth date, not one in 2085
        {"5/6/23", "05/06/2023"},   // this year
        {"5/6/24", "05/06/1924"},
        {"5/6/0000", "05/06/2023"}, // no year: the year rule
        {"5/2", "05/02/2024"},
        {"5/6/1750", "05/06/1750"},
        {"५/६/१९८५", "05/06/1985"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(ParseDateEntryFree, QString::fromUtf8(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
}

TEST_F(FreeDateEntry, FromBoxesReadADayAndAMonth)
{
    // Reset before each call so that the result cannot come from the date the last one left
    // behind.
    picker.setValue(QDate(2023, 4, 1));
    EXPECT_EQ(parse(ParseDateEntryFrom, QStringLiteral("7/2")), QStringLiteral("07/02/2024"));
    EXPECT_EQ(picker.Value(), date(2024, 2, 7));
    picker.setValue(QDate(2023, 4, 1));
    // This member ignores a typed year: 2024 is dropped and August falls in 2023 by the year rule.
    EXPECT_EQ(parse(ParseDateEntryFrom, QStringLiteral("7/8/2024")), QStringLiteral("07/08/2023"));
    picker.setValue(QDate(2023, 4, 1));
    EXPECT_EQ(parse(ParseDateEntryFrom, QStringLiteral("१५/०८")), QStringLiteral("15/08/2023"));
}

// A text that does not read whole as a day, a month and a year in this
// order names no date in any member: it is said, and the box shows the
// picker's date again, the picker left as it was.
TEST_F(FreeDateEntry, ATextInAnotherOrderOrWithMoreIsRefusedAndTheDateBeforeComesBack)
{
    using Member = QString (*)(QLineEdit*, forms::DatePicker*);
    // The four members must agree on what is refused, so each text is tried with each of them.
    const Member members[] = {ParseDateEntry, ParseDateEntryFree, ParseDateEntryFrom, ParseDateEntryMapped};
    // Some texts have the parts in another order, some a month above 12, some extra characters.
    // The last two are digits alone in a number, seven or three, that cannot be divided into day,
    // month and year.
    const char* const texts[] = {"2024-05-15", "05/15/2024", "2024/5/15", "45/13", "15/13", "12345/7890",
                                 "17/12/2023 extra", "15x05", "15/05/20x4", "ab", "/", "0807202", "123"};
    for (const Member member : members)
        for (const char* typed : texts) {
            // 9 September differs from the working To date, so the expected text can come from the
            // picker alone.
            picker.setValue(QDate(2023, 9, 9));
            boxes.answer(QStringLiteral("Date not valid!!!"), vb::vbOK);
            EXPECT_EQ(parse(member, QString::fromLatin1(typed)), QStringLiteral("09/09/2023")) << typed;
            EXPECT_EQ(picker.Value(), date(2023, 9, 9)) << typed;
            // Nothing pending means that the queued answer was used, so the message did appear for
            // this text.
            EXPECT_EQ(boxes.pending(), 0) << typed;
            boxes.clear();
        }
}

// A day its month lacks makes no date: each member says so, and the box shows
// the picker's date again, the picker left as it was.
TEST_F(FreeDateEntry, ADayItsMonthLacksIsRefusedAndTheDateBeforeComesBack)
{
    using Member = QString (*)(QLineEdit*, forms::DatePicker*);
    // 29/2/2023 keeps its typed year and so has no such day, even though the February inside this
    // financial year belongs to 2024, a leap year.
    const struct {
        Member member;
        const char* typed;
    } cases[] = {
        {ParseDateEntry, "31/4"},       {ParseDateEntry, "31042023"}, {ParseDateEntry, "29/2/2023"},
        {ParseDateEntryFree, "30/2/1985"}, {ParseDateEntryFrom, "31/4"},  {ParseDateEntryMapped, "30/2"},
    };
    for (const auto& c : cases) {
        picker.setValue(QDate(2023, 9, 9));
        boxes.answer(QStringLiteral("Date not valid!!!"), vb::vbOK);
        EXPECT_EQ(parse(c.member, QString::fromLatin1(c.typed)), QStringLiteral("09/09/2023")) << c.typed;
        EXPECT_EQ(picker.Value(), date(2023, 9, 9)) << c.typed;
    }
    // Checked once at the end: six answers were queued and six boxes must have used them.
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(FreeDateEntry, SixOrEightDigitsAloneAreADayAMonthAndAYearInEveryMember)
{
    using Member = QString (*)(QLineEdit*, forms::DatePicker*);
    // Digits without separators are divided two for the day, two for the month and the rest for
    // the year, so 080723 and 08072023 name the same date. The year is then treated by each
    // member's own rule, as the Free member's 1985 shows.
    const struct {
        Member member;
        const char* typed;
        const char* shown;
    } cases[] = {
        {ParseDateEntry, "08072023", "08/07/2023"},
        {ParseDateEntry, "080723", "08/07/2023"},
        {ParseDateEntry, "15022024", "15/02/2024"},
        {ParseDateEntry, "08072026", "08/07/2023"},    // a year outside the financial year: the year rule
        {ParseDateEntryFree, "05061985", "05/06/1985"},
        {ParseDateEntryFree, "050685", "05/06/1985"},
        {ParseDateEntryFrom, "08072026", "08/07/2023"},   // day and month read before the text is cut
        {ParseDateEntryFrom, "150224", "15/02/2024"},
        {ParseDateEntryMapped, "08072026", "08/07/2023"},
    };
    for (const auto& c : cases) {
        picker.setValue(QDate(2023, 4, 1));
        EXPECT_EQ(parse(c.member, QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST_F(FreeDateEntry, FromBoxWhosePickerRefusesShowsTheErrorBox)
{
    // The date typed below, 7 February 2024, is itself within this limit; the picker refuses a
    // date it passes through, because the year changes while the day and month are still 1 April.
    picker.setMaxDate(QDate(2024, 3, 31));
    picker.setValue(QDate(2023, 4, 1));
    boxes.answer(vb::vbOK);
    EXPECT_EQ(parse(ParseDateEntryFrom, QStringLiteral("7/2")), QString());   // 1 April 2024 lies past the limit
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : ")));
    EXPECT_EQ(boxes.last().icon(), vb::vbInformation);

    // With this record gone, the From member cannot work out a year; it reports the failure and
    // returns no text.
    db().Execute(QStringLiteral("Delete From FinancialYear"));
    boxes.answer(vb::vbOK);
    EXPECT_EQ(parse(ParseDateEntryFrom, QStringLiteral("7/8")), QString());
    // The general member passes the failure over: the year stays unread and no date is made.
    EXPECT_EQ(parse(ParseDateEntry, QStringLiteral("7/8")), QStringLiteral("15/05/2023"));
    // A full date needs nothing from the missing record, so the typed 2021 stands.
    EXPECT_EQ(parse(ParseDateEntry, QStringLiteral("7/8/2021")), QStringLiteral("07/08/2021"));
}

TEST_F(FreeDateEntry, MappedEntryTakesTheYearOfThePreviousYear)
{
    // Stands for the folder of the year before, with a database of its own inside the program
    // folder.
    const QString previous = programFolder.path() + QStringLiteral("/Data 0");
    ASSERT_TRUE(placeTemplate(previous));
    {
        // The inner block releases the old database before the member under test opens the same
        // file.
        auto old = dao::OpenDatabase(previous + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
        setFinancialYear(*old, date(2022, 4, 1), date(2023, 3, 31));
    }
    // OM1 holds the folder of the earlier year and ON1 = 1 switches its use on; both are needed.
    db().Execute(QStringLiteral("Update Company Set OM1 = ?, ON1 = 1"), {previous});
    picker.setValue(QDate(2023, 4, 1));
    // The year now comes from the earlier database, April 2022 to March 2023, so August falls in
    // 2022 although the picker stands in 2023.
    EXPECT_EQ(parse(ParseDateEntryMapped, QStringLiteral("7/8")), QStringLiteral("07/08/2022"));

    // Not mapped, or mapped to a folder without the file: the own year.
    db().Execute(QStringLiteral("Update Company Set ON1 = 0"));
    EXPECT_EQ(parse(ParseDateEntryMapped, QStringLiteral("7/8")), QStringLiteral("07/08/2023"));
    db().Execute(QStringLiteral("Update Company Set OM1 = ?, ON1 = 1"), {programFolder.path()});
    EXPECT_EQ(parse(ParseDateEntryMapped, QStringLiteral("7/8")), QStringLiteral("07/08/2023"));
}
