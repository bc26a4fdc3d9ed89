/*
 * Resolves a program name to an executable file and starts it detached, with the folder that holds
 * it as its working directory.
 */
#include "platform/sys/Programs.h"

#include "platform/sys/Folders.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace palvo::sys {

qint64 StartProgram(const QString& programPath, const QStringList& args)
{
    if (programPath.isEmpty())
        vb::Raise(vb::err::FileNotFound);
    QString program;
    if (QDir::isAbsolutePath(programPath)) {
        program = programPath;
    } else {
        // The program folder wins over PATH for the same name. A name with a "/", such as
        // "tools/x", is not looked for on PATH, so `program` stays empty and 53 follows.
        const QString inFolder = ProgramFolder() + u'/' + programPath;
        if (QFileInfo(inFolder).isFile())
            program = inFolder;
        else if (!programPath.contains(u'/'))
            program = QStandardPaths::findExecutable(programPath);
    }
    if (program.isEmpty() || !QFileInfo(program).isFile())
        vb::Raise(vb::err::FileNotFound);
    if (!QFileInfo(program).isExecutable())
        vb::Raise(vb::err::PermissionDenied);
    qint64 pid = 0;
    if (!QProcess::startDetached(program, args, QFileInfo(program).absolutePath(), &pid))
        vb::Raise(vb::err::PermissionDenied);
    return pid;
}

} // namespace palvo::sys
