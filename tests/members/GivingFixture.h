#pragma once

// The giving and pledge windows over the members' organisation: income
// accounts of groups 26 and 27, cash and a bank, one family with three
// persons (two of them on envelope 12), the account masters registered for
// F3 and F1.

#include "MembersFixture.h"

#include "accounts/modAccountMasters.h"
#include "accounts/modMasterHandOff.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "members/frmGiving.h"
#include "members/frmPledge.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ListView.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <sqlite3.h>

namespace palvo::test::members {

inline QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC); }

class GivingTest : public MembersTest {
protected:
    void SetUp() override
    {
        MembersTest::SetUp();
        registerAccountMasterForms();
        resetMasterHandOff();
        resetVoucherHandOff();
        const char* accounts[] = {
            "(201, 'Offertory', 'Offertory', 26, 'Direct Income', 0, 'C', 'N')",
            "(202, 'Building Fund', 'Building Fund', 26, 'Direct Income', 0, 'C', 'N')",
            "(211, 'State Bank', 'State Bank', 12, 'Bank Accounts', 0, 'D', 'N')",
        };
        for (const char* a : accounts)
            exec(QStringLiteral("Insert Into Account (AccountID, AccountName, PrintName, AccountsGroupID,"
                                " AccountsGroupName, OpBal, DC, Tag) Values ") +
                 QLatin1String(a));
        exec(QStringLiteral("Insert Into Family (FamilyID, FamilyName, FAddress1, FAddress2, FCity, FState)"
                            " Values (1, 'Kumar', '12 Hill Road', 'Camp', 'Pune', 'MH')"));
        exec(QStringLiteral("Insert Into Person (PersonID, PersonName, FamilyID, EnvNo) Values (1, 'Anil Kumar', 1, 12)"));
        exec(QStringLiteral("Insert Into Person (PersonID, PersonName, FamilyID, EnvNo) Values (2, 'Beena Thomas', 1, 15)"));
        exec(QStringLiteral("Insert Into Person (PersonID, PersonName, FamilyID, EnvNo) Values (3, 'Chacko Mathew', 1, 12)"));
        exec(QStringLiteral("Insert Into Person (PersonID, PersonName, FamilyID) Values (4, 'Deepa Nair', 1)"));
    }

    frmGiving* openGiving()
    {
        choose(QStringLiteral("mnuGiving"));
        frmGiving* w = newest<frmGiving>();
        EXPECT_TRUE(w);
        return w;
    }
    frmPledge* openPledge()
    {
        choose(QStringLiteral("mnuPledge"));
        frmPledge* w = newest<frmPledge>();
        EXPECT_TRUE(w);
        return w;
    }

    static void pick(QComboBox* combo, const QString& text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        forms::setListIndex(combo, i);
    }
    // Types into a box, as the user does, and leaves it with Enter.
    static void enter(QLineEdit* box, const QString& text)
    {
        focus(box);
        box->selectAll();
        typeText(text + QStringLiteral("\r"));
        settle();
        closePopup();
    }
    // Gives a list the focus (which drops it down) and closes its list again.
    static void focusList(QComboBox* combo)
    {
        combo->setFocus(Qt::OtherFocusReason);
        settle();
        closePopup();
        ASSERT_EQ(keyTarget(), combo) << combo->objectName().toStdString();
    }
    // Presses Enter in a list.
    static void enterIn(QComboBox* combo)
    {
        focusList(combo);
        pressKey(Qt::Key_Return);
        settle();
        closePopup();
    }
    // The shown day, typed into the date box.
    static void typeDate(frmGiving* w, const QString& text)
    {
        enter(w->txtDate, text);
    }

    // A giving as the user enters it; "" leaves a box empty.
    void fillGiving(frmGiving* w, const QString& person, const QString& amount, const QString& advantage,
                    const QString& income = QStringLiteral("Offertory"), const QString& mode = QStringLiteral("Cash"))
    {
        pick(w->cboPersonName, person);
        w->txtAmount->setText(amount);
        w->txtDiscountAmount->setText(advantage);
        pick(w->cboAccountName, income);
        pick(w->cboAccountName1, mode);
    }
    void save(DayEntriesWindow* w, const QString& message = QStringLiteral(" Saved Successfully"))
    {
        boxes.answer(message, vb::vbOK);
        click(w->cmdSave);
        settle();
    }
    // A giving written straight into the books (for lists and moves).
    void storedGiving(double id, const QDateTime& date, double envNo, const QString& person, double amount,
                      const QVariant& advantage = 0, const QString& income = QStringLiteral("Offertory"), double vchNo = 0)
    {
        exec(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, [Date], EnvNo, PersonName, PartyID,"
                            " PartyName, AccountID, AccountName, BasicAmount, BillSundryAmount, TotalAmount)"
                            " Values (?, 'Giving', ?, ?, ?, ?, 201, ?, 1, 'Cash', ?, ?, ?)"),
             {id, vchNo == 0 ? id : vchNo, date, envNo, person, income, amount, advantage,
              amount + vb::CDbl(vb::Nz(advantage, 0))});
        exec(QStringLiteral("Insert Into Tran (VoucherID, [Date], TranType, AccountID, AccountName, DC, Amount)"
                            " Values (?, ?, 'Giving', 201, ?, 'C', ?)"),
             {id, date, income, amount});
    }

    // Every stored value of a voucher and its postings, in order.
    QStringList everything()
    {
        QStringList out;
        for (const char* sql : {"Select * From Voucher Order By VoucherID", "Select * From Tran Order By VoucherID, DC"}) {
            auto rs = db().OpenRecordset(QLatin1String(sql));
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList row;
                for (int i = 0; i < rs->FieldCount(); ++i)
                    row << vb::CStr(vb::Nz(rs->Fields(i).Value(), QStringLiteral("<null>")));
                out << row.join(u'|');
            }
        }
        return out;
    }
    // What the day list shows: every row's texts with its tick, the selected
    // row and the totals.
    static QStringList shownList(const DayEntriesWindow* w)
    {
        QStringList out;
        for (int i = 1; i <= w->LVDr->ListItemsCount(); ++i) {
            const forms::ListItem item = w->LVDr->ListItems(i);
            QStringList row{item.Checked() ? QStringLiteral("[x]") : QStringLiteral("[ ]"), item.Text()};
            for (int c = 1; c < w->LVDr->columnHeaderCount(); ++c)
                row << item.SubItems(c);
            out << row.join(u'|');
        }
        const forms::ListItem selected = w->LVDr->SelectedItem();
        out << QStringLiteral("selected ") + (selected.isNull() ? QStringLiteral("none") : selected.Text());
        out << QStringLiteral("total ") + w->txtTotalAmount->text();
        if (w->txtTotalDiscountAmt)
            out << QStringLiteral("advantage ") + w->txtTotalDiscountAmt->text();
        return out;
    }
    // The list after a save is the one a full refill shows.
    static void expectAsRefilled(DayEntriesWindow* w, const char* step)
    {
        const QStringList shown = shownList(w);
        w->FillDayList();
        EXPECT_EQ(shown, shownList(w)) << step;
    }

    static QStringList listedIds(const DayEntriesWindow* w)
    {
        QStringList out;
        for (int i = 1; i <= w->LVDr->ListItemsCount(); ++i)
            out << w->LVDr->ListItems(i).Text();
        return out;
    }
};

} // namespace palvo::test::members
