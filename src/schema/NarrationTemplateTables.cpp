// StdNarration (the standard narrations the entry windows offer) and
// Template (document templates, one row per input column).

#include "schema/UpgradeSupport.h"

namespace palvo {

using namespace upgrade;

ColumnList upgrade::stdNarrationColumns()
{
    return Columns()
        .dbl(QStringLiteral("StdNarrationID"))
        .text(QStringLiteral("StdNarrationName"))
        .text(QStringLiteral("Entry"))
        .run(QStringLiteral("OT"), 1, 10, Text)
        .run(QStringLiteral("ON"), 1, 5, Double)
        .run(QStringLiteral("OM"), 1, 5, Memo)
        .run(QStringLiteral("OD"), 1, 5, Date)
        .run(QStringLiteral("YN"), 1, 10, Byte);
}

ColumnList upgrade::templateColumns()
{
    return Columns()
        .dbl(QStringLiteral("TemplateID"))
        .text(QStringLiteral("TemplateName"))
        .dbl(QStringLiteral("SerialOrder"))
        .run(QStringLiteral("OT"), 1, 10, Text)
        .run(QStringLiteral("ON"), 1, 10, Double)
        .run(QStringLiteral("OM"), 1, 10, Memo)
        .run(QStringLiteral("OD"), 1, 10, Date)
        .run(QStringLiteral("YN"), 1, 10, Byte);
}

void CreateStdNarrationTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("StdNarration"), stdNarrationColumns()); });
}

void CreateTemplateTable(DatabaseVariable& db)
{
    runCreator([&] {
        createTable(use(db), QStringLiteral("Template"), templateColumns());
        // A template's rows are read and replaced by its identifier.
        use(db).Execute(QStringLiteral("Create Index [TemplateID] On [Template] ([TemplateID])"));
    });
}

} // namespace palvo
