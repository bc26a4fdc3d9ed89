#pragma once

// What the report windows do to a report file's sections: find one by the
// name the windows use, change the font of listed fields, and the per-row
// pictures ("picVavu") that a section's format handler places.

#include "platform/report/Design.h"

#include <QString>
#include <QStringList>

namespace palvo {

// A section by name: "ReportHeader", "PageHeader", "Details", "ReportFooter",
// "PageFooter" (also "Section1" to "Section5" in that order), "GH<n>" and
// "GF<n>" the header and footer of group n. Raises 9 for a name the report
// does not have.
report::Band& reportSection(report::Design& design, const QString& name);

// The font every override applies (the setting "ReportOverrideFont").
QString overrideFontName();

// Gives the field items of `section` whose column is one of `fieldNames`
// (exactly, letter case counting) the override font; an empty section name
// does nothing.
void overrideFieldFonts(report::Design& design, const QString& section, const QStringList& fieldNames);

// Per-row picture handlers, by the names a design file's "onFormat" uses:
//   "rowPicture"        Bar\ck99.gif, then Bar\<T45> of the row
//   "cataloguePicture"  ck99.gif, then the file the "dao.M1" item holds when
//                       the band's fifth item is not 0
//   "barcodePicture"    Bar\ck99.gif, then the file the "adoFileName" item holds
// Formulas, by the names a design file's "formula" uses:
//   "twoDecimals(T1)" .. "twoDecimals(T40)"  the amount a staged text ends
//                       with in plain number form ("3200 Cr.", "Account Bal. =
//                       1300 Dr."), in two decimals ("3200.00 Cr."), its caption
//                       and side kept; any other text as it is
//   "lineAmount(T17,T18)"  a bill line's amount, its quantity times its rate
//                       as staged; blank when either is
// Registered with the report engine by registerReportHandlers().
void registerReportHandlers();
QVariant inTwoDecimals(const QVariant& shown);
QVariant lineAmount(const QVariant& quantity, const QVariant& rate);
void rowPicture(report::BandFormat& band);
void cataloguePicture(report::BandFormat& band);
void barcodePicture(report::BandFormat& band);

} // namespace palvo
