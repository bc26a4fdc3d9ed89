/*
 * Makes an SQLite organisation database filled with member data and returns its folder, doing the
 * work only when no current copy exists. membershipOrganisation first runs the table checks
 * through the shared connections, then drops them and opens the same file directly for generate.
 * The checks must come first, because generate writes to the attendance, service and cluster
 * tables they see to. generate inserts the rows through reusable prepared statements inside one
 * transaction, parents before the rows that refer to them, and completes the attendance rows at
 * the end from the persons and families already stored.
 */
#pragma once

// A generated membership for the benchmarks of the member windows (the
// household window, givings, groups): 2,000 families, 8,000 persons, the five
// master lists, talent, need and group links, attachments, a year of
// weekly attendance sheets, a service and two groups (every person, every family), added to a copy of the generated organisation of 10,000
// vouchers (GeneratedOrganisation.h), kept under the build tree
// (<build>/bench/members-data/) and reused until the template changes.

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "common/Connections.h"
#include "platform/dao/dao.h"
#include "platform/vb/Date.h"
#include "schema/UpdateDatabaseStructure.h"

#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <random>
#include <string>

namespace palvo::bench {

struct MembershipSize {
    int families = 2000;
    int personsPerFamily = 4;
    // Each must be at least 1, since generate draws ids by taking a remainder by these counts.
    int talents = 40, needs = 20, groups = 15;
    // Each week is a coin toss per person, so 52 weeks give about 26 rows a person, some 208,000
    // for 8,000 persons.
    int attendanceWeeks = 52;
};

namespace membership_detail {

inline void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Owns one prepared statement that is run many times with new values. The destructor finalizes it
// when generate returns, so none is left open when the caller closes the database.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    // Parameters count from 1. Integer ids also come through here, converted to double. Returning
    // the statement lets a row be written as one chain ending in run.
    Statement& bind(int i, double v) { sqlite3_bind_double(st, i, v); return *this; }
    // SQLITE_TRANSIENT makes SQLite keep its own copy, because the binding outlives the temporary
    // strings that callers pass.
    Statement& bind(int i, const std::string& v) { sqlite3_bind_text(st, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT); return *this; }
    // A reset readies the statement for the next row but keeps the old bindings, so callers bind
    // every parameter again for each row.
    void run() { sqlite3_step(st); sqlite3_reset(st); }
};

inline void generate(sqlite3* db, const MembershipSize& size)
{
    // The fixed seed repeats the same sequence of draws in each run; adding, removing or moving a
    // pick call changes the values drawn after it.
    std::mt19937 rng(20240401);
    // Gives 0 to n - 1, so pick(6) fits the six cities, and ids add 1 to it.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // One transaction for about 250,000 rows at the default size; otherwise each insert would be a
    // commit of its own.
    exec(db, "BEGIN");
    static const char* const statuses[] = {"Married", "Single", "Widowed", "Divorced", "Separated"};
    Statement ms(db, "INSERT INTO MaritalStatus VALUES (?, ?)");
    for (int i = 0; i < 5; ++i)
        ms.bind(1, i + 1).bind(2, statuses[i]).run();
    Statement mb(db, "INSERT INTO Membership VALUES (?, ?, '')");
    for (int i = 0; i < 4; ++i)
        mb.bind(1, i + 1).bind(2, "Membership " + std::to_string(i + 1)).run();
    Statement tl(db, "INSERT INTO Talent VALUES (?, ?, 'H', 'A talent')");
    for (int i = 0; i < size.talents; ++i)
        tl.bind(1, i + 1).bind(2, "Talent " + std::to_string(i + 1)).run();
    Statement nd(db, "INSERT INTO Need VALUES (?, ?, 'A need')");
    for (int i = 0; i < size.needs; ++i)
        nd.bind(1, i + 1).bind(2, "Need " + std::to_string(i + 1)).run();
    Statement gr(db, "INSERT INTO PersonGroup VALUES (?, ?, '')");
    for (int i = 0; i < size.groups; ++i)
        gr.bind(1, i + 1).bind(2, "Group " + std::to_string(i + 1)).run();

    static const char* const cities[] = {"Pune", "Mumbai", "Chennai", "Cochin", "Goa", "Delhi"};
    Statement fam(db, "INSERT INTO Family (FamilyID, FamilyName, FamilyType, FAddress1, FCity, FState, FCountry, FPhone1,"
                      " PublishInDirectories, Restrictions, PublishEmail, DoNotContact, InactiveFamily, IncludeSpouseName,"
                      " HeardFrom, PhotoPath) VALUES (?, ?, 'Vidido Family', ?, ?, 'MH', 'India', ?, 'Y', 'No Restriction',"
                      " 'N', 'N', 'N', 'N', 'Friend', '')");
    Statement per(db, "INSERT INTO Person (PersonID, PersonName, FamilyID, EnvNo, Title, FirstName, LastName, Gender,"
                      " MaritalStatusID, MaritalStatusName, Authority, DOB, Employer, Occupation, Mobile, PublishEmailWork,"
                      " PublishEmailHome, MembershipID, MembershipName, Prospect, Visitor, StaffMember, Deceased, PhotoPath)"
                      " VALUES (?, ?, ?, ?, 'Mr.', ?, ?, 'Male', 1, 'Married', 'Contact', ?, ?, 'Engineer', '98200', 'Y', 'Y',"
                      " 1, 'Membership 1', 'N', 'N', 'N', 'N', '')");
    // Without a column list the values go in by the table's column order, which the numbering in
    // addLink must match.
    Statement link(db, "INSERT INTO Master VALUES (?, ?, ?, ?, ?, ?)");
    Statement att(db, "INSERT INTO Attachment VALUES (?, ?, ?, ?, ?, ?)");
    Statement seen(db, "INSERT INTO Attendance (PersonID, [Date], EventName, ServiceName, AttendanceID) VALUES (?, ?, 'Worship', 'Sunday', ?)");
    double personId = 0, attachmentId = 0;
    // OLE dates count days, so adding 7 * w steps by weeks: from 7 April 2024, week index 51 falls
    // on 30 March 2025, still within the financial year.
    const double firstSunday = vb::ToOleDate(QDate(2024, 4, 7));
    for (int f = 1; f <= size.families; ++f) {
        const std::string surname = "Family" + std::to_string(f);
        fam.bind(1, f).bind(2, surname).bind(3, std::to_string(f) + " Church Road").bind(4, cities[pick(6)])
            .bind(5, "020-" + std::to_string(100000 + f)).run();
        for (int p = 0; p < size.personsPerFamily; ++p) {
            // Numbered across families: with four persons each, family 2 starts at person 5.
            ++personId;
            const std::string first = "Person" + std::to_string(int(personId));
            const std::string name = first + "  " + surname;
            // Days stop at 28 so that the date is valid in every month; birth years run from 1950
            // to 2009.
            per.bind(1, personId).bind(2, name).bind(3, f).bind(4, personId).bind(5, first).bind(6, surname)
                .bind(7, vb::ToOleDate(QDate(1950 + pick(60), 1 + pick(12), 1 + pick(28))))
                .bind(8, "Employer " + std::to_string(pick(50))).run();
            auto addLink = [&](const char* type, int id, const std::string& what) {
                link.bind(1, personId).bind(2, name).bind(3, f).bind(4, type).bind(5, id).bind(6, what).run();
            };
            // The two draws are independent, so a person can be linked to the same talent twice.
            for (int k = 0; k < 2; ++k) {
                const int t = 1 + pick(size.talents);
                addLink("Talent", t, "Talent " + std::to_string(t));
            }
            const int n = 1 + pick(size.needs);
            addLink("Need", n, "Need " + std::to_string(n));
            const int g = 1 + pick(size.groups);
            addLink("Person Group Joined", g, "Group " + std::to_string(g));
            // With four persons to a family this picks the last of each, giving 2,000 attachments
            // numbered by their own counter.
            if (int(personId) % 4 == 0)
                att.bind(1, personId).bind(2, name).bind(3, f).bind(4, ++attachmentId).bind(5, "Certificate")
                    .bind(6, "/srv/files/" + first + ".pdf").run();
            // The week's number serves as AttendanceID, so everyone present in one week shares a
            // sheet.
            for (int w = 0; w < size.attendanceWeeks; ++w)
                if (pick(2) == 0)
                    seen.bind(1, personId).bind(2, firstSunday + 7 * w).bind(3, w + 1).run();
        }
    }
    // The year's attendance as sheets of one service of one event, taken
    // from the group of every person; the groups of every person (three
    // shown fields) and of every family.
    exec(db, "INSERT INTO Service (ServiceID, ServiceName, EventName) VALUES (1, 'Morning Service', 'Worship Services')");
    exec(db, "INSERT INTO Cluster (ClusterID, ClusterName, ShowTable, FieldNames, FullQuery, OM1, ON1) VALUES (1, 'Every Person',"
             " 'Person', 'PersonID, PersonName, Gender, Mobile', 'Select PersonID, PersonName, Gender, Mobile From Person ', '', 1)");
    exec(db, "INSERT INTO Cluster (ClusterID, ClusterName, ShowTable, FieldNames, FullQuery, OM1, ON1) VALUES (2, 'Every Family',"
             " 'Family', ' * ', 'Select  *  From Family ', '', 1)");
    // Replaces the event and service names given at insertion. FamilyName finds the family through
    // Person again because SQLite evaluates every right-hand side on the row as it was before the
    // update, where the new FamilyID is not yet visible.
    exec(db, "UPDATE Attendance SET EventName = 'Worship Services', ServiceID = 1, ServiceName = 'Morning Service', ClusterID = 1,"
             " ClusterName = 'Every Person', ON1 = PersonID,"
             " PersonName = (SELECT PersonName FROM Person WHERE Person.PersonID = Attendance.PersonID),"
             " FamilyID = (SELECT FamilyID FROM Person WHERE Person.PersonID = Attendance.PersonID),"
             " FamilyName = (SELECT FamilyName FROM Family WHERE Family.FamilyID ="
             " (SELECT FamilyID FROM Person WHERE Person.PersonID = Attendance.PersonID))");
    exec(db, "COMMIT");
    // Gathers the planner's statistics once all rows are in, so they reflect the full tables.
    exec(db, "ANALYZE");
}

} // namespace membership_detail

// The folder of the generated membership; made on first use. "" when the
// base template is not built.
inline QString membershipOrganisation(const MembershipSize& size = {})
{
    if (baseTemplate().isEmpty())
        return {};
    // Only the number of families goes into the folder's name, F2000 by default.
    const GeneratedFolder made(QStringLiteral("members-data/F%1").arg(size.families));
    if (made.current())
        return made.folder();
    made.start(organisation(10000, false) + QStringLiteral("/Dazozorovi12.mdb"));
    {
        // The attendance table comes with the structure upgrade, which reopens
        // the organisation database through the shared connections.
        resetConnections();
        connections().OrganisationFolder = made.folder();
        OpenOrganisationDatabase();
        CheckAttendanceTable(connections().OrganisationDatabase);
        CheckClusterTable(connections().OrganisationDatabase);
        CheckClusterFieldsTable(connections().OrganisationDatabase);
        CheckServiceTable(connections().OrganisationDatabase);
        resetConnections();
    }
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error rather than a new empty database.
    sqlite3_open_v2(QFile::encodeName(made.file()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    membership_detail::generate(db, size);
    sqlite3_close(db);
    return made.finish();
}

} // namespace palvo::bench
