/*
 * Lists the pledges of a period with their total amount. MoneyBookFrame supplies the window, the
 * list and the shared conditions; this class adds the frequency filter, the columns and the
 * statement. A refresh comes in through ShowBook and runs ShowPledges, which sets up the columns,
 * joins the conditions into one query, and adds up the amounts while it fills the rows. A
 * double-click takes the id from the chosen row and opens that pledge.
 */
#include "members/frmPledgeBook.h"

#include "common/Connections.h"
#include "common/modOpeners.h"
#include "grid/ZeroDave.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace palvo {

frmPledgeBook::frmPledgeBook()
    : MoneyBookFrame(QStringLiteral("frmPledgeBook"), QStringLiteral("PLEDGE BOOK"))
{
    setCaption(QStringLiteral("Pledge Book"));
    txtSearch = addSearchBox("txtSearch", QStringLiteral("Env. No."));
    txtSearch1 = addSearchBox("txtSearch1", QStringLiteral("Person Name"));
    txtSearch2 = addSearchBox("txtSearch2", QStringLiteral("Amount Range"));
    addSearchField(cboAccountName, QStringLiteral("On Account Of"));
    cboFrequency = new QComboBox(Frame2);
    cboFrequency->setObjectName(QStringLiteral("cboFrequency"));
    forms::setComboStyle(cboFrequency, forms::ComboStyle::DropdownList);
    // Row 0 is a prompt and means no filter. The other rows are compared with the stored text as
    // they stand, so they must match what the pledge window saves.
    for (const char* f : {"---Select Frequency---", "Weekly", "BiWeekly", "Monthly", "Yearly"})
        forms::AddItem(cboFrequency, QString::fromLatin1(f));
    addSearchField(cboFrequency, QStringLiteral("Pledge Frequency"));
    txtV1 = addTotalBox("txtV1", QStringLiteral("Total Amount"));
}

void frmPledgeBook::FillOwnCombo() { cboFrequency->setCurrentIndex(0); }

void frmPledgeBook::SetUpPledgeList()
{
    // The columns follow the Select in ShowPledges. The id has width 0: it is there for
    // LV1_DblClick to read, not for the user.
    setUpColumns({{"ID", 0, 4, 1, "", false},
                  {"Env. No", 1500, 5, 1, "", false},
                  {"Person", 4000, 4, 0, "", false},
                  {"Amount", 1500, 6, 1, "0.00", false},
                  {"On Account", 2000, 4, 0, "", true},
                  {"Frequency", 2000, 4, 0, "", true},
                  {"Start Dt.", 2000, 5, 2, "", true},
                  {"End Dt.", 1500, 5, 2, "", true},
                  {"Comments", 2000, 4, 0, "", true}});
}

void frmPledgeBook::ShowPledges()
{
    forms::guard(this, [this] {
        SetUpPledgeList();
        QVariantList params;
        QString sql = QStringLiteral("Select VoucherID, EnvNo, PersonName, TotalAmount, AccountName, Frequency, FromDate, ToDate,"
                                     " LongNarration From Pledge Where")
                      + periodCondition() + QStringLiteral(" AND TransactionType = 'Pledge' ");
        // The question marks are matched by position, so a condition must add its values to params
        // when its text joins the statement. The period and amount conditions take no params here.
        sql += envelopeCondition(params);
        sql += personCondition(params);
        sql += amountCondition(QStringLiteral("TotalAmount"));
        sql += accountCondition(QStringLiteral("AccountID"), params);
        if (cboFrequency->currentIndex() > 0) {
            sql += QStringLiteral(" AND Frequency = ? ");
            params << cboFrequency->currentText();
        }
        sql += QStringLiteral(" Order By [Date], VoucherID Desc");
        auto rs = require(connections().OrganisationDatabase).OpenRecordset(sql, params);
        LV1->setRedraw(false);
        LV1->Clear();
        double total = 0;
        // Positions 6 and 7 are the two dates and 3 is the amount. Since 3 is the single amount
        // asked for, it is element 0 of the result: rows of 100 and 250 make a total of 350.
        for (; !rs->Eof(); rs->MoveNext())
            total += addRecordRow(*rs, {6, 7}, {3})[0];
        finishList({{txtV1, total}});
    });
}

void frmPledgeBook::LV1_DblClick()
{
    if (LV1->Rows() == 0)
        return;
    // Column 0 is the zero-width id; a blank cell reads as 0.
    const double id = vb::Val(LV1->CellText(LV1->Row(), 0));
    if (id == 0)
        return;   // a blank row
    OpenPledgeForModify(id);
}

void frmPledgeBook::cmdNew_Click()
{
    forms::openForm(QStringLiteral("frmPledge"));
    Unload();
}

} // namespace palvo
