#pragma once

#include "platform/dao/dao.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace palvo {

// What RemoveNulls did: the Null fields it filled and those whose column
// would not take the default (they stay Null). A failure of the database
// itself (it cannot be written, the disk is full) ends the work, undone,
// and is kept in `failure` for a caller that has to know.
struct RemoveNullsResult {
    long filled = 0;
    long refused = 0;
    bool tableFound = false;
    long failure = 0;
    QString failureText;
};

// Fills the Null fields of one table of OrganisationDatabase, every field but
// the first: dates with the zero date, numbers (Double, Long, Byte) with 0,
// text and every other type with "". Fields that refuse their default stay
// Null and the work goes on; nothing is shown. The table must be one of the
// database's own (else nothing happens). All of it is one transaction.
RemoveNullsResult RemoveNulls(const QString& table);

// True for an error of the database file or connection, as opposed to a
// value, table or field the engine refuses.
bool IsDatabaseFailure(long number);

// `value` when the field can take it; else the empty value of its type (for
// a text that is no number in a number field, or one too long for the field).
QVariant FillFor(const dao::Field& field, const QVariant& value);

// One field to fill where it holds Null, and the value it gets.
struct NullFill {
    int field;
    QVariant value;
};

// Gives each listed field of the current row that holds Null its value, all
// in one update; when the engine refuses that, field by field in list order,
// each saved at once, as far as the first refusal, which is raised (counted
// in `refused` and passed over instead when `skipRefusals`). Returns the
// fields filled. A database failure is always raised. `known`, when given
// (one flag per fill, kept from row to row), marks the fills whose value the
// column refused as such, whatever the row: later rows pass them over at once.
long FillNullsOfRow(dao::Recordset& rs, const std::vector<NullFill>& fills, bool skipRefusals, long* refused = nullptr,
                    std::vector<char>* known = nullptr);

} // namespace palvo
