// Shared main of every test binary: an offscreen QApplication, and a private
// home folder so that no test can reach the user's folders.
#include <gtest/gtest.h>

#include "support/ScriptedDialogs.h"

#include "platform/dao/Connection.h"
#include "platform/dao/HeldReads.h"
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/palvo-test-home-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QByteArray h = home.path().toLocal8Bit();
    qputenv("HOME", h);
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("XDG_DESKTOP_DIR", h + "/Desktop");
    qputenv("XDG_RUNTIME_DIR", h + "/run");
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.path() + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qunsetenv("PALVO_HOME");
    QStandardPaths::setTestModeEnabled(true);

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Palvo"));
    ::testing::InitGoogleTest(&argc, argv);
    // No test may open a real box: one that nobody scripted fails the running test.
    palvo::test::ScriptedDialogs unscripted;
    palvo::forms::setDialogs(&unscripted);
    palvo::forms::setBeforeBox(palvo::dao::ReleaseHeldReads);
    // Many tests make a save fail half way with a trigger that raises.
    palvo::dao::SetTriggersForTests(true);
    const int result = RUN_ALL_TESTS();
    palvo::forms::setDialogs(nullptr);
    return result;
}
