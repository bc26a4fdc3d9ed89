// Reminder and Call: reminders and calls kept against a party, listed by the
// party log book.

#include "schema/UpgradeSupport.h"

namespace palvo {

using namespace upgrade;

// The list has 29 named columns and then 35 spare ones in five runs, 64 in all.
// CreateReminderTable and UpgradeCreatedTables both take it from here, so an edit changes the
// table that is made and the list that is reported together.
ColumnList upgrade::reminderColumns()
{
    // Both ends of a run count: "OT", 1, 10 gives OT1 to OT10. Notes is a memo here but a plain
    // text in callColumns, and RemAmt is a text, not a number.
    return Columns()
        .dbl(QStringLiteral("ReminderID"))
        .text(QStringLiteral("ReminderName"))
        .dbl(QStringLiteral("AccountID"))
        .text(QStringLiteral("AccountName"))
        .text(QStringLiteral("Subject"))
        .date(QStringLiteral("DueDate"))
        .date(QStringLiteral("ReminderDate"))
        .date(QStringLiteral("ReminderTime"))
        .date(QStringLiteral("TimeFrom"))
        .date(QStringLiteral("TimeTo"))
        .memo(QStringLiteral("Notes"))
        .text(QStringLiteral("TransactionType"))
        .text(QStringLiteral("Completed"))
        .text(QStringLiteral("Status"))
        .date(QStringLiteral("DateFrom"))
        .date(QStringLiteral("DateTo"))
        .text(QStringLiteral("Remind"))
        .byte(QStringLiteral("NoTime"))
        .byte(QStringLiteral("AllDay"))
        .text(QStringLiteral("RemAmt"))
        .byte(QStringLiteral("Private"))
        .text(QStringLiteral("Phone"))
        .text(QStringLiteral("Mobile"))
        .text(QStringLiteral("Email"))
        .text(QStringLiteral("EventType"))
        .date(QStringLiteral("RemDate"))
        .date(QStringLiteral("RemTime"))
        .dbl(QStringLiteral("VoucherID"))
        .date(QStringLiteral("Date"))
        .run(QStringLiteral("OT"), 1, 10, Text)
        .run(QStringLiteral("ON"), 1, 5, Double)
        .run(QStringLiteral("OM"), 1, 5, Memo)
        .run(QStringLiteral("OD"), 1, 5, Date)
        .run(QStringLiteral("YN"), 1, 10, Byte);
}

// There are 37 named columns and 100 spare ones, 137 in all. The OT and ON runs go up to 40, so
// OT11 or ON6 exists here but not in Reminder, whose runs end at OT10 and ON5.
ColumnList upgrade::callColumns()
{
    return Columns()
        .dbl(QStringLiteral("CallID"))
        .date(QStringLiteral("Date"))
        .text(QStringLiteral("CallType"))
        .dbl(QStringLiteral("CallNo"))
        .date(QStringLiteral("CallTime"))
        .dbl(QStringLiteral("AccountID"))
        .text(QStringLiteral("AccountName"))
        .text(QStringLiteral("BillNo"))
        .dbl(QStringLiteral("VoucherID"))
        .dbl(QStringLiteral("ItemID"))
        .text(QStringLiteral("ItemName"))
        .text(QStringLiteral("Problem"))
        .text(QStringLiteral("ExecutiveName"))
        .date(QStringLiteral("VisitDate"))
        .date(QStringLiteral("VisitTime"))
        .text(QStringLiteral("CallStatus"))
        .text(QStringLiteral("Remarks"))
        .text(QStringLiteral("Notes"))
        .text(QStringLiteral("ContactPerson"))
        .text(QStringLiteral("Tag"))
        .text(QStringLiteral("Mobile"))
        .text(QStringLiteral("Email"))
        .dbl(QStringLiteral("Charges"))
        .text(QStringLiteral("Website"))
        .dbl(QStringLiteral("InterestRate"))
        .dbl(QStringLiteral("DiscountRate"))
        .date(QStringLiteral("Birthday"))
        .date(QStringLiteral("Anniversary"))
        .text(QStringLiteral("Address"))
        .text(QStringLiteral("Address2"))
        .text(QStringLiteral("City"))
        .text(QStringLiteral("State"))
        .text(QStringLiteral("Phone"))
        .text(QStringLiteral("CSTNo"))
        .text(QStringLiteral("ITPAN"))
        .text(QStringLiteral("TINNo"))
        .memo(QStringLiteral("Photo"))
        // The Memo and Date runs stand between the Text and Double runs.
        .run(QStringLiteral("OT"), 1, 40, Text)
        .run(QStringLiteral("OM"), 1, 5, Memo)
        .run(QStringLiteral("OD"), 1, 5, Date)
        .run(QStringLiteral("ON"), 1, 40, Double)
        .run(QStringLiteral("YN"), 1, 10, Byte);
}

// Step 20 reaches this through CheckReminderTable, which hands probeTable only the table's name
// and this creator. A column added to reminderColumns goes into tables made from then on; the
// probe has no column list to tell it that an existing Reminder lacks one.
void CreateReminderTable(DatabaseVariable& db)
{
    // use(db) is called inside the lambda, so an error in reaching the database is raised within
    // runCreator, just like one from createTable.
    runCreator([&] { createTable(use(db), QStringLiteral("Reminder"), reminderColumns()); });
}

// The creator behind step 25. It makes the table alone; CreateTemplateTable, by contrast, adds an
// index in the same run.
void CreateCallTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("Call"), callColumns()); });
}

} // namespace palvo
