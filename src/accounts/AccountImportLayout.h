#pragma once

// The account import's workbook: one account a row from row 2, in columns A
// to AA; row 1 holds headings and is never read. The sample workbook shipped
// in the program folder is written from this same table.

#include "platform/office/XlsxWriter.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace palvo::accounts {

// How the import takes a column: as read into `field`, or by its own rule.
enum class ImportRule { AsRead, Name, Group, Amount, Side, PartyType, BillByBill, Number };

struct AccountImportColumn {
    int column;
    const char* heading;
    const char* field;   // for AsRead; the first field the rule fills otherwise
    ImportRule rule;
    const char* example;
};

inline constexpr AccountImportColumn kAccountImportColumns[] = {
    {1, "Account Name", "AccountName", ImportRule::Name, "Mary D'Souza"},
    {2, "Group", "AccountsGroupName", ImportRule::Group, "Parish Members"},
    {3, "Opening Balance", "OpBal", ImportRule::Amount, "1250.00"},
    {4, "Dr/Cr (D or C)", "DC", ImportRule::Side, "D"},
    {5, "Address", "Address", ImportRule::AsRead, "St Mary's Street"},
    {6, "Address 2", "Address2", ImportRule::AsRead, "Near the Church"},
    {7, "City", "City", ImportRule::AsRead, "Kottayam"},
    {8, "State", "State", ImportRule::AsRead, "Kerala"},
    {9, "Phone", "Phone", ImportRule::AsRead, "0481 2560000"},
    {10, "Mobile", "Mobile", ImportRule::AsRead, "98470 12345"},
    {11, "Email", "Email", ImportRule::AsRead, "mary@example.org"},
    {12, "Contact Person", "ContactPerson", ImportRule::AsRead, "Mary"},
    {13, "Birthday", "Birthday", ImportRule::AsRead, "1975-08-15"},
    {14, "Anniversary", "Anniversary", ImportRule::AsRead, "2000-05-01"},
    {15, "Other 1", "OT1", ImportRule::AsRead, ""},
    {16, "Other 2", "OT2", ImportRule::AsRead, ""},
    {17, "Other 3", "OT3", ImportRule::AsRead, ""},
    {18, "Party Type (Vat Party, Retail Party, Out of State Party, N.A.)", "PartyType", ImportRule::PartyType, "N.A."},
    {19, "TIN No.", "TINNo", ImportRule::AsRead, ""},
    {20, "CST No.", "CSTNo", ImportRule::AsRead, ""},
    {21, "IT PAN", "ITPAN", ImportRule::AsRead, ""},
    {22, "DL No. 1", "DLNo1", ImportRule::AsRead, ""},
    {23, "DL No. 2", "DLNo2", ImportRule::AsRead, ""},
    {24, "Bill by Bill (Y or 1) / Credit Limit", "BillByBill", ImportRule::BillByBill, "5000"},
    {25, "Bill Limit", "BillLimit", ImportRule::AsRead, "0"},
    {26, "Credit Days (Sale)", "CreditDaysSale", ImportRule::Number, "30"},
    {27, "Credit Days (Purchase)", "CreditDaysPurchase", ImportRule::AsRead, "0"},
};

// The file name the import's panel names, in the program folder.
inline QString accountImportSampleName() { return QStringLiteral("Account Data Import.xlsx"); }

// The sample: the headings, and one example row as a user would type it
// (numbers as numbers, dates as dates).
inline void WriteAccountImportSample(const QString& path)
{
    office::XlsxWriter x;
    const int s = x.addSheet(QStringLiteral("Accounts"));
    for (const AccountImportColumn& c : kAccountImportColumns) {
        x.setText(s, 1, c.column, QString::fromUtf8(c.heading));
        const QString example = QString::fromUtf8(c.example);
        if (example.isEmpty())
            continue;
        bool number = false;
        const double n = example.toDouble(&number);
        const QDate date = QDate::fromString(example, Qt::ISODate);
        if (date.isValid())
            x.setDate(s, 2, c.column, QDateTime(date, QTime()));
        else if (number && c.rule != ImportRule::AsRead)
            x.setNumber(s, 2, c.column, n);
        else
            x.setText(s, 2, c.column, example);
    }
    x.fitColumns(s);
    x.save(path);
}

} // namespace palvo::accounts
