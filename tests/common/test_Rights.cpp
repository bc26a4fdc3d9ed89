#include "HelpersFixture.h"

#include "common/modVoucherModify.h"

using namespace palvo;
using namespace palvo::test::helpers;

namespace {

class UserRights : public HelperOrganisation {
protected:
    void SetUp() override
    {
        HelperOrganisation::SetUp();
        auto row = [this](const QString& position, const QString& entry, const QVariantList& flags) {
            QVariantList values{position, entry};
            values.append(flags);
            db().Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], View, Print)"
                                        " Values (?, ?, ?, ?, ?, ?, ?)"),
                         values);
        };
        row(QStringLiteral("CLERK"), QStringLiteral("Account Vouchers"),
            {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("n"), vb::Null(), QStringLiteral("Y")});
        row(QStringLiteral("O'Brien's"), QStringLiteral("Display Menu"),
            {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N")});
    }
};

} // namespace

TEST_F(UserRights, FlagsAsStoredAndOnlyNRefuses)
{
    const QString clerk = QStringLiteral("CLERK");
    const QString vouchers = QStringLiteral("Account Vouchers");
    EXPECT_EQ(GetUserRight(clerk, vouchers, QStringLiteral("Add")), QVariant(QStringLiteral("Y")));
    EXPECT_EQ(GetUserRight(clerk, vouchers, QStringLiteral("Modify")), QVariant(QStringLiteral("N")));
    EXPECT_EQ(GetUserRight(clerk, vouchers, QStringLiteral("Delete")), QVariant(QStringLiteral("n")));
    EXPECT_TRUE(vb::IsNull(GetUserRight(clerk, vouchers, QStringLiteral("View"))));
    EXPECT_TRUE(IsRefused(GetUserRight(clerk, vouchers, QStringLiteral("Modify"))));
    EXPECT_FALSE(IsRefused(GetUserRight(clerk, vouchers, QStringLiteral("Delete"))));   // lower-case n allows
    EXPECT_FALSE(IsRefused(GetUserRight(clerk, vouchers, QStringLiteral("View"))));
    // A position with a quote in its name is looked up like any other.
    EXPECT_TRUE(IsRefused(GetUserRight(QStringLiteral("O'Brien's"), QStringLiteral("Display Menu"), QStringLiteral("View"))));
}

TEST_F(UserRights, MissingRowsAllowAndUnknownActionsAreUnset)
{
    for (const char* action : {"Add", "View", "Edit"}) {
        const QVariant none = GetUserRight(QStringLiteral("NOBODY"), QStringLiteral("Account Vouchers"), QString::fromLatin1(action));
        EXPECT_EQ(none, QVariant(QString())) << action;
        EXPECT_TRUE(vb::IsStringValue(none));
        EXPECT_FALSE(IsRefused(none));
    }
    EXPECT_EQ(GetUserRight(QStringLiteral("CLERK"), QStringLiteral("Library"), QStringLiteral("Add")), QVariant(QString()));
    // The entry compares as the database compares, the action exactly.
    EXPECT_TRUE(vb::IsEmpty(GetUserRight(QStringLiteral("CLERK"), QStringLiteral("Account Vouchers"), QStringLiteral("add"))));
    EXPECT_TRUE(vb::IsEmpty(GetUserRight(QStringLiteral("CLERK"), QStringLiteral("Account Vouchers"), QStringLiteral("Edit"))));
    EXPECT_FALSE(IsRefused(vb::Empty()));
}

TEST_F(UserRights, AQueryFailureReachesTheCaller)
{
    db().Execute(QStringLiteral("Drop Table UserProfile"));
    EXPECT_THROW(GetUserRight(QStringLiteral("CLERK"), QStringLiteral("User"), QStringLiteral("Add")), vb::Error);
    resetConnections();
    EXPECT_THROW(GetUserRight(QStringLiteral("CLERK"), QStringLiteral("User"), QStringLiteral("Add")), vb::Error);
}
