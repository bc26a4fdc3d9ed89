#pragma once

// A year once carried forward (a roll-over made the next year from it) is
// noted in its own folder, beside its databases, so that the note outlives a
// restore of an older backup into that folder: a second roll-over asks
// first, and a save into the year says that the next year's opening balances
// no longer follow. A year carried forward without a note (by an older
// version, or the note lost) is known by the next year's link back to it, its
// Company row naming this folder.

#include "platform/dao/dao.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace palvo::carried {

// The note's file in the year's folder, and ".tmp" after it while written.
inline const QString NoteName = QStringLiteral(".carried-forward");

struct NextYear {
    QString folder;
    QDateTime start;
    QDateTime end;
};

// The years the year in `folder` was carried forward to that are still there
// (their database in its folder): those noted, in the order they were made,
// then those found under the data root that link back to it. Opens every
// organisation found.
QList<NextYear> NextYearsOf(const QString& folder);

// Notes that the year in `folder` was carried forward into `next`: the note
// is written beside, synced and renamed over the old one. Errors reach the caller.
void NoteCarriedForward(const QString& folder, const NextYear& next);

// This desk logs in to the year in `folder`: its next years are worked out
// once, for the warnings of the session's saves. No desk can carry the year
// forward while this one is logged in to it, so they stay what they were,
// but for a roll-over this desk makes itself, which is noted here too.
void NoteYearLoggedIn(const QString& folder);
void ForgetYearLoggedIn();

// "the year 01-04-2024 to 31-03-2025, in the folder ..."
QString NextYearText(const NextYear& next);

// After a save that changes the closing balances of `db` (a posting, an
// opening balance), committed: when `db` is the year this desk logged in to
// and it has been carried forward, tells that the next year's opening
// balances no longer follow and how to bring them up to date. Costs nothing
// in a year not carried forward.
void TellIfYearCarriedForward(dao::Database& db);

} // namespace palvo::carried
