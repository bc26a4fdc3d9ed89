#pragma once

// A field: a column of a recordset (with its current value) or a column of a
// table definition (with its properties, settable until it is appended).

#include "platform/dao/Types.h"

#include <QString>
#include <QVariant>

namespace palvo::dao {

class Recordset;
class TableDef;

class Field {
public:
    // A field of a table definition not yet appended (TableDef::CreateField).
    Field(const QString& name, int type, long size = 0);

    QString Name() const { return info_.name; }
    int Type() const { return info_.type; }
    long Size() const { return info_.size; }

    // The current row's value (a recordset field): 3021 with no current row.
    QVariant Value() const;
    // Puts a value into the row being edited (after AddNew or Edit): 3020
    // otherwise. A value the column cannot take raises 3421, 3163 or 3349.
    void SetValue(const QVariant& value);
    Field& operator=(const QVariant& value)
    {
        SetValue(value);
        return *this;
    }

    bool AllowZeroLength() const { return info_.allowZeroLength; }
    void SetAllowZeroLength(bool allow);
    bool Required() const { return info_.required; }
    void SetRequired(bool required);
    QVariant DefaultValue() const { return info_.defaultValue; }
    void SetDefaultValue(const QVariant& value);
    long Attributes() const { return info_.attributes; }
    void SetAttributes(long attributes);

    // The table column behind a recordset field (empty for an expression).
    QString SourceField() const { return source_; }

    const ColumnInfo& info() const { return info_; }

private:
    friend class Recordset;
    friend class Fields;
    friend class TableDefs;
    Field() = default;
    void checkSettable() const;

    ColumnInfo info_;
    QString source_;
    Recordset* recordset_ = nullptr;
    int index_ = -1;
    int readType_ = 0;     // how values are read: the DAO type, 0 by the stored value
    QByteArray folded_;    // the name in lower-case ASCII (empty when it is not ASCII)
    bool fixed_ = false;   // part of an existing table or of a recordset
};

} // namespace palvo::dao
