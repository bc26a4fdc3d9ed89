#pragma once

// DAO type codes, field attributes and the column description shared by the
// catalogue, the translator and the recordset.

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace palvo::dao {

enum DataType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

// Field attributes.
constexpr long dbFixedField = 1;
constexpr long dbVariableField = 2;
constexpr long dbAutoIncrField = 16;

// Recordset edit modes.
enum EditMode : int { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

using Params = QVariantList;

// One column of a table as the catalogue knows it.
struct ColumnInfo {
    QString name;
    int type = dbText;
    long size = 255;
    bool allowZeroLength = true;
    bool required = false;
    QVariant defaultValue;   // invalid when there is none
    long attributes = 0;
};

// The declared type written for a DAO type (TEXT(n) for Text).
QString declaredType(int type, long size);
// The DAO type and size read back from a declared type ("TEXT(50)" is 10, 50).
// Unknown words give Text 255 for text-like words and Double for the rest.
void typeFromDeclared(const QString& declared, int& type, long& size);
// The size DAO reports for a type (Text: its length; Memo and binary: 0).
long defaultSize(int type);
bool isTextType(int type);
bool isNumericType(int type);   // Boolean .. Date: stored as numbers

// The Jet DDL type word ("Integer", "Text", "Memo", "Counter" ...) as a DAO type;
// false for a word Jet does not know. `counter` tells the auto-number words.
bool typeFromJetWord(const QString& word, int& type, bool& counter);

} // namespace palvo::dao
