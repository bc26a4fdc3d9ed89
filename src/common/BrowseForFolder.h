#pragma once

#include <QString>

class QWidget;

namespace palvo {

// Lets the user choose a folder (the Dialogs service's folder dialog) and
// returns its full path, without a trailing separator unless it is the root;
// "" when the user cancels. Only folders of the file system can be chosen:
// flags 0 stand for that option and are set to 1. The dialog opens on
// `start` when that is a folder, else on the user's home folder (never the
// folder the program happens to work in). Never raises.
QString BrowseForFolder(QWidget* owner, const QString& prompt, long& flags, const QString& start = {});
inline QString BrowseForFolder(QWidget* owner, const QString& prompt, long&& flags = 0, const QString& start = {})
{
    return BrowseForFolder(owner, prompt, flags, start);
}

} // namespace palvo
