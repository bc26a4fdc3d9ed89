// Every shipped report design laid out over rows whose texts are long enough
// to grow: no text may be drawn over another.

#include "PageInk.h"
#include "ShippedDesigns.h"

#include "books/frmOutstanding.h"
#include "common/AmountInWords.h"
#include "platform/report/DataSet.h"
#include "platform/report/Design.h"
#include "platform/report/DesignFile.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"
#include "platform/report/Render.h"
#include "platform/vb/Date.h"
#include "platform/vb/vb.h"
#include "reports/ReportSections.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace palvo::test::books {
namespace {

using report::Element;

// What a column is staged with in these tests. Number stands for an amount with decimals, Count
// for a whole number, Date for a real date value and Text for a string; kindOf chooses one and the
// tests pick their sample value by it.
enum class Kind { Text, Number, Count, Date };

// Every item of every band of the design.
void forEachItem(const report::Design& d, const std::function<void(const report::Item&)>& look)
{
    // The lambda only borrows the items for the call to look, so a callback has to copy what it
    // wants to keep, as the counting and width callbacks below do.
    const auto band = [&](const report::Band& b) {
        for (const report::Item& it : b.items)
            look(it);
    };
    for (const report::Band* b : {&d.reportHeader, &d.pageHeader, &d.detail, &d.pageFooter, &d.reportFooter})
        band(*b);
    // The bands of groups are held apart from the five fixed ones and there may be none. They are
    // walked last, so where a callback lets a later item overrule an earlier one, a group's item
    // has the final say.
    for (const report::Group& g : d.groups) {
        band(g.header);
        band(g.footer);
    }
}

// Works out a column's kind in three steps, each overruling the one before: first the name, then
// the formats of the items that print the column, then the word Date in the name. N2 starts as
// Number, becomes Count if an item prints it with the format "0", and a column such as FromDate
// ends as Date whatever its formats say.
Kind kindOf(const report::Design& d, const QString& column)
{
    // The length is tested before column[1] is read, so a column named just N is not indexed past
    // its end. Name stays Text, because its second character is a letter, while N1 is a Number.
    Kind kind = column.startsWith(u'N', Qt::CaseInsensitive) && column.size() > 1 && column[1].isDigit() ? Kind::Number : Kind::Text;
    forEachItem(d, [&](const report::Item& it) {
        // An item without a format says nothing about the kind. Among several formatted items of
        // one column the last one visited decides.
        if (it.column.compare(column, Qt::CaseInsensitive) != 0 || it.format.isEmpty())
            return;
        // The exact format "0" has to be tested before the search for a '0' anywhere, or a
        // whole-number column would be taken for an amount and staged with decimals.
        if (it.format == QLatin1String("0"))
            kind = Kind::Count;
        else if (it.format.contains(u'0') || it.format.contains(u'#'))
            kind = Kind::Number;
        else if (it.format.contains(QLatin1String("yy"), Qt::CaseInsensitive))
            kind = Kind::Date;
    });
    if (column.contains(QLatin1String("Date"), Qt::CaseInsensitive))
        kind = Kind::Date;
    return kind;
}

// A text the design prints as the window staged it, set to the right of its
// place: an amount, or a count (days) where the place is too narrow for one.
enum class Staged { None, Amount, Count };
// Looks for items that print the column on the right of their place, either directly or through
// the formula twoDecimals(column), and returns None when there is none. valueFor and the caption
// test ask this only for columns that kindOf calls Text, as numbers are formatted by the design
// itself.
Staged amountText(const report::Design& d, const QString& column)
{
    Staged found = Staged::None;
    forEachItem(d, [&](const report::Item& it) {
        const bool reads = it.column.compare(column, Qt::CaseInsensitive) == 0
            || it.formulaName.compare(QStringLiteral("twoDecimals(%1)").arg(column), Qt::CaseInsensitive) == 0;
        // Items set in line with their neighbours are passed over, since they have no
        // right-aligned place of their own. With several matches the last one decides: a place 12
        // wide gives Count, one 25 wide gives Amount.
        if (reads && (it.kind == report::ItemKind::Field || it.kind == report::ItemKind::Formula)
            && it.align == report::HAlign::Right && !it.inLine)
            found = it.rect.width() < 15 ? Staged::Count : Staged::Amount;
    });
    return found;
}

// The narrowest place a design gives a column.
double narrowest(const report::Design& d, const QString& column)
{
    // Stays at 1e9 when no item prints the column directly, for instance one read only by a
    // formula, so such a column counts as wide and not as a separator's place.
    double width = 1e9;
    forEachItem(d, [&](const report::Item& it) {
        if (it.column.compare(column, Qt::CaseInsensitive) == 0)
            width = std::min(width, it.rect.width());
    });
    return width;
}

// Texts as the books stage them: particulars of two lines, three item lines,
// long names, amounts of crores and lakhs; the letterhead in full.
QVariant valueFor(const report::Design& d, const QString& column, int row)
{
    // Keyed in lower case because designs spell these columns both ways, c8 and C8; the lookup
    // lowers the name first. The letterhead is tried before the kind, so its lines are the same in
    // each row. A c column that is not in this table goes on to the general rules below.
    static const QHash<QString, QString> letterhead = {
        {"c1", "St Joseph's Church of the Holy Family"}, {"c2", "Church Road"}, {"c3", "Near the Old Market"},
        {"c4", "Bangalore 560001"}, {"c5", "080 2345 6789"}, {"c6", "98450 12345"},
        {"c7", "office@stjosephs.example.org"}, {"c8", "India"}, {"c9", "0123 4567 8901"},
        {"c10", "AAACS1234K"}, {"c12", "Registered under the Societies Act"}, {"c13", "GSTIN 29AAACS1234K1Z5"},
        {"c14", "Est. 1902"}};
    const QString key = column.toLower();
    if (letterhead.contains(key))
        return letterhead.value(key);
    switch (kindOf(d, column)) {
    case Kind::Number:
        // Gives 1234567.89, 246913.00 and 3703703.67 for rows 0, 1 and 2, so that the amounts
        // differ in each row and their decimals are not all alike.
        return (row == 1 ? 123456.5 : 1234567.89) * (row + 1);
    case Kind::Count:
        return row + 1;
    case Kind::Date:
        return vb::MakeDate(2024, 5, 1 + row);
    case Kind::Text:
        break;
    }
    // Only Text columns get this far, the other kinds having returned above. A right-aligned text
    // must look like an amount or a count here, because a long name in its place would not be what
    // a window stages there.
    switch (amountText(d, column)) {
    case Staged::Amount:
        // The list has three entries and at() does not allow an index beyond them, so a caller
        // that stages more than rows 0 to 2 has to lengthen it.
        return QStringList{"1234567.89 Dr.", "123456.50 Cr.", "9876543.21"}.at(row);
    case Staged::Count:
        // Gives 29, 129 and 229: two and three digits, short enough for the narrow places that are
        // reported as Count.
        return QString::number(29 + row * 100);
    case Staged::None:
        break;
    }
    // Columns beginning with M get three lines parted by carriage returns in each row, which makes
    // a band grow beyond one line before its neighbours are placed.
    if (column.startsWith(u'M', Qt::CaseInsensitive))
        return QStringLiteral("Hymn Book (2 x 40 = 80)\rCandle (10 x 5 = 50)\rBible (1 x 250 = 250)");
    if (row == 1)
        return QStringLiteral("Offertory of the parish families for the harvest festival\rHymn books and candles sold");
    if (row == 2)
        return QStringLiteral("May 12, 2026");
    // Row 0 gets one long line that has to wrap or be fitted to its place. The column's name at
    // its end makes texts of different columns differ, so that a reported overlap shows which
    // columns met.
    return QStringLiteral("Sundry Creditors of the Parish Maintenance Fund Account %1").arg(column);
}

// Stages three rows for each shipped design, lays them out and runs three separate checks over the
// finished pages. The checks are EXPECTs, so one faulty design does not keep the others from being
// examined.
TEST(PrintedPages, NoTextOfAnyDesignTouchesAnotherAndNoAmountIsCutOrOutOfForm)
{
    registerReportHandlers();
    registerOutstandingForms();   // the handlers the designs name
    int designs = 0;
    for (const auto& [path, design] : shippedDesigns()) {
        const QStringList columns = stagingColumns(design);
        report::DataSet rows(columns);
        for (int r = 0; r < 3; ++r) {
            QVariantList values;
            // The values are added in the order of the column list that the DataSet was made with;
            // a row has no names of its own, so both must keep the same order.
            for (const QString& c : columns)
                values << valueFor(design, c, r);
            rows.addRow(values);
        }
        ++designs;
        const report::Document doc = report::layout(design, rows);
        const std::string name = QDir(path).dirName().toStdString();
        // Setting PALVO_PAGES_DIR keeps a PDF of each design for looking at. It is written before
        // the checks and has no influence on them.
        if (const QString dir = qEnvironmentVariable("PALVO_PAGES_DIR"); !dir.isEmpty())
            report::writePdf(doc, dir + u'/' + QDir(path).dirName() + QStringLiteral(".pdf"));
        const QStringList over = overprints(doc), close = touching(doc), amounts = amountFaults(doc);
        EXPECT_TRUE(over.isEmpty()) << name << "\n" << over.join(u'\n').toStdString();
        EXPECT_TRUE(close.isEmpty()) << name << "\n" << close.join(u'\n').toStdString();
        EXPECT_TRUE(amounts.isEmpty()) << name << "\n" << amounts.join(u'\n').toStdString();
    }
    // Guards against an empty pass: if the search for designs found none, the loop would check
    // nothing and the test would succeed.
    EXPECT_GE(designs, 40);
}

// A caption is whole whatever the data: laid out over the shortest values,
// no text of any design is cut.
TEST(PrintedPages, EveryCaptionOfEveryDesignIsWhole)
{
    registerReportHandlers();
    registerOutstandingForms();
    for (const auto& [path, design] : shippedDesigns()) {
        const QStringList columns = stagingColumns(design);
        report::DataSet rows(columns);
        QVariantList values;
        for (const QString& c : columns) {
            // Each kind gets a value as short as it can be while still having its proper form, so
            // an ellipsis on the page must come from the design's own fixed texts and not from the
            // data.
            switch (kindOf(design, c)) {
            case Kind::Number: values << 1.5; break;
            case Kind::Count: values << 1; break;
            case Kind::Date: values << vb::MakeDate(2024, 5, 1); break;
            case Kind::Text:
                // The order of the questions matters. A right-aligned amount gets "1.50" even in a
                // narrow place; only then does a place under 5 wide get a single bar, as two
                // letters might not fit there and would be reported as a cut caption.
                values << (amountText(design, c) != Staged::None ? QStringLiteral("1.50")
                           : narrowest(design, c) < 5               ? QStringLiteral("|")   // a separator's place
                                                                     : QStringLiteral("Ab"));
                break;
            }
        }
        rows.addRow(values);
        const report::Document doc = report::layout(design, rows);
        QStringList cut;
        // Looks through all pages, because a caption in a footer may stand on a later one. The
        // ellipsis character is the sign of a text that was shortened to fit.
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const QString& t : doc.texts(p))
                if (t.contains(u'…'))
                    cut << t;
        EXPECT_TRUE(cut.isEmpty()) << QDir(path).dirName().toStdString() << ": " << cut.join(u'|').toStdString();
    }
}

