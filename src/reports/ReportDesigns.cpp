/*
 * Turns a design name into a drawable design, and tests file names that come from data or the user
 * against the program folder. findReportDesign asks the registered builders first and the JSON
 * file second; when it returns nothing, the caller falls back on stagingTableDesign. The builders
 * sit in one table shared by the whole process. loadReportFile runs checkReportFilePath before it
 * opens anything, while browseReportFile makes its own test on the path the dialog returns.
 */
#include "reports/ReportDesigns.h"

#include "platform/report/DesignFile.h"
#include "platform/report/TabularDesign.h"
#include "platform/sys/Folders.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Error.h"
#include "platform/vb/vb.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace palvo {

namespace {

QHash<QString, DesignBuilder>& builders()
{
    // Built on the first call, so a registration made while other static objects are still being
    // set up finds the table ready.
    static QHash<QString, DesignBuilder> b;
    return b;
}

} // namespace

void registerReportDesign(const QString& name, DesignBuilder builder)
{
    if (builder)
        builders().insert(name, std::move(builder));
    else
        builders().remove(name);
}

QString reportDesignFile(const QString& name)
{
    return QDir(sys::ProgramFolder()).filePath(QStringLiteral("Reports/") + name + QStringLiteral(".json"));
}

std::optional<report::Design> findReportDesign(const QString& name)
{
    if (const auto it = builders().constFind(name); it != builders().cend()) {
        // The builder runs on each call, so the design is a fresh one. It cannot be empty here,
        // since registerReportDesign removes a name instead of storing an empty function.
        report::Design d = (*it)();
        if (d.baseFolder.isEmpty())
            d.baseFolder = sys::ProgramFolder();
        return d;
    }
    const QString file = reportDesignFile(name);
    if (QFileInfo::exists(file))
        return report::loadDesignFile(file, sys::ProgramFolder());
    return std::nullopt;
}

report::Design stagingTableDesign(const QString& name, const report::DataSet& rows)
{
    report::TabularOptions options;
    options.name = name;
    options.title = readableDesignName(name);
    report::Design d = report::tabularDesign(rows, options);
    d.baseFolder = sys::ProgramFolder();
    return d;
}

QString readableDesignName(const QString& name)
{
    // The DOS ending has to go before the split, or it would become a word of its own:
    // crtVATSalesDOS becomes VATSales and then "VAT Sales".
    QString n = name;
    if (n.startsWith(QLatin1String("crt")))
        n = n.mid(3);
    static const QRegularExpression dos(QStringLiteral("(DOS|dos)$"));
    n.remove(dos);
    static const QRegularExpression boundary(QStringLiteral("(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])"));
    return n.split(boundary).join(u' ').trimmed();
}

void checkReportFilePath(const QString& relative)
{
    QString p = relative.trimmed();
    // With one kind of separator the tests below cover both spellings. The dots are compared as a
    // whole path part, so a..b.rpt passes, while Reports/../x.rpt is refused although it would end
    // up inside.
    p.replace(u'\\', u'/');
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    const bool leaves = p.isEmpty() || p.startsWith(u'/') || drive.match(p).hasMatch()
        || p.split(u'/').contains(QStringLiteral(".."));
    if (leaves)
        vb::Raise(vb::err::PathFileAccessError,
                  QStringLiteral("The report file \"%1\" does not lie in the program folder.").arg(relative));
}

report::Design loadReportFile(const QString& relative)
{
    checkReportFilePath(relative);
    return report::loadExternalDesign(sys::ProgramFolder(), relative);
}

QString browseReportFile(const QString& filter, bool* refused)
{
    if (refused)
        *refused = false;
    // The designs live in the program folder's Reports: the dialog starts there,
    // not in the folder the program was started from.
    const QString chosen = forms::dialogs().GetOpenFileName(
        QStringLiteral("Open"), QDir(sys::ProgramFolder()).absoluteFilePath(QStringLiteral("Reports")), filter);
    if (chosen.isEmpty())
        return {};
    const QString folder = QDir(sys::ProgramFolder()).absolutePath();
    const QString file = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    // The added slash keeps /app2/x.rpt from passing for a file of /app. Both sides are plain text
    // here, so ".." parts must already be resolved.
    if (!file.startsWith(folder + u'/')) {
        forms::dialogs().MsgBox(QStringLiteral("Choose a report file inside the program folder ") + QDir::toNativeSeparators(folder),
                                vb::vbExclamation, QString());
        if (refused)
            *refused = true;
        return {};
    }
    return QDir::toNativeSeparators(file.mid(folder.size() + 1));
}

QString rowPictureFile(const QString& folder, const QVariant& name)
{
    if (report::isBlank(name))
        return {};
    const QString file = name.toString().trimmed();
    if (file.contains(u'/') || file.contains(u'\\') || file == QLatin1String("..") || file.contains(u':'))
        return {};
    return QDir(sys::ProgramFolder()).filePath(folder + u'/' + file);
}

} // namespace palvo
