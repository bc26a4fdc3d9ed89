#pragma once

// The SQL files the shipped databases are built from. A file holds Jet
// statements ended by ";" (a ";" inside a quoted text does not end one);
// lines starting with "--" are comments. A line
//
//   --@table <name> <layout file>
//
// stands, between two statements, for "Create Table [<name>] (<columns>)"
// with the column list of a layout file several databases share. The layout
// file is named relative to the file that uses it; it holds only the column
// list, and its "--" lines are comments too.

#include <QString>
#include <QStringList>

namespace palvo {

// The statements of the template file `path`, trimmed, in file order.
// Throws std::runtime_error (the file named) for a file that cannot be read,
// a statement without its closing ";", or a layout line that is malformed,
// names an empty layout or stands inside a statement.
QStringList templateStatements(const QString& path);

} // namespace palvo
