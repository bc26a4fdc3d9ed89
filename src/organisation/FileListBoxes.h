#pragma once

// The drive, folder and file lists of a window that walks the file system.
// Drives are the mounted volumes; the folder list shows the folders from the
// root down to the current one and the current folder's subfolders; the file
// list shows every file of its folder. Setting a path that cannot be read
// raises error 76 (folder) or 68 (drive) and keeps the list as it was.

#include <QComboBox>
#include <QListWidget>
#include <QString>

namespace palvo {

class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);
    // The root of the chosen volume.
    QString Drive() const;
    // Chooses the volume holding `path` (raises Change).
    void setDrive(const QString& path);

signals:
    void Change();
};

class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);
    QString Path() const { return path_; }
    // Raises Change when the folder changes.
    void setPath(const QString& path);

signals:
    void Change();

private:
    void fill();
    QString path_;
};

class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);
    QString Path() const { return path_; }
    void setPath(const QString& path);
    // The chosen file's name, "" when none is chosen.
    QString FileName() const;
    // Selects the file by name; false when the list does not hold it.
    bool selectFile(const QString& name);

private:
    QString path_;
};

} // namespace palvo
