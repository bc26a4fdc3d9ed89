/*
 * Answers the program's dialog calls from queues a test has filled. Each dialog call checks that
 * no read or transaction is still held, takes the front reply of its queue, appends a ShownBox to
 * boxes_ and returns the reply. With an empty queue it reports a failure through ADD_FAILURE,
 * which lets the test run on, so each call still returns a fallback value. Replies keep their
 * order within one queue, but nothing ties the order of one queue to another's. ScopedDialogs
 * makes such a service the installed one for as long as it lives.
 */
#include "support/ScriptedDialogs.h"

#include "platform/dao/HeldReads.h"
#include "platform/vb/Constants.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace palvo::test {

namespace {

// As the program does at every box, the reads held are let go first: what
// still holds the file would keep every other desk from saving until the box
// is answered.
void expectNoReadHeld(const QString& prompt)
{
    const QStringList held = dao::HeldReads();
    if (!held.isEmpty())
        ADD_FAILURE() << "The box \"" << prompt.toStdString() << "\" shows while reads hold the file: "
                      << held.join(QStringLiteral(" | ")).toStdString();
    // A new organisation's file in its staging folder is no other desk's yet.
    QStringList transactions = dao::HeldTransactions();
    // The match is on the path text: "A.new/file" is dropped, "A/file" is still reported. Reads
    // held on such a file get no exemption above.
    transactions.removeIf([](const QString& file) { return file.contains(QLatin1String(".new/")); });
    if (!transactions.isEmpty())
        ADD_FAILURE() << "The box \"" << prompt.toStdString() << "\" shows while a transaction holds "
                      << transactions.join(QStringLiteral(" | ")).toStdString();
}

std::string show(const QString& s) { return s.toStdString(); }

// The answers a box with these buttons can give.
QList<int> possibleAnswers(int buttons)
{
    // The low three bits carry the button set, the icon and default button lie above them: vbYesNo
    // with vbQuestion is 4 + 32 = 36, and 36 & 7 = 4. The order within each list matters, since
    // MsgBox falls back on the last entry.
    switch (buttons & 7) {
    case vb::vbOKCancel: return {vb::vbOK, vb::vbCancel};
    case vb::vbAbortRetryIgnore: return {vb::vbAbort, vb::vbRetry, vb::vbIgnore};
    case vb::vbYesNoCancel: return {vb::vbYes, vb::vbNo, vb::vbCancel};
    case vb::vbYesNo: return {vb::vbYes, vb::vbNo};
    case vb::vbRetryCancel: return {vb::vbRetry, vb::vbCancel};
    default: return {vb::vbOK};
    }
}

} // namespace

ScriptedDialogs::~ScriptedDialogs()
{
    // Leftover replies mean the code showed fewer boxes than the test expected. A test that means
    // to drop them calls clear() first.
    if (pending() > 0)
        ADD_FAILURE() << pending() << " scripted answer(s) were never used by a box";
}

