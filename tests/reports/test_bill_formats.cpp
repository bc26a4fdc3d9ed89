#include "ReportsFixture.h"

#include "platform/forms/ListView.h"
#include "reports/frmDesign.h"
#include "reports/frmPrintBill.h"
#include "shell/MdiMain.h"
#include "support/FailedStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::reports;

namespace {

class BillFormats : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (IsSkipped())
            return;
        main = new MdiMain;
        main->resize(1100, 760);
        showActive(main);
    }
    void TearDown() override
    {
        unloadAllWindows();
        delete main;
        settle();
        ReportsTest::TearDown();
    }

    frmDesign* openFromMenu()
    {
        main->menuCommand(QStringLiteral("mnuReportBuilderTool"));
        settle();
        return dynamic_cast<frmDesign*>(main->activeForm());
    }

    // New, the fields, Save: the added message is expected.
    void add(frmDesign* w, const QString& name, const QString& kind, const QString& path, bool asDefault)
    {
        click(w->cmdAdd);
        ASSERT_EQ(w->cmdAdd->text(), QStringLiteral("&Save"));
        w->txtDesignName->setText(name);
        w->cboTransactionType->setEditText(kind);
        w->txtPath->setText(path);
        w->chkSetDefault->setChecked(asDefault);
        boxes.answer(QStringLiteral("New Design has been Added."), vb::vbOK);
        click(w->cmdAdd);
        settle();
    }

    // The list line of a format, by name (the first).
    QTreeWidgetItem* line(frmDesign* w, const QString& name)
    {
        for (int i = 1; i <= w->lv1->ListItemsCount(); ++i)
            if (w->lv1->ListItems(i).SubItems(1) == name)
                return w->lv1->ListItems(i).item();
        return nullptr;
    }
    QStringList listed(frmDesign* w)
    {
        QStringList names;
        for (int i = 1; i <= w->lv1->ListItemsCount(); ++i)
            names << w->lv1->ListItems(i).SubItems(1);
        return names;
    }
    // "name=SetDefault" of every format, by DesignID.
    QStringList stored()
    {
        QStringList out;
        auto rs = companyList().OpenRecordset(QStringLiteral("Select * From Design Order By DesignID"));
        for (; !rs->Eof(); rs->MoveNext())
            out << QStringLiteral("%1:%2:%3=%4")
                       .arg(vb::CStr(rs->Fields("DesignID").Value()), rs->Fields("DesignName").Value().toString(),
                            rs->Fields("TransactionType").Value().toString(), rs->Fields("SetDefault").Value().toString());
        return out;
    }

    MdiMain* main = nullptr;
};

} // namespace

