#include "organisation/modRollOver.h"

#include "common/Connections.h"
#include "common/RecordIdentifiers.h"
#include "controls/button/DrawnButton.h"
#include "common/ProfitShares.h"
#include "common/ShowError.h"
#include "common/modAccounts.h"
#include "common/modOtherYear.h"
#include "organisation/clsHuffman.h"
#include "organisation/modCarriedForward.h"
#include "organisation/modDesks.h"
#include "organisation/modOrganisation.h"
#include "organisation/modPendingChanges.h"
#include "platform/dao/Functions.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/KeptStates.h"
#include "platform/forms/WaitCursor.h"
#include "platform/sys/KillSteps.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"
#include "schema/UpdateDatabaseStructure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>

#include <cmath>
#include <cstdio>
#include <optional>

namespace palvo::rollover {

namespace {

const QString CR = QStringLiteral("\r");

QString quoted(const QString& table) { return QLatin1Char('[') + table + QLatin1Char(']'); }

// The accounts the year's net profit counts: the groups under group 9 and
// the groups under those.
const QString ProfitAndLossAccounts = QStringLiteral(
    "Select AccountID From Account Where AccountsGroupID IN (Select AccountsGroupID From AccountsGroup Where"
    " UnderGroupID = 9) OR AccountsGroupID IN (Select AccountsGroupID From AccountsGroup Where UnderGroupID IN"
    " (Select AccountsGroupID From AccountsGroup Where UnderGroupID = 9))");

Opening openingOf(double balance)
{
    return Opening{vb::Round(std::fabs(balance), 2), balance >= 0 ? QStringLiteral("D") : QStringLiteral("C")};
}

void writeOpening(Carry& c, double accountId, const Opening& o)
{
    c.steps.run([&] {
        c.to.Execute(QStringLiteral("Update Account Set OpBal = ?, DC = ? Where AccountID = ?"), {o.opBal, o.dc, accountId});
        c.openings[accountId] = o;
    });
}

bool hasAccount(Carry& c, double accountId) { return c.openings.contains(accountId); }

// The folders of the new organisation.
struct NewOrganisation {
    QString folder;    // <root>/Data <id>
    QString scratch;   // where it is made
    QString marker;    // the note by which the next start finishes or undoes it
};

bool exists(const QString& path) { return QFileInfo::exists(path); }

// Creation: the identifier and the data root; the folder of the first
// number free there.
QString newOrganisationFolder(const Window& w, Steps& steps)
{
    Connections& con = connections();
    auto creationStep = [&] {
        if (w.creationSteps)
            steps.progress();
    };
    OpenCompanyListDatabase();
    dao::Database& list = require(con.CompanyListDatabase);
    // None the register gave before (its row keeps the one it is given).
    qint32 id = vb::CLng(NextIdentifier(list, QStringLiteral("Company")));
    w.txtCompanyID->setText(QString::number(id));
    creationStep();

    // An empty path (a new install) is the program folder, as the
    // organisation list takes it.
    const QString rootText = DataRootText();
    w.txtPath->setText(rootText);
    con.OrganisationFolder = rootText;

    QString root;
    if (rootText == QLatin1String("Data")) {
        root = FileInFolder(sys::ProgramFolder(), QStringLiteral("Data"));
        if (!sys::FolderExists(root))
            sys::CreateFolder(root);
    } else {
        root = MapFolder(rootText);
        if (root.isEmpty() || !sys::FolderExists(root))
            vb::Raise(vb::err::PathNotFound);
    }
    auto folderOf = [&] { return QFileInfo(FileInFolder(root, QStringLiteral("Data ") + QString::number(id))).absoluteFilePath(); };
    while (exists(folderOf()) || exists(pending::StageOf(folderOf()))) {
        ++id;
        w.txtCompanyID->setText(QString::number(id));
    }
    creationStep();
    return folderOf();
}

void decodeTemplate(const Window& w, const NewOrganisation& made)
{
    connections().OrganisationFolder = made.scratch;
    w.codec->DecodeFile(FileInFolder(FileInFolder(sys::ProgramFolder(), QStringLiteral("DB")), QStringLiteral("Dazozorovi12_Backup.bk")),
                        FileInFolder(made.scratch, QStringLiteral("Dazozorovi12_bk.mdb")));
    sys::killStep("template decoded");
    w.txtPath->setText(made.folder);
}

// Drops every connection the program holds on the scratch folder's files.
void releaseScratch(const NewOrganisation& made)
{
    Connections& c = connections();
    c.OtherYearDatabase.reset();
    UpgradeProbeRecordset().reset();
    for (const QString& folder : {made.scratch, made.folder})
        for (const QString& file : {OrganisationDatabaseName, ExaminationDatabaseName})
            ReleaseConnectionsTo(FileInFolder(folder, file));
}

void removeFolder(const QString& folder)
{
    if (!folder.isEmpty() && exists(folder))
        QDir(folder).removeRecursively();
}

// The company-list row of the new year, from the old organisation row.
pending::Change registerRow(const Window& w, dao::Database& old, const QString& folder)
{
    QStringList columns{QStringLiteral("CompanyName"), QStringLiteral("DealsIn"), QStringLiteral("Address"),
                        QStringLiteral("Address2"),    QStringLiteral("City"),    QStringLiteral("Phone"),
                        QStringLiteral("Mobile"),      QStringLiteral("Email")};
    if (w.taxNumbers)
        columns << QStringLiteral("CSTNo") << QStringLiteral("ITPAN") << QStringLiteral("TINNo");
    auto company = old.OpenRecordset(QStringLiteral("Select * From Company"));
    pending::Change change;
    change.kind = pending::Change::Kind::NewOrganisation;
    change.folder = folder;
    change.stage = pending::StageOf(folder);
    change.columns << QStringLiteral("CompanyID");
    change.values << vb::Val(w.txtCompanyID->text());
    for (const QString& column : columns) {
        change.columns << column;
        change.values << company->Fields(column).Value();
    }
    change.columns << QStringLiteral("Path") << QStringLiteral("StartDate") << QStringLiteral("EndDate");
    change.values << folder << w.startDate << w.endDate;
    return change;
}

// The checks of the filled database: the engine's own, each copied table's
// rows, each account's opening balance as read back.
QStringList checkNewYear(Carry& c, const QString& file)
{
    QStringList failed;
    for (auto it = c.rowsExpected.cbegin(); it != c.rowsExpected.cend(); ++it) {
        long rows = -1;
        try {
            auto rs = c.to.OpenRecordset(QStringLiteral("Select Count(*) From ") + quoted(it.key()));
            rows = long(vb::CDbl(rs->Fields(0).Value()));
        } catch (const vb::Error&) {
        }
        if (rows != it.value())
            failed << QStringLiteral("%1: %2 rows, %3 expected").arg(it.key()).arg(rows).arg(it.value());
    }
    try {
        QSet<double> seen;
        auto rs = c.to.OpenRecordset(QStringLiteral("Select AccountID, OpBal, DC From Account"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const double id = vb::CDbl(rs->Fields(0).Value());
            seen.insert(id);
            const auto written = c.openings.constFind(id);
            const QVariant opBal = rs->Fields(1).Value();
            const QVariant dc = rs->Fields(2).Value();
            if (written == c.openings.cend() || vb::IsNull(opBal) || vb::IsNull(dc)
                || std::fabs(vb::CDbl(opBal) - written->opBal) > 1e-9 || vb::CStr(dc) != written->dc)
                failed << QStringLiteral("Account %1: opening balance not as written").arg(vb::CStr(id));
        }
        if (seen.size() != c.openings.size())
            failed << QStringLiteral("Account: %1 accounts, %2 written").arg(seen.size()).arg(c.openings.size());
    } catch (const vb::Error& e) {
        failed << QStringLiteral("Account: ") + e.Description();
    }
    if (!dao::IntegrityCheck(file))
        failed << QStringLiteral("The new database failed its integrity check");
    return failed;
}

} // namespace

// --- Steps -------------------------------------------------------------------

Steps::Steps(Policy policy, QProgressBar* bar)
    : policy_(policy)
    , bar_(bar)
{
}

void Steps::show(long number, const QString& description) const
{
    if (policy_ == Policy::ShowAndGoOn) {
        ShowError(double(number), description);
        return;
    }
    ShowLongError(number, description);
}

void ShowLongError(long number, const QString& description)
{
    forms::dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + CR + description + CR + CR
                                + QStringLiteral("If you continuously experience such errors then please contact your Program vendor."),
                            vb::vbOKOnly);
}

bool Steps::run(const std::function<void()>& body)
{
    if (stopped())
        return false;
    const quint64 before = forms::boxesShown();
    bool clean = true;
    const auto failed = [&](long number, const QString& description) {
        if (holding_)
            held_ << std::pair{number, description};
        else
            show(number, description);
        clean = false;
    };
    try {
        body();
    } catch (const vb::Error& e) {
        failed(e.Number(), e.Description());
    } catch (const std::bad_alloc&) {
        failed(7, vb::ErrorText(7));
    } catch (const std::exception& e) {
        failed(51, QString::fromLocal8Bit(e.what()));
    }
    if (forms::boxesShown() != before)
        clean = false;
    if (!clean)
        ++failures_;
    return clean;
}

void Steps::showHeld()
{
    const QList<std::pair<long, QString>> held = std::exchange(held_, {});
    for (const auto& [number, description] : held)
        show(number, description);
}

void Steps::progress()
{
    if (!bar_ || stopped())
        return;
    bar_->setValue(std::min(bar_->value() + 1, bar_->maximum()));
    bar_->repaint();
}

// --- Copies ------------------------------------------------------------------

void forEachRow(Steps& steps, dao::Recordset& rs, const std::function<void()>& body)
{
    bool more = false;
    auto next = [&](bool first) {
        return steps.run([&] {
            if (!first)
                rs.MoveNext();
            more = !rs.Eof();
        });
    };
    for (bool ok = next(true); ok && more && !steps.stopped(); ok = next(false))
        body();
}

void CopyRows(Carry& c, const QString& table, Nulls nulls, const QString& where, const dao::Params& params)
{
    std::unique_ptr<dao::Recordset> from;
    std::unique_ptr<dao::Recordset> to;
    // Source column -> target column, paired by name.
    std::vector<std::pair<int, int>> pairs;
    const bool ready = c.steps.run([&] {
        c.to.Execute(QStringLiteral("Delete From ") + quoted(table));
        c.rowsExpected[table] = 0;
        from = c.from.OpenRecordset(QStringLiteral("Select * From ") + quoted(table) + where, params);
        to = c.to.OpenRecordset(QStringLiteral("Select * From ") + quoted(table));
        QHash<QString, int> target;
        for (int j = 0; j < to->FieldCount(); ++j)
            target.insert(to->Fields(j).Name().toLower(), j);
        for (int i = 0; i < from->FieldCount(); ++i) {
            const auto hit = target.constFind(from->Fields(i).Name().toLower());
            if (hit != target.cend())
                pairs.emplace_back(i, *hit);
        }
    });
    if (!ready)
        return;
    long rows = 0;
    forEachRow(c.steps, *from, [&] {
        ++rows;
        c.steps.run([&] {
            to->AddNew();
            for (const auto& [i, j] : pairs) {
                const QVariant v = from->Fields(i).Value();
                if (nulls == Nulls::Copy || !vb::IsNull(v))
                    to->Fields(j) = v;
            }
            to->Update();
        });
    });
    c.rowsExpected[table] = rows;
}

void CopyCompanyRow(Carry& c)
{
    c.steps.run([&] {
        // The template's own rows would come first, and readers take the first.
        c.to.Execute(QStringLiteral("Delete From Company"));
        auto from = c.from.OpenRecordset(QStringLiteral("Select * From Company"));
        auto to = c.to.OpenRecordset(QStringLiteral("Select * From Company"));
        to->AddNew();
        if (!from->Eof()) {
            for (int i = 0; i < from->FieldCount(); ++i) {
                const QString name = from->Fields(i).Name();
                try {
                    to->Fields(name) = from->Fields(i).Value();
                } catch (const vb::Error& e) {
                    if (e.Number() != vb::err::ItemNotFound)
                        throw;
                }
            }
        }
        to->Fields(QStringLiteral("OM1")) = c.oldFolder;
        to->Fields(QStringLiteral("ON1")) = 1;
        to->Update();
        c.rowsExpected[QStringLiteral("Company")] = 1;
    });
}

void WriteFinancialYear(Carry& c)
{
    c.steps.run([&] {
        c.to.Execute(QStringLiteral("Delete From FinancialYear"));
        c.to.Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"), {c.startDate, c.endDate});
        c.rowsExpected[QStringLiteral("FinancialYear")] = 1;
    });
}

const QStringList& ChurchMasterTables()
{
    static const QStringList tables{QStringLiteral("Master"),     QStringLiteral("Family"),      QStringLiteral("Person"),
                                    QStringLiteral("Attachment"), QStringLiteral("MaritalStatus"), QStringLiteral("Membership"),
                                    QStringLiteral("Need"),       QStringLiteral("PersonGroup"), QStringLiteral("Talent"),
                                    QStringLiteral("Cluster"),    QStringLiteral("ClusterFields"), QStringLiteral("Service"),
                                    // The certificate forms; the documents issued from them stay in their year.
                                    QStringLiteral("Template")};
    return tables;
}

// --- Balances ------------------------------------------------------------------

void ClosingBalances(Carry& c)
{
    struct Sides {
        QVariant debit;
        QVariant credit;
    };
    QHash<double, Sides> sums;
    QSet<double> zeroed;
    struct Account {
        double id;
        QVariant opBal;
        QVariant dc;
    };
    std::vector<Account> accounts;
    QSet<double> carried;
    const bool read = c.steps.run([&] {
        c.to.Execute(QStringLiteral("Update Account Set OpBal = 0, OpBal1 = 0"));
        // One pass over the postings for every account, in the order of the
        // (AccountID, Date, DC, Amount) index, without a sort: the sums
        // GetAccountBalance takes one account at a time. An account with a
        // posting of a side without an amount is left to GetAccountBalance,
        // which raises where a side's amounts are all Null.
        auto tran = c.from.OpenRecordset(QStringLiteral("Select AccountID, SideSums(DC, Amount) as s From Tran Group By AccountID"));
        for (; !tran->Eof(); tran->MoveNext()) {
            const QVariant id = tran->Fields(0).Value();
            if (vb::IsNull(id))
                continue;
            Sides& s = sums[vb::CDbl(id)];
            const dao::SideSums x = dao::sideSumsOf(tran->Fields(1).Value().toByteArray());
            if (x.withAmount[dao::SideSums::Debit] != x.postings[dao::SideSums::Debit]
                || x.withAmount[dao::SideSums::Credit] != x.postings[dao::SideSums::Credit]) {
                s.debit = vb::Null();
                continue;
            }
            // A side without postings counts 0.
            s.debit = x.sum[dao::SideSums::Debit];
            s.credit = x.sum[dao::SideSums::Credit];
        }
        auto pl = c.from.OpenRecordset(ProfitAndLossAccounts);
        for (; !pl->Eof(); pl->MoveNext())
            zeroed.insert(vb::CDbl(pl->Fields(0).Value()));
        auto acc = c.from.OpenRecordset(QStringLiteral("Select AccountID, OpBal, DC From Account Order By AccountName"));
        for (; !acc->Eof(); acc->MoveNext())
            accounts.push_back({vb::CDbl(acc->Fields(0).Value()), acc->Fields(1).Value(), acc->Fields(2).Value()});
        auto now = c.to.OpenRecordset(QStringLiteral("Select AccountID From Account"));
        for (; !now->Eof(); now->MoveNext())
            carried.insert(vb::CDbl(now->Fields(0).Value()));
    });
    if (!read)
        return;
    QSet<double> done;
    for (const Account& a : accounts) {
        if (done.contains(a.id))
            continue;   // the balance reads the first row of an identifier
        done.insert(a.id);
        double balance = 0;
        c.steps.run([&] {
            const auto s = sums.constFind(a.id);
            const bool sumsPlain = s == sums.cend() || (!vb::IsNull(s->debit) && !vb::IsNull(s->credit));
            if (vb::IsNull(a.opBal) || vb::IsNull(a.dc) || !sumsPlain) {
                // Empty columns: the query itself says what goes wrong.
                const QVariant b = GetAccountBalance(a.id);
                if (vb::IsNull(b))
                    vb::Raise(vb::err::InvalidUseOfNull);
                balance = vb::CDbl(b);
                return;
            }
            double debit = 0, credit = 0;
            if (s != sums.cend()) {
                if (s->credit.isValid())
                    credit = vb::Val(vb::CStr(vb::CDbl(s->credit)));
                if (s->debit.isValid())
                    debit = vb::Val(vb::CStr(vb::CDbl(s->debit)));
            }
            const double op = vb::CDbl(a.opBal);
            balance = vb::CStr(a.dc) == QLatin1String("D") ? (debit - credit) + op : (debit - credit) - op;
        });
        c.closing[a.id] = balance;
        if (!carried.contains(a.id))
            continue;
        if (zeroed.contains(a.id)) {
            c.openings[a.id] = Opening{0, vb::CStr(a.dc)};
            continue;
        }
        writeOpening(c, a.id, openingOf(balance));
    }
    c.steps.progress();
}

void NetResultToCapital(Carry& c)
{
    std::vector<CapitalShare> capital;
    bool hasThree = false;
    if (!c.steps.run([&] {
            capital = CapitalShares(c.from, 0);
            auto three = c.from.OpenRecordset(QStringLiteral("SELECT AccountID FROM Account where AccountID IN(3)"));
            hasThree = !three->Eof();
        }))
        return;
    double np = 0;
    c.steps.run([&] { np = vb::CDbl(GetLastYearNetProfit(c.oldFolder)); });
    // Split as the old year's balance sheet showed it: the shares add up to
    // the result and each account opens where that balance sheet left it.
    for (const CapitalShare& k : NetResultOpenings(std::move(capital), hasThree, np))
        if (hasAccount(c, k.AccountID))
            writeOpening(c, k.AccountID, openingOf(c.closing.value(k.AccountID) - k.share));
    c.steps.progress();
}

void ClosingStockToAccount(Carry& c)
{
    if (hasAccount(c, 2)) {
        double stock = 0;
        if (c.steps.run([&] { stock = vb::CDbl(GetLastYearClosingStock(c.oldFolder)); }))
            writeOpening(c, 2, openingOf(stock));
    }
    c.steps.progress();
}

forms::DatePicker* rollOverDatePicker(QWidget* parent, const char* name)
{
    auto* p = new forms::DatePicker(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setCustomFormat(QStringLiteral("dd-MM-yyyy"));
    p->setToolTip(QStringLiteral("Click to Choose Date"));
    return p;
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

controls::DrawnButton* rollOverButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new controls::DrawnButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// --- The frame -------------------------------------------------------------------

namespace {

// A year already carried forward is carried forward again only when the user
// says so, knowing which next year is there.
bool mayCarryForwardAgain(const QString& oldFolder)
{
    const QList<carried::NextYear> next = carried::NextYearsOf(oldFolder);
    if (next.isEmpty())
        return true;
    return forms::dialogs().MsgBox(QStringLiteral("This year has already been carried forward to %1.\r"
                                                  "Carry it forward again, into a further organisation?")
                                       .arg(carried::NextYearText(next.back())),
                                   vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2, QStringLiteral("Carried Forward"))
        == vb::vbYes;
}

} // namespace

bool RunRollOver(const Window& w, Steps& steps, const std::function<void(Carry&)>& fill)
{
    Connections& con = connections();
    const QString oldFolder = w.txtCompany->text();
    if (oldFolder.isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("No company has been selected"), vb::vbOKOnly | vb::vbInformation);
        return false;
    }
    // Not while another desk works in the old year: a save there meanwhile
    // would be missing from the new year's openings. Nor while another desk
    // carries it forward: the claim keeps two roll-overs of one year apart,
    // also two started at the same moment, until this run's work ends; it
    // goes before the box that ends the run, which waits for the user.
    desks::OfferToRemoveStale(oldFolder);
    std::optional<desks::Claim> claim;
    try {
        claim.emplace(oldFolder, QStringLiteral("carrying it forward"));
        claim->RefuseWhileOthers(QStringLiteral("carried forward"));
    } catch (const vb::Error& e) {
        claim.reset();
        forms::dialogs().MsgBox(e.Description(), vb::vbOKOnly | vb::vbExclamation);
        return false;
    }
    if (!mayCarryForwardAgain(oldFolder))
        return false;
    forms::WaitCursor wait;
    // A failure that ends the run is told once the run has undone its work.
    steps.holdBoxes(true);
    // A run that fails leaves no folder naming the year it did not make.
    const QString oldOtherYear = con.OtherYearFolder;
    const auto putBackFolders = [&] {
        con.OrganisationFolder = oldFolder;
        con.OtherYearFolder = oldOtherYear;
    };
    // A run that fails leaves the identifier, the path and the bar as they
    // stood: they show a year that was not made.
    const forms::KeptTexts shown({w.txtCompanyID, w.txtPath});
    const forms::KeptBar bar(w.bar);
    auto notChanged = [&](const QString& why = QString()) {
        shown.restore();
        bar.restore();
        wait.restore();
        claim.reset();
        steps.holdBoxes(false);
        steps.showHeld();
        if (!why.isEmpty())
            forms::dialogs().MsgBox(why, vb::vbOKOnly | vb::vbExclamation);
        forms::dialogs().MsgBox(QStringLiteral("Financial Year Not Changed: ") + QString::number(std::max(steps.failures(), 1)),
                                vb::vbOKOnly | vb::vbExclamation);
        return false;
    };

    // The old year first: when it cannot be read, nothing is made.
    std::shared_ptr<dao::Database> old;
    if (!steps.run([&] {
            old = dao::OpenDatabase(FileInFolder(oldFolder, OrganisationDatabaseName), false, true, DatabaseConnectText());
        }))
        return notChanged();

    // The new year is noted before its scratch folder is made, so that the
    // next start can remove a scratch folder left by a kill, or enter in the
    // company list a year already renamed into place.
    // Its number is claimed with its scratch folder: another desk that took
    // it meanwhile (a roll-over, a new organisation) leaves this one the next.
    NewOrganisation made;
    pending::Change change;
    if (!steps.run([&] {
            change = registerRow(w, *old, newOrganisationFolder(w, steps));
            made.marker = pending::NoteAndMakeStage(change);
            made.folder = change.folder;
            made.scratch = change.stage;
            w.txtCompanyID->setText(QString::number(qint64(pending::NumberOf(change))));
        })) {
        removeFolder(made.scratch);
        pending::Done(made.marker);
        putBackFolders();
        return notChanged();
    }
    auto giveUp = [&](const QString& why = QString()) {
        if (old && con.OrganisationDatabase == old)
            con.OrganisationDatabase.reset();
        releaseScratch(made);
        removeFolder(made.scratch);
        pending::Done(made.marker);
        putBackFolders();
        return notChanged(why);
    };
    if (!steps.run([&] { decodeTemplate(w, made); }))
        return giveUp();
    if (w.creationSteps)
        steps.progress();

    // The new database, brought to the current structure; the old one needs
    // none, as everything is copied by name.
    con.OtherYearFolder = made.scratch;
    const QString newFile = FileInFolder(made.scratch, OrganisationDatabaseName);
    if (!steps.run([&] {
            OpenOtherYearDatabase();
            if (!IsOpenOn(con.OtherYearDatabase, newFile))
                vb::Raise(vb::err::ObjectNotSet);
        }))
        return giveUp();
    if (w.creationSteps)
        steps.progress();
    if (w.creationSteps)
        steps.progress();   // the old year's structure: left as it is
    steps.run([&] { UpdateDatabaseStructure(con.OtherYearDatabase); });
    sys::killStep("structure upgraded");
    UpgradeProbeRecordset().reset();
    if (w.creationSteps)
        steps.progress();
    if (steps.failures() > 0 || !con.OtherYearDatabase)
        return giveUp();

    // From here the shared organisation database is the old year, read-only,
    // for every balance and stock query.
    con.OrganisationFolder = oldFolder;
    con.OrganisationDatabase = old;
    std::shared_ptr<dao::Database> target = con.OtherYearDatabase;
    Carry carry{*old, *target, steps, oldFolder, w.startDate, w.endDate, {}, {}, {}};
    steps.run([&] { target->BeginTrans(); });
    // The carry's own policy: a step's box, then the next step.
    steps.holdBoxes(false);
    fill(carry);
    // The copied rows keep their identifiers: the new year numbers on from
    // the highest either year gave, so none given in the old year is given again.
    steps.run([&] { CarryIdentifiers(*old, *target, OrganisationIdentifiers()); });
    steps.holdBoxes(true);
    steps.run([&] { target->CommitTrans(); });
    if (steps.failures() > 0) {
        try {
            target->Rollback();
        } catch (const vb::Error&) {
        }
        return giveUp();
    }
    if (con.OrganisationDatabase == old)
        con.OrganisationDatabase.reset();

    const QStringList failedChecks = checkNewYear(carry, newFile);
    sys::killStep("new year checked");
    target.reset();
    releaseScratch(made);
    if (!failedChecks.isEmpty()) {
        for (int i = 0; i < failedChecks.size(); ++i)
            steps.fail();
        return giveUp(failedChecks.join(CR));
    }

    // Into its place in one rename, then into the company list. The old
    // year notes it first: a rename that fails leaves a note naming a folder
    // that is not there, which counts for nothing.
    if (!steps.run([&] {
            claim->RefuseWhileOthers(QStringLiteral("carried forward"));
            carried::NoteCarriedForward(oldFolder, {made.folder, w.startDate, w.endDate});
            pending::PutInPlace(change);
        }))
        return giveUp();
    if (!steps.run([&] {
            OpenCompanyListDatabase();
            pending::Register(change);
        })) {
        pending::TakeOutOfPlace(change, made.marker);
        putBackFolders();
        return notChanged();
    }
    pending::Done(made.marker);
    claim.reset();
    steps.holdBoxes(false);
    con.OtherYearFolder = made.folder;
    OpenOtherYearDatabase();
    con.OrganisationFolder = oldFolder;
    con.OrganisationDatabase.reset();
    OpenOrganisationDatabase();
    wait.restore();
    // The bar counts the steps it was given; the end is the run done.
    if (w.bar) {
        w.bar->setValue(w.bar->maximum());
        w.bar->repaint();
    }
    forms::dialogs().MsgBox(QStringLiteral("Financial Year Changed Successfully"), vb::vbOKOnly);
    return true;
}

} // namespace palvo::rollover
