#pragma once

// The engine's error numbers and texts, and the mapping of SQLite failures to
// them. Every failure of the layer is a vb::Error with one of these numbers.

#include "platform/vb/Error.h"

#include <QString>

struct sqlite3;

namespace palvo::dao {

namespace jet {
constexpr long InvalidArgument = 3001;
constexpr long TableExists = 3010;
constexpr long UpdateWithoutEdit = 3020;
constexpr long NoCurrentRecord = 3021;
constexpr long DuplicateKey = 3022;
constexpr long FileNotFound = 3024;
constexpr long DiskFull = 3026;
constexpr long NotUpdatable = 3027;
constexpr long NotValidPassword = 3031;
constexpr long NoTransaction = 3034;
constexpr long ResourceExceeded = 3035;
constexpr long NotValidPath = 3044;
constexpr long FileInUse = 3045;
constexpr long Corrupt = 3049;
constexpr long TooFewParameters = 3061;
constexpr long SelectNotExecutable = 3065;
constexpr long UnknownName = 3070;
constexpr long SyntaxError = 3075;
constexpr long TableNotFound = 3078;
constexpr long UndefinedFunction = 3085;
constexpr long InsertUnknownField = 3127;
constexpr long TrailingCharacters = 3142;
constexpr long NotValidBookmark = 3159;
constexpr long FieldTooSmall = 3163;
constexpr long FieldNotUpdatable = 3164;
constexpr long RecordDeleted = 3167;
constexpr long FieldDefinedTwice = 3191;
constexpr long RelatedRecordRequired = 3201;
constexpr long DataChanged = 3197;
constexpr long DatabaseExists = 3204;
constexpr long Locked = 3218;
constexpr long InvalidOperation = 3219;
constexpr long NotInTransactions = 3246;
constexpr long InvalidFieldType = 3259;
constexpr long NoFields = 3264;
constexpr long ItemNotFound = 3265;
constexpr long RequiredNull = 3314;
constexpr long ZeroLength = 3315;
constexpr long UnrecognizedFormat = 3343;
constexpr long NumericOverflow = 3349;
constexpr long QueryTooComplex = 3360;
constexpr long IndexExists = 3375;
constexpr long TableMissing = 3376;
constexpr long ObjectClosed = 3420;
constexpr long ConversionError = 3421;
constexpr long CriteriaMismatch = 3464;
} // namespace jet

// The description of an engine error; `arg` fills the name the text quotes.
QString errorText(long number, const QString& arg = QString());
[[noreturn]] void raise(long number, const QString& arg = QString());

// What a statement was doing when SQLite failed: it picks among numbers that
// the same SQLite message maps to.
enum class Doing { Query, Insert, DropTable, Open, Other };

// Raises the engine error for the last failure on `db` (rc is the result code).
[[noreturn]] void raiseSqlite(sqlite3* db, int rc, Doing doing = Doing::Query, const QString& fileName = QString());

} // namespace palvo::dao