using Values = QHash<QString, QVariant>;

// Loads a design from the source tree, turns rows of named values into the ordered rows that a
// DataSet takes, and lays them out. Names are matched with their exact spelling, so a value given
// under c8 does not reach a column listed as C8, and a value for a column that is not in the list
// is left out.
report::Document layOutRows(const QString& design, const std::vector<Values>& staged, report::Design* loaded = nullptr)
{
    const report::Design d = report::loadDesignFile(QStringLiteral(PALVO_SOURCE_DIR "/src/") + design);
    // No answer and an empty answer are treated alike: both lead to the wider list put together
    // below.
    QStringList columns = report::columnsRead(d).value_or(QStringList());
    if (columns.isEmpty()) {   // a formula may read any column
        // Puts the list together from three sources: the names the test staged, T1 to T40, and the
        // columns named by items of the five fixed bands. Each is added once only, so that a name
        // stands for one position in the row.
        for (const Values& values : staged)
            for (const QString& c : values.keys())
                if (!columns.contains(c))
                    columns << c;
        for (int i = 1; i <= 40; ++i)
            if (!columns.contains(QStringLiteral("T%1").arg(i)))
                columns << QStringLiteral("T%1").arg(i);
        for (const report::Band* b : {&d.reportHeader, &d.pageHeader, &d.detail, &d.pageFooter, &d.reportFooter})
            for (const report::Item& it : b->items)
                if (!it.column.isEmpty() && !columns.contains(it.column))
                    columns << it.column;
    }
    report::DataSet rows(columns);
    for (const Values& values : staged) {
        QVariantList row;
        // A column the test did not name is staged as an empty string and not left out, which
        // keeps the row as long as the column list. Tests rely on this to have empty lines close
        // up.
        for (const QString& c : columns)
            row << values.value(c, QString());
        rows.addRow(row);
    }
    // Hands the caller the design that was laid out, so that expected positions can be worked out
    // from its own margins and body width. The pointer is optional.
    if (loaded)
        *loaded = d;
    return report::layout(d, rows);
}

