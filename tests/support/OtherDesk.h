#pragma once

// Another program instance on the same organisation file, and the boxes a
// modify window shows when that other desk changed or deleted its record.

#include "common/Connections.h"
#include "platform/dao/dao.h"

#include <QString>

#include <memory>

namespace palvo::test {

// A connection of its own on the shared organisation database.
inline std::shared_ptr<dao::Database> otherDesk()
{
    return dao::OpenDatabase(connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb"), false, false,
                             DatabaseConnectText());
}

inline QString changedAtAnotherDesk(const QString& noun)
{
    return QStringLiteral("This ") + noun + QStringLiteral(" was changed at another desk since it was opened.\r\r"
                                                           "Yes: keep yours, saved over the other desk's changes.\r"
                                                           "No: reload it as it is stored now; your changes are dropped.");
}

inline QString deletedAtAnotherDesk(const QString& noun)
{
    return QStringLiteral("This ") + noun + QStringLiteral(" was deleted at another desk since it was opened.\rNothing was saved.");
}

// The boxes of a Delete over another desk's change or deletion.
inline QString changedAtAnotherDeskAtDelete(const QString& noun)
{
    return QStringLiteral("This ") + noun + QStringLiteral(" was changed at another desk since it was opened.\r\r"
                                                           "Yes: delete it all the same.\r"
                                                           "No: reload it as it is stored now; nothing is deleted.");
}

inline QString deletedAtAnotherDeskAtDelete(const QString& noun)
{
    return QStringLiteral("This ") + noun + QStringLiteral(" was deleted at another desk since it was opened.\rNothing was deleted.");
}

} // namespace palvo::test
