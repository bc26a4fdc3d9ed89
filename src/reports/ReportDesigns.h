#pragma once

// Where the report window finds the design a catalogue name stands for, and
// the report files of the program folder.
//
// A design is found, in this order:
//   1. drawn in code and registered under its name (registerReportDesign);
//   2. a design file <program folder>/Reports/<name>.json (shipped ones come
//      from src/<library>/designs/ through the share folder);
//   3. else the generic table of the staging rows (stagingTableDesign).
// So giving a number its real layout is adding one file or one registration.

#include "platform/report/Design.h"
#include "platform/report/DataSet.h"

#include <QString>

#include <functional>
#include <optional>

namespace palvo {

using DesignBuilder = std::function<report::Design()>;

// Registering a name again replaces it; an empty builder removes it.
void registerReportDesign(const QString& name, DesignBuilder builder);

// The design file a design name is kept in.
QString reportDesignFile(const QString& name);

// The drawn design of `name` (registered, else its file); none when it has
// neither. A file that is not a valid design raises 380.
std::optional<report::Design> findReportDesign(const QString& name);

// The generic design for a name that has no drawn design: every staging
// column that holds a value, under the heading the rows carry (c1, T16, T17).
report::Design stagingTableDesign(const QString& name, const report::DataSet& rows);

// "crtDayBookDetailed" -> "Day Book Detailed".
QString readableDesignName(const QString& name);

// A report file named relative to the program folder, as the data and the
// user give it ("Reports\PurchaseRegister.rpt"). One that leaves the folder
// (".." or a leading separator or drive) raises 75 and is not opened.
void checkReportFilePath(const QString& relative);

// The report file's design (our file of the same base name in Reports),
// after the check above. A missing file raises 53.
report::Design loadReportFile(const QString& relative);

// The Open dialog for a report file kept relative to the program folder:
// the choice relative to it, in the platform's separators; empty
// when cancelled. A file outside the program folder is refused with a
// message (`refused` set), since it could not be found from there.
QString browseReportFile(const QString& filter, bool* refused = nullptr);

// The picture file a row names inside a folder of the program folder
// (Bar\<name>); empty when the name is blank or is no plain file name.
QString rowPictureFile(const QString& folder, const QVariant& name);

} // namespace palvo
