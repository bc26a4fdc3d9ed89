/*
 * Prints one voucher through a report format chosen by the user. The window that opens this one
 * puts the voucher's number in the hidden txtVoucherID; on activation the formats for that
 * voucher's kind are listed, and choosing one puts its file path in txtPath. OK loads that file,
 * copies the voucher's lines with the letterhead into the Printing table, and runs the design over
 * those rows. Vouchers and accounts come from the organisation database, formats and staging rows
 * from the company-list database. Errors raised here are not caught here, apart from the rollback
 * in StageVoucher, which passes them on.
 */
#include "reports/frmPrintBill.h"

#include "reports/ReportDesigns.h"

#include "common/AmountInWords.h"
#include "controls/button/DrawnButton.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/MainWindow.h"
#include "common/ShowError.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/dao/Errors.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/report/DesignFile.h"
#include "platform/report/RecordsetSource.h"
#include "platform/report/Report.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Programs.h"
#include "platform/vb/vb.h"
#include "shell/ShellWindows.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace palvo {

using forms::dialogs;
using namespace vb;

namespace {

// A plain label dressed as a link; what it does is attached through its Click hook in the
// constructor.
QLabel* link(const QString& name, const QString& caption)
{
    auto* l = new QLabel(QStringLiteral("<u>%1</u>").arg(caption));
    l->setObjectName(name);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("color: #0000c0"));
    return l;
}

controls::DrawnButton* button(const QString& name, const QString& caption)
{
    auto* b = new controls::DrawnButton(caption);
    b->setObjectName(name);
    return b;
}

// Program folder + the stored relative path, as the label shows it.
QString reportFileName(const QString& path)
{
    // The argument is copied because replace changes a string in place. A stored "Bills\A4.rpt" is
    // joined as "Bills/A4.rpt" and then shown with the separators of the platform.
    return QDir::toNativeSeparators(sys::ProgramFolder() + u'/' + QString(path).replace(u'\\', u'/'));
}

} // namespace

frmPrintBill::frmPrintBill()
{
    setCaption(QStringLiteral("Print Slip"));
    createHeader(QStringLiteral("PRINT SLIP"));
    // "Text1" is not numeric, so until a caller puts a voucher number here LoadcboFormat stops
    // early with an empty list.
    txtVoucherID = new QLineEdit(QStringLiteral("Text1"), this);
    txtVoucherID->setObjectName(QStringLiteral("txtVoucherID"));
    txtVoucherID->hide();
    // Holds the stored relative path of the chosen format. OK and Edit both work from this box and
    // not from the label, which shows the full name.
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->hide();
    cboFormat = new QComboBox;
    cboFormat->setObjectName(QStringLiteral("cboFormat"));
    forms::setComboStyle(cboFormat, forms::ComboStyle::DropdownList);
    lblReportFileName = new QLabel(QStringLiteral("Report File: "));
    lblReportFileName->setObjectName(QStringLiteral("lblReportFileName"));
    lblReportFileName->setWordWrap(true);
    lblDefine = link(QStringLiteral("lblDefine"), QStringLiteral("Define"));
    lblEdit = link(QStringLiteral("lblEdit"), QStringLiteral("Edit"));
    optPrintPreview = new QRadioButton(QStringLiteral("Print Pre&view"));
    optPrintPreview->setObjectName(QStringLiteral("optPrintPreview"));
    optPrint = new QRadioButton(QStringLiteral("&Print"));
    optPrint->setObjectName(QStringLiteral("optPrint"));
    cmdOK = button(QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Format")), 0, 0);
    grid->addWidget(cboFormat, 0, 1);
    grid->addWidget(lblDefine, 0, 2);
    grid->addWidget(lblEdit, 0, 3);
    grid->addWidget(lblReportFileName, 1, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(optPrintPreview);
    options->addWidget(optPrint);
    options->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addLayout(grid);
    layout->addLayout(options);
    layout->addLayout(buttons);
    resize(460, 200);
    setTabOrder({cboFormat, optPrintPreview, optPrint, cmdOK, cmdClose});

    hooks(cboFormat).Click = [this] { chooseFormat(); };
    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    // Nothing is reloaded here: when the user comes back, Form_Activate lists the formats again
    // and picks up a new one.
    hooks(lblDefine).Click = [] {
        if (forms::Form* f = forms::newForm(QStringLiteral("frmDesign"))) {
            f->Load();
            f->Show();
        }
    };
    hooks(lblEdit).Click = [this] { lblEdit_Click(); };
}

void frmPrintBill::Form_Load()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize s = screen->size();
        // The window is centred, and the lower bound of 0 keeps its top left corner on a screen
        // smaller than itself. For a 460 pixel window on a 1920 pixel screen the left edge is
        // (1920 - 460) / 2 = 730, passed to Move as 10950.
        Move(std::max(0, (s.width() - width()) / 2) * 15.0, std::max(0, (s.height() - height()) / 2) * 15.0);
    }
    auto rs = require(connections().OrganisationDatabase).OpenRecordset(QStringLiteral("Select OT9 From Options"));
    // Only a stored "Y" preselects the printer; an empty Options table, a Null or another value
    // falls back to the preview.
    const bool printer = !rs->Eof() && rs->Fields("OT9").Value().toString() == u"Y";
    (printer ? optPrint : optPrintPreview)->setChecked(true);
}

