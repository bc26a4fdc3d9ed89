#include "organisation/modMaintenance.h"

#include "platform/sys/KillSteps.h"

#include "common/Connections.h"
#include "common/RemoveNulls.h"
#include "organisation/modDesks.h"
#include "common/ShowError.h"
#include "platform/dao/Password.h"
#include "platform/dao/dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"
#include "schema/UpgradeSupport.h"

#include <QSet>

#include <algorithm>
#include <functional>

#include <initializer_list>
#include <optional>
#include <vector>

namespace palvo {

namespace {

const QString kPasswordSetting = QStringLiteral("MaintenancePassword");

// ---------------------------------------------------------------- Remove Null

struct Fill {
    const QString& text;
    double number;

    // A number in a date field is a day count: 0 is 30 December 1899. A
    // value the field cannot take gives the empty value of its type: a run
    // on sound data fills every Null without a box.
    QVariant numberFor(const dao::Field& field) const
    {
        return FillFor(field, field.Type() == dao::dbDate ? QVariant(vb::FromOleDate(number)) : QVariant(number));
    }
    QVariant textFor(const dao::Field& field) const { return FillFor(field, text); }
};

int fieldIndex(dao::Recordset& rs, const QString& name)
{
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::unique_ptr<dao::Recordset> wholeTable(dao::Database& db, const QString& table)
{
    return db.OpenRecordset(QStringLiteral("Select * From [") + table + QLatin1Char(']'));
}

// A pass that stops at its first error shows it and the run goes on; a
// failure of the database goes on up and undoes the run.
// A pass's own error is kept in `told`, shown once the run's transaction
// has ended: a box up while it holds the file keeps every other desk's save
// waiting on it.
template <class Pass>
void boxedPass(std::vector<vb::Error>& told, Pass&& pass)
{
    try {
        pass();
    } catch (const vb::Error& e) {
        if (IsDatabaseFailure(e.Number()))
            throw;
        told.push_back(e);
    }
}

// Every row; every field but the first: a Null of a type in `numeric` gets
// the fill number, any other Null the fill text.
void fillNullFields(dao::Database& db, const QString& table, std::initializer_list<int> numeric, const Fill& fill)
{
    auto rs = wholeTable(db, table);
    std::vector<NullFill> fills;
    for (int f = 1; f < rs->FieldCount(); ++f) {
        const dao::Field& field = rs->Fields(f);
        const bool number = std::find(numeric.begin(), numeric.end(), field.Type()) != numeric.end();
        fills.push_back({f, number ? fill.numberFor(field) : fill.textFor(field)});
    }
    for (; !rs->Eof(); rs->MoveNext())
        FillNullsOfRow(*rs, fills, false);
}

struct Named {
    QString name;
    bool number;
};

// Every row; the listed fields in order. A field the table lacks stops the
// pass on its first row, after the fields listed before it.
void fillNamedNullFields(dao::Database& db, const QString& table, const std::vector<Named>& list, const Fill& fill)
{
    auto rs = wholeTable(db, table);
    std::vector<NullFill> fills;
    QString missing;
    for (const Named& n : list) {
        const int f = fieldIndex(*rs, n.name);
        if (f < 0) {
            missing = n.name;
            break;
        }
        const dao::Field& field = rs->Fields(f);
        fills.push_back({f, n.number ? fill.numberFor(field) : fill.textFor(field)});
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        FillNullsOfRow(*rs, fills, false);
        if (!missing.isEmpty())
            rs->Fields(missing);   // raises 3265
    }
}

// The placeholder fields of Voucher: only a Null gets the fill text (a bill
// number "1" or "a" is somebody's number and stays); a field that refuses it,
// or that Voucher lacks, is passed over without a word.
void placeholderPass(dao::Database& db, const Fill& fill)
{
    std::unique_ptr<dao::Recordset> rs;
    try {
        rs = wholeTable(db, QStringLiteral("Voucher"));
    } catch (const vb::Error& e) {
        if (IsDatabaseFailure(e.Number()))
            throw;
        return;
    }
    std::vector<NullFill> fills;
    for (const char* name : {"PurchaseBillNo", "PurchaseBillDate", "LongNarration", "CashDetails1", "CashDetails2",
                             "CashDetails3"}) {
        const int f = fieldIndex(*rs, QString::fromLatin1(name));
        if (f >= 0)
            fills.push_back({f, fill.textFor(rs->Fields(f))});
    }
    std::vector<char> known;
    for (; !rs->Eof(); rs->MoveNext())
        FillNullsOfRow(*rs, fills, true, nullptr, &known);
}

const std::vector<Named>& typeFields()
{
    static const std::vector<Named> list = [] {
        std::vector<Named> l;
        for (const char* name : {"TaxationType", "InputTaxCredit", "Region", "TypeOfCentralTransaction", "IssueSTForm",
                                 "FormIssuableID", "FormIssuable", "ReceiveSTForm", "FormReceivableID",
                                 "FormReceivable", "TaxPercentage", "BillSundryID", "BillSundryName", "Tag", "OT1",
                                 "ON1"}) {
            const QString n = QString::fromLatin1(name);
            // TaxPercentage takes the text, like the names around it.
            l.push_back({n, n.endsWith(QLatin1String("ID")) || n == QLatin1String("ON1")});
        }
        return l;
    }();
    return list;
}

std::vector<Named> textFields(const char* first, const char* prefix, int from, int to, const char* last)
{
    std::vector<Named> list;
    if (first)
        list.push_back({QString::fromLatin1(first), false});
    for (int i = from; i <= to; ++i)
        list.push_back({QString::fromLatin1(prefix) + QString::number(i), false});
    if (last)
        list.push_back({QString::fromLatin1(last), false});
    return list;
}

// ---------------------------------------------------------------- students

const char* const kStudentColumns[] = {
    "FormNo", "RegnNo", "RollNo", "StudentID", "FirstName", "Sex", "DOB", "CasteID", "CasteName", "HouseID",
    "HouseName", "SectionID", "SectionName", "CategoryID", "CategoryName", "RouteID", "RouteName", "ClassID",
    "ClassName", "Address1", "Address2", "City1", "Phone1", "Email", "DOR", "ReportC", "CC", "TC", "DobCertificate",
    "Remarks1", "FName", "FQualification", "FOccupation", "FMobile", "MName", "MQualification", "MOccupation",
    "MMobile", "SName", "Remarks2", "LastExam", "Year", "Status", "Marks", "Board", "Photo", "FPhoto", "MPhoto",
    "OT1", "OT2", "OT3", "OT4", "OT5", "OT6", "OT7"};

QString insertStatement(const QString& table, const QStringList& columns)
{
    QStringList quoted;
    QStringList marks;
    for (const QString& c : columns) {
        quoted << QLatin1Char('[') + c + QLatin1Char(']');
        marks << QStringLiteral("?");
    }
    return QStringLiteral("Insert Into [") + table + QStringLiteral("] (") + quoted.join(QStringLiteral(", "))
        + QStringLiteral(") Values (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The identifiers `table` holds in `column`, Nulls left out.
QSet<double> identifiers(dao::Database& db, const QString& table, const QString& column)
{
    QSet<double> ids;
    auto rs = db.OpenRecordset(QStringLiteral("Select [") + column + QStringLiteral("] From [") + table + QLatin1Char(']'));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant v = rs->Fields(0).Value();
        if (!vb::IsNull(v))
            ids.insert(v.toDouble());
    }
    return ids;
}

// Appends each source row whose identifier `to` does not hold yet; returns
// the rows appended. `sourceColumns` name the source's columns, in the order
// of `targetColumns`; the first target column is the identifier.
long appendMissing(dao::Database& from, dao::Database& to, const QString& sourceSql, const QString& table,
                   const QStringList& sourceColumns, const QStringList& targetColumns,
                   const std::function<QVariant(int, const QVariant&)>& adjust = {})
{
    QSet<double> present = identifiers(to, table, targetColumns.front());
    const QString insert = insertStatement(table, targetColumns);
    auto rs = from.OpenRecordset(sourceSql);
    std::vector<int> indices;
    for (const QString& c : sourceColumns) {
        const int f = fieldIndex(*rs, c);
        if (f < 0)
            rs->Fields(c);   // raises 3265 with the name
        indices.push_back(f);
    }
    long added = 0;
    dao::Params params;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant id = rs->Fields(indices.front()).Value();
        if (!vb::IsNull(id) && present.contains(id.toDouble()))
            continue;
        params.clear();
        for (int k = 0; k < int(indices.size()); ++k) {
            const QVariant v = rs->Fields(indices[size_t(k)]).Value();
            params << (adjust ? adjust(k, v) : v);
        }
        to.Execute(insert, params);
        if (!vb::IsNull(id))
            present.insert(id.toDouble());
        ++added;
    }
    return added;
}

long copyMaster(dao::Database& org, dao::Database& exam, const char* table, std::initializer_list<const char*> columns,
                bool emptyFirst, const std::function<QVariant(int, const QVariant&)>& adjust = {})
{
    const QString name = QString::fromLatin1(table);
    QStringList list;
    for (const char* c : columns)
        list << QString::fromLatin1(c);
    if (emptyFirst)
        exam.Execute(QStringLiteral("Delete From [") + name + QLatin1Char(']'));
    return appendMissing(org, exam, QStringLiteral("Select * From [") + name + QLatin1Char(']'), name, list, list, adjust);
}

// The organisation's details, by column name over the columns both tables
// have: a text column that refuses the empty text gets one blank instead of
// an empty or Null value.
void copyCompany(dao::Database& org, dao::Database& exam)
{
    exam.Execute(QStringLiteral("Delete From Company"));
    auto rs = org.OpenRecordset(QStringLiteral("Select * From Company"));
    dao::TableDef& target = exam.TableDefs(QStringLiteral("Company"));
    QStringList columns;
    std::vector<int> sources;
    std::vector<bool> blankForEmpty;
    for (int i = 0; i < target.Fields().Count(); ++i) {
        dao::Field& t = target.Fields().Item(i);
        const int f = fieldIndex(*rs, t.Name());
        if (f < 0 || t.Name().contains(QLatin1Char(']')))
            continue;
        columns << t.Name();
        sources.push_back(f);
        blankForEmpty.push_back(dao::isTextType(t.Type()) && !t.AllowZeroLength());
    }
    if (columns.isEmpty())
        return;
    const QString insert = insertStatement(QStringLiteral("Company"), columns);
    for (; !rs->Eof(); rs->MoveNext()) {
        dao::Params params;
        for (size_t k = 0; k < sources.size(); ++k) {
            QVariant v = rs->Fields(sources[k]).Value();
            if (blankForEmpty[k] && (vb::IsNull(v) || (vb::IsStringValue(v) && v.toString().isEmpty())))
                v = QStringLiteral(" ");
            params << v;
        }
        exam.Execute(insert, params);
    }
}

} // namespace

bool MaintenancePasswordMatches(const QString& answer)
{
    QString verifier = sys::Setting(kPasswordSetting).toString();
    if (verifier.isEmpty()) {
        verifier = QString::fromLatin1(dao::makeVerifier(QStringLiteral("GRENTH")));
        sys::SetSetting(kPasswordSetting, verifier);
    }
    return !answer.isEmpty() && dao::verifyPassword(verifier.toLatin1(), answer.toUpper());
}

void RemoveNullValues(const QString& fillText)
{
    OpenOrganisationDatabase();
    // Without a database there is nothing to fill; the open has said why.
    auto held = connections().OrganisationDatabase;
    if (!held)
        return;
    dao::Database& db = *held;
    // Every row of the books is written: not while another desk works in
    // them, and claimed to the end, so that no desk opens them meanwhile.
    const QString folder = connections().OrganisationFolder;
    desks::OfferToRemoveStale(folder);
    std::optional<desks::Claim> claim(std::in_place, folder, QStringLiteral("repairing it"));
    claim->RefuseWhileOthers(QStringLiteral("repaired"));
    const Fill fill{fillText, vb::Val(fillText)};
    const std::initializer_list<int> dates{dao::dbDate};
    const std::initializer_list<int> numbers{dao::dbDate, dao::dbDouble, dao::dbLong};
    std::vector<vb::Error> told;
    const auto tell = [&] {
        for (const vb::Error& e : told)
            upgrade::showUpgradeError(e);
    };
    try {
        dao::Transaction tx(db);
        placeholderPass(db, fill);
        boxedPass(told, [&] { fillNullFields(db, QStringLiteral("Additional"), {}, fill); });
        boxedPass(told, [&] { fillNullFields(db, QStringLiteral("Account"), numbers, fill); });
        boxedPass(told, [&] { fillNullFields(db, QStringLiteral("Options"), numbers, fill); });
        boxedPass(told, [&] { fillNamedNullFields(db, QStringLiteral("PurchaseType"), typeFields(), fill); });
        boxedPass(told, [&] { fillNamedNullFields(db, QStringLiteral("SaleType"), typeFields(), fill); });
        boxedPass(told, [&] { fillNamedNullFields(db, QStringLiteral("Tran"), {{QStringLiteral("ShortNarration"), false}}, fill); });
        boxedPass(told, [&] {
            fillNamedNullFields(db, QStringLiteral("Transaction"), textFields(nullptr, "OT", 1, 10, nullptr), fill);
        });
        boxedPass(told, [&] { fillNullFields(db, QStringLiteral("Voucher"), dates, fill); });
        boxedPass(told, [&] { fillNamedNullFields(db, QStringLiteral("Items"), textFields("MfdBy", "OT", 1, 13, "SrNo"), fill); });
        for (const char* table : {"Voucher", "Transaction", "Tran", "Serials", "VAT", "BillSundry",
                                  "BillSundryTransaction", "ItemGroup", "ItemCompany", "Items"}) {
            sys::killStep("remove nulls of a table");
            const RemoveNullsResult r = RemoveNulls(QString::fromLatin1(table));
            if (r.failure != 0)
                throw vb::Error(r.failure, r.failureText);
        }
        boxedPass(told, [&] { fillNullFields(db, QStringLiteral("ItemGroup"), numbers, fill); });
        claim->RefuseWhileOthers(QStringLiteral("repaired"));
        tx.Commit();
        claim.reset();
    } catch (const vb::Error& e) {
        claim.reset();
        // Undone: the file is as it was before the click.
        tell();
        upgrade::showUpgradeError(e);
        return;
    }
    tell();
    forms::dialogs().MsgBox(QStringLiteral("OK"), vb::vbInformation);
}

void SynchroniseStudents()
{
    const QString answer = forms::dialogs().InputBox(QStringLiteral("Enter Password to continue"),
                                                     QStringLiteral("Password Required for synchronization"), QString(), true);
    if (!MaintenancePasswordMatches(answer))
        return;
    OpenExaminationDatabase();
    // An examination database that will not open ends the run (the open has
    // shown why): never the connection held before.
    auto examHeld = connections().ExaminationDatabase;
    if (!examHeld)
        return;
    long students = 0;
    try {
        dao::Database& org = require(connections().OrganisationDatabase);
        dao::Database& exam = *examHeld;
        dao::Transaction tx(exam);
        QStringList targets;
        QStringList sources;
        for (const char* c : kStudentColumns) {
            targets << QString::fromLatin1(c);
            sources << (targets.back() == QLatin1String("StudentID") ? QStringLiteral("AccountID") : targets.back());
        }
        // StudentID first: the identifier the lookup goes by.
        targets.move(3, 0);
        sources.move(3, 0);
        students = appendMissing(org, exam, QStringLiteral("Select * From Account Where AccountsGroupID = 97"),
                                 QStringLiteral("Student"), sources, targets);
        copyMaster(org, exam, "Class", {"ClassID", "ClassName", "ClassIncharge"}, true, [](int k, const QVariant& v) {
            return k == 2 && vb::IsNull(v) ? QVariant(QStringLiteral("")) : v;
        });
        copyMaster(org, exam, "Section", {"SectionID", "SectionName"}, true);
        copyMaster(org, exam, "Category", {"CategoryID", "CategoryName"}, false);
        copyMaster(org, exam, "Caste", {"CasteID", "CasteName"}, false);
        copyMaster(org, exam, "House", {"HouseID", "HouseName"}, false);
        copyMaster(org, exam, "Route", {"RouteID", "RouteName"}, false);
        copyCompany(org, exam);
        tx.Commit();
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
        return;
    }
    forms::dialogs().MsgBox(QString::number(students) + QStringLiteral(" Students synchronised successfully"),
                            vb::vbInformation, QStringLiteral("Congratulations"));
}

} // namespace palvo
