#include "shell/modWeekdayBackup.h"

#include "common/Connections.h"
#include "common/Session.h"
#include "organisation/clsHuffman.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace palvo {

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The container unpacks to exactly the source file.
bool holdsCopyOf(clsHuffman& codec, const QString& container, const QString& source)
{
    if (!sys::FileExists(container))
        return false;
    QByteArray packed = readAll(container);
    const QByteArray original = readAll(source);
    if (packed.isEmpty())
        return false;
    codec.DecodeByte(packed, qint32(packed.size()));
    return packed == original;
}

void createMissingFolder(const QString& path)
{
    if (!sys::FolderExists(path))
        sys::CreateFolder(path);
}

bool isOwnBackupName(const QString& name)
{
    return name.startsWith(QLatin1String("Bkp_"))
        && (name.endsWith(QLatin1String(".bk")) || name.endsWith(QLatin1String(".bk.tmp")));
}

} // namespace

QString CleanBackupName(const QString& name)
{
    QString cleaned;
    cleaned.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u'\'' || c == u',' || c == u'.')
            continue;
        if (c.category() == QChar::Other_Control)
            continue;
        cleaned.append(c);
    }
    return cleaned;
}

QString WeekdayBackupSlot(const QString& organisationName, const QString& organisationFolder)
{
    const QString name = CleanBackupName(organisationName).trimmed();
    const QString folder = CleanBackupName(organisationFolder).trimmed();
    if (name.isEmpty() || folder.isEmpty())
        return name.isEmpty() ? folder : name;   // a name made only of removed characters
    return name + QStringLiteral(" (") + folder + u')';
}

QString WeekdayBackupFile(const QString& folderName, const QDate& day)
{
    // Weekday names in English whatever the locale, so that the folders stay
    // the same when the locale changes.
    const QLocale c = QLocale::c();
    return sys::ProgramFolder() + QStringLiteral("/Backup/") + folderName + u'/' + c.toString(day, QStringLiteral("ddd"))
        + QStringLiteral("/Bkp_") + c.toString(day, QStringLiteral("dd-MM")) + QStringLiteral(".bk");
}

void MakeWeekdayBackup(clsHuffman& codec)
{
    Session& s = session();
    if (s.SelectedOrganisationName.isEmpty())
        return;
    try {
        s.SelectedOrganisationName = CleanBackupName(s.SelectedOrganisationName);
        const QString folderName =
            WeekdayBackupSlot(s.SelectedOrganisationName, QFileInfo(connections().OrganisationFolder).fileName());
        if (folderName.isEmpty())
            return;

        const QDate today = vb::Today();
        const QString file = WeekdayBackupFile(folderName, today);
        const QFileInfo target(file);
        const QString weekdayFolder = target.absolutePath();
        const QString root = sys::ProgramFolder() + QStringLiteral("/Backup");
        createMissingFolder(root);
        createMissingFolder(root + u'/' + folderName);
        createMissingFolder(weekdayFolder);
        if (sys::FileExists(file))
            return;   // the day's backup is made

        const QString source = connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb");
        const QString partial = file + QStringLiteral(".tmp");
        if (QFile::exists(partial))
            sys::DeleteFile(partial);
        const quint64 boxesBefore = forms::boxesShown();
        codec.EncodeFile(source, partial);
        if (!holdsCopyOf(codec, partial, source)) {
            if (QFile::exists(partial))
                QFile::remove(partial);
            if (forms::boxesShown() != boxesBefore)
                return;   // the codec has said why
            vb::Raise(vb::err::PathFileAccessError,
                      QStringLiteral("The backup file could not be written completely. The earlier backups are kept."));
        }
        if (!QFile::rename(partial, file)) {
            QFile::remove(partial);
            vb::Raise(vb::err::PathFileAccessError);
        }

        const QString fileName = target.fileName();
        for (const QString& name : sys::FilesIn(weekdayFolder))
            if (name != fileName && isOwnBackupName(name))
                sys::DeleteFile(weekdayFolder + u'/' + name);
    } catch (const vb::Error& e) {
        forms::dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(e.Number()) + QLatin1Char('\r')
                                    + e.Description(),
                                vb::vbOKOnly);
    }
}

} // namespace palvo
