// The services window from the Masters menu: services added, refused as
// duplicates, changed, deleted and searched.

#include "members/GroupsFixture.h"

namespace palvo::test::members {

using namespace vb;

namespace {

const QString kTitle = QStringLiteral("Service / School / Activity");

class Services : public GroupsTest {
protected:
    frmService* open()
    {
        choose(QStringLiteral("mnuService"));
        return newest<frmService>();
    }

    void add(frmService* w, const QString& event, const QString& name, const QString& message)
    {
        if (!event.isEmpty()) {
            pickItem(w->cboEventName, event);
        }
        w->txtServiceName->setText(name);
        boxes.answer(message, vbOK);
        click(w->cmdSave);
    }

    void pick(frmService* w, const QString& name)
    {
        const int r = int(column(w->LV1, 1).indexOf(name));
        ASSERT_GE(r, 0) << name.toStdString();
        w->LV1->setRow(r);
        doubleClick(w->LV1->viewport(), cell(w->LV1, r, 1));
    }
};

} // namespace

TEST_F(Services, AddRefuseChangeAndDeleteWithTheirMessages)
{
    frmService* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), kTitle);
    EXPECT_EQ(forms::ListIndex(w->cboEventName), -1);
    EXPECT_FALSE(w->cmdDelete->isEnabled());

    add(w, QString(), QString(), QStringLiteral("Fill up Service"));
    EXPECT_EQ(boxes.last().title, kTitle);
    add(w, QStringLiteral("Worship Services"), QStringLiteral("Morning Service"), QStringLiteral("New Service has been Added."));
    EXPECT_EQ(rows(QStringLiteral("Select ServiceID, ServiceName, EventName, EventID From Service")),
              QStringList{"1|Morning Service|Worship Services|<null>"});
    EXPECT_EQ(w->txtServiceID->text(), QString());
    EXPECT_EQ(w->cboEventName->currentText(), QStringLiteral("Worship Services"));   // the event stays chosen

    add(w, QString(), QStringLiteral("MORNING service"), QStringLiteral("Service already exists"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Duplicate Service"));
    EXPECT_EQ(w->txtServiceID->text(), QStringLiteral("2"));   // the new number stays
    add(w, QStringLiteral("Sunday School"), QStringLiteral("Morning Service"), QStringLiteral("New Service has been Added."));
    add(w, QStringLiteral("Activities"), QStringLiteral("Youth"), QStringLiteral("New Service has been Added."));
    EXPECT_EQ(rows(QStringLiteral("Select ServiceID, EventName From Service Order By ServiceID")),
              (QStringList{"1|Worship Services", "2|Sunday School", "3|Activities"}));
    EXPECT_EQ(column(w->LV1, 1), (QStringList{"Morning Service", "Morning Service", "Youth"}));

    // Changed to the name and event of another service: accepted.
    pick(w, QStringLiteral("Youth"));
    EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Update"));
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->cboEventName->currentText(), QStringLiteral("Activities"));
    pickItem(w->cboEventName, QStringLiteral("Sunday School"));
    w->txtServiceName->setText(QStringLiteral("Morning Service"));
    boxes.answer(QStringLiteral("Service Updated successfully"), vbOK);
    click(w->cmdSave);
    EXPECT_EQ(value(QStringLiteral("Select EventName From Service Where ServiceID = 3")), QStringLiteral("Sunday School"));
    EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Save"));

    // A stored event that is none of the three loads as the first.
    exec(QStringLiteral("Update Service Set EventName = 'Worship Service', ServiceName = 'Vespers' Where ServiceID = 2"));
    w->txtSearch->setText(QString());
    w->ModifyFields(2);
    EXPECT_EQ(w->cboEventName->currentText(), QStringLiteral("Worship Services"));

    // Delete: No keeps the service loaded; Yes takes it.
    boxes.answer(QStringLiteral("Service Name: Vespers\rAre you sure you want to Delete this Service?"), vbNo);
    click(w->cmdDelete);
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(count(QStringLiteral("Service")), 3);
    w->ModifyFields(2);
    boxes.answer(QStringLiteral("Service Name: Vespers\rAre you sure you want to Delete this Service?"), vbYes);
    boxes.answer(QStringLiteral("Service Deleted"), vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(count(QStringLiteral("Service")), 2);
    EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Save"));
    EXPECT_EQ(w->txtServiceID->text(), QString());

    w->cmdDelete->setEnabled(true);
    boxes.answer(QStringLiteral("No Service to Delete."), vbOK);
    click(w->cmdDelete);
    // A change with no service loaded.
    w->cmdSave->setCaption(QStringLiteral("&Update"));
    w->txtServiceName->setText(QStringLiteral("X"));
    boxes.answer(QStringLiteral("No Service has been selected to update\rDouble click properly on the Service in the list"), vbOK);
    click(w->cmdSave);

    click(w->cmdClose);
    EXPECT_EQ(newest<frmService>(), nullptr);
}

// A service whose name is Null loads whole, its own event shown: an update
// writes nothing of the service shown before.
TEST_F(Services, ANullNameLoadsAsEmptyWithTheServicesOwnEvent)
{
    exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (1, 'Youth', 'Activities')"));
    exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (2, Null, 'Sunday School')"));
    frmService* w = open();
    ASSERT_TRUE(w);
    w->ModifyFields(1);
    w->ModifyFields(2);
    EXPECT_EQ(boxes.messages(), QStringList());
    EXPECT_EQ(w->txtServiceID->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtServiceName->text(), QString());
    EXPECT_EQ(w->cboEventName->currentText(), QStringLiteral("Sunday School"));
}

// A service of the name saved at another desk after the window's own check,
// as the save begins: not saved twice.
TEST_F(Services, AServiceSavedMeanwhileAtAnotherDeskIsNotSavedTwice)
{
    frmService* w = open();
    ASSERT_TRUE(w);
    AsThisDeskBegins begins;
    const auto other = otherDesk();
    begins.otherDesk([&] {
        other->Execute(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (9, 'Vespers', 'Worship Services')"));
    });
    add(w, QStringLiteral("Worship Services"), QStringLiteral("Vespers"), QStringLiteral("Service already exists; nothing was saved."));
    settle();
    EXPECT_FALSE(begins.waiting());
    EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("Select ServiceID, ServiceName From Service")), QStringList{"9|Vespers"});
    EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Save"));
}

