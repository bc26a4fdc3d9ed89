#pragma once

// The program's own settings (QSettings, organisation and application "Palvo"):
// passwords, outside program paths and other values the user can configure.

#include <QString>
#include <QVariant>

namespace palvo::sys {

QVariant Setting(const QString& key, const QVariant& defaultValue = QVariant());
void SetSetting(const QString& key, const QVariant& value);

} // namespace palvo::sys
