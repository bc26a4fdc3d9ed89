#pragma once

// Filling a report's rows from the database layer.

#include "platform/report/DataSet.h"

namespace palvo::dao {
class Database;
class Recordset;
} // namespace palvo::dao

namespace palvo::report {

// The recordset's fields and its rows, from the current row to the end.
DataSet dataSetFrom(dao::Recordset& rs);

// Every row and column of a staging table ("Select * From <table>", in the
// table's own order). The name goes into the statement text, so only a plain
// table name is taken; any other raises error 3078 without running anything.
DataSet readStagingTable(dao::Database& db, const QString& table);
// Only those of `columns` that the table has, in the table's spelling and in
// the order given (a design's columns: the others are never read).
DataSet readStagingTable(dao::Database& db, const QString& table, const QStringList& columns);

} // namespace palvo::report