// Another desk changes or deletes the loaded service: the update asks or
// tells, and no box of the window keeps the file from that desk's saves.
TEST_F(Services, AnUpdateOverAnotherDesksChangeOrDeletionIsToldAndNoBoxHoldsTheFile)
{
    const auto other = otherDesk();
    OtherDeskAtBoxes desk(other);
    ScopedDialogs use(desk);
    frmService* w = open();
    pickItem(w->cboEventName, QStringLiteral("Worship Services"));
    w->txtServiceName->setText(QStringLiteral("Morning Service"));
    desk.answer(QStringLiteral("New Service has been Added."), vbOK);
    click(w->cmdSave);
    w->txtServiceName->setText(QStringLiteral("Morning Service"));
    desk.answer(QStringLiteral("Service already exists"), vbOK);
    click(w->cmdSave);
    const auto stored = [&] { return rows(QStringLiteral("Select ServiceName, EventName From Service")); };

    // Changed at another desk, reloaded: its name and event stay and show.
    pick(w, QStringLiteral("Morning Service"));
    other->Execute(QStringLiteral("Update Service Set ServiceName = 'Vespers', EventName = 'Activities' Where ServiceID = 1"));
    w->txtServiceName->setText(QStringLiteral("Evensong"));
    desk.answer(changedAtAnotherDesk(QStringLiteral("service")), vbNo);
    click(w->cmdSave);
    EXPECT_EQ(stored(), QStringList{"Vespers|Activities"});
    EXPECT_EQ(w->txtServiceName->text(), QStringLiteral("Vespers"));
    EXPECT_EQ(w->cboEventName->currentText(), QStringLiteral("Activities"));
    // Changed again, kept: this window's service is stored over it.
    other->Execute(QStringLiteral("Update Service Set ServiceName = 'Compline' Where ServiceID = 1"));
    w->txtServiceName->setText(QStringLiteral("Evensong"));
    desk.answer(changedAtAnotherDesk(QStringLiteral("service")), vbYes)
        .answer(QStringLiteral("Service Updated successfully"), vbOK);
    click(w->cmdSave);
    EXPECT_EQ(stored(), QStringList{"Evensong|Activities"});

    // The deletion's question.
    w->ModifyFields(1);
    desk.answer(QStringLiteral("Service Name: Evensong\rAre you sure you want to Delete this Service?"), vbNo);
    click(w->cmdDelete);

    // Deleted at another desk: told, not stored again.
    w->ModifyFields(1);
    other->Execute(QStringLiteral("Delete From Service"));
    w->txtServiceName->setText(QStringLiteral("Evensong"));
    desk.answer(deletedAtAnotherDesk(QStringLiteral("service")), vbOK);
    click(w->cmdSave);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(desk.locked, 0);
    EXPECT_GT(desk.saves, 0);
    EXPECT_EQ(desk.pending(), 0);
}

