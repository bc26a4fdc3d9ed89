#include "support/TempProgramFolder.h"

namespace palvo::test {

TempProgramFolder::TempProgramFolder()
    : dir_(QDir::tempPath() + QStringLiteral("/palvo-test-XXXXXX"))
{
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

} // namespace palvo::test
