#pragma once

// The shared database connections every window and routine goes through.
// Each open routine opens its file again right before a block of work, so a
// restored or newly chosen database is seen by the next block.

#include "platform/dao/dao.h"

#include <QString>
#include <memory>

namespace palvo {

struct Connections {
    std::shared_ptr<dao::Database> OrganisationDatabase;   // <OrganisationFolder>/Dazozorovi12.mdb
    std::shared_ptr<dao::Database> ExaminationDatabase;    // <OrganisationFolder>/ExaminationDB.mdb
    std::shared_ptr<dao::Database> OtherYearDatabase;      // <OtherYearFolder>/Dazozorovi12.mdb
    std::shared_ptr<dao::Database> CompanyListDatabase;    // <program folder>/Rivaveved12.mdb
    std::shared_ptr<dao::Database> SmsDatabase;            // <program folder>/SMS.mdb
    std::shared_ptr<dao::Database> MappedDatabase;         // <Company.OM1>/Dazozorovi12.mdb
    std::shared_ptr<dao::Database> BarcodeConnection;      // <program folder>/BarDB/dbVavu.mdb
    QString OrganisationFolder;
    QString OtherYearFolder;
    // The password of every database the program opens; a setting
    // ("DatabasePassword") read when the connections are first used.
    QString DatabasePassword;
    // The barcode database's own password; the setting "BarcodeDatabasePassword".
    QString BarcodeDatabasePassword;
};

// The one instance of the shared variables.
Connections& connections();
// Drops every connection, clears the folders and reads the password settings
// again (tests).
void resetConnections();

// ";Pwd=" + the database password, as every open passes it.
QString DatabaseConnectText();

// Each opens its file (shared, read-write, with the password) into its
// variable. A failure shows the error box and returns normally with the
// variable empty, so that a failed open never leaves another organisation's
// database, or a file since deleted or replaced, in use.
void OpenOrganisationDatabase();
void OpenExaminationDatabase();
void OpenOtherYearDatabase();
void OpenCompanyListDatabase();
void OpenSmsDatabase();
// Reopens the organisation database, then opens the previous-year database
// the organisation is mapped to (Company.ON1 = 1, Company.OM1 its folder).
void OpenMappedDatabase();
// Opens the barcode database; errors reach the caller. Returns true.
bool OpenBarcodeDatabase();

// The organisation database this desk logged in to, as the file stood then:
// a restore or a refresh at another desk puts another file in its place.
// From then on OpenOrganisationDatabase opens the new file for reading, tells
// the user once, and refuses every write on it until the next login.
void NoteBooksLoggedIn();
void ForgetBooksLoggedIn();
// Why this desk's saves are refused ("" while its books stand).
QString BooksReplacedText();

// Executes an action statement on OrganisationDatabase; errors reach the
// caller, and no connection raises 91. Returns "".
QString ExecuteSql(const QString& sql, const QVariantList& params = {});

// The connection itself, or error 91 when nothing was opened yet.
dao::Database& require(const std::shared_ptr<dao::Database>& db);

} // namespace palvo