TEST_F(BillFormats, AddedChangedAndDeletedWithOneDefaultPerKind)
{
    frmDesign* w = openFromMenu();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->headerText(), QStringLiteral("INVOICE TEMPLATE BUILDER TOOL"));
    EXPECT_FALSE(w->fraDesignInformation->isEnabled());
    EXPECT_EQ(w->cboTransactionType->currentText(), QStringLiteral("Bill"));
    EXPECT_EQ(openFromMenu(), w);   // the menu brings the one instance forward

    add(w, QStringLiteral("Receipt A"), QStringLiteral("Bill"), QStringLiteral("Reports\\A.rpt"), true);
    EXPECT_EQ(stored(), QStringList({"1:Receipt A:Bill=Y"}));
    EXPECT_TRUE(boxes.last().ownTitle && boxes.last().title.isEmpty());
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&New"));
    EXPECT_EQ(w->cmdClose->text(), QStringLiteral("&Close"));
    EXPECT_FALSE(w->fraDesignInformation->isEnabled());

    add(w, QStringLiteral("Receipt B"), QStringLiteral("Bill"), QStringLiteral("Reports\\B.rpt"), true);
    add(w, QStringLiteral("Cheque X"), QStringLiteral("Cheque"), QStringLiteral("Reports\\X.rpt"), true);
    EXPECT_EQ(stored(), QStringList({"1:Receipt A:Bill=N", "2:Receipt B:Bill=Y", "3:Cheque X:Cheque=Y"}));
    // Saved without the tick: the kind is left with no default.
    add(w, QStringLiteral("Receipt B"), QStringLiteral("Bill"), QStringLiteral("Reports\\B2.rpt"), false);
    EXPECT_EQ(stored(), QStringList({"1:Receipt A:Bill=N", "2:Receipt B:Bill=N", "3:Cheque X:Cheque=Y", "4:Receipt B:Bill=N"}));
    // New formats go at the end of the list as it stood.
    EXPECT_EQ(listed(w), QStringList({"Receipt A", "Receipt B", "Cheque X", "Receipt B"}));

    // A changed kind applies the rule to the new kind only.
    doubleClick(w->lv1, line(w, QStringLiteral("Receipt A")));
    settle();
    EXPECT_TRUE(w->fraDesignInformation->isEnabled());
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    EXPECT_EQ(w->cmdClose->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(w->txtDesignName->text(), QStringLiteral("Receipt A"));
    EXPECT_EQ(w->txtPath->text(), QStringLiteral("Reports\\A.rpt"));
    w->cboTransactionType->setEditText(QStringLiteral("Cheque"));
    w->chkSetDefault->setChecked(true);
    boxes.answer(QStringLiteral("Design Updated"), vb::vbOK);
    click(w->cmdUpdate);
    settle();
    EXPECT_EQ(stored(), QStringList({"1:Receipt A:Cheque=Y", "2:Receipt B:Bill=N", "3:Cheque X:Cheque=N", "4:Receipt B:Bill=N"}));
    EXPECT_TRUE(w->cmdAdd->isEnabled());
    EXPECT_TRUE(w->txtDesignID->text().isEmpty());
    EXPECT_EQ(listed(w), QStringList({"Cheque X", "Receipt A", "Receipt B", "Receipt B"}));   // by name again

    // Deleting the default leaves its kind without one; No changes nothing.
    doubleClick(w->lv1, line(w, QStringLiteral("Receipt A")));
    settle();
    boxes.answer(QStringLiteral("Design Name: Receipt A\rAre you sure you want to Delete this Design?"), vb::vbNo);
    click(w->cmdDelete);
    EXPECT_EQ(stored().size(), 4);
    EXPECT_EQ(boxes.last().icon(), vb::vbQuestion);
    boxes.answer(vb::vbYes).answer(QStringLiteral("Design Deleted"), vb::vbOK);
    click(w->cmdDelete);
    settle();
    EXPECT_EQ(stored(), QStringList({"2:Receipt B:Bill=N", "3:Cheque X:Cheque=N", "4:Receipt B:Bill=N"}));
    EXPECT_EQ(listed(w), QStringList({"Cheque X", "Receipt B", "Receipt B"}));
    EXPECT_EQ(w->cmdClose->text(), QStringLiteral("&Close"));
}

// A format added while the disk is full (another desk's write stops it at
// its start): the window is left as it stood, nothing is stored, and Save
// stores once the disk has room.
TEST_F(BillFormats, AnAddWhoseWriteFailsLeavesTheWindowAsItWas)
{
    FullDisk desk;
    frmDesign* w = openFromMenu();
    ASSERT_TRUE(w);
    const FailedStore s{"a format added",
                        [&] {
                            click(w->cmdAdd);
                            typeText(w->txtDesignName, QStringLiteral("Receipt A5"));
                            w->cboTransactionType->setEditText(QStringLiteral("Receipt"));
                            return w;
                        },
                        [&] { click(w->cmdAdd); },
                        [&] { return stored().join(u' ').contains(QStringLiteral("Receipt A5")); },
                        [&] { boxes.answer(QStringLiteral("New Design has been Added."), vb::vbOK); }};
    expectFailedStoreLeavesWindow(s, desk, boxes);
}