// The formats are listed on activation and not at load, so a voucher number set after loading is
// seen. Each activation starts the choice again from the top of the list.
void frmPrintBill::Form_Activate()
{
    RegMDIChild(this);
    LoadcboFormat();
}

void frmPrintBill::LoadcboFormat()
{
    // The old list, path and label go first, so an early return below cannot leave a format of the
    // previous voucher behind.
    forms::Clear(cboFormat);
    txtPath->clear();
    lblReportFileName->setText(QStringLiteral("Report File: "));
    if (!IsNumeric(txtVoucherID->text()))
        return;
    auto voucher = require(connections().OrganisationDatabase)
                       .OpenRecordset(QStringLiteral("Select TransactionType From Voucher Where VoucherID = ?"),
                                      {Val(txtVoucherID->text())});
    if (voucher->Eof())
        Raise(dao::jet::NoCurrentRecord, QStringLiteral("No voucher has the number %1.").arg(txtVoucherID->text()));
    const QString kind = voucher->Fields("TransactionType").Value().toString();
    OpenCompanyListDatabase();
    // 'Y' sorts above 'N', so descending order puts the default first and the rest follow by name.
    // With A 'N', B 'Y' and C 'N' the list reads B, A, C, and index 0 preselects B.
    auto formats = require(connections().CompanyListDatabase)
                       .OpenRecordset(QStringLiteral("Select DesignName From Design Where TransactionType = ? "
                                                     "Order By SetDefault Desc, DesignName"),
                                      {kind});
    for (; !formats->Eof(); formats->MoveNext())
        forms::AddItem(cboFormat, formats->Fields("DesignName").Value().toString());
    if (forms::ListCount(cboFormat) > 0) {
        forms::setListIndex(cboFormat, 0);
        // Called directly so that txtPath and the label are filled for the preselected format
        // without waiting for a click.
        chooseFormat();
        return;
    }
    const QString prompt = QStringLiteral("No Report Format has been defined for ") + kind
        + QStringLiteral("\rDefine a Bill Format in Utilities ---> Report Builder Tool\r\rDo you wish to define it now");
    if (dialogs().MsgBox(prompt, vbInformation | vbYesNo, QStringLiteral("Define a new Format for ") + kind) == vbYes)
        openWindow(QStringLiteral("frmDesign"), Instance::Shared);
}

void frmPrintBill::chooseFormat()
{
    const QString name = cboFormat->currentText();
    OpenCompanyListDatabase();
    auto rs = require(connections().CompanyListDatabase)
                  .OpenRecordset(QStringLiteral("Select Path From Design Where DesignName = ?"), {name});
    // The format can be deleted in the builder after it was listed here; raising an error stops
    // the path of another format from being taken for this one.
    if (rs->Eof())
        Raise(dao::jet::NoCurrentRecord, QStringLiteral("The format \"%1\" is no longer defined.").arg(name));
    txtPath->setText(rs->Fields("Path").Value().toString());
    lblReportFileName->setText(QStringLiteral("Report File: ") + reportFileName(txtPath->text()));
}

