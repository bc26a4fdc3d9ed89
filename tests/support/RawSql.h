#pragma once

// SQL run on the organisation file through a connection of its own, past
// the program's layer (triggers that make a write fail half-way).

#include "common/Connections.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace palvo::test {

inline void rawOnOrganisation(const char* sql)
{
    sqlite3* h = nullptr;
    const QString file = connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb");
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &h), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(h);
}

} // namespace palvo::test
