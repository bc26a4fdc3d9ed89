/*
 * Drives the window that prints a voucher as a slip. SetUp stores two vouchers, the slip formats
 * of several kinds and a leftover row in the staging table. A test opens the window, fills in the
 * voucher's ID and calls LoadcboFormat, which lists the formats of that voucher's kind. The OK
 * button then stages the voucher and sends it to a preview or to the printer. The tests check the
 * list, the offer to define a missing format, both outputs and the refusal of a path outside the
 * program folder.
 */
#include "ReportsFixture.h"

#include "reports/frmDesign.h"
#include "controls/button/DrawnButton.h"
#include "reports/frmPrintBill.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::reports;

namespace {

class PrintSlip : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (IsSkipped())
            return;
        // PrintName differs from AccountName, so the slip's text tells which of the two was taken.
        org().Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, PrintName, City) "
                                     "Values (500, 'Electricity', 'MSEB Electricity Board', 'Pune')"));
        org().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, LongNarration, TotalAmount) "
                                     "Values (5, 'Payment', 17, ?, 'Bill for May', 1250)"),
                      {vb::MakeDate(2023, 5, 31)});
        // Voucher 5 gets two entries of 1250, a debit to account 500 and a credit to cash, so its
        // two sides balance.
        org().Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount) "
                                     "Values (5, ?, 'Payment', 500, 'Electricity', 'D', 1250)"),
                      {vb::MakeDate(2023, 5, 31)});
        org().Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount) "
                                     "Values (5, ?, 'Payment', 1, 'Cash', 'C', 1250)"),
                      {vb::MakeDate(2023, 5, 31)});
        // Voucher 6 is of a kind that has no row in Design, which is what the test of the missing
        // format needs.
        org().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (6, 'Contra', 1, ?)"),
                      {vb::MakeDate(2023, 6, 1)});
        // Slip B is stored before Slip A, and the default last, so the expected list cannot come
        // from the order of storing. The Receipt format must not turn up for a Payment voucher.
        format(1, QStringLiteral("Slip B"), QStringLiteral("Payment"), QStringLiteral("Reports\\SlipB.rpt"), "N");
        format(2, QStringLiteral("Slip A"), QStringLiteral("Payment"), QStringLiteral("Reports\\SlipA.rpt"), "N");
        format(3, QStringLiteral("Standard"), QStringLiteral("Payment"), QStringLiteral("Reports\\Standard.rpt"), "Y");
        format(4, QStringLiteral("Receipt Slip"), QStringLiteral("Receipt"), QStringLiteral("Reports\\R.rpt"), "Y");
        // Of the formats stored above, only Standard gets a design file here; the others are there
        // to be listed and chosen.
        writeDesign(QStringLiteral("Standard"), QStringLiteral("PAYMENT SLIP"),
                    {QStringLiteral("T10"), QStringLiteral("T1"), QStringLiteral("N1"), QStringLiteral("M7")});
        // What some other print left behind.
        stage(companyList(), QStringLiteral("Printing"), {{{QStringLiteral("T1"), QStringLiteral("left behind")}}});
    }

    // Adds one format. The last argument goes into SetDefault as "Y" or "N".
    void format(double id, const QString& name, const QString& kind, const QString& path, const char* isDefault)
    {
        companyList().Execute(QStringLiteral("Insert Into Design (DesignID, DesignName, TransactionType, Path, SetDefault) "
                                             "Values (?, ?, ?, ?, ?)"),
                              {id, name, kind, path, QString::fromLatin1(isDefault)});
    }

    // Plays the part of the window's opener: given an ID, it fills the text box first and then has
    // the formats listed, since the list depends on the voucher found there. Without an ID the
    // window is returned as it loaded.
    frmPrintBill* open(const QString& voucherId = {})
    {
        auto* w = dynamic_cast<frmPrintBill*>(forms::openForm(QStringLiteral("frmPrintBill")));
        settle();
        if (w && !voucherId.isEmpty()) {
            w->txtVoucherID->setText(voucherId);
            w->LoadcboFormat();
        }
        return w;
    }
    static QStringList formats(const frmPrintBill* w)
    {
        QStringList out;
        for (int i = 0; i < w->cboFormat->count(); ++i)
            out << w->cboFormat->itemText(i);
        return out;
    }
    // Returns the first visible viewer that is a window of its own, or null when there is none.
    // Call settle() after the click, so that a preview has had time to appear.
    static report::ReportViewer* preview()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<report::ReportViewer*>(w); v && v->isVisible())
                return v;
        return nullptr;
    }
};

} // namespace

TEST_F(PrintSlip, ListsTheFormatsOfTheVouchersKindDefaultFirst)
{
    frmPrintBill* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->headerText(), QStringLiteral("PRINT SLIP"));
    // "Text1" until an opener fills it: nothing listed, no box.
    EXPECT_EQ(w->txtVoucherID->text(), QStringLiteral("Text1"));
    EXPECT_EQ(w->cboFormat->count(), 0);
    EXPECT_TRUE(w->optPrintPreview->isChecked());
    EXPECT_EQ(w->cmdOK->Caption(), QStringLiteral("&OK"));

    w->txtVoucherID->setText(QStringLiteral("5"));
    w->LoadcboFormat();
    // The format marked "Y" comes first, then the others by name.
    EXPECT_EQ(formats(w), QStringList({"Standard", "Slip A", "Slip B"}));
    EXPECT_EQ(w->cboFormat->currentText(), QStringLiteral("Standard"));
    EXPECT_EQ(w->txtPath->text(), QStringLiteral("Reports\\Standard.rpt"));
    EXPECT_EQ(w->lblReportFileName->text(),
              QStringLiteral("Report File: ") + QDir::toNativeSeparators(programFolder.file(QStringLiteral("Reports/Standard.rpt"))));

    // Another choice lasts until the window is activated again.
    chooseComboItem(w->cboFormat, QStringLiteral("Slip B"));
    EXPECT_EQ(w->txtPath->text(), QStringLiteral("Reports\\SlipB.rpt"));
    forms::Form* other = forms::openForm(QStringLiteral("frmDesign"));
    settle();
    ASSERT_TRUE(other);
    // The other window has taken over as the active one, so showing this one again activates it.
    // Its list is then built anew, and Slip B gives way to the default.
    w->Show();
    settle();
    EXPECT_EQ(w->cboFormat->currentText(), QStringLiteral("Standard"));

    click(w->cmdClose);
    settle();
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPrintBill")).isEmpty());
}

