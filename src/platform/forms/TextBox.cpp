#include "platform/forms/TextBox.h"
#include "platform/vb/Error.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QValidator>

namespace palvo::forms {

namespace {

// Refuses what would lengthen the text past the limit and cuts a longer
// insertion to what fits. A text longer than the limit (set by the code)
// may still be shortened or edited in place. The box already holds the
// candidate text while it is validated, so the length before the edit is
// followed through textChanged (which the code's setText raises too).
// setText is validated as well; it clears the undo history, while each of
// the user's edits has just added an undo step, which tells the two apart.
class MaxLengthValidator final : public QValidator {
public:
    MaxLengthValidator(QLineEdit* box, int maxLength)
        : QValidator(box), box_(box), max_(maxLength), before_(int(box->text().size()))
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { before_ = int(t.size()); });
    }

    int maxLength() const { return max_; }

    State validate(QString& input, int& pos) const override
    {
        if (box_ && !box_->isUndoAvailable())
            return Acceptable;   // the code's own text
        const int excess = int(input.size()) - qMax(max_, before_);
        if (excess <= 0)
            return Acceptable;
        if (excess > pos)
            return Invalid;
        input.remove(pos - excess, excess);
        pos -= excess;
        return int(input.size()) > before_ || input.size() <= max_ ? Acceptable : Invalid;
    }

private:
    QPointer<QLineEdit> box_;
    int max_;
    int before_;
};

void checkNotNegative(int v)
{
    if (v < 0)
        vb::Raise(vb::err::InvalidPropertyValue);
}

} // namespace

void setMaxLength(QLineEdit* box, int maxLength)
{
    checkNotNegative(maxLength);
    const auto* old = dynamic_cast<const MaxLengthValidator*>(box->validator());
    box->setValidator(maxLength > 0 ? new MaxLengthValidator(box, maxLength) : nullptr);
    delete old;
}

int MaxLength(const QLineEdit* box)
{
    auto* v = dynamic_cast<const MaxLengthValidator*>(box->validator());
    return v ? v->maxLength() : 0;
}

void setLocked(QLineEdit* box, bool locked) { box->setReadOnly(locked); }

void setLocked(QPlainTextEdit* box, bool locked) { box->setReadOnly(locked); }

bool Locked(const QLineEdit* box) { return box->isReadOnly(); }

int SelStart(const QLineEdit* box) { return box->hasSelectedText() ? box->selectionStart() : box->cursorPosition(); }

int SelLength(const QLineEdit* box) { return box->hasSelectedText() ? int(box->selectedText().size()) : 0; }

QString SelText(const QLineEdit* box) { return box->selectedText(); }

void setSelStart(QLineEdit* box, int start)
{
    checkNotNegative(start);
    box->deselect();
    box->setCursorPosition(qMin(start, int(box->text().size())));
}

void setSelLength(QLineEdit* box, int length)
{
    checkNotNegative(length);
    const int start = SelStart(box);
    const int fit = qMin(length, int(box->text().size()) - start);
    if (fit <= 0) {
        box->deselect();
        box->setCursorPosition(start);
        return;
    }
    box->setSelection(start, fit);
}

void setSelText(QLineEdit* box, const QString& text) { box->insert(text); }

int SelStart(const QComboBox* combo) { return combo->lineEdit() ? SelStart(combo->lineEdit()) : 0; }

int SelLength(const QComboBox* combo) { return combo->lineEdit() ? SelLength(combo->lineEdit()) : 0; }

void setSelStart(QComboBox* combo, int start)
{
    checkNotNegative(start);
    if (combo->lineEdit())
        setSelStart(combo->lineEdit(), start);
}

void setSelLength(QComboBox* combo, int length)
{
    checkNotNegative(length);
    if (combo->lineEdit())
        setSelLength(combo->lineEdit(), length);
}

} // namespace palvo::forms