report::Document layOut(const QString& design, const Values& values, report::Design* loaded = nullptr)
{
    return layOutRows(design, {values}, loaded);
}

// The ink of the first text of page 1 that reads `text`; empty when none does.
QRectF inkNamed(const report::Document& doc, const QString& text)
{
    // The whole text must be equal, not just contain the name: asking for "12" does not find
    // "12000.00". When a text occurs twice the first element wins, so tests measure texts that are
    // unique on the page or want the first one.
    for (const Element& e : doc.page(0).elements)
        if (e.kind == Element::Text && doc.textOf(e, 0) == text) {
            const std::vector<QRectF> ink = inkOf(doc, 0, e);
            return ink.empty() ? QRectF() : ink.front();
        }
    // A missing text gives an empty rectangle at 0,0. Its edges still read as numbers, so a test
    // should assert that the ink is not empty before it trusts a distance measured from it.
    return {};
}

// Lays out the same sheet with a full and a thin letterhead and compares where the ink falls, then
// checks two other designs whose lines are made of several parts.
TEST(PrintedPages, TheLetterheadIsCentredWithItsEmptyLinesClosedUp)
{
    const QHash<QString, QVariant> full = {
        {"c1", "St Joseph's Church"}, {"c2", "Church Road"}, {"c4", "Bangalore 560001"}, {"c5", "080 2345 6789"},
        {"C8", "India"}, {"T16", "BALANCE SHEET AS ON 31-03-2025"}, {"T4", "Offertory"}, {"T5", "1,250.00"},
        {"T1", "Staff Advance"}, {"T3", "500.00"}};
    report::Design d;
    const report::Document doc = layOut(QStringLiteral("books/designs/crtBalanceSheet.json"), full, &d);
    // The centre is that of the printable body, the left margin plus half of the body's width, and
    // not of the sheet of paper; the two differ when the margins are unequal.
    const double centre = d.page.margins.left() + d.page.bodyWidth() / 2;
    const QRectF name = inkNamed(doc, "St Joseph's Church"), road = inkNamed(doc, "Church Road");
    const QRectF phone = inkNamed(doc, "Phone:"), number = inkNamed(doc, "080 2345 6789");
    const QRectF country = inkNamed(doc, "Country:"), india = inkNamed(doc, "India");
    ASSERT_FALSE(name.isEmpty() || road.isEmpty() || phone.isEmpty() || number.isEmpty() || country.isEmpty() || india.isEmpty());
    // Each line, the caption with its value, stands on the centre of the page.
    EXPECT_NEAR(name.center().x(), centre, 0.3);
    EXPECT_NEAR(road.center().x(), centre, 0.3);
    // Caption and value are two elements, so the middle is taken from the left edge of the first
    // to the right edge of the second. Neither would be on the centre by itself.
    EXPECT_NEAR((phone.left() + number.right()) / 2, centre, 0.3);
    EXPECT_NEAR((country.left() + india.right()) / 2, centre, 0.3);
    EXPECT_LT(phone.right(), number.left());
    EXPECT_NEAR(phone.center().y(), number.center().y(), 1e-6);

    // No address, no phone: the country moves up to the second line.
    QHash<QString, QVariant> thin = full;
    thin.remove("c2");
    thin.remove("c4");
    thin.remove("c5");
    const report::Document less = layOut(QStringLiteral("books/designs/crtBalanceSheet.json"), thin);
    // The country must stand exactly where the road stood in the full letterhead, that being the
    // first line under the name.
    EXPECT_NEAR(inkNamed(less, "Country:").top(), road.top(), 1e-6);
    // The body has to rise by the same distance as the country line did. If the lines closed up
    // but the band kept its height, a gap would be left above the entries and this would fail.
    EXPECT_NEAR(inkNamed(less, "Offertory").top(), inkNamed(doc, "Offertory").top() - (country.top() - road.top()), 1e-6);

    // A title in two parts is centred as one line.
    report::Design sheet;
    const report::Document interest = layOut(QStringLiteral("books/designs/crtSimpleInterest.json"),
                                             {{"T16", "Interest Report of Ram Traders From "}, {"T17", "01-04-2024 To 30-04-2024"}}, &sheet);
    const QRectF from = inkNamed(interest, "Interest Report of Ram Traders From "), to = inkNamed(interest, "01-04-2024 To 30-04-2024");
    ASSERT_FALSE(from.isEmpty() || to.isEmpty());
    EXPECT_NEAR((from.left() + to.right()) / 2, sheet.page.margins.left() + sheet.page.bodyWidth() / 2, 0.3);
    // The two parts must stand 1 apart, measured from ink to ink, although the first text itself
    // ends in a space.
    EXPECT_NEAR(to.left() - from.right(), 1, 1e-6);

    // A long e-mail address is printed whole.
    const report::Document letter = layOut(QStringLiteral("accounts/designs/Document.json"),
                                           {{"c1", "St Joseph's Church"}, {"c5", "080 2345 6789"}, {"c6", "98450 12345"},
                                            {"c7", "office@stjosephs.example.org"}, {"T1", "CERTIFICATE"}});
    const QRectF mail = inkNamed(letter, "office@stjosephs.example.org");
    ASSERT_FALSE(mail.isEmpty()) << letter.texts(0).join(u'|').toStdString();
    // The line is measured from the Phone: caption to the end of the e-mail address, so the
    // numbers between them count towards its width and an address that was cut would shift the
    // middle.
    EXPECT_NEAR((inkNamed(letter, "Phone:").left() + mail.right()) / 2, 105, 0.3);
}

