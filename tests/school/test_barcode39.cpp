// Code 39: the pattern table, the module width and geometry, the characters
// the bars cannot carry, and barcodes drawn through the book entry's box read
// back by a barcode reader.

#include "school/LibraryFixture.h"
#include "school/bar39.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace palvo::test::school {

namespace {

int modules(const QString& pattern)
{
    int n = 0;
    for (const QChar s : pattern)
        n += s == u'1' ? 2 : s == u'2' ? 3 : 1;
    return n;
}

const QString kAll = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");

} // namespace

TEST(Barcode39, EveryCharacterTakesThirteenModulesWithThreeWideElements)
{
    for (const QChar c : kAll + u'*') {
        const QString p = bar39::pattern(c.unicode());
        EXPECT_EQ(modules(p), 13) << QString(c).toStdString() << " " << p.toStdString();
        EXPECT_EQ(p.count(u'2') + p.count(u' '), 3) << QString(c).toStdString();
        EXPECT_EQ(p.count(u'1') + p.count(u'2'), 5) << QString(c).toStdString();
    }
    // The start and stop characters; nothing for the number and at signs.
    EXPECT_EQ(bar39::pattern(1), bar39::pattern('*'));
    EXPECT_EQ(bar39::pattern(2), bar39::pattern('*'));
    EXPECT_EQ(bar39::pattern('*'), QStringLiteral("1 1221"));
    EXPECT_EQ(bar39::pattern('0'), QStringLiteral("11 221"));
    for (int code : {0, int('#'), int('@'), int('a'), 91, 200})
        EXPECT_TRUE(bar39::pattern(code).isEmpty()) << code;
}

TEST(Barcode39, TheModuleWidthFollowsTheInnerHeight)
{
    const struct { int height, module; } cases[] = {{20, 1}, {40, 1}, {59, 1}, {60, 2}, {100, 2}, {101, 3},
                                                    {139, 3}, {140, 4}, {180, 4}, {0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(bar39::moduleWidth(c.height), c.module) << c.height;
}

TEST(Barcode39, TheDrawingIsAsWideAsItsModules)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 8);
    EXPECT_EQ(bar39::render(QStringLiteral("12345"), 40, font).width(), 93);
    EXPECT_EQ(bar39::render(QStringLiteral("12345"), 100, font).width(), 186);
    // Characters without a pattern leave no gap: only the start and stop.
    EXPECT_EQ(bar39::render(QStringLiteral("#@"), 40, font).width(), 2 * 13 + 2);
    // Small letters draw the capitals' bars.
    EXPECT_EQ(bar39::render(QStringLiteral("abc"), 60, font), bar39::render(QStringLiteral("ABC"), 60, font));
    // The first column is the start character's gap, then its first bar.
    const QImage image = bar39::render(QStringLiteral("A"), 40, font);
    EXPECT_EQ(image.pixelColor(0, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(1, 5), QColor(Qt::black));
}

TEST(Barcode39, OnlyCharactersTheBarsCarryAreAccepted)
{
    EXPECT_FALSE(bar39::unencodable(kAll).has_value());
    EXPECT_FALSE(bar39::unencodable(QStringLiteral("abc-12")).has_value());
    const struct { QString text; QChar bad; } cases[] = {
        {QStringLiteral("A*B"), u'*'}, {QStringLiteral("#1"), u'#'}, {QStringLiteral("x@y"), u'@'},
        {QStringLiteral("a_b"), u'_'}, {QStringLiteral("ä"), u'ä'},
        // The null character and the drawing's own start and stop codes are no data.
        {QString(QChar(0)) + QStringLiteral("1"), QChar(0)}, {QStringLiteral("A\u0001"), QChar(1)},
        {QStringLiteral("A\u0002"), QChar(2)}, {QStringLiteral("A\tB"), u'\t'},
        // Letters whose capitals are ASCII would scan back as another text.
        {QStringLiteral("K\u0131tap"), QChar(0x131)}, {QStringLiteral("\u017Fun"), QChar(0x17F)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bar39::unencodable(c.text), std::optional<QChar>(c.bad)) << c.text.toStdString();
}

class Barcode39Read : public LibraryTest {};

// Drawn through the book entry's barcode box, padded with a quiet zone, saved
// and read back by the reader, at two box heights.
TEST_F(Barcode39Read, ADrawnBarcodeReadsBackAsItsText)
{
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (reader.isEmpty())
        GTEST_SKIP() << "zbarimg is not installed (scripts/setup installs zbar-tools)";
    frmLibrary* w = openLibrary();
    ASSERT_TRUE(w);
    click(w->cmdNewBook);
    settle();
    QTemporaryDir dir;
    const QStringList texts{QStringLiteral("0123456789"), QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("NOPQRSTUVWXYZ"),
                            QStringLiteral("A-B.C D$E/F+G%H"), QStringLiteral("acc-42")};
    for (int inner : {60, 140}) {
        w->picBarcodeImage->setFixedHeight(inner + w->picBarcodeImage->height() - w->picBarcodeImage->contentsRect().height());
        for (const QString& text : texts) {
            w->txtBarcode->setText(text);
            settle();
            ASSERT_EQ(w->picBarcodeImage->contentsRect().height(), inner);
            const QImage drawn = w->picBarcodeImage->pixmap().toImage();
            const int pad = 10 * bar39::moduleWidth(inner);
            QImage page(drawn.width() + 2 * pad, drawn.height() + 2 * pad, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter(&page).drawImage(pad, pad, drawn);
            const QString file = dir.filePath(QStringLiteral("code-%1.png").arg(inner));
            ASSERT_TRUE(page.save(file));
            QProcess p;
            p.start(reader, {QStringLiteral("-q"), QStringLiteral("-Sdisable"), QStringLiteral("-Scode39.enable"), file});
            ASSERT_TRUE(p.waitForFinished(20000));
            EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("CODE-39:") + text.toUpper())
                << inner << " " << text.toStdString();
        }
    }
    w->txtBarcode->clear();
    EXPECT_TRUE(w->picBarcodeImage->isHidden());
}

} // namespace palvo::test::school
