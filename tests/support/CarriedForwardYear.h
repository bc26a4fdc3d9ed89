#pragma once

// A year already carried forward: its next year beside it, whose Company
// row links back to it as a roll-over writes it, and, when `noted`, the note
// the roll-over leaves in it (older versions left none). The data root
// holds both years.

#include "common/Connections.h"
#include "organisation/modCarriedForward.h"
#include "platform/dao/dao.h"
#include "platform/sys/sys.h"
#include "support/ScriptedDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace palvo::test {

// The year in `folder` (its books the organisation's), carried forward to
// 01-04-2025 .. 31-03-2026 in "<dataRoot>/Data 2". Returns that folder.
inline QString carryYearForward(const QString& folder, const QString& dataRoot, bool noted)
{
    const auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC); };
    OpenCompanyListDatabase();
    require(connections().CompanyListDatabase).Execute(QStringLiteral("Update Path Set DefaultPath = ?"), {dataRoot});
    const QString next = dataRoot + QStringLiteral("/Data 2");
    QDir().mkpath(next);
    EXPECT_TRUE(QFile::copy(folder + QStringLiteral("/Dazozorovi12.mdb"), next + QStringLiteral("/Dazozorovi12.mdb")));
    {
        auto n = dao::OpenDatabase(next + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
        n->Execute(QStringLiteral("Delete From Company"));
        n->Execute(QStringLiteral("Insert Into Company (CompanyName, OM1, ON1) Values ('St Mark', ?, 1)"), {folder});
        n->Execute(QStringLiteral("Delete From FinancialYear"));
        n->Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"),
                   {day(2025, 4, 1), day(2026, 3, 31)});
    }
    if (noted)
        carried::NoteCarriedForward(folder, {next, day(2025, 4, 1), day(2026, 3, 31)});
    return next;
}

// The warning of a save into the year so carried forward to `next`.
inline bool isCarriedForwardWarning(const ShownBox& b, const QString& next)
{
    return b.title == QLatin1String("Year Carried Forward")
           && b.text.contains(QStringLiteral("carried forward to the year 01-04-2025 to 31-03-2026"))
           && b.text.contains(QDir::toNativeSeparators(next)) && b.text.contains(QStringLiteral("no longer follow"))
           && b.text.contains(QStringLiteral("Opening Balances Editor"))
           && b.text.contains(QStringLiteral("Click here to Automatically Update From Previous Year Closing Balances"));
}

} // namespace palvo::test
