#pragma once

// A small ledger-like staging table and a design over it with groups, totals
// and page breaks, shared by the layout, PDF and viewer tests.

#include "support/ScriptedDialogs.h"
#include "platform/report/Report.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Date.h"
#include "platform/vb/Variant.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace palvo::report::test {

// Columns as the staging table names them.
inline DataSet ledgerRows()
{
    DataSet d({QStringLiteral("FromDate"), QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("N1"),
               QStringLiteral("N2"), QStringLiteral("c1"), QStringLiteral("T16")});
    struct R { int day; const char* account; const char* narration; double dr, cr; };
    const R rows[] = {
        {1, "Cash", "Opening", 1000, 0},   {2, "Cash", "Sale", 250.5, 0},     {3, "Cash", "Tea", 0, 40},
        {4, "Cash", "Stamps", 0, 12.25},   {5, "Cash", "Deposit", 0, 500},
        {1, "Bank", "Cheque 101", 0, 1500}, {2, "Bank", "Cheque 102", 0, 220}, {3, "Bank", "Interest", 35, 0},
        {4, "Bank", "Deposit", 500, 0},     {5, "Bank", "Cheque 103", 0, 80},  {6, "Bank", "Cheque 104", 0, 95},
        {7, "Bank", "Charges", 0, 10},      {8, "Bank", "Transfer", 2000, 0},  {9, "Bank", "Cheque 105", 0, 300},
        {10, "Bank", "Cheque 106", 0, 45},  {11, "Bank", "Cheque 107", 0, 60}, {12, "Bank", "Refund", 15, 0},
        {1, "Rent", "April", 1200, 0},      {2, "Rent", "May", 1200, 0},       {3, "Rent", "June", 1200, 0},
    };
    for (const R& r : rows)
        d.addRow({vb::MakeDate(2024, 4, r.day), QString::fromLatin1(r.account), QString::fromLatin1(r.narration),
                  r.dr, r.cr, QStringLiteral("Grace Church"), QStringLiteral("Ledger Test")});
    return d;
}

// A 148 x 105 mm sheet: 13 rows fit the body, so the 20 rows, their group
// headers and footers and the report footer take three pages:
//   1: Cash (5 rows, footer), Bank header and its rows 1-4
//   2: Bank header again, rows 5-12, Bank footer, Rent header and row 1
//   3: Rent header again, rows 2-3, Rent footer, the grand totals
inline Design ledgerDesign()
{
    Design d;
    d.name = QStringLiteral("crtLedgerTest");
    d.page.size = QPageSize::Custom;
    d.page.customSize = QSizeF(148, 105);
    d.page.margins = QMarginsF(10, 10, 10, 10);
    const QString money = QStringLiteral("#,##0.00");
    d.pageHeader = band(14, {
        field({0, 0, 128, 5}, QStringLiteral("c1"), {}, HAlign::Center).bold().size(10),
        field({0, 5, 128, 4}, QStringLiteral("T16"), {}, HAlign::Center),
        text({0, 9, 20, 5}, QStringLiteral("Date")).bold(),
        text({22, 9, 56, 5}, QStringLiteral("Narration")).bold(),
        text({80, 9, 23, 5}, QStringLiteral("Debit"), HAlign::Right).bold(),
        text({105, 9, 23, 5}, QStringLiteral("Credit"), HAlign::Right).bold(),
        line({0, 14}, {128, 14}),
    });
    Group g = group(QStringLiteral("T1"),
                    band(6, {formula({0, 0, 128, 6}, [](const Row& r) -> QVariant {
                                 return QStringLiteral("Account: ") + r.value(QStringLiteral("T1")).toString();
                             }).bold()}),
                    band(6, {text({22, 0, 56, 6}, QStringLiteral("Account Total")).bold(),
                             total({80, 0, 23, 6}, QStringLiteral("N1"), money).bold(),
                             total({105, 0, 23, 6}, QStringLiteral("N2"), money).bold(),
                             line({80, 0.3}, {128, 0.3})}));
    g.repeatHeader = true;
    d.groups.push_back(g);
    d.detail = band(5, {
        field({0, 0, 20, 5}, QStringLiteral("FromDate")),
        field({22, 0, 56, 5}, QStringLiteral("T2")),
        field({80, 0, 23, 5}, QStringLiteral("N1"), money, HAlign::Right).zeroBlank(),
        field({105, 0, 23, 5}, QStringLiteral("N2"), money, HAlign::Right).zeroBlank(),
    });
    d.pageFooter = band(6, {
        text({0, 1, 20, 5}, QStringLiteral("Page total")),
        total({22, 1, 40, 5}, QStringLiteral("N1"), money, HAlign::Left, Aggregate::Sum, TotalScope::Page),
        pageNumber({0, 1, 128, 5}).size(7),
    });
    d.reportFooter = band(6, {
        text({22, 0, 56, 6}, QStringLiteral("Grand Total")).bold(),
        total({80, 0, 23, 6}, QStringLiteral("N1"), money).bold(),
        total({105, 0, 23, 6}, QStringLiteral("N2"), money).bold(),
    });
    return d;
}

