#pragma once

// The repairs of the maintenance window: the Null fill of the organisation
// database and the copy of the students into the examination database.

#include <QString>

namespace palvo {

// True when `answer`, upper-cased, is the maintenance password. The setting
// "MaintenancePassword" keeps a salted verifier of it, GRENTH's until
// someone sets another.
bool MaintenancePasswordMatches(const QString& answer);

// Fills the empty fields of the organisation database's main tables with
// `fillText` (or its number, by field) in one fixed run of passes, then says
// "OK". A field that cannot take the fill gets its type's empty value (0, "",
// the zero date). The run is one transaction: a pass that stops at a missing
// table or field, or at a field that refuses the empty text, shows its box and
// the run goes on; a failure of the database itself undoes the whole run and
// shows only its own box.
void RemoveNullValues(const QString& fillText);

// Asks for the maintenance password, then copies the students (accounts of
// group 97), their classes, sections, categories, castes, houses, routes and
// the organisation's details into the examination database, in one
// transaction, and says how many students were added.
void SynchroniseStudents();

} // namespace palvo
