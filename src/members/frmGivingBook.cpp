/*
 * Shows stored givings as a list with two totals, read afresh from the Voucher table at each call
 * of ShowGivings. The constructor adds the search fields and total boxes to the frame inherited
 * from MoneyBookFrame, and FillOwnCombo fills the one list that belongs to this book alone.
 * ShowGivings sets the columns, builds one query from whatever search fields are in use, then adds
 * up the amounts while the rows go into the list.
 */
#include "members/frmGivingBook.h"

#include "common/Connections.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace palvo {

frmGivingBook::frmGivingBook()
    : MoneyBookFrame(QStringLiteral("frmGivingBook"), QStringLiteral("GIVING BOOK"))
{
    setCaption(QStringLiteral("Giving Book"));
    txtSearch = addSearchBox("txtSearch", QStringLiteral("Env. No."));
    txtSearch1 = addSearchBox("txtSearch1", QStringLiteral("Person Name"));
    txtSearch2 = addSearchBox("txtSearch2", QStringLiteral("Amount Range"));
    addSearchField(cboAccountName, QStringLiteral("On Account Of"));
    cboPaymentMode = new QComboBox(Frame2);
    cboPaymentMode->setObjectName(QStringLiteral("cboPaymentMode"));
    forms::setComboStyle(cboPaymentMode, forms::ComboStyle::DropdownList);
    addSearchField(cboPaymentMode, QStringLiteral("Payment Mode"));
    txtV1 = addTotalBox("txtV1", QStringLiteral("Giving Amount"));
    txtV2 = addTotalBox("txtV2", QStringLiteral("Advantage"));
}

void frmGivingBook::FillOwnCombo()
{
    // The prompt is added with id 0 and stands first, so index 0 means "no payment mode chosen";
    // ShowGivings relies on this to leave the mode out of its query.
    FillCombo(cboPaymentMode,
              QStringLiteral("Select AccountID, AccountName From Account Where AccountsGroupID IN(11,12,28) Order By AccountName"), true,
              QStringLiteral("-----Payment Mode-----"), 0);
    cboPaymentMode->setCurrentIndex(0);
}

void frmGivingBook::SetUpGivingList()
{
    // The columns stand in the same order as the twelve fields of the Select in ShowGivings, which
    // also names the date (1) and the two amounts (4 and 5) by position. A column added or moved
    // here must be moved in the query and in those numbers too.
    setUpColumns({{"ID", 0, 4, 1, "", false},
                  {"Date", 2000, 5, 2, "dd-MM-yyyy", true},
                  {"Env. No", 1500, 5, 1, "", false},
                  {"Person", 4000, 4, 0, "", false},
                  {"Amount", 1500, 6, 1, "0.00", false},
                  {"Advantage", 1500, 6, 1, "0.00", false},
                  {"On Account", 2500, 4, 0, "", true},
                  {"Mode", 2000, 4, 0, "", true},
                  {"Comments", 2000, 4, 0, "", true},
                  {"Chq No.", 2000, 4, 0, "", true},
                  {"Chq Dt.", 2000, 4, 0, "", true},
                  {"Bank", 2000, 4, 0, "", true}});
}

void frmGivingBook::ShowGivings()
{
    forms::guard(this, [this] {
        SetUpGivingList();
        QVariantList params;
        QString sql = QStringLiteral("Select VoucherID, [Date], EnvNo, PersonName, BasicAmount, BillSundryAmount, PartyName,"
                                     " AccountName, LongNarration, ChequeNo, ChequeDate, BankName From Voucher Where")
                      + periodCondition() + QStringLiteral(" AND TransactionType = 'Giving' ");
        // The values are bound to the question marks by position, so each condition has to add its
        // text to sql and its value to params at the same step, in the same order.
        sql += envelopeCondition(params);
        sql += personCondition(params);
        // The range falls on the amount with its advantage.
        sql += amountCondition(QStringLiteral("TotalAmount"));
        sql += accountCondition(QStringLiteral("PartyID"), params);
        const double mode = GetComboId(cboPaymentMode);
        // The prompt (index 0) and an empty choice (index -1) both add no condition, so givings of
        // all modes are listed.
        if (cboPaymentMode->currentIndex() > 0 && mode != 0) {
            sql += QStringLiteral(" AND AccountID = ? ");
            params << mode;
        }
        sql += QStringLiteral(" Order By [Date], VoucherID Desc");
        auto rs = require(connections().OrganisationDatabase).OpenRecordset(sql, params);
        LV1->setRedraw(false);
        LV1->Clear();
        double amounts = 0;
        double advantages = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            // The two results follow the order of {4, 5}: a[0] is BasicAmount and a[1] is
            // BillSundryAmount.
            const std::vector<double> a = addRecordRow(*rs, {1}, {4, 5});
            amounts += a[0];
            advantages += a[1];
        }
        finishList({{txtV1, amounts}, {txtV2, advantages}});
    });
}

void frmGivingBook::cmdNew_Click()
{
    forms::openForm(QStringLiteral("frmGiving"));
    Unload();
}

} // namespace palvo
