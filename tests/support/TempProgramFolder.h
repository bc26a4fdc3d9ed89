#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace palvo::test {

// A temporary program folder: PALVO_HOME points at it for the test's life.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// Fixture base for tests that need a program folder.
class ProgramFolderTest : public ::testing::Test {
protected:
    TempProgramFolder programFolder;
};

// Where the build keeps the share folder (template, empty databases).
QString shareFolder();

// Copies the built base organisation database into `folder` (made when
// missing) as a writable Dazozorovi12.mdb; false when that failed.
bool placeTemplate(const QString& folder);

} // namespace palvo::test
