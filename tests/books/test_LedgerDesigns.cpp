// The four designs of the ledger and the cash books rendered to PDF over the
// rows their prints stage, and read back as text.

#include "LedgerFixture.h"

#include "books/frmCashBook.h"
#include "books/frmHandyCashBook.h"
#include "books/frmLedger2.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/report/RecordsetSource.h"
#include "platform/report/Report.h"
#include "reports/ReportDesigns.h"

#include <QComboBox>
#include <QProcess>
#include <QStandardPaths>

namespace palvo::test::books {
namespace {

// Drives a ledger or cash-book window through its own controls, renders the design that belongs to
// its print, and looks for fragments in the text of the PDF. build opens the window, sets the
// period, picks the account and clicks OK. The test then clicks Print, which must come before
// pdfText, because pdfText draws the named design over the rows it finds in the given database.
// expectAll reports every missing fragment together with the whole text instead of stopping at the
// first. Both tests are skipped where pdftotext cannot be found.
class LedgerDesigns : public LedgerTest {
protected:
    QString pdfText(const QString& design, dao::Database& staging)
    {
        return books::pdfText(design, staging, programFolder.path());
    }
    template <class T>
    T* build(const QString& form, const QString& account, const QDateTime& from, const QDateTime& to)
    {
        auto* w = openWindow<T>(form);
        setPeriod(w->dtpFromDate, w->dtpToDate, from, to);
        // findText gives -1 for a name the list does not hold, and the box is then left without an
        // account, so the name passed in must match the list's text exactly.
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(account));
        w->cmdOK->click();
        return w;
    }
    static void expectAll(const QString& text, const QStringList& parts)
    {
        for (const QString& p : parts)
            EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
    }
};

TEST_F(LedgerDesigns, TheLedgerInBothFormats)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    auto* w = build<frmLedger2>(QStringLiteral("frmLedger2"), QStringLiteral("Ram Traders"), day(2024, 5, 1), day(2024, 6, 30));
    w->cmdPrint->click();
    const QStringList parts{"St Mark's", "Account of Ram Traders Pune", "From 01-05-2024 To 30-06-2024", "Ph. 2345 (M.) = 98765",
                            "02-05-2024", "({Amt:950 + CD:50})", "2,000.00 Dr.", "1,650.00 Dr.", "Cl. Bal.: 1,650.00 Dr.", "350.00",
                            "1,000.00 Dr."};
    expectAll(pdfText(QStringLiteral("crtLedger2.json"), db()), parts);
    // With this ticked the same window prints through Ledger.json, whose rows are read from
    // CompanyListDatabase instead of db(). The account is not built again between the two prints,
    // so both formats have to show the same fragments.
    w->chkOpenSource->setValue(forms::vbChecked);
    w->cmdPrint->click();
    expectAll(pdfText(QStringLiteral("Ledger.json"), *connections().CompanyListDatabase), parts);
}

TEST_F(LedgerDesigns, TheCashBookAndTheHandyCashBook)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    auto* c = build<frmCashBook>(QStringLiteral("frmCashBook"), QStringLiteral("Cash"), day(2024, 5, 1), day(2024, 5, 31));
    c->cmdPrint->click();
    expectAll(pdfText(QStringLiteral("crtCashBook.json"), db()),
              {"Account of Cash From 01-05-2024 To 31-05-2024", "Op. Bal. = 0.00 Cr.", "01-05-2024", "Electricity", "Rent",
               "(Bills)", "950.00", "1450.00 Cr.", "1000.00", "1950.00"});
    auto* h = build<frmHandyCashBook>(QStringLiteral("frmHandyCashBook"), QStringLiteral("Cash"), day(2024, 5, 1), day(2024, 5, 1));
    h->cmdPrint->click();
    expectAll(pdfText(QStringLiteral("crtHandyCashBook.json"), db()),
              {"CASH BOOK FROM 01-05-2024", "01-05-2024", "Opening Balance", "Receipt", "500.00", "Payment", "1000.00",
               "Closing Balance", "Total Dr. Side", "Total Cr. Side", "------------------"});
}

} // namespace
} // namespace palvo::test::books
