/*
 * Gives a cheque's date and bank boxes their behaviour by setting hooks on the window that holds
 * them. The hooks keep plain pointers to the widgets, which must therefore outlive them.
 */
#include "accounts/ChequeBoxes.h"

#include "common/DateBoxKeyPress.h"
#include "common/Session.h"
#include "common/modDateFunctions.h"
#include "common/modVoucherModify.h"
#include "platform/forms/Colours.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Form.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

namespace palvo {

void wireChequeDateBox(forms::Form* window, QLineEdit* box, forms::DatePicker* picker, forms::DatePicker* entryDate)
{
    window->hooks(box).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii); };
    window->hooks(box).LostFocus = [box, picker, entryDate] {
        // With nothing typed only the picker moves; the box itself stays blank.
        if (!box->text().isEmpty())
            box->setText(ParseDateEntry(box, picker));
        else
            picker->setValue(entryDate->Value());
    };
}

void fillBankNames(QComboBox* bank)
{
    FillComboText(bank, QStringLiteral("Select Distinct BankName From Voucher Order By BankName"), false);
    bank->setEditText(QString());
}

void wireBankNameBox(forms::Form* window, QComboBox* bank, QFrame* cheque, QWidget* next)
{
    window->hooks(bank).GotFocus = [window, bank] {
        // The window's colours go on first, so that they cannot paint over the focus colour.
        ApplyFormColours(window);
        forms::setBackColor(bank, FocusColourValue());
        if (QLineEdit* edit = bank->lineEdit())
            edit->selectAll();
    };
    window->hooks(bank).KeyDown = [cheque, next](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn) {
            // Qt takes the focus off a hidden widget, so hiding comes first and setFocus has the
            // last word.
            cheque->hide();
            next->setFocus();
        } else if (KeyCode == vb::vbKeyDelete || KeyCode == vb::vbKeyBack) {
            // The key arrives before the text changes, so the flag is already set when the Change
            // hook runs.
            session().SkipAutoComplete = true;
        }
    };
    window->hooks(bank).Change = [bank] { ComboAutoComplete(bank); };
}

} // namespace palvo