ScriptedDialogs& ScriptedDialogs::answer(int vbAnswer)
{
    answers_.push_back({vbAnswer, std::nullopt});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answer(const QString& text, int vbAnswer)
{
    answers_.push_back({vbAnswer, text});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answer(int vbAnswer, std::function<void()> whileShown)
{
    // No text goes with this form, so the box's prompt is not compared.
    answers_.push_back({vbAnswer, std::nullopt, std::move(whileShown)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::input(const QString& text)
{
    inputs_.push_back(text);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::fileName(const QString& path)
{
    files_.push_back(path);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::folder(const QString& path)
{
    folders_.push_back(path);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::colour(const QColor& colour)
{
    colours_.push_back(colour);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::print(bool accept)
{
    prints_.push_back(accept);
    return *this;
}

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const ShownBox& b : boxes_)
        if (b.kind == ShownBox::Message)
            texts.append(b.text);
    return texts;
}

ShownBox ScriptedDialogs::last() const { return boxes_.isEmpty() ? ShownBox() : boxes_.back(); }

int ScriptedDialogs::pending() const
{
    // Replies of all kinds count together, so a forgotten file name shows here just as a forgotten
    // message answer does.
    return int(answers_.size() + inputs_.size() + files_.size() + folders_.size() + colours_.size() + prints_.size());
}

void ScriptedDialogs::clear()
{
    boxes_.clear();
    answers_.clear();
    inputs_.clear();
    files_.clear();
    folders_.clear();
    colours_.clear();
    prints_.clear();
}

// Settles on a fallback first, then replaces it with the queued answer if the box has that button.
// A wrong prompt is reported, yet its answer is still given.
int ScriptedDialogs::MsgBox(const QString& prompt, int buttons, const std::optional<QString>& title)
{
    forms::noteBoxShown();
    expectNoReadHeld(prompt);
    ShownBox box;
    box.kind = ShownBox::Message;
    box.text = prompt;
    box.ownTitle = title.has_value();
    box.title = title ? *title : QCoreApplication::applicationName();
    box.style = buttons;
    const QList<int> possible = possibleAnswers(buttons);
    // Yes/No/Cancel falls back on No, OK/Cancel on Cancel, and a plain OK box on OK.
    int result = possible.contains(vb::vbNo) ? vb::vbNo : possible.back();   // never Yes unasked
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected message box: \"" << show(prompt) << "\"";
    } else {
        // The answer is copied and popped before whileShown runs, so a box raised inside the
        // callback takes the next answer, and a clear() there cannot destroy the one in use.
        const Answer a = answers_.front();
        answers_.pop_front();
        if (a.whileShown)
            a.whileShown();
        if (a.text && *a.text != prompt)
            ADD_FAILURE() << "Message box \"" << show(prompt) << "\" where \"" << show(*a.text) << "\" was expected";
        if (!possible.contains(a.code))
            ADD_FAILURE() << "Scripted answer " << a.code << " is not a button of the box \"" << show(prompt) << "\"";
        else
            result = a.code;
    }
    box.answer = QString::number(result);
    // Recorded only once answered: a box raised by whileShown therefore stands before this one in
    // boxes_.
    boxes_.append(box);
    return result;
}

QString ScriptedDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool masked)
{
    forms::noteBoxShown();
    expectNoReadHeld(prompt);
    ShownBox box;
    box.kind = ShownBox::Input;
    box.text = prompt;
    // An empty title counts as none here, whereas MsgBox takes an empty title that was passed as
    // the box's own.
    box.ownTitle = !title.isEmpty();
    box.title = title.isEmpty() ? QCoreApplication::applicationName() : title;
    box.defaultText = defaultText;
    box.masked = masked;
    if (inputs_.empty()) {
        ADD_FAILURE() << "Unexpected input box: \"" << show(prompt) << "\"";
    } else {
        box.answer = inputs_.front();
        inputs_.pop_front();
    }
    boxes_.append(box);
    return box.answer;
}

// Common course of the open, save and folder dialogs. These have no prompt, so the title names the
// box in failures and text stays empty.
QString ScriptedDialogs::fileDialog(ShownBox::Kind kind, const QString& title, const QString& folder, const QString& filter)
{
    forms::noteBoxShown();
    expectNoReadHeld(title);
    ShownBox box;
    box.kind = kind;
    box.title = title;
    box.ownTitle = true;
    box.defaultText = folder;
    box.filter = filter;
    // Open and save dialogs draw on the same queue, so a path queued by fileName() goes to
    // whichever of the two comes first.
    std::deque<QString>& queue = kind == ShownBox::Folder ? folders_ : files_;
    if (queue.empty()) {
        ADD_FAILURE() << "Unexpected " << (kind == ShownBox::Folder ? "folder" : "file") << " dialog: \""
                      << show(title) << "\"";
    } else {
        box.answer = queue.front();
        queue.pop_front();
    }
    boxes_.append(box);
    return box.answer;
}

QString ScriptedDialogs::GetOpenFileName(const QString& title, const QString& folder, const QString& filter)
{
    return fileDialog(ShownBox::OpenFile, title, folder, filter);
}

QString ScriptedDialogs::GetSaveFileName(const QString& title, const QString& folder, const QString& filter)
{
    return fileDialog(ShownBox::SaveFile, title, folder, filter);
}

QString ScriptedDialogs::BrowseForFolder(const QString& title, const QString& folder)
{
    return fileDialog(ShownBox::Folder, title, folder, {});
}

// An unexpected dialog returns a default QColor, which is invalid.
QColor ScriptedDialogs::ChooseColor(const QColor& initial)
{
    forms::noteBoxShown();
    expectNoReadHeld(QStringLiteral("(colour)"));
    ShownBox box;
    box.kind = ShownBox::Colour;
    box.defaultText = initial.name();
    QColor result;
    if (colours_.empty()) {
        ADD_FAILURE() << "Unexpected colour dialog";
    } else {
        result = colours_.front();
        colours_.pop_front();
    }
    // QColor::name() gives "#000000" for an invalid colour, so without this test no choice would
    // be recorded as black.
    box.answer = result.isValid() ? result.name() : QString();
    boxes_.append(box);
    return result;
}

// The printer is left untouched; only the accept or refuse result is scripted, and an unexpected
// dialog refuses.
bool ScriptedDialogs::PrintDialog(QPrinter& printer)
{
    Q_UNUSED(printer);
    forms::noteBoxShown();
    expectNoReadHeld(QStringLiteral("(print)"));
    ShownBox box;
    box.kind = ShownBox::Print;
    bool result = false;
    if (prints_.empty()) {
        ADD_FAILURE() << "Unexpected print dialog";
    } else {
        result = prints_.front();
        prints_.pop_front();
    }
    box.answer = result ? QStringLiteral("print") : QString();
    boxes_.append(box);
    return result;
}

// previous_ is read before the new service goes in. Neither pointer is owned: d must outlive this
// object, and nested scopes must end in reverse order, or a service already replaced would be put
// back.
ScopedDialogs::ScopedDialogs(forms::Dialogs& d)
    : previous_(forms::installedDialogs())
{
    forms::setDialogs(&d);
}

ScopedDialogs::~ScopedDialogs() { forms::setDialogs(previous_); }

} // namespace palvo::test
