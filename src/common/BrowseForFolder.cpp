/*
 * Settles the folder to start from, runs the dialog service and tidies the chosen path; an
 * exception on the way gives the same empty text as a cancel.
 */
#include "common/BrowseForFolder.h"

#include "platform/forms/Dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace palvo {

QString BrowseForFolder(QWidget* owner, const QString& prompt, long& flags, const QString& start)
{
    Q_UNUSED(owner);   // the service owns its dialogs by the active window
    // The caller's variable is changed too; the dialog call does not use it.
    if (flags == 0)
        flags = 1;
    try {
        const QString from = !start.isEmpty() && QFileInfo(start).isDir() ? start : QDir::homePath();
        QString path = forms::dialogs().BrowseForFolder(prompt, from);
        if (path.isEmpty())
            return QString();
        path = QDir::cleanPath(path);
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        return path;
    } catch (...) {
        return QString();
    }
}

} // namespace palvo
