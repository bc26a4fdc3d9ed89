/*
 * Checks how a right is looked up by position, entry and action, and which results count as a
 * refusal. The fixture stores two UserProfile rows; the tests pass what GetUserRight returns on to
 * IsRefused. A stored flag comes back unchanged, a known position without a row for the entry gets
 * an empty string, an action that is no flag gets Empty, and an unknown position gets "N". Of
 * these results just the capital "N" refuses.
 */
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
        // Flags are given in column order: Add, Modify, Delete, View, Print. Five are needed,
        // since with position and entry they fill the seven placeholders. Add and Delete are
        // bracketed because they are SQL keywords.
        auto row = [this](const QString& position, const QString& entry, const QVariantList& flags) {
            QVariantList values{position, entry};
            values.append(flags);
            db().Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], View, Print)"
                                        " Values (?, ?, ?, ?, ?, ?, ?)"),
                         values);
        };
        // One row holds the different stored forms: "Y", "N", a lower-case "n" and Null.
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
    // Null is handed back as Null, not turned into "N" or an empty string, and further down it
    // allows.
    EXPECT_TRUE(vb::IsNull(GetUserRight(clerk, vouchers, QStringLiteral("View"))));
    EXPECT_TRUE(IsRefused(GetUserRight(clerk, vouchers, QStringLiteral("Modify"))));
    EXPECT_FALSE(IsRefused(GetUserRight(clerk, vouchers, QStringLiteral("Delete"))));   // lower-case n allows
    EXPECT_FALSE(IsRefused(GetUserRight(clerk, vouchers, QStringLiteral("View"))));
    // A position with a quote in its name is looked up like any other.
    EXPECT_TRUE(IsRefused(GetUserRight(QStringLiteral("O'Brien's"), QStringLiteral("Display Menu"), QStringLiteral("View"))));
}

TEST_F(UserRights, MissingRowsAllowAndUnknownActionsAreUnset)
{
    // A position with rights, an entry it has none for; and the built-in
    // position, which is never stored.
    for (const char* position : {"CLERK", "SUPER USER"})
        for (const char* action : {"Add", "View", "Edit"}) {
            // No row is found for Library, so the action name does not matter: even "Edit" gives
            // the empty string here, while below, with a row found, it gives Empty.
            const QVariant none =
                GetUserRight(QString::fromLatin1(position), QStringLiteral("Library"), QString::fromLatin1(action));
            EXPECT_EQ(none, QVariant(QString())) << position << " " << action;
            // The type is checked as well, because an empty string must stay distinct from Empty
            // and Null.
            EXPECT_TRUE(vb::IsStringValue(none));
            EXPECT_FALSE(IsRefused(none));
        }
    // The entry compares as the database compares, the action exactly.
    EXPECT_TRUE(vb::IsEmpty(GetUserRight(QStringLiteral("CLERK"), QStringLiteral("Account Vouchers"), QStringLiteral("add"))));
    EXPECT_TRUE(vb::IsEmpty(GetUserRight(QStringLiteral("CLERK"), QStringLiteral("Account Vouchers"), QStringLiteral("Edit"))));
    EXPECT_FALSE(IsRefused(vb::Empty()));
}

// A position with no rights rows at all (deleted at another desk since its
// user logged in or was saved) is given no right.
TEST_F(UserRights, APositionWithoutRightsRowsIsRefusedEverything)
{
    for (const char* entry : {"Account Vouchers", "User", "Display Menu"})
        for (const char* action : {"Add", "View"}) {
            // Unlike CLERK asking for Library, NOBODY has no row under any entry, and that turns a
            // missing row from allowed into refused.
            const QVariant right = GetUserRight(QStringLiteral("NOBODY"), QString::fromLatin1(entry), QString::fromLatin1(action));
            EXPECT_EQ(right, QVariant(QStringLiteral("N"))) << entry << " " << action;
            EXPECT_TRUE(IsRefused(right));
        }
}

TEST_F(UserRights, AQueryFailureReachesTheCaller)
{
    db().Execute(QStringLiteral("Drop Table UserProfile"));
    EXPECT_THROW(GetUserRight(QStringLiteral("CLERK"), QStringLiteral("User"), QStringLiteral("Add")), vb::Error);
    resetConnections();
    // Asked again after the shared connections are reset, the lookup must still raise and not
    // answer with a right.
    EXPECT_THROW(GetUserRight(QStringLiteral("CLERK"), QStringLiteral("User"), QStringLiteral("Add")), vb::Error);
}
