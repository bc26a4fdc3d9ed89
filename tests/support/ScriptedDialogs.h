#pragma once

// The Dialogs service for tests: records every box and answers from queues
// the test fills. A box nobody queued an answer for fails the running test
// with the box's text; so does an answer the box cannot give (Yes to an OK
// box) and, when the service is destroyed, an answer no box used.

#include "platform/forms/Dialogs.h"
#include "support/QtPrinters.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>

namespace palvo::test {

struct ShownBox {
    enum Kind { Message, Input, OpenFile, SaveFile, Folder, Colour, Print };
    Kind kind = Message;
    QString text;           // the prompt as the code gave it, line breaks unchanged
    QString title;          // as shown: the program's title when the box has none of its own
    bool ownTitle = false;  // the code gave a title (possibly empty)
    int style = 0;          // vb button, icon and default bits
    QString defaultText;    // input box; file and folder dialogs: the start folder
    QString filter;         // file dialogs
    bool masked = false;    // input box
    QString answer;         // what the box answered: the vb code as text, or the text, path, colour name

    int buttons() const { return style & 7; }
    int icon() const { return style & 0x70; }
    int defaultButton() const { return ((style >> 8) & 3) + 1; }
};

class ScriptedDialogs : public forms::Dialogs {
public:
    ScriptedDialogs() = default;
    ~ScriptedDialogs() override;

    // The next message box answers `vbAnswer` (vb::vbYes ...).
    ScriptedDialogs& answer(int vbAnswer);
    // ... and must show exactly `text`.
    ScriptedDialogs& answer(const QString& text, int vbAnswer);
    // ... after running `whileShown`, as another desk might while the box is up.
    ScriptedDialogs& answer(int vbAnswer, std::function<void()> whileShown);
    // The next input box answers `text` ("" for Cancel).
    ScriptedDialogs& input(const QString& text);
    // The next open or save file dialog answers `path` ("" for Cancel).
    ScriptedDialogs& fileName(const QString& path);
    ScriptedDialogs& folder(const QString& path);
    ScriptedDialogs& colour(const QColor& colour);
    ScriptedDialogs& print(bool accept);

    const QList<ShownBox>& boxes() const { return boxes_; }
    // The texts of the message boxes, in order.
    QStringList messages() const;
    // The last box (a default one when none was shown).
    ShownBox last() const;
    // Answers still queued.
    int pending() const;
    // Forgets the boxes shown and the answers queued.
    void clear();

    int MsgBox(const QString& prompt, int buttons, const std::optional<QString>& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool masked) override;
    QString GetOpenFileName(const QString& title, const QString& folder, const QString& filter) override;
    QString GetSaveFileName(const QString& title, const QString& folder, const QString& filter) override;
    QString BrowseForFolder(const QString& title, const QString& folder) override;
    QColor ChooseColor(const QColor& initial) override;
    bool PrintDialog(QPrinter& printer) override;

private:
    struct Answer {
        int code = 0;
        std::optional<QString> text;
        std::function<void()> whileShown;
    };
    QString fileDialog(ShownBox::Kind kind, const QString& title, const QString& folder, const QString& filter);

    QList<ShownBox> boxes_;
    std::deque<Answer> answers_;
    std::deque<QString> inputs_;
    std::deque<QString> files_;
    std::deque<QString> folders_;
    std::deque<QColor> colours_;
    std::deque<bool> prints_;
};

// Installs a service for its own life, then puts back the one that was in use.
class ScopedDialogs {
public:
    explicit ScopedDialogs(forms::Dialogs& d);
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

private:
    forms::Dialogs* previous_;
};

// Fixture base: a fresh ScriptedDialogs installed for each test.
class ScriptedDialogsTest : public ::testing::Test {
protected:
    ScriptedDialogs boxes;
    ScopedDialogs installBoxes{boxes};
};

} // namespace palvo::test