// The texts each page of the ledger must show, in reading order.
inline std::vector<QStringList> ledgerPageTexts()
{
    return {
        {"Grace Church", "Ledger Test", "Account: Cash", "01-04-2024", "Opening", "1,000.00", "250.50", "12.25",
         "Account Total", "1,250.50", "552.25", "Account: Bank", "Cheque 101", "1,500.00", "Interest", "35.00",
         "Page total", "1,785.50", "Page 1 of 3"},
        {"Grace Church", "Account: Bank", "05-04-2024", "Cheque 103", "Transfer", "2,000.00", "Refund", "15.00",
         "Account Total", "2,550.00", "2,310.00", "Account: Rent", "April", "1,200.00", "Page total", "3,215.00",
         "Page 2 of 3"},
        {"Grace Church", "Account: Rent", "May", "June", "Account Total", "3,600.00", "Grand Total", "7,400.50",
         "2,862.25", "Page total", "2,400.00", "Page 3 of 3"},
    };
}

// Texts that must not be on a page (rows of other pages).
inline std::vector<QStringList> ledgerPageAbsent()
{
    return {{"Cheque 103", "Rent", "Grand Total"}, {"Opening", "May", "Grand Total"}, {"Opening", "Cheque 107"}};
}

// Checks that `texts` holds each of `expected`, in that order.
inline ::testing::AssertionResult containsInOrder(const QString& texts, const QStringList& expected)
{
    qsizetype at = 0;
    for (const QString& e : expected) {
        const qsizetype found = texts.indexOf(e, at);
        if (found < 0)
            return ::testing::AssertionFailure() << "missing (or out of order) \"" << e.toStdString() << "\" in:\n"
                                                 << texts.toStdString();
        at = found + e.size();
    }
    return ::testing::AssertionSuccess();
}

inline QString pdfTool(const char* name) { return QStandardPaths::findExecutable(QLatin1String(name)); }

// pdftotext of one page (1-based), in physical layout.
inline QString pdfPageText(const QString& pdf, int page)
{
    QProcess p;
    p.start(pdfTool("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                   QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfPageCount(const QString& pdf)
{
    QProcess p;
    p.start(pdfTool("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The shared scripted boxes; an accepted print dialog sends the printer's
// output to `printFile`, so that nothing reaches a real printer.
class Boxes : public palvo::test::ScriptedDialogs {
public:
    QString printFile;
    QSizeF paper;   // mm, as the print dialog was given it

    bool PrintDialog(QPrinter& printer) override
    {
        paper = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
        const bool ok = ScriptedDialogs::PrintDialog(printer);
        if (ok) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printFile);
        }
        return ok;
    }
};

} // namespace palvo::report::test
