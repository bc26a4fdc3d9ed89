/*
 * Adjusts a report design before it is laid out, and supplies values and pictures for its rows.
 * reportSection maps a section name to a band of the design, and overrideFieldFonts uses it to
 * change item fonts in place. registerReportHandlers gives the engine the formulas and format
 * handlers under the names design files use, so it has to run before those names can be looked up.
 * The three picture handlers fill the same picture item in the same order: the default first, then
 * the row's own picture.
 */
#include "reports/ReportSections.h"

#include "reports/ReportDesigns.h"

#include "common/FormatValue.h"
#include "platform/report/DataSet.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Settings.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Math.h"
#include "platform/vb/Variant.h"

#include <QDir>
#include <QRegularExpression>

namespace palvo {

namespace {

const QString kPicture = QStringLiteral("picVavu");

QString programFile(const QString& relative) { return QDir(sys::ProgramFolder()).filePath(relative); }

// What an item of the band shows for this row.
QVariant itemValue(const report::BandFormat& band, int index)
{
    // An index outside the band gives an empty value, so a handler asking for an item the design
    // lacks does not fail here.
    if (index < 0 || index >= band.itemCount())
        return {};
    const report::Item& it = band.item(index);
    switch (it.kind) {
    case report::ItemKind::Field:
    case report::ItemKind::Picture:
        return it.column.isEmpty() ? QVariant() : band.row().value(it.column);
    case report::ItemKind::Formula:
        return it.formula ? it.formula(band.row()) : QVariant();
    case report::ItemKind::Text:
        return it.text;
    default:
        return {};
    }
}

QVariant itemValue(const report::BandFormat& band, const QString& name) { return itemValue(band, band.indexOf(name)); }

// A full path from the data, written on the old platform or this one.
QString storedPicturePath(const QVariant& value)
{
    if (report::isBlank(value))
        return {};
    // A path that cannot be mapped counts as no path. The callers treat that differently:
    // barcodePicture clears the picture, cataloguePicture leaves the default.
    try {
        return sys::MapStoredPath(value.toString());
    } catch (const vb::Error&) {
        return {};
    }
}

} // namespace

report::Band& reportSection(report::Design& design, const QString& name)
{
    // The reference returned points into the design, so it holds only while the design lives and
    // its groups are not resized.
    const QString n = name.trimmed().toLower();
    if (n == u"reportheader" || n == u"rh" || n == u"section1")
        return design.reportHeader;
    if (n == u"pageheader" || n == u"ph" || n == u"section2")
        return design.pageHeader;
    if (n == u"details" || n == u"detail" || n == u"d" || n == u"section3")
        return design.detail;
    if (n == u"reportfooter" || n == u"rf" || n == u"section4")
        return design.reportFooter;
    if (n == u"pagefooter" || n == u"pf" || n == u"section5")
        return design.pageFooter;
    static const QRegularExpression groupBand(QStringLiteral("^g([hf])([0-9]+)$"));
    if (const auto m = groupBand.match(n); m.hasMatch()) {
        // Group names count from 1 and the container from 0, so GH2 is the header of groups[1].
        // GH0, a level above the number of groups, and a number too large for int, which toInt
        // turns into 0, all fall through to the error.
        const int level = m.captured(2).toInt();
        if (level >= 1 && level <= int(design.groups.size())) {
            report::Group& g = design.groups[size_t(level - 1)];
            return m.captured(1) == u"h" ? g.header : g.footer;
        }
    }
    vb::Raise(vb::err::SubscriptOutOfRange, QStringLiteral("The report has no section \"%1\".").arg(name));
}

QString overrideFontName()
{
    const QString font = sys::Setting(QStringLiteral("ReportOverrideFont")).toString();
    return font.isEmpty() ? QStringLiteral("DejaVu Sans") : font;
}

void overrideFieldFonts(report::Design& design, const QString& section, const QStringList& fieldNames)
{
    // reportSection would raise for an empty name; returning first lets a caller with one section
    // to change leave the other empty.
    if (section.isEmpty())
        return;
    report::Band& band = reportSection(design, section);
    const QString font = overrideFontName();
    for (report::Item& it : band.items)
        if (it.kind == report::ItemKind::Field && !it.column.isEmpty() && fieldNames.contains(it.column))
            it.font.family = font;
}

void rowPicture(report::BandFormat& band)
{
    try {
        // The default goes in first, so a row with a blank T45 keeps it. A name that
        // rowPictureFile refuses or that does not load ends in an empty image instead.
        band.loadPicture(kPicture, programFile(QStringLiteral("Bar/ck99.gif")));
        const QVariant name = band.row().value(QStringLiteral("T45"));
        if (report::isBlank(name))
            return;
        const QString file = rowPictureFile(QStringLiteral("Bar"), name);
        if (file.isEmpty() || !band.loadPicture(kPicture, file))
            band.setPicture(kPicture, QImage());
    } catch (...) {
        // A picture is never worth a message.
    }
}

void cataloguePicture(report::BandFormat& band)
{
    try {
        band.loadPicture(kPicture, programFile(QStringLiteral("ck99.gif")));
        // Items count from 0, so the switch is found by its position: an item inserted before it
        // in the design changes which value is read. Text that is not a number reads as 0 and
        // keeps the default.
        const QVariant flag = itemValue(band, 4);
        if (report::isBlank(flag) || flag.toDouble() == 0)
            return;
        const QVariant path = itemValue(band, QStringLiteral("dao.M1"));
        // A Null path names no file to load: the default stays. An empty one
        // clears the picture.
        if (vb::IsNull(path))
            return;
        if (vb::IsNullOrEmpty(path) || path.toString().isEmpty()) {
            band.setPicture(kPicture, QImage());
            return;
        }
        const QString file = storedPicturePath(path);
        if (!file.isEmpty())
            band.loadPicture(kPicture, file);
    } catch (...) {
    }
}

void barcodePicture(report::BandFormat& band)
{
    try {
        band.loadPicture(kPicture, programFile(QStringLiteral("Bar/ck99.gif")));
        const QVariant path = itemValue(band, QStringLiteral("adoFileName"));
        if (report::isBlank(path))
            return;
        const QString file = storedPicturePath(path);
        if (file.isEmpty() || !band.loadPicture(kPicture, file))
            band.setPicture(kPicture, QImage());
    } catch (...) {
    }
}

QVariant lineAmount(const QVariant& quantity, const QVariant& rate)
{
    // A missing factor gives Null, not 0. With both present, 3 at a rate of 12.5 gives 37.5.
    if (report::isBlank(quantity) || report::isBlank(rate))
        return vb::Null();
    return vb::Round(ReadAmount(quantity) * ReadAmount(rate), 2);
}

QVariant inTwoDecimals(const QVariant& shown)
{
    if (report::isBlank(shown))
        return shown;
    // A caption may stand before the amount ("Account Bal. = 1300 Dr.").
    static const QRegularExpression amount(QStringLiteral("^(.*?)(-?[0-9]+(?:\\.[0-9]+)?)(\\s*(?:Dr\\.|Cr\\.))?$"));
    // The caption group takes as little as it can while the rest still reaches the end of the
    // text: "Qty 3 = 1300 Dr." splits into "Qty 3 = ", "1300" and " Dr.", and comes back as "Qty 3
    // = 1300.00 Dr.".
    const QString text = shown.toString().trimmed();
    const QRegularExpressionMatch m = amount.match(text);
    // A caption must end in a space, which keeps parts of a longer token from being taken for an
    // amount: "1,300" would split into "1," and "300", so it is returned unchanged, as is "A-12".
    if (!m.hasMatch() || (!m.captured(1).isEmpty() && !m.captured(1).endsWith(u' ')))
        return shown;
    return m.captured(1) + vb::FormatText(m.captured(2).toDouble(), QStringLiteral("0.00")) + m.captured(3);
}

void registerReportHandlers()
{
    for (int i = 1; i <= 40; ++i) {
        // Each formula is registered under its complete text, argument included, so a column
        // beyond this range needs its own registration. The lambda holds a copy of the column
        // name, because the variable ends with the loop pass.
        const QString column = QStringLiteral("T%1").arg(i);
        report::registerFormula(QStringLiteral("twoDecimals(%1)").arg(column),
                                [column](const report::Row& row) { return inTwoDecimals(row.value(column)); });
    }
    report::registerFormula(QStringLiteral("lineAmount(T17,T18)"),
                            [](const report::Row& row) { return lineAmount(row.value(QStringLiteral("T17")), row.value(QStringLiteral("T18"))); });
    report::registerFormatHandler(QStringLiteral("rowPicture"), rowPicture);
    report::registerFormatHandler(QStringLiteral("cataloguePicture"), cataloguePicture);
    report::registerFormatHandler(QStringLiteral("barcodePicture"), barcodePicture);
}

} // namespace palvo
