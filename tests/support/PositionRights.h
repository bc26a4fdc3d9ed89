#pragma once

// A position as the positions window stores one: with rights rows. A
// position with none (deleted since its user logged in) is given no right,
// so a fixture's logged-in position holds one row that allows what no test
// of it asks about.

#include "platform/dao/Database.h"

#include <QString>

namespace palvo::test {

inline void holdRights(dao::Database& db, const QString& position)
{
    db.Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, View) Values (?, 'Examination', 'Y')"), {position});
}

} // namespace palvo::test
