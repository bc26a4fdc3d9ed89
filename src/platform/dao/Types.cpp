/*
 * Translates column types between the DAO code, the Jet DDL word and the type text declared in a
 * table. declaredType writes a declaration and typeFromDeclared reads it back, looking the word up
 * through typeFromJetWord before it falls back to matching parts of the word. The two directions
 * have to agree: a word written by the first must stand in the word table with the same code, or a
 * column changes type when its table is read again.
 */
#include "platform/dao/Types.h"

#include <QHash>

namespace palvo::dao {

// SHORT is written for dbInteger because INTEGER would read back as dbLong. A Text size of zero or
// less becomes 255, and a code outside the list gives a null string.
QString declaredType(int type, long size)
{
    switch (type) {
    case dbBoolean: return QStringLiteral("BOOLEAN");
    case dbByte: return QStringLiteral("BYTE");
    case dbInteger: return QStringLiteral("SHORT");
    case dbLong: return QStringLiteral("LONG");
    case dbCurrency: return QStringLiteral("CURRENCY");
    case dbSingle: return QStringLiteral("SINGLE");
    case dbDouble: return QStringLiteral("DOUBLE");
    case dbDate: return QStringLiteral("DATETIME");
    case dbText: return QStringLiteral("TEXT(%1)").arg(size > 0 ? size : 255);
    case dbLongBinary: return QStringLiteral("LONGBINARY");
    case dbMemo: return QStringLiteral("LONGTEXT");   // never MEMO: that word has numeric affinity
    default: return QString();
    }
}

// Memo, binary and unknown codes share the answer 0, so 0 does not tell a caller that the type is
// valid.
long defaultSize(int type)
{
    switch (type) {
    case dbBoolean:
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong:
    case dbSingle: return 4;
    case dbCurrency:
    case dbDouble:
    case dbDate: return 8;
    case dbText: return 255;
    default: return 0;
    }
}

bool isTextType(int type) { return type == dbText || type == dbMemo; }
// Relies on the codes from dbBoolean (1) to dbDate (8) being consecutive; Text, binary and Memo
// start at 10 and stay outside.
bool isNumericType(int type) { return type >= dbBoolean && type <= dbDate; }

bool typeFromJetWord(const QString& word, int& type, bool& counter)
{
    // Keys must be in lower case to match the lowered lookup below. A negative code marks an
    // auto-number word, which works because the real codes are all positive.
    static const QHash<QString, int> words = {
        {QStringLiteral("bit"), dbBoolean}, {QStringLiteral("boolean"), dbBoolean},
        {QStringLiteral("yesno"), dbBoolean}, {QStringLiteral("logical"), dbBoolean},
        {QStringLiteral("logical1"), dbBoolean},
        {QStringLiteral("byte"), dbByte}, {QStringLiteral("tinyint"), dbByte},
        {QStringLiteral("integer1"), dbByte},
        {QStringLiteral("short"), dbInteger}, {QStringLiteral("smallint"), dbInteger},
        {QStringLiteral("integer2"), dbInteger},
        {QStringLiteral("integer"), dbLong}, {QStringLiteral("int"), dbLong},
        {QStringLiteral("long"), dbLong}, {QStringLiteral("integer4"), dbLong},
        {QStringLiteral("counter"), -dbLong}, {QStringLiteral("autoincrement"), -dbLong},
        {QStringLiteral("currency"), dbCurrency}, {QStringLiteral("money"), dbCurrency},
        {QStringLiteral("single"), dbSingle}, {QStringLiteral("real"), dbSingle},
        {QStringLiteral("float4"), dbSingle}, {QStringLiteral("ieeesingle"), dbSingle},
        {QStringLiteral("double"), dbDouble}, {QStringLiteral("float"), dbDouble},
        {QStringLiteral("float8"), dbDouble}, {QStringLiteral("number"), dbDouble},
        {QStringLiteral("numeric"), dbDouble}, {QStringLiteral("ieeedouble"), dbDouble},
        {QStringLiteral("date"), dbDate}, {QStringLiteral("datetime"), dbDate},
        {QStringLiteral("time"), dbDate}, {QStringLiteral("timestamp"), dbDate},
        {QStringLiteral("text"), dbText}, {QStringLiteral("char"), dbText},
        {QStringLiteral("varchar"), dbText}, {QStringLiteral("string"), dbText},
        {QStringLiteral("alphanumeric"), dbText}, {QStringLiteral("character"), dbText},
        {QStringLiteral("nchar"), dbText}, {QStringLiteral("nvarchar"), dbText},
        {QStringLiteral("memo"), dbMemo}, {QStringLiteral("longtext"), dbMemo},
        {QStringLiteral("longchar"), dbMemo}, {QStringLiteral("note"), dbMemo},
        {QStringLiteral("ntext"), dbMemo},
        {QStringLiteral("longbinary"), dbLongBinary}, {QStringLiteral("oleobject"), dbLongBinary},
        {QStringLiteral("general"), dbLongBinary}, {QStringLiteral("binary"), dbLongBinary},
        {QStringLiteral("varbinary"), dbLongBinary}, {QStringLiteral("image"), dbLongBinary},
    };
    const auto it = words.constFind(word.toLower());
    // On failure neither type nor counter is written, so the caller has to test the result before
    // using them.
    if (it == words.constEnd())
        return false;
    // "counter" is held as -4 and comes out as counter true and type 4 (dbLong).
    counter = *it < 0;
    type = counter ? -*it : *it;
    return true;
}

void typeFromDeclared(const QString& declared, int& type, long& size)
{
    QString word = declared.trimmed();
    long n = 0;
    const qsizetype open = word.indexOf(u'(');
    if (open >= 0) {
        // For "TEXT(50)" open is 4 and close is 7, so mid(5, 2) reads "50". Without a closing
        // bracket the length -1 takes the rest of the text. Something like "10,2" is no whole
        // number and leaves n at 0.
        const qsizetype close = word.indexOf(u')', open);
        bool ok = false;
        n = word.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed().toLong(&ok);
        if (!ok)
            n = 0;
        word = word.left(open).trimmed();
    }
    bool counter = false;
    // The counter flag is dropped here: a column declared COUNTER comes back as a plain dbLong.
    if (!typeFromJetWord(word, type, counter)) {
        const QString u = word.toUpper();
        // The order decides words that match twice, text parts winning over INT. VARCHAR2 becomes
        // Text and BIGINT Long, while an empty declaration ends as Double.
        if (u.contains(QLatin1String("CHAR")) || u.contains(QLatin1String("CLOB")) || u.contains(QLatin1String("TEXT")))
            type = dbText;
        else if (u.contains(QLatin1String("BLOB")))
            type = dbLongBinary;
        else if (u.contains(QLatin1String("INT")))
            type = dbLong;
        else
            type = dbDouble;
    }
    // Only Text uses the number in brackets: TEXT(50) gives 50 and TEXT gives 255, but DOUBLE(10)
    // still gives 8.
    size = type == dbText ? (n > 0 ? n : 255) : defaultSize(type);
}

} // namespace palvo::dao