TEST_F(BillFormats, SearchedByTheStartOfTheNameAndGuardedAgainstEmptyActions)
{
    frmDesign* w = openFromMenu();
    ASSERT_TRUE(w);
    // A double-click on an empty list does nothing; Update and Delete with
    // nothing loaded only say so.
    doubleClick(w->lv1);
    EXPECT_FALSE(w->fraDesignInformation->isEnabled());
    boxes.answer(QStringLiteral("No Design to update"), vb::vbOK).answer(QStringLiteral("No Design to Delete."), vb::vbOK);
    click(w->cmdUpdate);
    click(w->cmdDelete);

    // A save without a name stores nothing and stays in adding.
    click(w->cmdAdd);
    boxes.answer(QStringLiteral("Fill up Design Name"), vb::vbOK);
    click(w->cmdAdd);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&Save"));
    // The name box keeps the apostrophe and drops the Like wildcards.
    typeText(w->txtDesignName, QStringLiteral("Fee's [Slip]"));
    EXPECT_EQ(w->txtDesignName->text(), QStringLiteral("Fee's Slip"));
    // Cancel: No keeps adding, Yes goes back and writes nothing.
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbNo);
    click(w->cmdClose);
    EXPECT_EQ(w->cmdClose->text(), QStringLiteral("&Cancel"));
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYes);
    click(w->cmdClose);
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&New"));
    EXPECT_TRUE(stored().isEmpty());

    add(w, QStringLiteral("Receipt Small"), QStringLiteral("Bill"), QStringLiteral("Reports\\S.rpt"), false);
    add(w, QStringLiteral("receipt large"), QStringLiteral("Quick Receipt"), QStringLiteral("Reports\\L.rpt"), false);
    add(w, QStringLiteral("Cheque"), QStringLiteral("Cheque"), QStringLiteral("Reports\\C.rpt"), false);
    typeText(w->txtSearch, QStringLiteral("REC"));
    EXPECT_EQ(listed(w), QStringList({"Receipt Small", "receipt large"}));   // table order, case ignored
    typeText(w->txtSearch, QStringLiteral("x"));
    EXPECT_TRUE(listed(w).isEmpty());
    click(w->cmdRefresh);
    EXPECT_TRUE(w->txtSearch->text().isEmpty());
    EXPECT_EQ(listed(w).size(), 3);

    // Browse keeps a file under the program folder relative to it, and
    // refuses one elsewhere.
    click(w->cmdAdd);
    boxes.fileName(programFolder.file(QStringLiteral("Reports/Cheque.rpt")));
    click(w->cmdBrowse);
    EXPECT_EQ(w->txtPath->text(), QStringLiteral("Reports") + QDir::separator() + QStringLiteral("Cheque.rpt"));
    EXPECT_EQ(boxes.last().filter, QStringLiteral("*.RPT (*.rpt)"));
    boxes.fileName(out.filePath(QStringLiteral("Elsewhere.rpt")));
    boxes.answer(vb::vbOK);
    click(w->cmdBrowse);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Choose a report file inside the program folder")));
    EXPECT_EQ(w->txtPath->text(), QStringLiteral("Reports") + QDir::separator() + QStringLiteral("Cheque.rpt"));
}

