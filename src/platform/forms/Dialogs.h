#pragma once

// Every box the program shows goes through this service, so that tests can
// script the answers and see each box.

#include <QString>
#include <QStringList>
#include <QColor>
#include <optional>

class QWidget;
class QPrinter;

namespace palvo::forms {

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // `buttons` carries the vb button, icon and default-button bits
    // (vb::vbYesNo | vb::vbQuestion ...). No title means the program's title;
    // an empty title shows an empty title. Returns vb::vbOK, vb::vbYes ...
    virtual int MsgBox(const QString& prompt, int buttons = 0,
                       const std::optional<QString>& title = std::nullopt) = 0;

    // Returns "" on Cancel.
    virtual QString InputBox(const QString& prompt, const QString& title = {},
                             const QString& defaultText = {}, bool masked = false) = 0;

    // `filter` as Qt takes it ("Excel Files (*.xls *.xlsx)"). Returns "" on Cancel.
    virtual QString GetOpenFileName(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString GetSaveFileName(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString BrowseForFolder(const QString& title, const QString& folder) = 0;
    // Returns an invalid colour on Cancel.
    virtual QColor ChooseColor(const QColor& initial) = 0;
    // Lets the user choose printer, copies and pages into `printer`; false on Cancel.
    virtual bool PrintDialog(QPrinter& printer) = 0;
};

// The service in use: the real one unless a test installed its own.
Dialogs& dialogs();
// Installs `d` (not owned); nullptr puts the real one back.
void setDialogs(Dialogs* d);
// The installed service, nullptr while the real one is in use.
Dialogs* installedDialogs();

// Every implementation calls this as it shows a box (a scripted one as it
// answers). A keystroke queued before the box (Enter's Tab) is then dropped,
// as the box would have taken it.
void noteBoxShown();
// Run by noteBoxShown: the program lets go of the file reads it holds, so
// that no box keeps another desk from saving while it is up.
void setBeforeBox(void (*hook)());
quint64 boxesShown();

} // namespace palvo::forms