TEST(PrintedPages, TheFramedVoucherLetterheadClosesUpAndItsFrameWithIt)
{
    const QHash<QString, QVariant> values = {{"c1", "St Joseph's Church"}, {"c2", "Church Road"}, {"c4", "Bangalore"},
                                             {"c5", "080 2345 6789"}, {"C8", "India"}, {"T32", "RECEIPT"}};
    const report::Document full = layOut(QStringLiteral("accounts/designs/Tran.json"), values);
    const report::Document bare = layOut(QStringLiteral("accounts/designs/Tran.json"), {{"c1", "St Joseph's Church"}, {"T32", "RECEIPT"}});
    // Takes the first box on the page as the frame. Without a box both heights would be 0 and
    // their difference 0, which fails the check for 20 below instead of passing unseen.
    const auto frame = [](const report::Document& doc) {
        for (const Element& e : doc.page(0).elements)
            if (e.kind == Element::Box)
                return e.rect;
        return QRectF();
    };
    // Four lines of 5 mm (address, city, phones, numbers) closed up: the
    // title rises by them and the frame is that much shorter.
    const double closed = inkNamed(full, "RECEIPT").top() - inkNamed(bare, "RECEIPT").top();
    // The country is staged in the full letterhead too, so the texts left out of the bare one fill
    // all four lines of 5: 4 x 5 = 20. Both layouts get the same name and title, which leaves
    // these lines as the only difference.
    EXPECT_NEAR(closed, 20, 1e-6);
    EXPECT_NEAR(frame(full).height() - frame(bare).height(), 20, 1e-6);
    EXPECT_NEAR(inkNamed(full, "Church Road").center().x(), 15 + 90, 0.3);
}

// Amounts the books stage in plain number form print in two decimals, as the
// rest of their book; the staged texts stay as they are.
TEST(PrintedPages, EachBookPrintsItsAmountsInOneForm)
{
    registerReportHandlers();
    // Each case stages one row and names the texts that must and must not be on the page. The
    // unwanted form is listed as well as the wanted one, since a design could print both: the
    // staged text in one place and the formatted one in another.
    const struct {
        const char* design;
        QHash<QString, QVariant> values;
        QStringList shown, absent;
    } cases[] = {
        {"books/designs/crtSimpleInterest.json",
         {{"T4", "12000.00"}, {"T6", "29"}, {"T7", "803.3"}, {"T8", ""}, {"T13", "803.30"}},
         {"12000.00", "803.30"}, {"803.3"}},
        {"books/designs/PurchaseRegister.json",
         {{"N3", 240.0}, {"N4", 240.0}, {"N5", 85.5}, {"N6", 325.5}, {"T27", "85.50"}},
         {"240.00", "85.50", "325.50"}, {"240", "85.5", "325.5"}},
        {"books/designs/crtHandyLedger.json",
         {{"T11", "3200 Cr."}, {"T4", "500.00"}, {"T7", "2700.00 Cr."}, {"T14", "2700.00 Cr."}},
         {"3200.00 Cr.", "2700.00 Cr."}, {"3200 Cr."}},
        {"books/designs/crtLedgerBillWise2.json",
         {{"T5", "1500.00"}, {"T6", "1234.5"}, {"T7", "265.5 Dr."}, {"T9", "12.40 Dr."}},
         {"1500.00", "1234.50", "265.50 Dr.", "12.40 Dr."}, {"1234.5", "265.5 Dr."}},
        {"books/designs/crtLedgerBillWise.json", {{"T5", "500.00"}, {"T10", "Account Bal. = 1300 Dr."}},
         {"500.00", "Account Bal. = 1300.00 Dr."}, {"Account Bal. = 1300 Dr."}},
        // The same net profit on the profit and loss account and the balance
        // sheet, whose windows stage it grouped and plain.
        {"books/designs/crtProfitLoss.json", {{"T4", "Net Profit"}, {"T5", "1,20,071.53"}, {"T6", "1,20,071.53"}},
         {"1,20,071.53"}, {"120071.53"}},
        {"books/designs/crtBalanceSheet.json", {{"T4", "Net Profit"}, {"T5", "120071.53"}, {"T6", "120071.53"}},
         {"1,20,071.53"}, {"120071.53"}},
        {"books/designs/crtBalanceSheetExpanded.json", {{"T4", "Capital"}, {"T8", "120071.53"}, {"T5", "-2500"}},
         {"1,20,071.53", "-2,500.00"}, {"120071.53"}},
        {"school/designs/Fees.json", {{"T6", "Tuition Fee"}, {"T7", "1500.00"}, {"T8", "1500.00"}, {"T9", "250"}, {"T11", "1750"}},
         {"1500.00", "250.00", "1750.00"}, {"1750", "250"}},
        {"school/designs/crtReceiptBook.json", {{"N1", 1.0}, {"T3", "Anita"}, {"N2", 1234567.89}},
         {"12,34,567.89"}, {"1234567.89", "1,234,567.89"}},
        // The monthly list shows its balance in plain number form.
        {"books/designs/crtMonthlySummary.json", {{"T1", "April"}, {"T2", "149276.00"}, {"T3", "3690.00"}, {"T4", "150586 Dr."}},
         {"149276.00", "3690.00", "150586.00 Dr."}, {"150586 Dr."}},
    };
    for (const auto& c : cases) {
        // Keeps the texts as a list and does not join them, because the comparisons below are of
        // whole texts. Joined, the unwanted "803.3" would be found inside the wanted "803.30".
        const QStringList texts = layOut(QLatin1String(c.design), c.values).texts(0);
        for (const QString& t : c.shown)
            EXPECT_TRUE(texts.contains(t)) << c.design << ": " << t.toStdString() << "\n" << texts.join(u'|').toStdString();
        for (const QString& t : c.absent)
            EXPECT_FALSE(texts.contains(t)) << c.design << ": " << t.toStdString();
    }
    // Texts that are no amount pass through.
    const struct { const char* staged; const char* printed; } texts[] = {
        {"1234.5 Dr.", "1234.50 Dr."}, {"-20", "-20.00"}, {"Account Bal. = 1300 Dr.", "Account Bal. = 1300.00 Dr."},
        {"Nil", "Nil"}, {"", ""}, {"P-1", "P-1"}, {"1,234.50 Cr.", "1,234.50 Cr."}};
    // Calls the function directly, apart from any design. "Account Bal. = 1300 Dr." gets its
    // decimals in the middle of the text, while "P-1" ends in a digit and must still come back
    // unchanged, as must an empty text.
    for (const auto& t : texts)
        EXPECT_EQ(inTwoDecimals(QString::fromUtf8(t.staged)), QVariant(QString::fromUtf8(t.printed))) << t.staged;
}