TEST_F(PrintSlip, AKindWithoutFormatsOffersToDefineOne)
{
    frmPrintBill* w = open();
    w->txtVoucherID->setText(QStringLiteral("6"));
    // The question's full wording is queued together with the answer, before LoadcboFormat raises
    // the box. Its line breaks are single carriage returns.
    boxes.answer(QStringLiteral("No Report Format has been defined for Contra\rDefine a Bill Format in Utilities ---> "
                                "Report Builder Tool\r\rDo you wish to define it now"),
                 vb::vbNo);
    w->LoadcboFormat();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Define a new Format for Contra"));
    EXPECT_EQ(w->cboFormat->count(), 0);
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmDesign")).isEmpty());

    // The same call is repeated with Yes, and only now does the window for defining a format open.
    boxes.answer(vb::vbYes);
    w->LoadcboFormat();
    settle();
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmDesign")).size(), 1);
    // Defined meanwhile: the next listing has it.
    format(9, QStringLiteral("Contra Slip"), QStringLiteral("Contra"), QStringLiteral("Reports\\C.rpt"), "N");
    // No answer is queued for this call: with a format in place the question is not expected. The
    // single entry is listed although it is marked "N".
    w->LoadcboFormat();
    EXPECT_EQ(formats(w), QStringList({"Contra Slip"}));

    // The "Define" link opens a new bill-format window at each click.
    click(w->lblDefine);
    settle();
    // The window opened by the Yes above is still loaded, so one click on the link makes two.
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmDesign")).size(), 2);
}

TEST_F(PrintSlip, PreviewAndPrintShowTheVoucherNotWhatWasLeftInTheStagingTable)
{
    frmPrintBill* w = open(QStringLiteral("5"));
    ASSERT_TRUE(w);
    click(w->cmdOK);
    settle();
    report::ReportViewer* v = preview();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Print Bills"));
    const QString text = pdfText(*v->document());
    // Checks values from both tables of the voucher: its number 17, the account's print name, the
    // amount 1250 and the beginning of that amount in words.
    EXPECT_TRUE(containsInOrder(text, {"PAYMENT SLIP", "St Mark Church", "17", "MSEB Electricity Board", "1250",
                                       "Rupees One Thousand"}));
    EXPECT_FALSE(text.contains(QStringLiteral("left behind")));
    // The preview is removed so that a later call to preview() cannot find this one.
    delete v;

    // Options.OT9 "Y" preselects the printer.
    org().Execute(QStringLiteral("Update Options Set OT9 = 'Y'"));
    // The window is closed and opened again, so the changed option is read by a fresh window.
    w->Unload();
    settle();
    w = open(QStringLiteral("5"));
    EXPECT_TRUE(w->optPrint->isChecked());
    const QString pdf = out.filePath(QStringLiteral("printed.pdf"));
    // Sends print output to a PDF file that can be read back. It has to be in place before the
    // click, which prints at once.
    report::setPrintRedirect(pdf);
    click(w->cmdOK);
    settle();
    EXPECT_FALSE(preview());
    EXPECT_TRUE(containsInOrder(report::test::pdfPageText(pdf, 1), {"PAYMENT SLIP", "MSEB Electricity Board", "Cash"}));
}

TEST_F(PrintSlip, APathLeavingTheProgramFolderIsRefused)
{
    format(10, QStringLiteral("A Sneaky"), QStringLiteral("Receipt"), QStringLiteral("..\\..\\etc\\Standard.rpt"), "Y");
    // Voucher 5 becomes a Receipt, for which two formats are now marked as default. The new one
    // sorts first by name and is therefore the one selected.
    org().Execute(QStringLiteral("Update Voucher Set TransactionType = 'Receipt' Where VoucherID = 5"));
    frmPrintBill* w = open(QStringLiteral("5"));
    ASSERT_EQ(w->cboFormat->currentText(), QStringLiteral("A Sneaky"));
    // Two answers are queued because the OK button and the Edit link each refuse the path with a
    // box of their own.
    boxes.answer(vb::vbOK).answer(vb::vbOK);
    click(w->cmdOK);
    click(w->lblEdit);
    ASSERT_EQ(boxes.boxes().size(), 2);
    for (const ShownBox& b : boxes.boxes())
        EXPECT_TRUE(b.text.startsWith(QStringLiteral("Info No. : 75"))) << b.text.toStdString();
    EXPECT_FALSE(preview());
    // Nothing was staged for it either.
    auto rs = companyList().OpenRecordset(QStringLiteral("Select T1 From Printing"));
    // The row stored by SetUp is still there, so the path is refused before the staging table is
    // emptied for the voucher.
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("left behind"));
}
