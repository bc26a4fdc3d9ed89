/*
 * Shows how the vouchers of each kind are numbered, changes that mode and rewrites the numbers
 * already stored. Choosing a list entry puts its name in chosenKind_ and its stored mode in
 * txtVoucherNumbering; cmdChange_Click then opens the combo for another mode, and RenumberVouchers
 * compares the two texts and works on chosenKind_. RefreshAllNumberings goes through the kinds
 * with the modes they already have and borrows the same two members on the way. Both write inside
 * one transaction on the organisation's database, which Form_Load has to open before a handler
 * asks for it.
 */
#include "accounts/frmVoucherNumbering.h"

#include "accounts/modVoucherNumbering.h"
#include "common/Connections.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Named.h"
#include "platform/forms/NoTab.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include "controls/button/DrawnButton.h"
#include <QVBoxLayout>

#include <optional>

namespace palvo {

namespace {

using forms::named;

dao::Database& orgDb() { return require(connections().OrganisationDatabase); }

// Clears first, so modes of the kind chosen before do not stay in the list. The entries keep the
// order of modes, which cmdChange_Click relies on when it selects by position.
void fillModes(QComboBox* combo, const QStringList& modes)
{
    forms::Clear(combo);
    for (const QString& m : modes)
        forms::AddItem(combo, m);
}

// Raises on an entry that no kind has, so callers use the reference without a null test.
const NumberingKind& kindOf(const QString& entry)
{
    const NumberingKind* kind = numberingKind(entry);
    if (!kind)
        vb::Raise(vb::err::ItemNotFound, QStringLiteral("Item not found in this collection."));
    return *kind;
}

} // namespace

frmVoucherNumbering::frmVoucherNumbering()
{
    forms::setTakesNoTab(this);   // never a tab in the main window's strip
    setObjectName(QStringLiteral("frmVoucherNumbering"));
    setCaption(QStringLiteral("Voucher Numbering"));
    auto* outer = new QVBoxLayout(this);
    auto* headerFrame = new QFrame(this);
    headerFrame->setFrameStyle(QFrame::StyledPanel);
    auto* headerLayout = new QHBoxLayout(headerFrame);
    Label4 = named(new QLabel(QStringLiteral("VOUCHER NUMBERING"), headerFrame), "Label4");
    headerLayout->addWidget(Label4);
    outer->addWidget(headerFrame);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Voucher Type"), this), 0, 0);
    lstVoucherType = named(new QListWidget(this), "lstVoucherType");
    // The item's text is the key: lstVoucherType_Click hands it to kindOf, so it has to stay the
    // entry exactly as the kind table spells it.
    for (const NumberingKind& k : numberingKinds())
        lstVoucherType->addItem(k.entry);
    grid->addWidget(lstVoucherType, 1, 0, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Voucher Numbering"), this), 0, 1);
    txtVoucherNumbering = named(new QLineEdit(this), "txtVoucherNumbering");
    txtVoucherNumbering->setReadOnly(true);
    grid->addWidget(txtVoucherNumbering, 1, 1);
    cboVoucherNumbering = named(new QComboBox(this), "cboVoucherNumbering");
    forms::setComboStyle(cboVoucherNumbering, forms::ComboStyle::DropdownList);
    grid->addWidget(cboVoucherNumbering, 2, 1);
    cmdChange = named(new controls::DrawnButton(QStringLiteral("Change"), this), "cmdChange");
    grid->addWidget(cmdChange, 1, 2);
    outer->addLayout(grid, 1);

    auto* buttons = new QHBoxLayout;
    cmdOK = named(new controls::DrawnButton(QStringLiteral("OK"), this), "cmdOK");
    cmdRefreshNumbering = named(new controls::DrawnButton(QStringLiteral("Refresh All Voucher Numberings"), this),
                                "cmdRefreshNumbering");
    cmdClose = named(new controls::DrawnButton(QStringLiteral("&Close"), this), "cmdClose");
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdRefreshNumbering);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    outer->addLayout(buttons);
    resize(560, 380);

    // A click chooses the kind, also the one already current; so do the arrow
    // keys. The list making its first row current as it takes the focus
    // chooses nothing.
    connect(lstVoucherType, &QListWidget::itemClicked, this, [this] { forms::guard(this, [this] { lstVoucherType_Click(); }); });
    // KeyDown comes before the list moves its current row and KeyUp after it, so a row change seen
    // while keyMove_ is true comes from the keyboard. A mouse click can change the row too, but
    // with keyMove_ false, so itemClicked alone handles it and the mode is not read twice.
    hooks(lstVoucherType).KeyDown = [this](int&, int) { keyMove_ = true; };
    hooks(lstVoucherType).KeyUp = [this](int&, int) { keyMove_ = false; };
    connect(lstVoucherType, &QListWidget::currentRowChanged, this, [this] {
        if (keyMove_)
            forms::guard(this, [this] { lstVoucherType_Click(); });
    });
    hooks(cmdChange).Click = [this] { cmdChange_Click(); };
    hooks(cmdOK).Click = [this] { RenumberVouchers(); };
    hooks(cmdRefreshNumbering).Click = [this] { RefreshAllNumberings(); };
    hooks(cmdClose).Click = [this] { Unload(); };
}

void frmVoucherNumbering::Form_Load()
{
    Move(0, 0);
    txtVoucherNumbering->clear();
    OpenOrganisationDatabase();
    fillModes(cboVoucherNumbering, numberingModes());
    cboVoucherNumbering->setEnabled(false);
    cmdOK->setEnabled(true);
}

void frmVoucherNumbering::lstVoucherType_Click()
{
    QListWidgetItem* item = lstVoucherType->currentItem();
    if (!item)
        return;
    chosenKind_ = item->text();
    // Both are switched off before the stored mode is read: if that read raises, OK cannot be
    // pressed with the new kind beside the old kind's mode.
    cboVoucherNumbering->setEnabled(false);
    cmdOK->setEnabled(false);
    txtVoucherNumbering->setText(storedNumberingMode(orgDb(), kindOf(chosenKind_)));
    fillModes(cboVoucherNumbering, modesOffered(chosenKind_));
}

void frmVoucherNumbering::cmdChange_Click()
{
    cboVoucherNumbering->setEnabled(true);
    cmdOK->setEnabled(true);
    // The position is looked up in the full list of modes but applied to the combo, which holds
    // the modes offered for the kind, so the two lists have to agree in order up to that position.
    // A stored mode at index 3 with three entries in the combo raises, because 3 >= 3; a text that
    // is no known mode gives -1 and leaves the selection alone.
    const int index = int(numberingModes().indexOf(txtVoucherNumbering->text()));
    if (index >= 0) {
        if (index >= cboVoucherNumbering->count())
            vb::Raise(vb::err::InvalidPropertyValue, QStringLiteral("Invalid property value"));
        forms::setListIndex(cboVoucherNumbering, index);
    }
    cboVoucherNumbering->setFocus();
}

// Picks the run that fits the desired mode, then does that run and the storing of the mode under
// one transaction. Equal texts end it at once, before any question.
void frmVoucherNumbering::RenumberVouchers()
{
    const QString present = txtVoucherNumbering->text();
    const QString desired = cboVoucherNumbering->currentText();
    if (desired == present)
        return;
    const NumberingKind& kind = kindOf(chosenKind_);
    const QString type = GetKindTransactionType(kind.entry);
    // Call Recorder has a mode to store but counts as having no vouchers to number, so for it
    // Automatic, Continuous and Not Required leave run at None.
    const bool vouchers = kind.entry != QLatin1String("Call Recorder");
    const auto confirmed = [&](const QString& shownKind) {
        const QString text = QStringList{QStringLiteral("This action will disturb your existing voucher numbering. "),
                                         QStringLiteral("Voucher Type:  ") + shownKind,
                                         QStringLiteral("Present Voucher Numbering: ") + present,
                                         QStringLiteral("Desired Voucher Numbering:  ") + desired,
                                         QStringLiteral("The changes applied will be irreversible"),
                                         QStringLiteral("Do you wish to continue")}
                                 .join(u'\r');
        return forms::dialogs().MsgBox(text, vb::vbYesNo | vb::vbCritical, QString()) == vb::vbYes;
    };

    // Asked before the transaction begins: a question up while this desk
    // holds the file's write lock would keep every other desk from saving.
    enum class Run { None, Numbering, Clearing, TypeWise } run = Run::None;
    if (desired == QLatin1String("Automatic") || desired == QLatin1String("Continuous")) {
        if (confirmed(kind.entry) && vouchers)
            run = Run::Numbering;
    } else if (desired == QLatin1String("Not Required")) {
        if (confirmed(type) && vouchers)
            run = Run::Clearing;
    } else if (desired == QLatin1String("TypeWise")) {
        // TypeWise is for sale and purchase kinds. The others return here, ahead of the
        // transaction, so neither numbers nor mode change.
        if (!kind.sale && !kind.purchase) {
            forms::dialogs().MsgBox(QStringLiteral("TypeWise Invoice Series are not available in ") + kind.entry,
                                    vb::vbOKOnly);
            return;
        }
        if (confirmed(kind.entry))
            run = Run::TypeWise;
    }

    dao::Database& db = orgDb();
    // The runs and the store of the mode: all of them or none.
    dao::Transaction tx(db);
    QString done;
    int doneStyle = vb::vbOKOnly;
    std::optional<QString> doneTitle;
    switch (run) {
    case Run::Numbering:
        numberingRun(db, type, kind.trading);
        done = QStringLiteral("Records Updated");
        break;
    case Run::Clearing:
        clearingRun(db, type, kind.trading);
        done = QStringLiteral("Records Updated");
        doneStyle = vb::vbInformation;
        doneTitle = QString();
        break;
    case Run::TypeWise:
        typeWiseRuns(db, kind);
        done = QStringLiteral("Records Updated");
        break;
    case Run::None:
        break;
    }
    // Its one row missing (a file from outside, or a broken copy), the mode
    // is kept nowhere: nothing is changed, and that is said.
    if (db.Execute(QStringLiteral("Update VoucherNumbering Set [") + kind.column + QStringLiteral("] = ?"), {desired}) == 0) {
        // Undoes the run above as well. It stands before the message box, so the write lock is not
        // held while the box waits for an answer.
        tx.Rollback();
        forms::dialogs().MsgBox(QStringLiteral("The voucher numbering is not stored in these books: nothing was changed."),
                                vb::vbExclamation, QString());
        return;
    }
    // The boxes below come only after the commit, so an open message does not hold the lock and
    // reports numbers that are already stored.
    tx.Commit();
    if (!done.isEmpty())
        forms::dialogs().MsgBox(done, doneStyle, doneTitle);
    forms::dialogs().MsgBox(QStringLiteral("Voucher Numbering Changed Successfully"), vb::vbInformation, QString());
}

void frmVoucherNumbering::RefreshAllNumberings()
{
    // The kind chosen before stays the one a later OK applies to, also
    // after a kind that fails.
    struct Restore {
        frmVoucherNumbering* w;
        QString chosen;
        QString shown;
        // Runs on every way out, a raised error included, and puts back the field as well as the
        // kind. Being declared ahead of the transaction, it runs after the transaction has ended.
        ~Restore()
        {
            w->chosenKind_ = chosen;
            w->txtVoucherNumbering->setText(shown);
        }
    } restore{this, chosenKind_, txtVoucherNumbering->text()};
    dao::Database& db = orgDb();
    {
        // Every kind or none: a kind that fails leaves all numbers as they were.
        dao::Transaction tx(db);
        for (const NumberingKind& kind : numberingKinds()) {
            chosenKind_ = kind.entry;
            txtVoucherNumbering->setText(storedNumberingMode(db, kind));
            const QString mode = txtVoucherNumbering->text();
            const QString type = GetKindTransactionType(kind.entry);
            const bool vouchers = kind.entry != QLatin1String("Call Recorder");
            // A mode that matches none of these branches leaves the kind's vouchers as they are.
            if (mode == QLatin1String("Automatic") && vouchers) {
                numberingRun(db, type, kind.trading);
                // Quick Payment and Quick Receipt are numbered as types of their own but follow
                // the modes stored for Payment and Receipt. Payment on Automatic therefore makes
                // two runs, one for its own type and one for Quick Payment.
                if (kind.entry == QLatin1String("Payment"))
                    numberingRun(db, QStringLiteral("Quick Payment"), false);
                else if (kind.entry == QLatin1String("Receipt"))
                    numberingRun(db, QStringLiteral("Quick Receipt"), false);
            } else if (mode == QLatin1String("Not Required") && vouchers) {
                clearingRun(db, type, kind.trading);
                if (kind.entry == QLatin1String("Payment"))
                    clearingRun(db, QStringLiteral("Quick Payment"), false);
                else if (kind.entry == QLatin1String("Receipt"))
                    clearingRun(db, QStringLiteral("Quick Receipt"), false);
            } else if (mode == QLatin1String("TypeWise")) {
                // Sale or purchase is not tested here: typeWiseRuns gets whichever kind has the
                // mode stored, and RenumberVouchers does not store it for the others.
                typeWiseRuns(db, kind);
            }
        }
        tx.Commit();
    }
    forms::dialogs().MsgBox(QStringLiteral("Voucher Numbering Updated Successfuly"), vb::vbOKOnly);
}

} // namespace palvo