// The statement's item and narration lines close up when empty: each
// narration stands right under its own entry, and an entry without one
// right under the entry before.
TEST(PrintedPages, TheStatementPutsEachNarrationUnderItsOwnEntry)
{
    const Values head = {{"T16", "Account Statement of Ram Traders"}, {"T17", "From: 01-04-2024 To 30-04-2024"}};
    // The four rows cover the cases: an opening line without narration, two entries with one, and
    // a last entry without one. The dates differ, so each row can be found on the page by its
    // date.
    std::vector<Values> rows = {{{"T1", "01-04-2024"}, {"T3", "Opening Balance"}, {"T8", "1000.00 Dr."}},
                                {{"T1", "10-04-2024"}, {"T3", "Hall Rent"}, {"T7", "500.00"}, {"T9", "Hall rent received"}},
                                {{"T1", "15-04-2024"}, {"T3", "Electricity"}, {"T5", "200.00"}, {"T9", "Bill of March"}},
                                {{"T1", "20-04-2024"}, {"T3", "Cash"}, {"T5", "50.00"}}};
    // The title and the period are added to each row, as the books stage them; the design reads
    // them from the rows and has no other source for them here.
    for (Values& r : rows)
        r.insert(head);
    const report::Document doc = layOutRows(QStringLiteral("books/designs/crtAccountStatementDOS.json"), rows);
    const auto top = [&](const char* t) { return inkNamed(doc, QLatin1String(t)).top(); };
    // The step from the opening line to the first entry serves as the measure for the rest. With
    // narrations under the second and third entries the last date stands five steps down, 5 x 4.5
    // = 22.5 below the first.
    const double line = top("10-04-2024") - top("01-04-2024");
    EXPECT_NEAR(line, 4.5, 1e-6) << "the opening line takes no room for items it has not";
    EXPECT_NEAR(top("Hall rent received") - top("10-04-2024"), line, 1e-6);
    EXPECT_NEAR(top("15-04-2024") - top("Hall rent received"), line, 1e-6);
    EXPECT_NEAR(top("Bill of March") - top("15-04-2024"), line, 1e-6);
    EXPECT_NEAR(top("20-04-2024") - top("Bill of March"), line, 1e-6);
    EXPECT_TRUE(overprints(doc).isEmpty()) << overprints(doc).join(u'\n').toStdString();
}

// Each charge of the purchase bill once, its amount beside it; long item,
// company and remark texts wrap in their columns, whole.
TEST(PrintedPages, ThePurchaseBillPrintsEachChargeOnceAndWrapsLongTexts)
{
    registerReportHandlers();
    // M2 and M15 both list the charges, M2 with the discount's working and M15 without it. A
    // design that printed both would show each charge twice. The leading carriage return leaves
    // the first line of each of these texts empty.
    const Values bill = {{"M2", "\r(+) Freight and Cartage\r(-) Discount  (12000.00 x 2.5%)"},
                         {"M15", "\r(+) Freight and Cartage\r(-) Discount"},
                         {"M3", "\r350.00\r300.00"}, {"T26", "12000.00"}, {"T27", "50.00"}, {"T28", "12050.00"}};
    // The first line carries three texts too long for their columns and the second only short
    // ones, so the position of the second shows how far the first has grown.
    std::vector<Values> lines = {{{"N1", 0.0}, {"T15", "Hymn Book (Malayalam, large print edition)"},
                                  {"T35", "Kerala Catholic Bishops Council Publications"},
                                  {"T16", "Delivered to the parish hall store room"}, {"T17", "12"}, {"T18", "1000.00"}},
                                 {{"N1", 1.0}, {"T15", "Candle"}, {"T17", "2"}, {"T18", "40.00"}}};
    for (Values& l : lines)
        l.insert(bill);
    const report::Document doc = layOutRows(QStringLiteral("accounts/designs/Sales_Bill1.json"), lines);
    QStringList texts;
    // A wrapped text holds a line break at each turn. Putting a space in its place restores the
    // staged wording, so that a whole text can be compared whatever the width at which it wrapped.
    for (const QString& t : doc.texts(0))
        texts << QString(t).replace(u'\n', u' ');
    // Counts within the joined page, because several charges share one text and a search for whole
    // texts would not find a single charge.
    EXPECT_EQ(texts.join(u'|').count(QStringLiteral("Freight and Cartage")), 1) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.join(u'|').count(QStringLiteral("Discount")), 1);
    for (const char* whole : {"Hymn Book (Malayalam, large print edition)", "Kerala Catholic Bishops Council Publications",
                              "Delivered to the parish hall store room"})
        EXPECT_TRUE(texts.contains(QLatin1String(whole))) << whole << "\n" << texts.join(u'|').toStdString();
    for (const QString& t : texts)
        EXPECT_FALSE(t.contains(u'…')) << t.toStdString();
    // The second line stands below all of the first's wrapped texts.
    EXPECT_GT(inkNamed(doc, "Candle").top(), inkNamed(doc, "12").top() + 5);
    // Sr. counts the lines from 1, whatever grid rows they were staged from.
    const QString joined = texts.join(u'|');
    // N1 is staged as 0 and 1 while the page must show 1 and 2. The bars on both sides tie the
    // number to the text just before the item, so that a 1 elsewhere on the page does not satisfy
    // the check.
    EXPECT_TRUE(joined.contains(QStringLiteral("|1|Hymn Book")) && joined.contains(QStringLiteral("|2|Candle"))) << joined.toStdString();
    EXPECT_FALSE(joined.contains(QStringLiteral("|0|Hymn Book")));
    const QStringList over = overprints(doc);
    EXPECT_TRUE(over.isEmpty()) << over.join(u'\n').toStdString();
}