// Fills Printing with one row per line of the voucher, the letterhead and voucher details repeated
// on each, so the design can read everything from a single table. A voucher without lines leaves
// the table empty.
void frmPrintBill::StageVoucher(double voucherId)
{
    dao::Database& org = require(connections().OrganisationDatabase);
    OpenCompanyListDatabase();
    dao::Database& list = require(connections().CompanyListDatabase);
    auto voucher = org.OpenRecordset(QStringLiteral("Select * From Voucher Where VoucherID = ?"), {voucherId});
    if (voucher->Eof())
        Raise(dao::jet::NoCurrentRecord, QStringLiteral("No voucher has the number %1.").arg(voucherId));
    // The five extra names fill C10, C11, C12, C13 and M1 in this order, right after the columns
    // of letterheadColumnList.
    const QVariantList company =
        letterheadValues(org, NoCompany::Blank, {QStringLiteral("DLNo1"), QStringLiteral("DLNo2"), QStringLiteral("SubName"),
                                                 QStringLiteral("DealsIn"), QStringLiteral("Stockist")});
    auto v = [&](const char* column) { return voucher->Fields(QString::fromLatin1(column)).Value(); };
    auto lines = org.OpenRecordset(QStringLiteral("Select * From Tran Where VoucherID = ?"), {voucherId});

    // Columns, question marks and values match by position alone, so a column added here needs its
    // mark and its value at the same place in the list below.
    const QString insert = QStringLiteral("Insert Into Printing (") + letterheadColumnList() +
                           QStringLiteral(", C10, C11, C12, C13, M1, "
                                          "T1, T2, T3, T4, T5, T6, T7, T8, T9, FromDate, T10, T19, T20, N1, N2, N3, M4, M7) "
                                          "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                          " ?, ?, ?, ?, ?, ?, ?, ?)");
    // Emptied and filled as one change, so two prints never mix their rows.
    list.BeginTrans();
    try {
        list.Execute(QStringLiteral("Delete From Printing"));
        for (; !lines->Eof(); lines->MoveNext()) {
            auto account = org.OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"),
                                             {lines->Fields("AccountID").Value()});
            // A line whose account is not found still gets its row: the address values become
            // Null, while the account name comes from the line itself.
            auto a = [&](const char* column) {
                return account->Eof() ? QVariant() : account->Fields(QString::fromLatin1(column)).Value();
            };
            const QVariant amount = lines->Fields("Amount").Value();
            // The date goes in twice, as text in T9 and as the stored value in FromDate. N1 is the
            // line's amount and N2 the voucher's total; the words in M7 spell the line's amount,
            // with a Null amount worded as 0 while N1 stays Null.
            list.Execute(insert, company + QVariantList{a("PrintName"), a("Address"),
                                  a("Address2"), a("City"), a("State"), lines->Fields("AccountName").Value(),
                                  lines->Fields("DC").Value(), lines->Fields("ShortNarration").Value(),
                                  FormatValue(v("Date"), QStringLiteral("dd-mmm-yyyy")), v("Date"), v("VchNo"),
                                  v("TransactionType"), v("PartyName"), amount, v("TotalAmount"), v("VoucherID"),
                                  v("LongNarration"), AmountInWords(IsNull(amount) ? QStringLiteral("0") : CStr(amount))});
        }
        list.CommitTrans();
    } catch (...) {
        // The rollback also undoes the Delete, so the rows of the previous print are back in
        // place, and the error goes on to the caller.
        list.Rollback();
        throw;
    }
}

void frmPrintBill::cmdOK_Click()
{
    // No index means the voucher's kind has no format or none was listed, so there is no path to
    // load.
    if (forms::ListIndex(cboFormat) < 0) {
        dialogs().MsgBox(QStringLiteral("Choose a Report Format to print."), vbInformation, QString());
        return;
    }
    // Checked before anything is staged: the path is typed by the user.
    report::Design design = loadReportFile(txtPath->text());
    StageVoucher(Val(txtVoucherID->text()));
    // Read back after StageVoucher has committed. The rows are shared and const, and the same set
    // serves the printer or the preview.
    auto rows = std::make_shared<const report::DataSet>(
        report::readStagingTable(require(connections().CompanyListDatabase), QStringLiteral("Printing")));
    if (optPrint->isChecked()) {
        report::run(design, rows, report::Destination::Printer);
        return;
    }
    // The title is set for the preview alone; a direct print returns before this point.
    design.title = QStringLiteral("Print Bills");
    report::run(design, rows, report::Destination::Preview);
}

void frmPrintBill::lblEdit_Click()
{
    // The designer gets the design file the format is read from, as one
    // argument with no shell between; a path leaving the program folder is
    // refused first.
    checkReportFilePath(txtPath->text());
    // The designer works on the file that designFileFor derives from the same txtPath OK prints
    // from, so a new choice of format changes both.
    sys::StartProgram(sys::ProgramFolder() + u'/' + billFormatDesignerFile(),
                      {report::designFileFor(sys::ProgramFolder(), txtPath->text())});
}

} // namespace palvo
