/*
 * Gives each test its own organisation database and puts the process-wide connections, session and
 * clock into a known state. SetUp resets that state, places the template, opens it and only then
 * writes rows, because db() dereferences the open connection. TearDown unloads windows before
 * dropping the connections they may use, then clears the rest so nothing reaches the next test.
 */
#pragma once

// An organisation for the shared helpers' tests: the built template copied
// into a temporary program folder, with a financial year from 1 April 2023
// to 31 March 2024, scripted boxes and a fixed "today".

#include "common/Connections.h"
#include "common/Session.h"
#include "platform/dao/dao.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/vb/vb.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace palvo::test::helpers {

inline QDateTime date(int y, int m, int d) { return vb::MakeDate(y, m, d); }

using test::placeTemplate;

// Clears the table first, so exactly one year remains however often this is called.
inline void setFinancialYear(dao::Database& db, const QDateTime& start, const QDateTime& end)
{
    db.Execute(QStringLiteral("Delete From FinancialYear"));
    db.Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"), {start, end});
}

class HelperOrganisation : public ::testing::Test {
protected:
    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    // Declared after boxes, so it is destroyed first and never outlives the object it refers to.
    ScopedDialogs installBoxes{boxes};
    QString folder;

    void SetUp() override
    {
        resetConnections();
        resetSession();
        // 15 June 2023 lies inside the financial year set below.
        vb::SetClockForTests(vb::MakeDateTime(QDate(2023, 6, 15), QTime(10, 0)));
        folder = programFolder.path() + QStringLiteral("/Data 1");
        ASSERT_TRUE(placeTemplate(folder));
        connections().OrganisationFolder = folder;
        OpenOrganisationDatabase();
        ASSERT_TRUE(connections().OrganisationDatabase);
        setFinancialYear(db(), date(2023, 4, 1), date(2024, 3, 31));
        db().Execute(QStringLiteral("Insert Into Company (CompanyName, City) Values ('St Mark', 'Pune')"));
    }

    void TearDown() override
    {
        unloadAllWindows();
        resetConnections();
        resetSession();
        vb::SetClockForTests(QDateTime());
    }

    dao::Database& db() { return *connections().OrganisationDatabase; }

    // The id also serves as the voucher number. The date is a variant, so a test can pass Null.
    void voucher(double id, const QVariant& when, const QString& type = QStringLiteral("Payment"))
    {
        db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (?, ?, ?, ?)"),
                     {id, type, id, when});
    }

    void option(const QString& column, const QVariant& value)
    {
        // A column name cannot be bound as a parameter, so it is joined into the text; only the
        // value is bound. With no Where clause, every Options row changes.
        db().Execute(QStringLiteral("Update Options Set ") + column + QStringLiteral(" = ?"), {value});
    }
};

} // namespace palvo::test::helpers