// Two bill-format windows, each opened by the print slip's "Define": a
// format the other window deleted is told gone at every step that meets it,
// nothing is said to be stored, and the window is ready for a new format.
TEST_F(BillFormats, AFormatDeletedInTheOtherWindowIsToldGone)
{
    add(openFromMenu(), QStringLiteral("Slip"), QStringLiteral("Bill"), QStringLiteral("Reports\\S.rpt"), true);
    add(openFromMenu(), QStringLiteral("Cheque"), QStringLiteral("Cheque"), QStringLiteral("Reports\\C.rpt"), false);
    unloadAllWindows();
    settle();
    auto* slip = dynamic_cast<frmPrintBill*>(forms::openForm(QStringLiteral("frmPrintBill")));
    ASSERT_TRUE(slip);
    click(slip->lblDefine);
    click(slip->lblDefine);
    settle();
    const QList<forms::Form*> open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmDesign"));
    ASSERT_EQ(open.size(), 2);
    auto* a = dynamic_cast<frmDesign*>(open[0]);
    auto* b = dynamic_cast<frmDesign*>(open[1]);
    const QString gone = QStringLiteral("This design was deleted in another window since it was opened.\r");

    // A loads the slip, B deletes it, A renames it and updates.
    doubleClick(a->lv1, line(a, QStringLiteral("Slip")));
    doubleClick(b->lv1, line(b, QStringLiteral("Slip")));
    boxes.answer(QStringLiteral("Design Name: Slip\rAre you sure you want to Delete this Design?"), vb::vbYes)
        .answer(QStringLiteral("Design Deleted"), vb::vbOK);
    click(b->cmdDelete);
    a->txtDesignName->setText(QStringLiteral("Slip Renamed"));
    boxes.answer(gone + QStringLiteral("Nothing was saved."), vb::vbOK);
    click(a->cmdUpdate);
    settle();
    EXPECT_EQ(boxes.last().icon(), vb::vbExclamation);
    EXPECT_EQ(stored(), QStringList({"2:Cheque:Cheque=N"}));
    // Ready for a new format, the list as stored.
    EXPECT_EQ(a->cmdAdd->text(), QStringLiteral("&New"));
    EXPECT_TRUE(a->cmdAdd->isEnabled());
    EXPECT_EQ(a->cmdClose->text(), QStringLiteral("&Close"));
    EXPECT_FALSE(a->fraDesignInformation->isEnabled());
    EXPECT_TRUE(a->txtDesignID->text().isEmpty());
    EXPECT_EQ(listed(a), QStringList({"Cheque"}));

    // Loaded, deleted there, deleted here: nothing is said to be deleted.
    doubleClick(a->lv1, line(a, QStringLiteral("Cheque")));
    doubleClick(b->lv1, line(b, QStringLiteral("Cheque")));
    boxes.answer(QStringLiteral("Design Name: Cheque\rAre you sure you want to Delete this Design?"), vb::vbYes)
        .answer(QStringLiteral("Design Deleted"), vb::vbOK);
    click(b->cmdDelete);
    boxes.answer(gone + QStringLiteral("Nothing was deleted."), vb::vbOK);
    click(a->cmdDelete);
    EXPECT_EQ(a->cmdAdd->text(), QStringLiteral("&New"));
    EXPECT_TRUE(listed(a).isEmpty());

    // A line of a list left from before: the double-click says the format
    // went, and the window stays ready for a new one.
    add(b, QStringLiteral("Receipt"), QStringLiteral("Bill"), QString(), false);
    click(a->cmdRefresh);
    a->txtSearch->setText(QStringLiteral("R"));
    ASSERT_EQ(listed(a), QStringList({"Receipt"}));
    companyList().Execute(QStringLiteral("Delete From Design"));
    boxes.answer(QStringLiteral("This design was deleted in another window or at another desk since it was listed."), vb::vbOK);
    doubleClick(a->lv1, line(a, QStringLiteral("Receipt")));
    EXPECT_FALSE(a->fraDesignInformation->isEnabled());
    EXPECT_TRUE(a->cmdAdd->isEnabled());
    EXPECT_TRUE(listed(a).isEmpty());
}

// A format deleted at another desk (another program on the same program
// folder) is told as such.
TEST_F(BillFormats, AFormatDeletedAtAnotherDeskIsToldSo)
{
    frmDesign* w = openFromMenu();
    ASSERT_TRUE(w);
    add(w, QStringLiteral("Slip"), QStringLiteral("Bill"), QStringLiteral("Reports\\S.rpt"), true);
    doubleClick(w->lv1, line(w, QStringLiteral("Slip")));
    auto other = dao::OpenDatabase(sys::ProgramFolder() + QStringLiteral("/Rivaveved12.mdb"), false, false,
                                   DatabaseConnectText());
    other->Execute(QStringLiteral("Delete From Design"));
    boxes.answer(QStringLiteral("This design was deleted at another desk since it was opened.\rNothing was saved."), vb::vbOK);
    click(w->cmdUpdate);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&New"));
}