// A service listed before another desk deleted it: opening it says so, and
// the window is ready for a new service.
TEST_F(Services, AServiceDeletedSinceItWasListedIsToldWhenOpened)
{
    exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (1, 'Morning Service', 'Worship Services')"));
    exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (2, 'Youth', 'Activities')"));
    frmService* w = open();
    pick(w, QStringLiteral("Youth"));
    ASSERT_EQ(w->cmdSave->Caption(), QStringLiteral("&Update"));
    otherDesk()->Execute(QStringLiteral("Delete From Service Where ServiceID = 1"));
    boxes.answer(QStringLiteral("This service was deleted in another window or at another desk since it was listed."), vbOK);
    pick(w, QStringLiteral("Morning Service"));
    EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Save"));
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_TRUE(w->txtServiceID->text().isEmpty());
    EXPECT_TRUE(w->txtServiceName->text().isEmpty());
    EXPECT_EQ(column(w->LV1, 1), QStringList{"Youth"});
}

TEST_F(Services, BothSearchesMatchTheBeginningAsData)
{
    exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (1, 'Morning Service', 'Worship Services')"));
    exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (2, 'Mary''s Class', 'Sunday School')"));
    exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (3, 'M*A', 'Activities')"));
    exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (4, 'Choir', Null)"));
    frmService* w = open();
    EXPECT_EQ(column(w->LV1, 1), (QStringList{"M*A", "Mary's Class", "Morning Service"}));   // an event of Null is never listed

    typeText(w->txtSearch, QStringLiteral("mo"));
    EXPECT_EQ(column(w->LV1, 1), QStringList{"Morning Service"});
    w->txtSearch->setText(QStringLiteral("Mary's"));   // pasted: the key filter drops quotes
    EXPECT_EQ(column(w->LV1, 1), QStringList{"Mary's Class"});
    w->txtSearch->setText(QStringLiteral("M*"));
    EXPECT_EQ(column(w->LV1, 1), QStringList{"M*A"});   // the asterisk stands for itself
    w->txtSearch->clear();
    typeText(w->txtSearch1, QStringLiteral("Sun"));
    EXPECT_EQ(column(w->LV1, 1), QStringList{"Mary's Class"});
    EXPECT_EQ(column(w->LV1, 2), QStringList{"Sunday School"});
    typeText(w->txtSearch, QStringLiteral("Ch"));
    EXPECT_EQ(w->LV1->Rows(), 0);

    // After a save the event search is emptied, the name search kept.
    w->txtSearch->setText(QStringLiteral("M"));
    pickItem(w->cboEventName, QStringLiteral("Activities"));
    typeText(w->txtServiceName, QStringLiteral("men's fellowship\r"));
    EXPECT_EQ(w->txtServiceName->text(), QStringLiteral("Men's Fellowship"));   // the apostrophe kept
    boxes.answer(QStringLiteral("New Service has been Added."), vbOK);
    click(w->cmdSave);
    EXPECT_EQ(w->txtSearch1->text(), QString());
    EXPECT_EQ(w->txtSearch->text(), QStringLiteral("M"));
    EXPECT_EQ(column(w->LV1, 1), (QStringList{"M*A", "Mary's Class", "Men's Fellowship", "Morning Service"}));
    typeText(w->txtServiceName, QStringLiteral("YOUTH\r"));
    EXPECT_EQ(w->txtServiceName->text(), QStringLiteral("YOUTH"));
}

} // namespace palvo::test::members
