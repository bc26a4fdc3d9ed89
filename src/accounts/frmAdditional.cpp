/*
 * Edits the captions of up to ten extra fields for a chosen master type, kept as one row per type
 * in the Additional table. Choosing a type reads its row into the boxes, choosing a number shows
 * that many of them, and Apply looks the row up again and adds or updates it. The flags
 * numberKnown_ and captionsKnown_ link loading to Apply: they mark what was read or changed, so a
 * load that stops halfway cannot make Apply overwrite stored values with blanks.
 */
#include "accounts/frmAdditional.h"

#include "accounts/modAccountMasters.h"
#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QStyle>

namespace palvo {

frmAdditional::frmAdditional()
{
    setObjectName(QStringLiteral("frmAdditional"));
    setCaption(QStringLiteral("ADDITIONAL FIELDS"));
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(createHeader(QStringLiteral("ADDITIONAL FIELDS")), 1);
    cmdClose = new controls::DrawnButton(QString(), this);
    controls::makePictureButton(cmdClose, style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Close"));
    header->addWidget(cmdClose);
    outer->addLayout(header);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Master Type"), this), 0, 0);
    cboMasterType = new QComboBox(this);
    cboMasterType->setObjectName(QStringLiteral("cboMasterType"));
    forms::setComboStyle(cboMasterType, forms::ComboStyle::DropdownList);
    grid->addWidget(cboMasterType, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("No. of Fields"), this), 1, 0);
    cboNoOfFields = new QComboBox(this);
    cboNoOfFields->setObjectName(QStringLiteral("cboNoOfFields"));
    forms::setComboStyle(cboNoOfFields, forms::ComboStyle::DropdownList);
    // The list holds 0 to 10 in order, so an item's index equals the number it shows.
    // cboMasterType_Click and cboNoOfFields_Click both use the index as the count, so nothing may
    // be put before the 0.
    for (int i = 0; i <= 10; ++i)
        forms::AddItem(cboNoOfFields, QString::number(i));
    grid->addWidget(cboNoOfFields, 1, 1);
    // Box i sits in grid row i + 1, below the two combo rows. The lists count from 0, so txtOT[0]
    // is txtOT1 and belongs to column OT1.
    for (int i = 1; i <= 10; ++i) {
        auto* l = new QLabel(QStringLiteral("Field %1").arg(i), this);
        l->setObjectName(QStringLiteral("lblF%1").arg(i));
        auto* b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("txtOT%1").arg(i));
        grid->addWidget(l, i + 1, 0);
        grid->addWidget(b, i + 1, 1);
        lblF << l;
        txtOT << b;
    }
    outer->addLayout(grid);
    cmdUpdate = new controls::DrawnButton(QStringLiteral("&Apply"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    outer->addWidget(cmdUpdate);
    resize(420, 520);

    // QComboBox::activated comes only from a choice by the user, so code that sets an index has to
    // call the handler itself.
    connect(cboMasterType, &QComboBox::activated, this, [this] { cboMasterType_Click(); });
    connect(cboNoOfFields, &QComboBox::activated, this, [this] {
        numberKnown_ = true;   // chosen by the user
        forms::guard(this, [this] { cboNoOfFields_Click(); });
    });
    // textEdited is not sent for setText or clear, so filling the boxes from the row does not mark
    // a caption as changed by the user.
    for (int i = 0; i < 10; ++i)
        connect(txtOT[i], &QLineEdit::textEdited, this, [this, i] { captionsKnown_[i] = true; });
    hooks(cmdUpdate).Click = [this] { cmdUpdate_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
}

// Opens the database before the first type is selected, because cboMasterType_Click queries that
// type's row straight away.
void frmAdditional::Form_Load()
{
    Move(0, 12);
    for (QLineEdit* b : txtOT)
        b->clear();
    OpenOrganisationDatabase();
    ApplyFormColours(this);
    for (const char* t : {"Items", "Sale", "Purchase"})
        forms::AddItem(cboMasterType, QLatin1String(t));
    forms::setListIndex(cboMasterType, 0);
    cboMasterType_Click();
}

void frmAdditional::Form_Activate() { RegMDIChild(this); }

void frmAdditional::cboMasterType_Click()
{
    // Nothing is known of the type until its row is read: a load that stops
    // leaves what it did not read unknown, and Apply writes it only where
    // the user changed it.
    numberKnown_ = false;
    captionsKnown_.fill(false, 10);
    // An error raised inside ends the load at that point, and the flags set so far tell Apply
    // which values were really read.
    guard(this, [&] {
        for (QLineEdit* b : txtOT)
            b->clear();
        auto rs = accountsDb().OpenRecordset(QStringLiteral("Select * From Additional Where MasterType = ?"),
                                             {cboMasterType->currentText()});
        if (rs->Eof()) {
            // A type without a row has nothing stored to keep.
            numberKnown_ = true;
            captionsKnown_.fill(true, 10);
            forms::setListIndex(cboNoOfFields, 0);
            cboNoOfFields_Click();
            return;
        }
        const QVariant n = rs->Fields(QStringLiteral("NoOfFields")).Value();
        if (vb::IsNull(n))
            vb::Raise(vb::err::InvalidUseOfNull);
        // The number becomes a list index, so it must lie within 0 to 10. A stored 12 raises an
        // error before numberKnown_ is set, and Apply then leaves the stored number alone unless
        // the user picks another.
        const int count = int(vb::CDbl(n));
        if (count < 0 || count > 10)
            vb::Raise(vb::err::InvalidPropertyValue, QStringLiteral("Invalid property value"));
        forms::setListIndex(cboNoOfFields, count);
        cboNoOfFields_Click();
        numberKnown_ = true;
        // All ten captions are read, whatever the count, and each is marked only after it is in
        // its box. If OT4 is Null, captions 1 to 3 are known and 4 to 10 stay unknown.
        for (int i = 0; i < 10; ++i) {
            const QVariant v = rs->Fields(QStringLiteral("OT%1").arg(i + 1)).Value();
            if (vb::IsNull(v))
                vb::Raise(vb::err::InvalidUseOfNull);
            txtOT[i]->setText(v.toString());
            captionsKnown_[i] = true;
        }
    });
}

// Shows the first n boxes with their labels: with 3 chosen, indexes 0 to 2 are visible. Hidden
// boxes keep their text, so raising the number again brings the captions back.
void frmAdditional::cboNoOfFields_Click()
{
    const int n = cboNoOfFields->currentIndex();
    for (int i = 0; i < 10; ++i) {
        txtOT[i]->setVisible(i < n);
        lblF[i]->setVisible(i < n);
    }
}

void frmAdditional::cmdUpdate_Click()
{
    guard(this, [&] {
        dao::Database& db = accountsDb();
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Additional Where MasterType = ?"),
                                   {cboMasterType->currentText()});
        // Whether the row exists is decided now, not when the type was loaded. A new row takes
        // every value from the window, whatever the flags say.
        const bool adding = rs->Eof();
        if (adding)
            rs->AddNew();
        else
            rs->Edit();
        rs->Fields(QStringLiteral("MasterType")).SetValue(cboMasterType->currentText());
        // What could not be loaded, and the user left alone, stays as stored.
        if (adding || numberKnown_)
            rs->Fields(QStringLiteral("NoOfFields")).SetValue(cboNoOfFields->currentText());
        // Hidden captions are written too, so lowering the number of fields does not erase the
        // captions beyond it.
        for (int i = 0; i < 10; ++i)
            if (adding || captionsKnown_[i])
                rs->Fields(QStringLiteral("OT%1").arg(i + 1)).SetValue(txtOT[i]->text());
        rs->Update();
        forms::dialogs().MsgBox(QStringLiteral("Additional Fields updated"), vb::vbOKOnly | vb::vbInformation, QString());
    });
}

} // namespace palvo
