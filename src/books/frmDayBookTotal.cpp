#include "books/frmDayBookTotal.h"

#include "common/Connections.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QLineEdit>

namespace palvo {

frmDayBookTotal::frmDayBookTotal()
    : VoucherBookWindow({QStringLiteral("DAY BOOK"), true, false, false, false},
                        {QStringLiteral("AccountName"), QStringLiteral("TransactionType")}, QStringLiteral("Narration"),
                        Narration::DayBook)
{
    setObjectName(QStringLiteral("frmDayBookTotal"));
    setCaption(QStringLiteral("Day Book"));
}

void frmDayBookTotal::runBook()
{
    cmdOK->setEnabled(false);
    struct Enable {
        DrawnButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{cmdOK};
    BuildDayBookQuery();
}

void frmDayBookTotal::BuildDayBookQuery()
{
    dao::Database& db = require(connections().OrganisationDatabase);
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    const QString field = cboSearch->currentIndex() == 1 ? QStringLiteral("TranType") : QStringLiteral("AccountName");
    QVariantList params{from, to};
    QString where = QStringLiteral(" Where Tran.Date Between ? And ?");
    const bool open = searchIsOpen();
    if (!open)
        where += QStringLiteral(" And ") + postingCondition(field, params, from.daysTo(to) > 92);
    auto rs = db.OpenRecordset(QStringLiteral("Select ") + lineColumns() + where +
                                   QStringLiteral(" Order By Tran.Date, Tran.VoucherID, Tran.DC"),
                               params);
    fillList(*rs, rs->Eof() ? 0 : postingsBetween(from, to), open ? (field == QLatin1String("TranType") ? 2 : 3) : -1, field);
    ranFrom_ = from;
    ranTo_ = to;
    lv1->viewport()->update();
}

} // namespace palvo
