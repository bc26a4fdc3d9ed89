/*
 * Turns failures into numbered database errors whose texts follow Jet's wording, thrown as
 * vb::Error with the source "DAO". Code that already knows its error number calls raise, which
 * gets the wording from errorText and its table of texts. A failed SQLite call goes to
 * raiseSqlite, which picks the number from the message, then the extended result code, then the
 * primary code, and mostly ends in raise as well. The order of those tests matters, since the
 * earlier ones tell apart cases that share a later code. Nothing is kept between calls but
 * constant tables built on first use.
 */
#include "platform/dao/Errors.h"

#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cerrno>

namespace palvo::dao {

namespace {

// Maps an error number to its text, where %1 marks the place of one argument such as a table or
// file name. A number left out here still raises, but errorText then has only the caller's
// argument or "Reserved error." to show.
const QHash<long, QString>& texts()
{
    // Built once, on the first call, and returned by reference, so that the iterator and the end
    // that errorText compares belong to the same hash.
    static const QHash<long, QString> t = {
        {jet::InvalidArgument, QStringLiteral("Invalid argument.")},
        {jet::TableExists, QStringLiteral("Table '%1' already exists.")},
        {jet::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit.")},
        {jet::NoCurrentRecord, QStringLiteral("No current record.")},
        {jet::DuplicateKey, QStringLiteral("The changes you requested to the table were not successful because they would create duplicate values in the index, primary key, or relationship. Change the data in the field or fields that contain duplicate data, remove the index, or redefine the index to permit duplicate entries and try again.")},
        {jet::FileNotFound, QStringLiteral("Could not find file '%1'.")},
        {jet::DiskFull, QStringLiteral("Not enough space on disk.")},
        {jet::NotUpdatable, QStringLiteral("Cannot update. Database or object is read-only.")},
        {jet::NotValidPassword, QStringLiteral("Not a valid password.")},
        {jet::NoTransaction, QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction.")},
        {jet::ResourceExceeded, QStringLiteral("System resource exceeded.")},
        {jet::NotValidPath, QStringLiteral("'%1' is not a valid path. Make sure that the path name is spelled correctly and that you are connected to the server on which the file resides.")},
        {jet::FileInUse, QStringLiteral("Could not use '%1'; file already in use.")},
        {jet::Corrupt, QStringLiteral("Cannot open database '%1'. It may not be a database that your application recognizes, or the file may be corrupt.")},
        {jet::TooFewParameters, QStringLiteral("Too few parameters. Expected %1.")},
        {jet::SelectNotExecutable, QStringLiteral("Cannot execute a select query.")},
        {jet::UnknownName, QStringLiteral("The database engine does not recognize '%1' as a valid field name or expression.")},
        {jet::SyntaxError, QStringLiteral("Syntax error (missing operator) in query expression '%1'.")},
        {jet::TableNotFound, QStringLiteral("The database engine cannot find the input table or query '%1'. Make sure it exists and that its name is spelled correctly.")},
        {jet::UndefinedFunction, QStringLiteral("Undefined function '%1' in expression.")},
        {jet::InsertUnknownField, QStringLiteral("The INSERT INTO statement contains the following unknown field name: '%1'. Make sure you have typed the name correctly, and try the operation again.")},
        {jet::TrailingCharacters, QStringLiteral("Characters found after end of SQL statement.")},
        {jet::NotValidBookmark, QStringLiteral("Not a valid bookmark.")},
        {jet::FieldTooSmall, QStringLiteral("The field is too small to accept the amount of data you attempted to add. Try inserting or pasting less data.")},
        {jet::FieldNotUpdatable, QStringLiteral("Field cannot be updated.")},
        {jet::RecordDeleted, QStringLiteral("Record is deleted.")},
        {jet::FieldDefinedTwice, QStringLiteral("Cannot define field more than once.")},
        {jet::DataChanged, QStringLiteral("The Microsoft Jet database engine stopped the process because you and another user are "
                                          "attempting to change the same data at the same time.")},
        {jet::RelatedRecordRequired, QStringLiteral("You cannot add or change a record because a related record is required in table '%1'.")},
        {jet::DatabaseExists, QStringLiteral("Database already exists.")},
        {jet::Locked, QStringLiteral("Could not update; currently locked.")},
        {jet::InvalidOperation, QStringLiteral("Invalid operation.")},
        {jet::NotInTransactions, QStringLiteral("Operation not supported in transactions.")},
        {jet::InvalidFieldType, QStringLiteral("Invalid field data type.")},
        {jet::NoFields, QStringLiteral("No field defined--cannot append TableDef or Index.")},
        {jet::ItemNotFound, QStringLiteral("Item not found in this collection.")},
        {jet::RequiredNull, QStringLiteral("The field '%1' cannot contain a Null value because the Required property for this field is set to True. Enter a value in this field.")},
        {jet::ZeroLength, QStringLiteral("Field '%1' cannot be a zero-length string.")},
        {jet::UnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.")},
        {jet::NumericOverflow, QStringLiteral("Numeric field overflow.")},
        {jet::QueryTooComplex, QStringLiteral("Query is too complex.")},
        {jet::IndexExists, QStringLiteral("Table already has an index named '%1'.")},
        {jet::TableMissing, QStringLiteral("Table '%1' does not exist.")},
        {jet::ObjectClosed, QStringLiteral("Object invalid or no longer set.")},
        {jet::ConversionError, QStringLiteral("Data type conversion error.")},
        {jet::CriteriaMismatch, QStringLiteral("Data type mismatch in criteria expression.")},
    };
    return t;
}

// The quoted name SQLite puts after `prefix` ("no such table: main.T" gives T).
QString nameAfter(const QString& message, const QString& prefix)
{
    // For "no such table: main.T" the prefix is 14 characters long and starts at 0, so " main.T"
    // is left, which is trimmed to "main.T" and then loses its schema. The prefix may also stand
    // inside the message, as in "table T has no column named X", which gives X.
    QString name = message.mid(message.indexOf(prefix) + prefix.size()).trimmed();
    // Only the main schema is dropped, being 5 characters with its dot; a name qualified by
    // another schema keeps it.
    if (name.startsWith(QLatin1String("main.")))
        name = name.mid(5);
    return name;
}

} // namespace

// An unlisted number yields the argument itself as the whole text, so a caller can still say what
// happened.
QString errorText(long number, const QString& arg)
{
    const auto it = texts().constFind(number);
    if (it == texts().constEnd())
        return arg.isEmpty() ? QStringLiteral("Reserved error.") : arg;
    // The argument is put in only where the text has a place for it; elsewhere it is ignored, and
    // an empty one leaves empty quotes.
    return it->contains(QLatin1String("%1")) ? it->arg(arg) : *it;
}

// Always throws, which is why the cases in raiseSqlite that end in a call to it have no break.
void raise(long number, const QString& arg)
{
    throw vb::Error(number, errorText(number, arg), QStringLiteral("DAO"));
}

// Always throws. With a connection, code and message are read from it and rc is ignored, so call
// this before another SQLite call on that connection replaces its last error. Without one, rc and
// its general text are used. fileName serves only the texts that name the file.
void raiseSqlite(sqlite3* db, int rc, Doing doing, const QString& fileName)
{
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, is 2 * 256
    // + 5 and gives 5, SQLITE_BUSY.
    const int primary = ext & 0xff;

    // SQLite reports a missing table, column or function under the plain SQLITE_ERROR, so only the
    // message tells them apart. These tests must come before the switches, which would see one
    // code for all.
    if (msg.startsWith(QLatin1String("no such table:")))
        raise(doing == Doing::DropTable ? jet::TableMissing : jet::TableNotFound, nameAfter(msg, QStringLiteral("no such table:")));
    // Outside an insert, an unknown name counts as a parameter that was given no value, as Jet
    // treats it. SQLite stops at the first such name, so the count is given as 1.
    if (msg.startsWith(QLatin1String("no such column:")))
        raise(doing == Doing::Insert ? jet::InsertUnknownField : jet::TooFewParameters,
              doing == Doing::Insert ? nameAfter(msg, QStringLiteral("no such column:")) : QStringLiteral("1"));
    if (msg.contains(QLatin1String(" has no column named ")))
        raise(jet::InsertUnknownField, nameAfter(msg, QStringLiteral(" has no column named ")));
    if (msg.startsWith(QLatin1String("no such function:")))
        raise(jet::UndefinedFunction, nameAfter(msg, QStringLiteral("no such function:")));
    static const QRegularExpression exists(QStringLiteral("^(table|index) (.+) already exists$"));
    if (const auto m = exists.match(msg); m.hasMatch()) {
        // SQLite may repeat the name with the quotes of the statement; they are removed because
        // the text adds its own.
        QString name = m.captured(2).remove(u'"');
        raise(m.captured(1) == QLatin1String("table") ? jet::TableExists : jet::IndexExists, name);
    }
    if (msg.startsWith(QLatin1String("Expression tree is too large")) || msg.startsWith(QLatin1String("at most 64 tables in a join")))
        raise(jet::QueryTooComplex);
    if (msg.startsWith(QLatin1String("duplicate column name:")))
        raise(jet::FieldDefinedTwice, nameAfter(msg, QStringLiteral("duplicate column name:")));

    // Uniqueness, null and check failures share the primary code SQLITE_CONSTRAINT, so they have
    // to be sorted by extended code.
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        raise(jet::DuplicateKey);
    case SQLITE_CONSTRAINT_NOTNULL:
        raise(jet::RequiredNull, nameAfter(msg, QStringLiteral("NOT NULL constraint failed:")));
    case SQLITE_CONSTRAINT_CHECK: {
        const QString name = nameAfter(msg, QStringLiteral("CHECK constraint failed:"));
        // A check whose name starts with "zls_" stands for the zero-length rule, and the rest
        // names the field: "zls_City" reports City. Constraints created elsewhere must keep that
        // prefix, or the failure becomes a plain invalid argument.
        if (name.startsWith(QLatin1String("zls_")))
            raise(jet::ZeroLength, name.mid(4));
        raise(jet::InvalidArgument);
    }
    default:
        break;
    }

    // The file was renamed over while this connection held it (a restore or a
    // refresh elsewhere): it writes to books no longer in the folder.
    if (ext == SQLITE_READONLY_DBMOVED)
        throw vb::Error(jet::NotUpdatable,
                        QStringLiteral("Cannot update: the database %1 was replaced (a restore or a refresh at another desk) "
                                       "while it was open here. Nothing was written; open the organisation again.")
                            .arg(fileName),
                        QStringLiteral("DAO"));

    // Reached by what no message or extended code settled. The moved-file case had to be taken out
    // first, because its primary code is SQLITE_READONLY too.
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // While opening, a lock means that the file is held by someone else; later it only means
        // that this statement could not get its turn.
        if (doing == Doing::Open)
            raise(jet::FileInUse, fileName);
        raise(jet::Locked);
    case SQLITE_READONLY:
        raise(jet::NotUpdatable);
    case SQLITE_NOTADB:
        raise(jet::UnrecognizedFormat, fileName);
    case SQLITE_CORRUPT:
        raise(jet::Corrupt, fileName);
    case SQLITE_CANTOPEN:
        raise(jet::FileNotFound, fileName);
    case SQLITE_FULL:
        raise(jet::DiskFull);
    case SQLITE_IOERR:
        // A write refused for want of room (a full disk, a quota, a size
        // limit) reaches SQLite as a plain write error.
        if (const int err = db ? sqlite3_system_errno(db) : 0; err == ENOSPC || err == EFBIG || err == EDQUOT)
            raise(jet::DiskFull);
        // Other read and write failures, and those without a connection to ask for the system's
        // error, go to the reserved error below.
        break;
    case SQLITE_NOMEM:
    case SQLITE_TOOBIG:
        raise(jet::ResourceExceeded);
    case SQLITE_ERROR:
        // Messages about the statement's form become a syntax error with SQLite's own message as
        // the argument, since no expression is at hand to quote.
        if (msg.contains(QLatin1String("syntax error")) || msg.startsWith(QLatin1String("incomplete input"))
            || msg.startsWith(QLatin1String("unrecognized token")) || msg.contains(QLatin1String("wrong number of arguments"))
            || msg.startsWith(QLatin1String("misuse of aggregate")) || msg.contains(QLatin1String("ambiguous column name")))
            raise(jet::SyntaxError, msg);
        break;
    default:
        break;
    }
    // What nothing above matched keeps SQLite's message unchanged, so its cause is not lost.
    throw vb::Error(vb::err::ReservedError, msg, QStringLiteral("DAO"));
}

} // namespace palvo::dao
