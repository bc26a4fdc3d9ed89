#include "platform/forms/TextBox.h"
#include "platform/vb/Error.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

namespace palvo::forms {

namespace {

// The box whose key filter is judging an edit that came without keys.
const QLineEdit* pastedInto = nullptr;

struct PasteFiltered {
    explicit PasteFiltered(const QLineEdit* box) : was_(pastedInto) { pastedInto = box; }
    ~PasteFiltered() { pastedInto = was_; }
    const QLineEdit* was_;
};

// The run `from`..`from + size` of `text` without the commas that stand
// between digits (of any script) there: "1,250.00" as 1250.00. The digits
// beside a comma may lie outside the run (a paste over part of a number).
QString withoutGroupingCommas(const QString& text, qsizetype from, qsizetype size)
{
    QString out;
    out.reserve(size);
    for (qsizetype i = from; i < from + size; ++i) {
        if (text.at(i) == u',' && i > 0 && i + 1 < text.size() && text.at(i - 1).isDigit() && text.at(i + 1).isDigit())
            continue;
        out += text.at(i);
    }
    return out;
}

// The box already holds the candidate text while it is validated, so the
// text before the edit is followed through textChanged (which the code's
// setText raises too). setText is validated as well; it clears the undo
// history, while each of the user's edits has just added an undo step,
// which tells the two apart. A text longer than the limit (set by the code)
// may still be shortened or edited in place.
class InputRules final : public QValidator {
public:
    explicit InputRules(QLineEdit* box) : QValidator(box), box_(box), before_(box->text())
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { before_ = t; });
    }

    int maxLength = 0;
    KeyFilter filter;
    std::function<bool(const QString&)> groupingCommas;
    bool codeEdit = false;   // the code is putting text in (setSelText)

    State validate(QString& input, int& pos) const override
    {
        if (codeEdit || !box_ || !box_->isUndoAvailable())
            return Acceptable;   // the code's own text
        // The run the edit put in: it ends at the caret.
        const qsizetype common = qMin(before_.size(), input.size());
        qsizetype tail = 0;
        const qsizetype tailRoom = qMin(common, input.size() - qBound(qsizetype(0), qsizetype(pos), input.size()));
        while (tail < tailRoom && before_.at(before_.size() - 1 - tail) == input.at(input.size() - 1 - tail))
            ++tail;
        qsizetype head = 0;
        while (head < common - tail && before_.at(head) == input.at(head))
            ++head;
        const QString put = input.mid(head, input.size() - head - tail);
        if (put.isEmpty())
            return Acceptable;

        QString taken = oneLine(put);
        if (groupingCommas && put.size() > 1 && taken.size() == put.size()) {
            QString whole = input;
            whole.replace(head, put.size(), taken);
            if (groupingCommas(whole))
                taken = withoutGroupingCommas(whole, head, taken.size());
        }
        if (filter) {
            // One character is judged as a typed key is.
            const PasteFiltered judging(put.size() > 1 ? box_.data() : pastedInto);
            for (qsizetype i = 0; i < taken.size(); ++i) {
                const int code = filter(taken.at(i).unicode());
                if (code <= 0 || code > 0xFFFF) {
                    // One key refused is the filter at work; a paste refused whole is said.
                    if (put.size() > 1 && box_)
                        tellNotTaken(box_, taken.at(i), true);
                    return Invalid;
                }
                taken[i] = QChar(code);
            }
        }
        if (maxLength > 0) {
            const qsizetype room = qMax(qsizetype(maxLength), before_.size()) - (input.size() - put.size());
            if (room <= 0)
                return Invalid;
            if (taken.size() > room)
                taken.truncate(room);
        }
        if (taken != put) {
            input = input.left(head) + taken + input.right(tail);
            pos = int(head + taken.size());
        }
        return Acceptable;
    }

private:
    QPointer<QLineEdit> box_;
    QString before_;
};

InputRules* rulesOf(const QLineEdit* box) { return dynamic_cast<InputRules*>(const_cast<QValidator*>(box->validator())); }

InputRules* ensureRules(QLineEdit* box)
{
    if (InputRules* rules = rulesOf(box))
        return rules;
    auto* rules = new InputRules(box);
    box->setValidator(rules);
    return rules;
}

void checkNotNegative(int v)
{
    if (v < 0)
        vb::Raise(vb::err::InvalidPropertyValue);
}

} // namespace

QString oneLine(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\r':
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += u' ';
            break;
        case u'\n': case u'\t': case u'\v': case u'\f': case 0x85: case 0x2028: case 0x2029:
            out += u' ';
            break;
        default:
            out += text.at(i);
        }
    }
    return out;
}

bool keepOneLine(QLineEdit* box)
{
    if (box->validator() && !rulesOf(box))
        return false;
    ensureRules(box);
    return true;
}

void setKeyFilter(QLineEdit* box, KeyFilter filter) { ensureRules(box)->filter = std::move(filter); }

void setGroupingCommas(QLineEdit* box, std::function<bool(const QString&)> grouping)
{
    ensureRules(box)->groupingCommas = std::move(grouping);
}

// The system's own number boxes say a refused character so: a tip below the
// box.
void tellNotTaken(const QLineEdit* box, const QString& what, bool pasted)
{
    tellAtBox(box, QStringLiteral("%1: this box does not take %2.")
                       .arg(pasted ? QStringLiteral("Not pasted") : QStringLiteral("Not typed"), what));
}

void tellAtBox(const QLineEdit* box, const QString& text)
{
    QTimer::singleShot(0, box, [box, text] {
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text, const_cast<QLineEdit*>(box), QRect(), 6000);
    });
}

void tellNotTaken(const QLineEdit* box, QChar refused, bool pasted)
{
    tellNotTaken(box, QStringLiteral("\"%1\"").arg(QString(refused)), pasted);
}

bool FilteringPaste(const QLineEdit* box) { return box && pastedInto == box; }

void setMaxLength(QLineEdit* box, int maxLength)
{
    checkNotNegative(maxLength);
    ensureRules(box)->maxLength = maxLength;
}

int MaxLength(const QLineEdit* box)
{
    const InputRules* rules = rulesOf(box);
    return rules ? rules->maxLength : 0;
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

void setSelText(QLineEdit* box, const QString& text)
{
    InputRules* rules = rulesOf(box);
    if (rules)
        rules->codeEdit = true;
    box->insert(text);
    if (rules)
        rules->codeEdit = false;
}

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
