#pragma once

// Looks at a database file before it replaces another or is copied away:
// whether it is whole, whether it is an organisation database of this
// program, and whether a newer program made it. The checks write nothing into
// the file or beside it; only SettleDatabaseFile lets the engine roll back
// what a crash left.

#include <QString>
#include <QStringList>

namespace palvo {

enum class DatabaseCondition {
    Sound,
    Damaged,           // cut short, a page that does not read, the engine's check fails
    NotOrganisation,   // a sound database without the organisation's tables
    Newer,             // a sound organisation database of a newer program
    Foreign,           // a sound organisation database holding schema objects this program never makes
    Unsettled,         // a crash left half a save in it, with the journal to roll it back beside it
    Busy,              // another desk held it past the wait a save allows: not checked
};

// This program keeps no structure version of its own (the upgrade probes
// table by table) and leaves the engine's user version at 0. A later program
// whose structure this one cannot work with raises it; the engine's own
// format numbers in the file's header are taken the same way.
inline constexpr int OrganisationFormat = 0;

// How deep the check for damage goes.
enum class CheckDepth {
    // The engine's own quick check: every page and every row.
    Engine,
    // Every page of every table and index walked and its cells measured, and
    // each index holding as many entries as its table has rows; the rows'
    // contents are not read. A small part of the engine check's time, for a
    // check that runs beside the packing of a large file.
    Structure,
};

// `alone`: nobody else has the file open (an unpacked backup), so it is read
// without locks; else another desk's lock is waited for as a save waits,
// and a file still locked then is Busy, never taken for sound. With
// `organisation` false only damage is looked for. One a crash left with its
// journal is Unsettled (SettleDatabaseFile first). An organisation database
// is Foreign when it holds what ForeignSchemaObjects lists.
DatabaseCondition CheckDatabaseFile(const QString& path, bool alone, bool organisation = true,
                                    CheckDepth depth = CheckDepth::Engine);

// What the schema of a database holds that neither the template nor the
// structure upgrade makes and that could run, or change what a statement
// does, one line each ("trigger \"x\" on table Tran"): triggers, views, virtual
// tables, generated columns, defaults that are no plain value, collations
// other than the engine's plain one and NOCASE, expression and partial
// indexes, unique indexes, checks other than the program's own against the
// empty text, a known column of another type than the program's (as the
// engine reads types). A plain index over columns of its table passes: it
// changes nothing stored, and the upgrade makes the program's own indexes
// again as this build makes them. Where the schema holds none of these, the
// stored identifiers too: one the program cannot number on from (no whole
// number below 2^53), or rows sharing one where the program keeps them
// unique and the file lacks the index that does.
// Empty when there is none, and for a file that is no database (missing,
// empty, another kind). `alone` as for CheckDatabaseFile. A database that
// cannot be looked at is never passed: 3218 ("busy") while another desk
// still holds it after the wait, 3049 when it cannot be read. Nothing of
// the file runs while it is looked at.
QStringList ForeignSchemaObjects(const QString& path, bool alone);

// The box text for a database holding such objects, `whose` naming it ("The
// database of this organisation"); `outcome` says what is done instead.
QString ForeignSchemaText(const QString& whose, const QStringList& objects, const QString& outcome);

// How a database was left by SettleDatabaseFile.
enum class Settled {
    Yes,       // no hot journal or log beside it: its bytes are what the next open shows
    Busy,      // another desk holds it, so a journal left beside it could not be rolled back
    Damaged,   // the engine cannot open or read it
};

// Lets the engine roll back what a crash left half written (a hot journal, a
// write-ahead log), so that a copy, a pack or a check sees what the next open
// would show. Opens the file read-write and reads only the engine's own
// catalogue: no statement of the file's runs. A missing file is settled.
Settled SettleDatabaseFile(const QString& path);

// True when a journal or write-ahead log of `path` stands beside it.
bool HasSideFiles(const QString& path);

// True when the file's header or user version is newer than this program's.
// Reads the header and one number; false for a file that cannot be read.
bool IsFromNewerProgram(const QString& path);

// A database in write-ahead-log mode opened read-only leaves -wal and -shm
// files beside it. An unpacked backup has no log of its own to keep, so its
// header is set to the plain journal before anything opens it. A file that
// is no database is left as it is.
void DropWriteAheadLogMark(const QString& path);

// Asks whether to go on with a database of a newer program, `text` saying
// whose it is; No is the default.
bool AgreeToNewerDatabase(const QString& text);

} // namespace palvo
