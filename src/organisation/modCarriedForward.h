#pragma once

// A year once carried forward (a roll-over made the next year from it) is
// noted in its own folder, beside its databases, so that the note outlives a
// restore of an older backup into that folder: a second roll-over asks
// first, and a save into the year says that the next year's opening balances
// no longer follow.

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
// (their database in its folder), in the order they were made.
QList<NextYear> NextYearsOf(const QString& folder);

// Notes that the year in `folder` was carried forward into `next`: the note
// is written beside, synced and renamed over the old one. Errors reach the caller.
void NoteCarriedForward(const QString& folder, const NextYear& next);

// "the year 01-04-2024 to 31-03-2025, in the folder ..."
QString NextYearText(const NextYear& next);

// After a save that posts to the books of `db`, committed: when its year has
// been carried forward, tells that the next year's opening balances no longer
// follow and how to bring them up to date.
void TellIfYearCarriedForward(dao::Database& db);

} // namespace palvo::carried
