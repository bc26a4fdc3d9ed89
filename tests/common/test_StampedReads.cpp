#include "HelpersFixture.h"

#include "common/StampedReads.h"
#include "support/OtherDesk.h"

using namespace palvo;
using namespace palvo::test::helpers;

namespace {

class StampedReadsTest : public HelperOrganisation {};

} // namespace

// Each read counts: a kept value is handed back without reading.
TEST_F(StampedReadsTest, ReadAgainAfterAnyWriteHereOrAtAnotherDeskAndNeverKeptInATransaction)
{
    StampedReads reads;
    int made = 0;
    const auto read = [&] { return reads.value(db(), QStringLiteral("k"), [&] { return QVariant(++made); }).toInt(); };
    const auto other = test::otherDesk();
    const auto city = [](const char* c) { return QStringLiteral("Update Company Set City = '%1'").arg(QLatin1String(c)); };

    EXPECT_EQ(read(), 1);
    EXPECT_EQ(read(), 1);
    db().Execute(city("Goa"));
    EXPECT_EQ(read(), 2);
    other->Execute(city("Pune"));
    EXPECT_EQ(read(), 3);
    EXPECT_EQ(read(), 3);

    // A writer's own rows carried over keep the reads; a commit at another
    // desk between its two stamps does not.
    dao::ChangeStamp before = db().changeStamp();
    db().Execute(city("Goa"));
    reads.carry(before, db().changeStamp());
    EXPECT_EQ(read(), 3);
    before = db().changeStamp();
    db().Execute(city("Pune"));
    other->Execute(QStringLiteral("Update Company Set CompanyName = 'St Luke'"));
    reads.carry(before, db().changeStamp());
    EXPECT_EQ(read(), 4);

    // The same with stamps that read nothing of the file: the known one
    // before, the commit's own after. Another desk's commit since the reads
    // shows in the commit's, before this desk's write or after it.
    const auto write = [&](const char* c, const std::function<void()>& meanwhile) {
        const dao::ChangeStamp known = db().knownStamp();
        if (meanwhile)
            meanwhile();
        dao::Transaction tx(db());
        db().Execute(city(c));
        tx.Commit();
        reads.carry(known, db().committedStamp());
    };
    write("Goa", {});
    EXPECT_EQ(read(), 4);
    other->Execute(city("Agra"));
    write("Pune", {});
    EXPECT_EQ(read(), 5);
    write("Goa", [&] { other->Execute(city("Delhi")); });
    EXPECT_EQ(read(), 6);
    write("Pune", {});
    EXPECT_EQ(read(), 6);

    // What a transaction reads may be rolled back: never kept.
    db().BeginTrans();
    EXPECT_EQ(read(), 7);
    EXPECT_EQ(read(), 8);
    db().Rollback();
    EXPECT_EQ(read(), 9);
    EXPECT_EQ(read(), 9);
}
