#pragma once

#include <QString>

class QWidget;

namespace palvo {

// Lets the user choose a folder (the Dialogs service's folder dialog) and
// returns its full path, without a trailing separator unless it is the root;
// "" when the user cancels. Only folders of the file system can be chosen:
// flags 0 stand for that option and are set to 1. Never raises.
QString BrowseForFolder(QWidget* owner, const QString& prompt, long& flags);
inline QString BrowseForFolder(QWidget* owner, const QString& prompt, long&& flags = 0)
{
    return BrowseForFolder(owner, prompt, flags);
}

} // namespace palvo
