#pragma once

#include <QString>
#include <QVariant>

namespace palvo {

// What UserProfile says about one action of one entry for one position:
// "" when no row exists; the flag as stored ("Y", "N", or Null) when the action
// is exactly "Add", "Modify", "Delete", "View" or "Print"; Empty for any other
// action name. Only "N" refuses. Runs on OrganisationDatabase as the caller
// left it; errors reach the caller.
QVariant GetUserRight(const QString& Position, const QString& Entry, const QString& Action);

// True when GetUserRight gives exactly "N".
bool IsRefused(const QVariant& right);

} // namespace palvo
