#pragma once

// The boxes of a cheque frame, as the quick-entry windows and the giving
// window use them: the cheque date, read as typed or taken from the entry
// date, and the bank name, from the names the vouchers carry, completed as
// typed; Enter in it closes the frame and moves on.

class QComboBox;
class QFrame;
class QLineEdit;
class QWidget;

namespace palvo {

namespace forms {
class DatePicker;
class Form;
}

// The date keys in the box; on leaving it a typed date is read into
// `picker` and shown whole, an empty box takes the entry's date.
void wireChequeDateBox(forms::Form* window, QLineEdit* box, forms::DatePicker* picker, forms::DatePicker* entryDate);

// The distinct bank names of the stored vouchers, the box left empty.
void fillBankNames(QComboBox* bank);
// The box's focus colour, its completion (Delete and Backspace complete
// nothing), and Enter: the cheque frame hidden, the focus on `next`.
void wireBankNameBox(forms::Form* window, QComboBox* bank, QFrame* cheque, QWidget* next);

} // namespace palvo
