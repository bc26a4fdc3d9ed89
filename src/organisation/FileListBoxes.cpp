/*
 * Fills three lists for walking the file system: mounted volumes, a folder with its parents and
 * subfolders, and the files of one folder. The lists never touch one another. The drive and folder
 * lists emit Change, and whoever listens carries the path on to the next list. Paths given to a
 * setter go through cleanFolder first, so they can be compared as plain strings.
 */
#include "organisation/FileListBoxes.h"

#include "platform/vb/vb.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace palvo {

namespace {

QString cleanFolder(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

QStringList volumeRoots()
{
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !roots.contains(v.rootPath()))
            roots.append(v.rootPath());
    std::sort(roots.begin(), roots.end());
    return roots;
}

// The slash added to the root keeps "/media/usb2" from counting as under "/media/usb". "/" needs
// its own case, because "//" would begin no cleaned path.
bool isUnder(const QString& path, const QString& root)
{
    return root == QLatin1String("/") || path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    // Filled before the signal is connected: the first item added becomes current, and that would
    // emit Change during construction.
    addItems(volumeRoots());
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit Change(); });
}

QString DriveListBox::Drive() const { return currentText(); }

void DriveListBox::setDrive(const QString& path)
{
    // The longest matching root wins: "/media/usb/a" lies under both "/" and "/media/usb", and the
    // second is chosen. Choosing the volume that is already current emits no Change.
    const QString clean = cleanFolder(path);
    int best = -1;
    for (int i = 0; i < count(); ++i)
        if (isUnder(clean, itemText(i)) && (best < 0 || itemText(i).size() > itemText(best).size()))
            best = i;
    if (best >= 0)
        setCurrentIndex(best);
}

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (!item)
            return;
        // Copied out first, since setPath refills the list and clear() deletes the clicked item.
        const QString folder = item->data(Qt::UserRole).toString();
        try {
            setPath(folder);
        } catch (const vb::Error&) {
            // Gone since the list was filled: the window's Change handler
            // finds it unreadable and says so, as for any unreadable folder.
            path_ = cleanFolder(folder);
            emit Change();
        }
    });
}

void DirListBox::setPath(const QString& path)
{
    const QString clean = cleanFolder(path);
    if (!QFileInfo(clean).isDir())
        vb::Raise(vb::err::PathNotFound);
    // Setting the current folder again neither reads the disk nor emits Change, so a handler may
    // set the same path back without looping.
    if (clean == path_)
        return;
    path_ = clean;
    fill();
    emit Change();
}

void DirListBox::fill()
{
    clear();
    QStringList chain;
    // For "/srv/data" the chain becomes "/", "/srv", "/srv/data", indented by 0, 2 and 4 spaces;
    // the subfolders follow at 6. The full path goes into UserRole because the text holds only the
    // indented name.
    for (QString p = path_;; p = QFileInfo(p).path()) {
        chain.prepend(p);
        if (p == QLatin1String("/") || QFileInfo(p).path() == p)
            break;
    }
    int depth = 0;
    for (const QString& p : chain) {
        const QString name = p == QLatin1String("/") ? p : QFileInfo(p).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(Qt::UserRole, p);
        if (p == path_)
            setCurrentItem(item);
        ++depth;
    }
    const QStringList subs = QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& s : subs) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + s, this);
        item->setData(Qt::UserRole, path_ == QLatin1String("/") ? path_ + s : path_ + QLatin1Char('/') + s);
    }
}

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {}

void FileListBox::setPath(const QString& path)
{
    const QString clean = cleanFolder(path);
    // Unlike the folder list, this reads the disk again even for an unchanged path, and emits no
    // signal of its own.
    const QDir dir(clean);
    if (!dir.exists() || !dir.isReadable())
        vb::Raise(vb::err::PathNotFound);
    path_ = clean;
    clear();
    addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    // No file is current until one is clicked: the list would make the first
    // one current, and a click on it would then change nothing and say nothing.
    setCurrentRow(-1);
}

QString FileListBox::FileName() const
{
    // The current file: a click makes it current before it is shown selected,
    // and the window reads it at that moment.
    const QListWidgetItem* item = currentItem();
    return item ? item->text() : QString();
}

bool FileListBox::selectFile(const QString& name)
{
    const auto found = findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    setCurrentItem(found.front());
    return true;
}

} // namespace palvo