TEST(PrintedPages, TheInterestPayableTotalStandsUnderItsOwnColumn)
{
    report::Design d;
    // The payable total is given a value of its own, unlike T4 and T11 which are both 41.10, so
    // that looking it up by its text can only find the total.
    const report::Document doc = layOut(QStringLiteral("books/designs/crtInterestCalculationOnBalance.json"),
                                        {{"T1", "01-04-2024"}, {"T2", "5000.00 Dr."}, {"T3", "30"}, {"T4", "41.10"},
                                         {"T11", "41.10"}, {"T12", "12,34,567.89"}}, &d);
    const QRectF receivable = inkNamed(doc, "Int. Receivable"), payable = inkNamed(doc, "Int. Payble");
    const QRectF caption = inkNamed(doc, "Interest Payble :"), total = inkNamed(doc, "12,34,567.89");
    ASSERT_FALSE(receivable.isEmpty() || payable.isEmpty() || caption.isEmpty() || total.isEmpty());
    // Right edges are compared because the figures and their caption are set to the right; their
    // left edges depend on the length of each text.
    EXPECT_NEAR(total.right(), payable.right(), 0.1);
    EXPECT_GT(total.left(), receivable.right());
    EXPECT_LT(caption.right(), total.left());
}

TEST(PrintedPages, TheGroupedTrialBalancePrintsNoGroupWithoutAHeading)
{
    // The window's grid ends with the difference in opening balances and an
    // empty row, neither in a group.
    const Values totals = {{"T17", "CLOSING TRIAL BALANCE (Group Wise)"}, {"T11", "2869.10"}, {"T12", "2869.10"}};
    // T4 is the heading the rows are grouped by. The last two rows have it empty: the first of
    // them still has something to print, the second has nothing.
    std::vector<Values> rows = {
        {{"T4", "Cash"}, {"T1", "Cash"}, {"T2", "1620.35"}, {"N2", 1620.35}, {"N3", 0.0}},
        {{"T4", ""}, {"T1", "Difference in Op. Balances"}, {"T3", "1249.75"}, {"N2", 0.0}, {"N3", 1249.75}},
        {{"T4", ""}, {"T1", ""}, {"N2", 0.0}, {"N3", 0.0}}};
    for (Values& r : rows)
        r.insert(totals);
    const QStringList texts = layOutRows(QStringLiteral("books/designs/crtTrialBalanceGrouped.json"), rows).texts(0);
    // The letterhead and the captions are dropped by starting at the first "Cash", which is the
    // group's heading; the account of the same name follows it.
    const QStringList body = texts.mid(texts.indexOf(QStringLiteral("Cash")));
    // The whole rest of the page is compared in order. After the heading and the account's own
    // 1620.35 come the group's sums, 1620.35 and 0.00. The difference then stands without heading
    // or sums, and the empty row leaves no trace before the total. A needless group would show as
    // an extra 0.00 here.
    EXPECT_EQ(body, QStringList({"Cash", "Cash", "1620.35", "1620.35", "0.00", "Difference in Op. Balances", "1249.75", "Total",
                                 "2869.10", "2869.10", "Page 1 of 1"}))
        << body.join(u'|').toStdString();
}

TEST(PrintedPages, TheBillPrintsEachLinesAmountFromItsQuantityAndRate)
{
    registerReportHandlers();
    // The three lines cover a whole quantity, a fractional one and none: 12 x 1250.00 = 15000.00,
    // 2.5 x 40.00 = 100.00, and no amount for the last. No amount is staged, so what is printed
    // must have been calculated.
    const std::vector<Values> lines = {{{"N1", 0.0}, {"T15", "Hymn Book"}, {"T17", "12"}, {"T18", "1250.00"}},
                                       {{"N1", 2.0}, {"T15", "Candle"}, {"T17", "2.5"}, {"T18", "40.00"}},
                                       {{"N1", 3.0}, {"T15", "Note"}, {"T17", ""}, {"T18", "5.00"}}};
    const report::Document doc = layOutRows(QStringLiteral("accounts/designs/Sales_Bill1.json"), lines);
    const QStringList texts = doc.texts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Amount")));
    // Takes an item's text and the three after it, which on this bill are quantity, rate and
    // amount. It relies on the page listing its texts along each line.
    const auto row = [&](const char* item) { return texts.mid(texts.indexOf(QLatin1String(item)), 4); };
    EXPECT_EQ(row("Hymn Book"), QStringList({"Hymn Book", "12", "1250.00", "15000.00"}));
    EXPECT_EQ(row("Candle"), QStringList({"Candle", "2.5", "40.00", "100.00"}));
    // Without quantity and amount the rate is followed at once by the footer's "Total Qty". Empty
    // texts do not appear in the list, so a blank printed as 0.00 would push that caption out of
    // place.
    EXPECT_EQ(texts.mid(texts.indexOf(QLatin1String("Note")), 3), QStringList({"Note", "5.00", "Total Qty"}))
        << "no quantity, no amount";
    EXPECT_FALSE(texts.contains(QStringLiteral("0.00")));
}

