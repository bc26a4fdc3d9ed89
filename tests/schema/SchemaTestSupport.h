#pragma once

// Databases for the structure-upgrade tests: the organisation template's base
// schema, a small database of an old structure, and ways to look at what a
// run changed.

#include "platform/dao/dao.h"
#include "schema/InterimConnections.h"
#include "schema/UpdateDatabaseStructure.h"
#include "support/ScriptedDialogs.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <set>
#include <vector>

namespace palvo::test {

struct ColumnShape {
    QString name;
    int type = 0;
    long size = 0;
    bool allowZeroLength = false;
    friend bool operator==(const ColumnShape&, const ColumnShape&) = default;
};
using TableShapes = QMap<QString, std::vector<ColumnShape>>;   // keyed by table name

// Every table of `db` with its columns in order.
TableShapes shapesOf(dao::Database& db);
std::vector<ColumnShape> columnsOf(dao::Database& db, const QString& table);
QStringList columnNames(dao::Database& db, const QString& table);
// Every row of `sql`, all columns.
QList<QVariantList> rowsOf(dao::Database& db, const QString& sql);
// The same as numbers, Null as -1.
QList<QList<double>> numbersOf(dao::Database& db, const QString& sql);

// A test with an organisation folder of its own, the shared variables
// pointing at it and every box scripted.
class UpgradeTest : public ScriptedDialogsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QString folderPath() const { return folder_.path(); }
    QString filePath(const QString& file) const { return folder_.filePath(file); }

    // <folder>/<file> with the base schema and fixed rows of the
    // organisation template, built from its SQL.
    std::shared_ptr<dao::Database> createTemplateDatabase(const QString& file);
    // <folder>/<file> with only the base tables the upgrade touches, in an
    // old structure: none of the added column groups, no fixed accounts.
    std::shared_ptr<dao::Database> createOldDatabase(const QString& file);
    // <folder>/Rivaveved12.mdb without a Certificate table, into
    // CompanyListDatabase.
    void createCompanyList();

    // The organisation database of the folder, opened into its variable.
    DatabaseVariable& organisation();
    // Opens `file` of the folder into ExaminationDatabase.
    DatabaseVariable& examination(const QString& file, bool readOnly = false);

    // The steps of one run, those numbered in `skip` left out.
    void runStepsExcept(DatabaseVariable& db, const std::set<int>& skip);

    // Expects the next message box to show exactly `text`.
    void expectBox(const QString& text) { boxes.answer(text, 1); }

private:
    QTemporaryDir folder_;
};

// "<number>\r<description>", the upgrade's own box.
QString upgradeBoxText(long number, const QString& description);

} // namespace palvo::test
