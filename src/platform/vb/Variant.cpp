/*
 * Classifies values by their stored type alone and attempts no conversion, so the string "12" is
 * not a number. IsNumberValue widens IsWholeNumberValue with Boolean, floating point and Currency.
 */
#include "platform/vb/Variant.h"

namespace palvo::vb {

bool IsWholeNumberValue(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool IsNumberValue(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        // Currency gets its type id at run time, so it cannot be a case label.
        return IsWholeNumberValue(v) || v.metaType() == QMetaType::fromType<Currency>();
    }
}

} // namespace palvo::vb