TEST(PrintedPages, TheDayBookCumCashBookCaptionsItsColumnsAsTheWindowDoes)
{
    const report::Document doc = layOut(QStringLiteral("books/designs/DayBookCumCashBook.json"),
                                        {{"M8", "Harvest festival"}, {"T2", "Receipt"}, {"T3", "12,34,567.89"},
                                         {"M9", "Electricity"}, {"T7", "Payment"}, {"T9", "1,250.00"}});
    const QStringList texts = doc.texts(0);
    const qsizetype from = texts.indexOf(QStringLiteral("Receipts"));
    EXPECT_EQ(texts.mid(from, 10), QStringList({"Receipts", "Payments", "Particulars", "Type", "Cash", "Amount", "Particulars",
                                                "Type", "Cash", "Amount"}));
    // Each caption stands over its column: the left cash and the right amount.
    std::vector<QRectF> captions;
    // Collected in the order the page draws them: left Cash, left Amount, right Cash, right
    // Amount. That is why index 0 is compared with the left cash figure and index 3 with the right
    // amount.
    for (const Element& e : doc.page(0).elements)
        if (e.kind == Element::Text && (doc.textOf(e, 0) == QLatin1String("Cash") || doc.textOf(e, 0) == QLatin1String("Amount")))
            captions.push_back(inkOf(doc, 0, e).front());
    // Has to be an ASSERT, because the next lines index the list and would read past its end if a
    // caption were missing.
    ASSERT_EQ(captions.size(), 4u);
    EXPECT_NEAR(captions[0].right(), inkNamed(doc, "12,34,567.89").right(), 0.1);
    EXPECT_NEAR(captions[3].right(), inkNamed(doc, "1,250.00").right(), 0.1);
}

// However many entries a day has, the day's closing rows (totals, rules,
// the "=====" pair) go on the page of its last entry: no page is printed
// with nothing but the letterhead, the captions and a closing rule.
TEST(PrintedPages, TheDayBookCumCashBookPrintsNoPageWithoutAnEntry)
{
    int pagesSeen = 1;
    // Adding one entry at a time moves the page break through the closing rows one place after
    // another. The rows staged go from 9 for one entry (2 opening, 1 entry, 6 closing) to 98 for
    // ninety.
    for (int entries = 1; entries <= 90; ++entries) {
        std::vector<Values> rows;
        const auto add = [&](Values v, bool closing) {
            // Numbers the rows from 1 in the order they are staged. The size is read before the
            // row is added, so the first row gets 0 + 1.
            v.insert(QStringLiteral("N1"), double(rows.size() + 1));
            v.insert(QStringLiteral("T16"), QStringLiteral("DAY BOOK CUM CASH BOOK FROM 01-05-2024 TO 01-05-2024"));
            // N2 is set on the closing rows only and stays empty on the others. It is the only
            // staged mark that sets them apart, so a closing row added without it would look like
            // an entry to the design.
            if (closing)
                v.insert(QStringLiteral("N2"), 1.0);
            rows.push_back(v);
        };
        add({{"M8", "Date:  01-05-2024"}, {"M9", "Date:  01-05-2024"}}, false);
        add({}, false);
        for (int i = 1; i <= entries; ++i)
            add({{"M8", QStringLiteral("Entry %1").arg(i)}, {"T2", "Rcpt"}, {"T4", "100.00"}, {"T5", "|"}}, false);
        // The closing part begins and ends with a blank row. Such rows take part in paging like
        // the others, and a blank one left over alone could otherwise start a page of its own.
        add({}, true);
        add({{"T3", "------------"}, {"T4", "------------"}}, true);
        add({{"T2", "Total:"}, {"T4", "9000.00"}, {"T7", "Total:"}}, true);
        add({{"T2", "Grand Total"}, {"T4", "9000.00"}, {"T7", "Grand Total"}}, true);
        add({{"M8", "=================="}, {"M9", "=================="}, {"T4", "========="}, {"T9", "========="}}, true);
        add({}, true);
        const report::Document doc = layOutRows(QStringLiteral("books/designs/crtDayBookDetailed.json"), rows);
        pagesSeen = std::max(pagesSeen, doc.pageCount());
        // All pages are examined, not just the last, so a page without entries is reported
        // wherever it falls.
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QString page = doc.texts(p).join(u'|');
            EXPECT_TRUE(page.contains(QStringLiteral("Entry "))) << entries << " entries, page " << p + 1 << ": "
                                                                 << page.toStdString();
        }
        if (const QString dir = qEnvironmentVariable("PALVO_PAGES_DIR"); !dir.isEmpty() && entries == 29)
            for (int p = 0; p < doc.pageCount(); ++p)
                report::renderPage(doc, p, 80).save(dir + QStringLiteral("/daybook-cum-cash-%1.png").arg(p + 1));
        // The last page must hold the last entry together with the totals and the double rule. The
        // bar after the number keeps "Entry 1" from being satisfied by "Entry 10".
        const QString last = doc.texts(doc.pageCount() - 1).join(u'|');
        EXPECT_TRUE(last.contains(QStringLiteral("Entry %1|").arg(entries)) && last.contains(QStringLiteral("Grand Total"))
                    && last.contains(QStringLiteral("==================")))
            << entries << ": " << last.toStdString();
    }
    // Shows that the loop reached long books; had everything fitted on one page, the checks above
    // would have proved nothing about page breaks.
    EXPECT_GE(pagesSeen, 3);   // the entries ran over pages, a break fell at every place of the closing rows
}

