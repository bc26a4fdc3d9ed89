#pragma once

#include <QString>
#include <exception>

namespace palvo::vb {

// A runtime error as the program's code raises and traps it: a number, the
// component that raised it and the text shown to the user.
class Error : public std::exception {
public:
    Error(long number, QString description, QString source = QStringLiteral("Palvo"));

    long Number() const { return number_; }
    const QString& Source() const { return source_; }
    const QString& Description() const { return description_; }

    const char* what() const noexcept override { return what_.constData(); }

private:
    long number_;
    QString source_;
    QString description_;
    QByteArray what_;
};

// The standard description of a runtime error number ("Overflow" for 6 ...);
// empty for numbers the runtime does not know.
QString ErrorText(long number);

// Raises error `number` with its standard description.
[[noreturn]] void Raise(long number);
[[noreturn]] void Raise(long number, const QString& description, const QString& source = QStringLiteral("Palvo"));

// Error numbers the code tests or raises.
namespace err {
constexpr long InvalidProcedureCall = 5;
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long DivisionByZero = 11;
constexpr long TypeMismatch = 13;
constexpr long BadFileName = 52;
constexpr long FileNotFound = 53;
constexpr long FileAlreadyExists = 58;
constexpr long DiskFull = 61;
constexpr long PermissionDenied = 70;
constexpr long DiskNotReady = 71;
constexpr long PathFileAccessError = 75;
constexpr long PathNotFound = 76;
constexpr long ObjectNotSet = 91;
constexpr long InvalidPattern = 93;
constexpr long InvalidUseOfNull = 94;
constexpr long ComponentNotRegistered = 339;
constexpr long InvalidPropertyValue = 380;
constexpr long ObjectRequired = 424;
constexpr long vbObjectError = -2147221504L;

// Database engine numbers.
constexpr long ReservedError = 3000;
constexpr long SyntaxErrorInQueryExpression = 3075;
constexpr long TableNotFound = 3078;
constexpr long TooFewParameters = 3061;
constexpr long ItemNotFound = 3265;
constexpr long NoCurrentRecord = 3021;
constexpr long DuplicateKey = 3022;
constexpr long FileNotFoundDb = 3024;
constexpr long NotUpdatable = 3027;
constexpr long NotValidPassword = 3031;
constexpr long TableExists = 3010;
constexpr long NotValidPath = 3044;
constexpr long ZeroLengthString = 3315;
constexpr long FieldTooSmall = 3163;
constexpr long UnrecognizedDatabaseFormat = 3343;
constexpr long SyntaxErrorInFrom = 3131;
constexpr long SyntaxErrorInStatement = 3144;
} // namespace err

} // namespace palvo::vb
