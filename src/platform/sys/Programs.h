#pragma once

#include <QString>
#include <QStringList>

namespace palvo::sys {

// Starts a program with its arguments as a list (never through a shell) and
// does not wait. A relative path is looked for in the program folder, a bare
// name also on PATH. A missing program raises 53, one that cannot start 70.
// Returns the process id.
qint64 StartProgram(const QString& programPath, const QStringList& args = {});

} // namespace palvo::sys