// The pages a bank, a parent or an auditor reads, laid out over the longest
// values they take: every value whole (wrapped where it is long), each
// caption printed once, nothing drawn over another. PALVO_PAGES_DIR, when
// set, receives each page as a picture to look at.
TEST(PrintedPages, TheLongestRealValuesPrintWhole)
{
    registerReportHandlers();
    const QString church = QStringLiteral("St. Mary's Forane Church and Parish Hall Trust, Kuravilangad");
    // Made from the same figure that the cheque stages in T17, so the words and the number on the
    // page belong together.
    const QString words = AmountInWords(QStringLiteral("98765432.19"));
    // In each case, whole lists values that must be readable in full, though they may wrap, and
    // once lists texts that may occur a single time in the document, counted also as part of a
    // longer text.
    const struct {
        const char* design;
        std::vector<Values> rows;
        QStringList whole;
        QStringList once;
    } cases[] = {
        {"accounts/designs/Cheque.json",
         {{{"N1", 1.0}, {"T15", "000123456789"}, {"T23", "28-12-2026"},
           {"T16", "Kerala State Electricity Board Limited, Electrical Section Kuravilangad North"},
           {"T17", "98765432.19"}, {"T18", "67012345678901234"}, {"T30", "SB A/c 0123456789012345, State Bank of India"},
           {"M1", words}, {"c1", church}}},
         {church, "Kerala State Electricity Board Limited, Electrical Section Kuravilangad North", words, "98765432.19",
          "000123456789", "28-12-2026", "SB A/c 0123456789012345, State Bank of India", "Authorised Signatory"},
         {"Rupees"}},
        {"books/designs/crtCapitalLedger.json",
         {{{"T8", "Partner A"}, {"T16", "Account of Partner A From "}, {"T17", "01-04-2024 To 31-03-2025"},
           {"T1", "01-06-2024"}, {"T2", "Online Trf"}, {"T3", "Kerala State Electricity Board"}, {"N2", 1234567.89},
           {"N3", 0.0}, {"T7", "12,34,567.89 Dr."}, {"T6", "Current charges for the parish hall, April"},
           {"T11", "Cl. Bal.: 12,34,567.89 Dr."}}},
         {"Online Trf", "Kerala State Electricity Board", "Current charges for the parish hall, April"},
         {"Date", "Type", "Name", "Long Narration", "Debit", "Credit", "Balance"}},
        {"books/designs/crtLedger2.json",
         {{{"T1", "01-06-2024"}, {"T2", "Online Trf"}, {"T3", "Kerala State Electricity Board"}, {"T4", "12,34,567.89"}},
          {{"T1", "02-06-2024"}, {"T2", "Fees Receipt"}, {"T3", "St Joseph's School"}, {"T5", "1,500.00"}},
          {{"T1", "03-06-2024"}, {"T2", "Withdrawl"}, {"T3", "Cash"}, {"T5", "500.00"}}},
         {"Online Trf", "Fees Receipt", "Withdrawl"}, {"Type"}},
        {"books/designs/crtAccountStatementDOS.json",
         {{{"T1", "01-06-2024"}, {"T2", "Online Trf"}, {"T3", "Kerala State Electricity Board"}, {"T5", "12,34,567.89"}},
          {{"T1", "02-06-2024"}, {"T2", "Chq Issd"}, {"T3", "Bank Exp."}, {"T7", "1,500.00"}}},
         {"Online Trf", "Chq Issd"}, {"Type"}},
        {"books/designs/crtCashBook.json",
         {{{"FromDate", vb::MakeDate(2024, 6, 1)}, {"T2", "Fees Receipt"}, {"T3", "St Joseph's School"}, {"N2", 1500.0}}},
         {"Fees Receipt"}, {"Type"}},
        {"school/designs/crtReceiptBook.json",
         {{{"N1", 1.0}, {"T1", "01-06-2024"}, {"T2", "10234"}, {"T3", "Anna Mariya Thomas Chirayil"},
           {"T4", "Thomas Kuriakose Mathew Chirayil"}, {"T5", "Standard XII"}, {"T6", "B"}, {"T7", "ADM/2024/0123"},
           {"T8", "123"}, {"N2", 12345.5}}},
         {"Anna Mariya Thomas Chirayil", "Thomas Kuriakose Mathew Chirayil", "Standard XII", "ADM/2024/0123", "10234"},
         {"Father"}},
    };
    for (const auto& c : cases) {
        const report::Document doc = layOutRows(QLatin1String(c.design), c.rows);
        QStringList texts;
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const QString& t : doc.texts(p))
                texts << t;
        const QString all = texts.join(u'|');
        // Line breaks and spaces are taken out of both the page and the expected value, so it does
        // not matter where a value wrapped. "Electricity" broken before "Board" still reads as
        // ElectricityBoard. The bars stay, so a value must lie within one text and cannot be
        // pieced together from two neighbours.
        QString joined = all;
        joined.replace(u'\n', QString());
        joined.remove(u' ');
        for (const QString& w : c.whole)
            EXPECT_TRUE(joined.contains(QString(w).remove(u' '))) << c.design << ": " << w.toStdString() << " not whole\n"
                                                                  << all.toStdString();
        for (const QString& t : texts)
            EXPECT_FALSE(t.contains(u'…')) << c.design << ": " << t.toStdString();
        // Counts in the text as printed, not in the one without spaces, where words run together
        // could make up a caption that is not there.
        for (const QString& o : c.once)
            EXPECT_EQ(all.count(o), 1) << c.design << ": " << o.toStdString() << "\n" << all.toStdString();
        const QStringList over = overprints(doc);
        EXPECT_TRUE(over.isEmpty()) << c.design << "\n" << over.join(u'\n').toStdString();
        // Saves a picture of the first page under the design's base name, Cheque.png for example.
        if (const QString dir = qEnvironmentVariable("PALVO_PAGES_DIR"); !dir.isEmpty())
            report::renderPage(doc, 0, 110).save(dir + u'/' + QFileInfo(QLatin1String(c.design)).baseName() + QStringLiteral(".png"));
    }
}

TEST(PrintedPages, APdfOfTheBalanceSheetHoldsItsWordsAsTyped)
{
    // The check needs an outside program to read the PDF back, so a machine without it skips the
    // test and does not fail it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const report::Document doc = layOut(QStringLiteral("books/designs/crtBalanceSheet.json"),
                                        {{"c1", "St Joseph's Church"}, {"T4", "Offertory"}, {"T5", "1,250.00"},
                                         {"T1", "Staff Advance"}, {"T3", "500.00"}});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QString error;
    // Asserted with the writer's own message, because without a file the program below would only
    // report that it found nothing to read.
    ASSERT_TRUE(report::writePdf(doc, pdf, &error)) << error.toStdString();
    QProcess p;
    // The dash sends the extracted text to standard output, where it can be read once the program
    // has ended; no second file is needed.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Waits up to 30 seconds. It also fails when the program could not be started, so an empty
    // output is not mistaken for a PDF without words.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The words can be read back only if the PDF holds them as characters and not merely as
    // shapes. The church's name also tests that the apostrophe comes back as it was typed.
    for (const char* word : {"Offertory", "Staff Advance", "St Joseph's Church"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << "\n" << text.toStdString();
}

} // namespace
} // namespace palvo::test::books
