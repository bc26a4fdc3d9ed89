// Certificate (in every upgraded database and in the company-list database)
// and the issued-document tables Document and DocumentDetails, which carry
// the certificate's columns after eight of their own.

#include "schema/UpgradeSupport.h"

namespace palvo {

using namespace upgrade;

ColumnList upgrade::certificateColumns()
{
    Columns c;
    c.dbl(QStringLiteral("CertificateID"))
        .text(QStringLiteral("CertificateName"))
        .text(QStringLiteral("CertificateType"))
        .dbl(QStringLiteral("SrNo"));
    for (const char* name : {"AdmissionNo", "Name", "Nationality", "Father", "Mother", "SCST", "DOA", "DOB",
                             "DOBWords", "LastClassFig", "LastClassWords", "LastSchool", "Failed"})
        c.text(QString::fromLatin1(name));
    c.run(QStringLiteral("Sub"), 1, 8, Text);
    for (const char* name : {"Qualified", "QualifiedFig", "QualifiedWords", "MonthPaid", "Concession",
                             "WorkingDays", "PresentDays", "NCC"})
        c.text(QString::fromLatin1(name));
    c.memoZeroLength(QStringLiteral("Games"))
        .text(QStringLiteral("GeneralConduct"))
        .text(QStringLiteral("Application"))
        .text(QStringLiteral("Issue"))
        .text(QStringLiteral("Reason"))
        .memoZeroLength(QStringLiteral("Remarks"))
        .dbl(QStringLiteral("SessionID"))
        .text(QStringLiteral("SessionName"))
        .run(QStringLiteral("OD"), 1, 5, Date)
        .run(QStringLiteral("OT"), 1, 40, Text)
        .run(QStringLiteral("ON"), 1, 40, Double)
        // Yes/no here, not the Byte of the other tables.
        .run(QStringLiteral("YN"), 1, 10, Boolean)
        .text(QStringLiteral("Status"))
        .dbl(QStringLiteral("IssueID"))
        .text(QStringLiteral("RollNo"))
        .dbl(QStringLiteral("CardID"))
        .dbl(QStringLiteral("CardNo"));
    for (const char* name : {"IssueDate", "Village", "Distt", "Session", "TeacherAs", "From", "To", "Subject",
                             "TeachingSince", "Address1", "Address2", "Address3", "Phone1",
                             "SeekingAdmissionInto", "SiblingName", "SiblingClass", "FatherAge", "Profession",
                             "OfficeAddress", "OfficePhone", "Dated", "DOJ", "AdmittedInto", "ReceiptNo",
                             "PreviousSchool", "PreviousClass", "Mobile", "TotalMarks", "MarksObtained",
                             "Suggestions", "RegnNo"})
        c.text(QString::fromLatin1(name));
    // The spare memos refuse the empty text, unlike Games and Remarks.
    c.run(QStringLiteral("OM"), 1, 20, Memo);
    return c;
}

ColumnList upgrade::documentColumns()
{
    return Columns()
        .dbl(QStringLiteral("DocumentID"))
        .text(QStringLiteral("DocumentName"))
        .dbl(QStringLiteral("VchNo"))
        .dbl(QStringLiteral("TemplateID"))
        .text(QStringLiteral("TemplateName"))
        .dbl(QStringLiteral("NoOfFields"))
        .text(QStringLiteral("Entry"))
        .text(QStringLiteral("Value"))
        .append(certificateColumns());
}

void CreateCertificateTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("Certificate"), certificateColumns()); });
}

void CreateDocumentTable(DatabaseVariable& db)
{
    runCreator([&] {
        createTable(use(db), QStringLiteral("Document"), documentColumns());
        // A template's documents are numbered by their largest number.
        use(db).Execute(QStringLiteral("Create Index [TemplateID_VchNo] On [Document] ([TemplateID], [VchNo])"));
    });
}

void CreateDocumentDetailsTable(DatabaseVariable& db)
{
    runCreator([&] {
        createTable(use(db), QStringLiteral("DocumentDetails"), documentColumns());
        // A document's values are read by its identifier; the issue book
        // searches a template's values by column name.
        use(db).Execute(QStringLiteral("Create Index [DocumentID] On [DocumentDetails] ([DocumentID])"));
        use(db).Execute(QStringLiteral("Create Index [TemplateID_Entry] On [DocumentDetails] ([TemplateID], [Entry])"));
    });
}

} // namespace palvo
