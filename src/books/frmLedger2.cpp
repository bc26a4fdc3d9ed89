/*
 * Builds the ledger of one account as a list of compact lines, then shows, totals and prints it.
 * Amounts run in whole paise, and a line holds only indexes to its texts in pool_; cellText makes
 * a cell's text when the list asks for it. A build goes from startBuild, which empties the list
 * and takes the opening balance, through addPasses, which appends the postings, to publish, which
 * gives the list its new row count. The list reads lines_ and pool_ directly, so the two must be
 * changed together and published afterwards.
 */
#include "books/frmLedger2.h"

#include "accounts/modMasterHandOff.h"
#include "books/AccountPostings.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modAccounts.h"
#include "common/modDateFunctions.h"
#include "common/modLookups.h"
#include "common/modMapped.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/ReadParts.h"
#include "platform/dao/dao.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>

#include <algorithm>
#include <atomic>
#include <exception>
#include <cmath>

namespace palvo {

using namespace books;
using dao::ReadParts;

namespace {

// Debit is the positive side and zero counts as debit: -12345 shows the amount of 12345 paise with
// Cr., and 0 shows Dr.
QString sided(qint64 paise) { return indianAmount(paise < 0 ? -paise : paise) + (paise >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr.")); }

// The pool's index of a column's text made from `key`: a long ledger repeats
// its kinds, names and particulars line after line, and the text of the last
// key is neither made nor looked up again.
struct Recent {
    QString key;
    quint32 index = 0;
    bool set = false;
};

template <typename Make>
quint32 pooled(TextPool& pool, Recent& recent, const QString& key, Make make)
{
    // A fresh key is empty, so without the set flag a first empty text would match it and take
    // index 0 without being added. Only the last key is remembered: the keys A, A, B, A ask the
    // pool three times.
    if (!recent.set || key != recent.key) {
        recent.index = pool.add(make());
        recent.key = key;
        recent.set = true;
    }
    return recent.index;
}

quint32 pooled(TextPool& pool, Recent& recent, const QString& text)
{
    return pooled(pool, recent, text, [&] { return text; });
}

} // namespace

frmLedger2::frmLedger2() : AccountBookFrame({QStringLiteral("LEDGER"), true, true, false, false})
{
    // The eight columns stand in the order of cases 0 to 7 in cellText. Voucher ID has width 0 and
    // is not seen, but its text must be there because voucherOfLine reads it.
    lv1->addColumnHeader(QStringLiteral("Date"), 1500);
    lv1->addColumnHeader(QStringLiteral("Type"), 1400);
    lv1->addColumnHeader(QStringLiteral("Voucher ID"), 0, forms::ModelListView::lvwColumnCenter);
    lv1->addColumnHeader(QStringLiteral("Name"), 3000);
    lv1->addColumnHeader(QStringLiteral("Remarks"), 4000);
    lv1->addColumnHeader(QStringLiteral("Debit"), 1500, forms::ModelListView::lvwColumnRight);
    lv1->addColumnHeader(QStringLiteral("Credit"), 1500, forms::ModelListView::lvwColumnRight);
    lv1->addColumnHeader(QStringLiteral("Balance"), 1800, forms::ModelListView::lvwColumnRight);
    lv1->lines()->setRows(0, [this](int r, int c) { return cellText(r, c); });

    txtOpBal = totalBox("txtOpBal");
    txtTotalDr = totalBox("txtTotalDr");
    txtTotalCr = totalBox("txtTotalCr");
    txtBalance = totalBox("txtBalance");
    chkLastYear = new forms::CheckBox(QStringLiteral("Pick Entries from Last year also"), this);
    chkLastYear->setObjectName(QStringLiteral("chkLastYear"));
    chkLastYear->hide();
    chkOpenSource = new forms::CheckBox(QStringLiteral("Print on My Open Source Format"), this);
    chkOpenSource->setObjectName(QStringLiteral("chkOpenSource"));
    lblReplacementBalance = new QLabel(this);
    lblReplacementBalance->setObjectName(QStringLiteral("lblReplacementBalance"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(72, 72);
    Image1->setScaledContents(true);
    auto* frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->hide();
    imgLogo = new QLabel(frame1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(64, 64));
    dtpToDate->setToolTip(QStringLiteral("Click to Choose End Date"));

    fraDisplayLedgerInformation = new QFrame(this);
    fraDisplayLedgerInformation->setObjectName(QStringLiteral("fraDisplayLedgerInformation"));
    auto* info = new QGridLayout(fraDisplayLedgerInformation);
    info->setContentsMargins(0, 0, 0, 0);
    info->addWidget(Image1, 0, 0, 3, 1);
    info->addWidget(label(QStringLiteral("Account Name"), fraDisplayLedgerInformation), 0, 1);
    info->addWidget(cboAccountName, 1, 1);
    // Under the account list, clear of it, its caption whole.
    info->addWidget(chkLastYear, 2, 1);
    chkLastYear->setMinimumWidth(chkLastYear->sizeHint().width());
    info->addWidget(label(QStringLiteral("Opening Balance"), fraDisplayLedgerInformation), 0, 3);
    info->addWidget(txtOpBal, 1, 3);
    info->addWidget(lblReplacementBalance, 1, 4);
    info->setColumnStretch(5, 1);
    topBand->insertWidget(1, fraDisplayLedgerInformation);
    bottomBand->addWidget(chkOpenSource);
    bottomBand->addStretch(1);
    bottomBand->addWidget(label(QStringLiteral("Total Dr.")));
    bottomBand->addWidget(txtTotalDr);
    bottomBand->addWidget(label(QStringLiteral("Total Cr.")));
    bottomBand->addWidget(txtTotalCr);
    bottomBand->addWidget(label(QStringLiteral("Balance")));
    bottomBand->addWidget(txtBalance);
    // Periods and headings as the frame gives them; the period reads "From" and "To" here.
    for (QLabel* l : periodPanel->findChildren<QLabel*>())
        l->setText(l->text().startsWith(QLatin1String("From")) ? QStringLiteral("From") : QStringLiteral("To"));

    setTabOrder({cboAccountName, chkLastYear, txtFromDate, txtDate, cmdOK, lv1, cmdPrint, chkOpenSource, cmdClose});

    // The parser is chosen each time the box loses focus, since the tick for last year can change
    // between two entries.
    hooks(txtFromDate).LostFocus = [this] {
        readFromBox(lastYearTicked() ? &ParseDateEntryMapped : &ParseDateEntryFrom);
    };
    hooks(cboAccountName).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyF1 && accountId() != 0)
            OpenAccountMasterToChange(accountId());
    };
    hooks(cboAccountName).KeyUp = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyUp || KeyCode == vb::vbKeyDown || KeyCode == vb::vbKeyReturn)
            LoadAccountPhoto(accountId(), Image1, imgLogo);
    };
}

void frmLedger2::setUpWindow()
{
    ApplyFormColours(this);
    chkLastYear->setVisible(IsMappedOrganisation());
    fillAccounts(QStringLiteral("Select AccountID, AccountName From Account Order By AccountName"));
}

// isHidden tells whether the box itself was hidden; isVisible would also be false while the window
// is not shown. setUpWindow shows the box only for a mapped organisation, so a tick on a hidden
// box does not count.
bool frmLedger2::lastYearTicked() const { return !chkLastYear->isHidden() && chkLastYear->Value() == forms::vbChecked; }

// The totals are cleared first, so a build that fails leaves them blank beside the rows it did
// make.
void frmLedger2::runBook()
{
    txtTotalDr->clear();
    txtTotalCr->clear();
    txtBalance->clear();
    BuildLedger();
    const double id = accountId();
    LoadAccountPhoto(id, Image1, imgLogo);
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"), {id});
    const QVariant audited = rs->Fields(QStringLiteral("OD1")).Value();
    QString note;
    if (!vb::IsNull(audited))
        note = QStringLiteral("Audited Upto : ") + vb::CStr(FormatValue(audited, QStringLiteral("dd-MM-yyyy")));
    // Day zero of the VB date type is 30-12-1899, so a stored zero date gives this text and is
    // treated like a null: no note.
    if (note == QLatin1String("Audited Upto : 30-12-1899"))
        note.clear();
    lblReplacementBalance->setText(note);
    lv1->setFocus();
}

double frmLedger2::openingBalance(bool lastYear) const
{
    const QVariant v = lastYear ? GetMappedBalanceBefore(accountId(), dtpFromDate->Value())
                                : GetBalanceBefore(accountId(), dtpFromDate->Value());
    return vb::IsNullOrEmpty(v) ? 0.0 : vb::CDbl(v);
}

// Static, with its lines, pool and totals given by the caller, so that addCurrentYear can run it
// once for each part. The totals are carried in and out: with base 100000, debit 25000 and credit
// 40000 after a posting, that line's balance is 85000, a debit. Without withVoucher the id is -1,
// which cellText shows as blank.
void frmLedger2::addPostings(AccountPostings& rows, ParticularsRules rules, bool withVoucher, std::vector<Line>& lines,
                             TextPool& pool, qint64& debit, qint64& credit, qint64 base, const std::function<void()>& step)
{
    // The count is held at 0 or more before the cast, as a negative long would turn into a huge
    // size_t and make reserve throw.
    lines.reserve(lines.size() + size_t(std::max(0L, rows.count())));
    Recent kind, name, remarks;
    for (; !rows.eof(); rows.next()) {
        Line line{};
        line.voucherId = withVoucher ? rows.voucherId() : -1;
        line.day = rows.day();
        const QString tranType = vb::CStr(rows.posting().tranType);
        line.type = pooled(pool, kind, tranType, [&] { return GetVoucherTypeCode(tranType); });
        if (isIForm(rows))
            line.name = pooled(pool, name, QStringLiteral("I Form"));
        else if (const OtherSide* o = rows.firstOther())
            line.name = pooled(pool, name, o->name);
        // A row marked neither D nor C keeps dc and paise at zero: it is listed with both amount
        // cells blank and leaves the balance as it was.
        if (rows.dc() == QLatin1String("D") || rows.dc() == QLatin1String("C")) {
            line.dc = rows.dc().at(0).toLatin1();
            line.paise = toPaise(rows.amount());
            (line.dc == 'D' ? debit : credit) += line.paise;
        }
        line.balance = base + debit - credit;
        line.remarks = pooled(pool, remarks, GetVoucherParticulars(rows.voucher(), rows.posting(), rules));
        lines.push_back(line);
        if (step)
            step();
    }
}

// Only the debit row of such a posting gets the fixed name; a credit row takes its name from
// firstOther. A type that is null or not a string does not match.
bool frmLedger2::isIForm(const AccountPostings& rows)
{
    return vb::IsStringValue(rows.posting().tranType) && rows.posting().tranType.toString() == QLatin1String("I Form") &&
           rows.dc() == QLatin1String("D");
}

// The order makes the running balance: the previous year's lines come first and leave their totals
// in debit and credit, from which addCurrentYear goes on. The first pass asks for no voucher ids,
// and its empty step leaves the progress bar alone.
void frmLedger2::addPasses(bool lastYear, ParticularsRules previousRules, ParticularsRules currentRules, qint64& debit,
                           qint64& credit, qint64 base)
{
    const double id = accountId();
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    // The previous year's postings only with an opening taken from that year:
    // the organisation's own opening already holds them.
    if (lastYear && IsMappedOrganisation()) {
        OpenMappedDatabase();
        AccountPostings previous(require(connections().MappedDatabase), id, from, to, AccountPostings::Order::ByVoucher,
                                 AccountPostings::Others::FirstName);
        addPostings(previous, previousRules, false, lines_, pool_, debit, credit, base, {});
    }
    addCurrentYear(currentRules, debit, credit, base);
}

void frmLedger2::addCurrentYear(ParticularsRules rules, qint64& debit, qint64& credit, qint64 base)
{
    dao::Database& org = require(connections().OrganisationDatabase);
    const double id = accountId();
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    // Each stretch of the year on a part of its own, its balance running from
    // 0; joined in order, each carried on from the close of the one before.
    struct Part {
        std::vector<Line> lines;
        TextPool pool;
        qint64 debit = 0, credit = 0;
    };
    // Sized before any reading starts, so a reference to an element holds while the parts are
    // filled, and each part writes to its own element. Only the counter below is shared between
    // them, hence atomic.
    std::vector<Part> made(ReadParts::kMostParts);
    std::vector<std::exception_ptr> errors;
    std::atomic<long> read{0};
    long done = 0;
    const bool parted = readInStretches(
        org, id, from, to, AccountPostings::Order::DebitsFirst, AccountPostings::Others::FirstName,
        [this](long postings) { progressStart(postings); },
        [&](size_t p, AccountPostings& rows) {
            Part& part = made[p];
            addPostings(rows, rules, true, part.lines, part.pool, part.debit, part.credit, 0, [&] {
                const long n = ++read;
                // The first part runs on the window's thread, which draws the bar.
                if (p == 0)
                    progressStep(n);
            });
        },
        errors);
    // Without parts a single pass appends straight to lines_ with the real base and totals, so no
    // balance has to be carried and no text index translated.
    if (!parted) {
        AccountPostings current(org, id, from, to, AccountPostings::Order::DebitsFirst, AccountPostings::Others::FirstName);
        addPostings(current, rules, true, lines_, pool_, debit, credit, base, [&] { progressStep(++done); });
        return;
    }
    lines_.reserve(lines_.size() + size_t(read.load()));
    for (size_t p = 0; p < errors.size(); ++p) {
        Part& part = made[p];
        // The close of all that is joined so far, taken before this part's totals are added. With
        // base 0, debit 50000 and credit 20000 it is 30000, and a line that stood at -10000 within
        // its part becomes 20000.
        const qint64 carry = base + debit - credit;
        // Each part numbered its texts in a pool of its own; this table turns those numbers into
        // indexes of pool_. Left as they were, the lines would show other lines' texts.
        const std::vector<quint32> text = pool_.addAll(part.pool);
        for (Line l : part.lines) {
            l.balance += carry;
            l.type = text[l.type];
            l.name = text[l.name];
            l.remarks = text[l.remarks];
            lines_.push_back(l);
        }
        debit += part.debit;
        credit += part.credit;
        done += long(part.lines.size());
        progressStep(done);
        // Raised only after the part's lines are joined. The list then runs without a gap up to
        // the failure, and the parts after it are left out.
        if (errors[p])
            std::rethrow_exception(errors[p]);
    }
}

void frmLedger2::publish() { lv1->lines()->setRows(int(lines_.size()), [this](int r, int c) { return cellText(r, c); }); }

// Publishing straight after the clearing takes the list to no rows before the opening balance is
// fetched. With the old row count, cellText would be asked for lines that are gone, and at would
// throw.
qint64 frmLedger2::startBuild(bool lastYear)
{
    lines_.clear();
    pool_.clear();
    publish();
    noteBuild();
    openingValue_ = openingBalance(lastYear);
    return toPaise(openingValue_);
}

void frmLedger2::BuildLedger()
{
    const bool lastYear = lastYearTicked();
    const qint64 opening = startBuild(lastYear);
    txtOpBal->setText(sided(opening));
    qint64 debit = 0, credit = 0;
    // Runs when an error leaves the method too, so the lines made until then are listed.
    const auto atEnd = qScopeGuard([&] { publish(); });
    addPasses(lastYear, ParticularsRules::LedgerPreviousYear, ParticularsRules::Ledger, debit, credit, opening);
    txtBalance->setText(sided(opening + debit - credit));
    txtTotalDr->setText(indianAmount(debit));
    txtTotalCr->setText(indianAmount(credit));
    progressEnd();
}

// Here the opening balance is a line and counts in the totals, so the passes run from base 0; in
// BuildLedger it stays outside the totals and is the base itself. With totals starting at 0, an
// opening of -30000 gives a first line with a credit of 30000 and a balance of -30000.
void frmLedger2::BuildLedgerWithOpeningRow()
{
    const bool lastYear = lastYearTicked();
    const qint64 opening = startBuild(lastYear);
    // The totals start from the figures in the boxes, so a caller who wants this build alone must
    // clear them first, as runBook does. The rounding is needed because a product such as 1.15 *
    // 100 falls just under 115, and a plain cast would lose a paisa.
    qint64 debit = qint64(std::llround(ReadAmount(txtTotalDr->text()) * 100));
    qint64 credit = qint64(std::llround(ReadAmount(txtTotalCr->text()) * 100));
    const auto atEnd = qScopeGuard([&] { publish(); });
    Line first{};
    first.voucherId = -1;
    first.day = dayNumber(vb::MakeDate(dtpFromDate->Value().date()));
    first.name = pool_.add(QStringLiteral("Opening Balance"));
    first.dc = opening >= 0 ? 'D' : 'C';
    first.paise = opening >= 0 ? opening : -opening;
    (first.dc == 'D' ? debit : credit) += first.paise;
    first.balance = debit - credit;
    lines_.push_back(first);
    addPasses(lastYear, ParticularsRules::LedgerOpeningRow, ParticularsRules::LedgerOpeningRow, debit, credit, 0);
    txtTotalDr->setText(indianAmount(debit));
    txtTotalCr->setText(indianAmount(credit));
    txtBalance->setText(sided(debit - credit));
    progressEnd();
}

QString frmLedger2::cellText(int row, int column) const
{
    const Line& l = lines_.at(size_t(row));
    switch (column) {
    case 0:
        return dayText(l.day);
    case 1:
        return pool_.at(l.type);
    case 2:
        return l.voucherId < 0 ? QString() : vb::CStr(l.voucherId);
    case 3:
        return pool_.at(l.name);
    case 4:
        return pool_.at(l.remarks);
    case 5:
        return l.dc == 'D' ? indianAmount(l.paise) : QString();
    case 6:
        return l.dc == 'C' ? indianAmount(l.paise) : QString();
    case 7:
        return sided(l.balance);
    default:
        return {};
    }
}

double frmLedger2::voucherOfLine(int row, int) const { return leadingNumber(lv1->text(row, 2)); }

void frmLedger2::printBook()
{
    const bool openSource = chkOpenSource->Value() == forms::vbChecked;
    dao::Database& org = require(connections().OrganisationDatabase);
    // The account and period of the list, not what the controls show now.
    const books::LedgerPrintTotals totals{txtTotalDr->text(), txtTotalCr->text(), txtBalance->text(), txtOpBal->text()};
    // Each line staged as it is made: a long ledger's print is never held whole.
    const books::RowSource rows = [&](const books::RowSink& put) {
        ledgerPrintRows(org, lv1, builtAccount_, builtAccountName_, builtFrom_, builtTo_, totals, put);
    };
    if (openSource) {
        OpenCompanyListDatabase();
        stage(require(connections().CompanyListDatabase), rows);
        session().ExternalReportFile = QStringLiteral("Reports\\Ledger.rpt");
        session().ExternalReportTable = QStringLiteral("Printing");
        session().ReportNumber = 1001;
    } else {
        stage(org, rows);
        session().ReportNumber = 10;
    }
    ShowReportViewer();
}

} // namespace palvo
