/*
 * Keeps the properties of one column and passes reads and writes of its value to the recordset it
 * is attached to, by column index. The property setters share one check that refuses a field
 * already fixed, and value access is refused while no recordset is attached.
 */
#include "platform/dao/Field.h"

#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"

namespace palvo::dao {

Field::Field(const QString& name, int type, long size)
{
    info_.name = name;
    info_.type = type;
    // A text size of 0 or less becomes 255; other types ignore `size` and take their type's
    // default.
    info_.size = type == dbText ? (size > 0 ? size : 255) : defaultSize(type);
    info_.allowZeroLength = false;   // the engine's default for a new field
    info_.attributes = type == dbText ? dbVariableField : dbFixedField;
}

QVariant Field::Value() const
{
    if (!recordset_)
        raise(jet::InvalidOperation);
    return recordset_->value(index_);
}

void Field::SetValue(const QVariant& value)
{
    if (!recordset_)
        raise(jet::InvalidOperation);
    recordset_->setValue(index_, value);
}

void Field::checkSettable() const
{
    // The properties of a field that exists are read-only here.
    if (fixed_)
        raise(jet::InvalidOperation);
}

void Field::SetAllowZeroLength(bool allow)
{
    checkSettable();
    info_.allowZeroLength = allow;
}

void Field::SetRequired(bool required)
{
    checkSettable();
    info_.required = required;
}

void Field::SetDefaultValue(const QVariant& value)
{
    checkSettable();
    info_.defaultValue = value;
}

void Field::SetAttributes(long attributes)
{
    checkSettable();
    info_.attributes = attributes;
}

} // namespace palvo::dao
