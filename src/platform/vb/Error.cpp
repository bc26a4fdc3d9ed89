/*
 * Turns runtime error numbers into thrown Error objects. ErrorText maps a number to its standard
 * text through a table. The one-argument Raise uses that text, with separate wording for the
 * no-current-record number and a general sentence for numbers without an entry. The other two
 * throwers work from text their caller supplies. None of the three returns.
 */
#include "platform/vb/Error.h"
#include "platform/vb/NoCurrentRecord.h"

#include <QHash>

namespace palvo::vb {

Error::Error(long number, QString description, QString source)
    : number_(number), source_(std::move(source)), description_(std::move(description))
{
    // The bytes are stored in the object because what() hands out a pointer into them. Error 6
    // gives "Error 6: Overflow".
    what_ = QStringLiteral("Error %1: %2").arg(number_).arg(description_).toUtf8();
}

QString ErrorText(long number)
{
    static const QHash<long, QString> texts = {
        {3, QStringLiteral("Return without GoSub")},
        {5, QStringLiteral("Invalid procedure call or argument")},
        {6, QStringLiteral("Overflow")},
        {7, QStringLiteral("Out of memory")},
        {9, QStringLiteral("Subscript out of range")},
        {11, QStringLiteral("Division by zero")},
        {13, QStringLiteral("Type mismatch")},
        {52, QStringLiteral("Bad file name or number")},
        {53, QStringLiteral("File not found")},
        {55, QStringLiteral("File already open")},
        {58, QStringLiteral("File already exists")},
        {61, QStringLiteral("Disk full")},
        {62, QStringLiteral("Input past end of file")},
        {70, QStringLiteral("Permission denied")},
        {71, QStringLiteral("Disk not ready")},
        {75, QStringLiteral("Path/File access error")},
        {76, QStringLiteral("Path not found")},
        {91, QStringLiteral("Object variable or With block variable not set")},
        {93, QStringLiteral("Invalid pattern string")},
        {94, QStringLiteral("Invalid use of Null")},
        {339, QStringLiteral("Component not correctly registered")},
        {380, QStringLiteral("Invalid property value")},
        {424, QStringLiteral("Object required")},
    };
    // A number without an entry gives an empty string, which Raise tests for.
    return texts.value(number);
}

namespace {
// The engine's text for the one engine error the program raises itself.
const QString kNoCurrentRecord = QStringLiteral("No current record.");
} // namespace

void Raise(long number)
{
    QString text = ErrorText(number);
    // The table has no entry for this number, so its text must be set before the empty test.
    if (number == err::NoCurrentRecord)
        text = kNoCurrentRecord;
    if (text.isEmpty())
        text = QStringLiteral("Application-defined or object-defined error");
    throw Error(number, text);
}

void Raise(long number, const QString& description, const QString& source)
{
    throw Error(number, description, source);
}

void RaiseNoCurrentRecord(const QString& missing)
{
    // With "Orders" missing, a carriage return and "Missing: Orders." follow the base sentence.
    throw Error(err::NoCurrentRecord,
                missing.isEmpty() ? kNoCurrentRecord : kNoCurrentRecord + QStringLiteral("\rMissing: ") + missing + u'.');
}

} // namespace palvo::vb
