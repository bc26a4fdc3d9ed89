/*
 * Turns the period and the search boxes into a Where clause with bound values and hands it to
 * runLines, which fills the list. runBook keeps OK disabled around that query; the button comes
 * back either when runBook leaves or, if lines are still being read then, through linesEnded.
 */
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
    // Disabled while the run lasts: a large book's lines go on being read
    // after the run returns, and OK comes back when they are all read.
    cmdOK->setEnabled(false);
    struct Enable {
        frmDayBookTotal* w;
        ~Enable()
        {
            // This also runs when the query throws, so an error that ends the run early doesn't
            // leave OK disabled.
            if (!w->filling())
                w->cmdOK->setEnabled(true);
        }
    } enable{this};
    BuildDayBookQuery();
}

void frmDayBookTotal::linesEnded() { cmdOK->setEnabled(true); }

void frmDayBookTotal::BuildDayBookQuery()
{
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    const QString field = cboSearch->currentIndex() == 1 ? QStringLiteral("TranType") : QStringLiteral("AccountName");
    QVariantList params{from, to};
    QString where = QStringLiteral(" Where Tran.Date Between ? And ?");
    const bool open = searchIsOpen();
    // An open search lists the period by date alone. Otherwise the flag is set for periods over 92
    // days: 1 April to 1 July is 91 days and gives false, 1 April to 31 July is 121 and gives
    // true.
    if (!open)
        where += QStringLiteral(" And ") + postingCondition(field, params, from.daysTo(to) > 92);
    runLines(where, params, from, to, open ? (field == QLatin1String("TranType") ? 2 : 3) : -1, field);
    lv1->viewport()->update();
}

} // namespace palvo
