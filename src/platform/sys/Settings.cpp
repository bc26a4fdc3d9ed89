/*
 * Keeps the settings in one QSettings object, made at the first call; a change is synced at once
 * rather than at some later moment.
 */
#include "platform/sys/Settings.h"

#include <QSettings>

namespace palvo::sys {

namespace {
QSettings& Store()
{
    static QSettings settings(QStringLiteral("Palvo"), QStringLiteral("Palvo"));
    return settings;
}
} // namespace

QVariant Setting(const QString& key, const QVariant& defaultValue)
{
    return Store().value(key, defaultValue);
}

void SetSetting(const QString& key, const QVariant& value)
{
    Store().setValue(key, value);
    Store().sync();
}

} // namespace palvo::sys
