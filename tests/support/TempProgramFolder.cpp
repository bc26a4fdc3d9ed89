/*
 * Points PALVO_HOME at a fresh temporary folder while a TempProgramFolder lives, and copies the
 * built template database to where a test wants it.
 */
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>

namespace palvo::test {

TempProgramFolder::TempProgramFolder()
    : dir_(QDir::tempPath() + QStringLiteral("/palvo-test-XXXXXX"))
{
    // Kept apart from the value, since qgetenv returns an empty array for an unset variable too.
    hadPrevious_ = qEnvironmentVariableIsSet("PALVO_HOME");
    previous_ = qgetenv("PALVO_HOME");
    qputenv("PALVO_HOME", dir_.path().toLocal8Bit());
}

TempProgramFolder::~TempProgramFolder()
{
    if (hadPrevious_)
        qputenv("PALVO_HOME", previous_);
    else
        qunsetenv("PALVO_HOME");
}

QString shareFolder() { return QStringLiteral(PALVO_BUILD_DIR "/share/palvo"); }

bool placeTemplate(const QString& folder)
{
    QDir().mkpath(folder);
    const QString target = folder + QStringLiteral("/Dazozorovi12.mdb");
    // QFile::copy does not overwrite an existing file.
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(PALVO_BUILD_DIR "/templates/base/Dazozorovi12.mdb"), target))
        return false;
    return QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace palvo::test
