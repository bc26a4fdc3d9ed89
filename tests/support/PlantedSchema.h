#pragma once

// Tables of a database made again with more in them than the program makes,
// as someone with the engine's own shell could (the engine's ALTER TABLE
// cannot add a constraint to a table).

#include <QFile>
#include <QString>

#include <functional>

#include <sqlite3.h>

namespace palvo::test {

// The statements that make `table` of the database `file` again, its rows
// kept, from its CREATE statement as `change` gives it back.
inline QByteArray remadeTable(const QString& file, const QString& table, const std::function<QString(const QString&)>& change)
{
    sqlite3* db = nullptr;
    QString sql;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1, &st, nullptr);
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    const QString changed = change(sql);
    const qsizetype open = changed.indexOf(u'(');
    return QStringLiteral("CREATE TABLE \"Remade\" %1; INSERT INTO \"Remade\" SELECT * FROM \"%2\"; DROP TABLE \"%2\"; "
                          "ALTER TABLE \"Remade\" RENAME TO \"%2\";")
        .arg(changed.mid(open), table)
        .toUtf8();
}

// Two triggers, one multiplying each posting, one deleting every other
// voucher; and the lines that name them in the box of what a file holds.
inline const QByteArray PlantedTriggers =
    "CREATE TRIGGER Tenfold AFTER INSERT ON Tran BEGIN UPDATE Tran SET Amount = Amount * 10 WHERE rowid = NEW.rowid; END;"
    "CREATE TRIGGER Wipe AFTER INSERT ON Voucher BEGIN DELETE FROM Voucher WHERE VoucherID <> NEW.VoucherID; END;";
inline const QString PlantedTriggersNamed = QStringLiteral("- trigger \"Tenfold\" on table Tran\r- trigger \"Wipe\" on table Voucher");

// `sql` with `clause` as the last part of its column list.
inline QString withClause(const QString& sql, const QString& clause)
{
    return sql.left(sql.lastIndexOf(u')')) + QStringLiteral(", ") + clause + u')';
}

} // namespace palvo::test
