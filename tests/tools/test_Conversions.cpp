// The unit converter's arithmetic, its texts, and the window on the user's
// road from the Help menu.

#include "common/Connections.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"
#include "support/MainWindowRoad.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"
#include "tools/ToolsForms.h"
#include "tools/frmConversions.h"
#include "tools/modConversions.h"

#include <QMouseEvent>
#include <QTabBar>
#include <QTest>

namespace palvo::test {
namespace {

using U = Unit;

// Works on the converter's functions without a window. The unit values are shared and outlive a
// conversion, so each test starts from a reset. The C locale fixes the decimal point for reading
// and for showing.
class Arithmetic : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetUnitValues();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    static QString shown(U u) { return currencyText(unitValue(u)); }
};

// Each row converts one typed text and compares the texts of the units it lists; a unit left out
// of a row is not checked.
TEST_F(Arithmetic, EveryExampleShowsItsText)
{
    struct Case {
        U source;
        const char* typed;
        std::vector<std::pair<U, const char*>> shown;
    };
    // The texts pin the converter's own rounded factors, so one target cannot be worked out from
    // another: a stone is 6350.176 g but 6.356 kg. Four places are kept with halves to even: 1000
    // g is 35 oz, 35 / 16 = 2.1875 lb, and 2.1875 / 14 = 0.15625 st shows as "0.1562". An acre is
    // 6272640 sq in, and times 6.452 that gives its 40471073.28 sq cm. What is too small for four
    // places shows as "0", as one square metre does in square kilometres.
    const std::vector<Case> cases = {
        {U::Centi, "100", {{U::Milli, "1000"}, {U::Centi, "100"}, {U::Metre, "1"}, {U::Kilo, "0.001"}, {U::Inch, "39.3701"},
                           {U::Feet, "3.2808"}, {U::Yard, "1.0936"}, {U::Mile, "0.0006"}}},
        {U::Kilo, "1", {{U::Inch, "39370.0787"}, {U::Feet, "3280.8399"}, {U::Yard, "1093.6133"}, {U::Mile, "0.6215"},
                        {U::Milli, "1000000"}, {U::Centi, "100000"}, {U::Metre, "1000"}}},
        {U::Mile, "1", {{U::Inch, "63360"}, {U::Feet, "5280"}, {U::Yard, "1760"}, {U::Milli, "1609000"},
                        {U::Centi, "160900"}, {U::Metre, "1609"}, {U::Kilo, "1.609"}}},
        {U::Centig, "37", {{U::Faren, "98.6"}}},
        {U::Faren, "0", {{U::Centig, "-17.7778"}}},
        {U::Faren, "-40", {{U::Centig, "-40"}}},
        {U::Centig, "-40", {{U::Faren, "-40"}}},
        {U::Secs, "3600", {{U::Mins, "60"}, {U::Hours, "1"}, {U::Days, "0.0417"}, {U::Months, "0.0014"}, {U::Years, "0.0001"}}},
        {U::Months, "1", {{U::Secs, "2628000"}, {U::Mins, "43800"}, {U::Hours, "730"}, {U::Days, "30.4167"}, {U::Years, "0.0833"}}},
        {U::Gram, "1000", {{U::Kilos, "1"}, {U::Tonne, "0.001"}, {U::Ounce, "35"}, {U::Pound, "2.1875"}, {U::Stone, "0.1562"},
                           {U::Ton, "0.001"}}},
        {U::Stone, "1", {{U::Ounce, "224"}, {U::Pound, "14"}, {U::Ton, "0.0062"}, {U::Gram, "6350.176"}, {U::Kilos, "6.356"},
                         {U::Tonne, "0.0064"}}},
        {U::Gallon, "1", {{U::Millil, "4546"}, {U::Letre, "4.546"}, {U::Pint, "8"}, {U::Quart, "4"}}},
        {U::Pint, "1", {{U::Millil, "568"}, {U::Letre, "0.568"}, {U::Quart, "0.5"}, {U::Gallon, "0.125"}}},
        {U::Sacre, "1", {{U::Scenti, "40471073.28"}, {U::SMetre, "4047.1073"}, {U::SHectare, "0.405"}, {U::SInch, "6272640"},
                         {U::Sfeet, "43560"}, {U::Smile, "0.0016"}}},
        {U::SHectare, "1", {{U::Scenti, "100000000"}, {U::SMetre, "10000"}, {U::SKilo, "0.01"}, {U::SInch, "15500000"},
                            {U::Sfeet, "107640"}, {U::Smile, "0.0039"}, {U::Sacre, "2.471"}}},
        {U::Smile, "1", {{U::Scenti, "25900000000"}, {U::SMetre, "2590000"}, {U::SHectare, "259"}, {U::SKilo, "2.59"},
                         {U::SInch, "4014489600"}, {U::Sfeet, "27878400"}, {U::Sacre, "640"}}},
        {U::SMetre, "1", {{U::Scenti, "10000"}, {U::SHectare, "0.0001"}, {U::SKilo, "0"}, {U::SInch, "1550"},
                          {U::Sfeet, "10.764"}, {U::Smile, "0"}, {U::Sacre, "0.0002"}}},
        {U::SInch, "1000000", {{U::Scenti, "6452000"}, {U::SMetre, "645.2"}, {U::SHectare, "0.0645"}, {U::SKilo, "0.0006"},
                               {U::Sfeet, "6944.4444"}, {U::Sacre, "0.1594"}, {U::Smile, "0.0002"}}},
        // The source shows its own value rounded to four places.
        {U::Metre, "12.34567", {{U::Metre, "12.3457"}}},
        {U::Metre, "1000.00", {{U::Metre, "1000"}}},
    };
    for (const Case& c : cases) {
        // Names the source box and the typed text in each failure message of the loop.
        SCOPED_TRACE(std::string(unitInfo(c.source).box) + " " + c.typed);
        // A refused conversion ends the test, as the texts below would then say nothing about this
        // case.
        ASSERT_TRUE(convertUnit(c.source, QString::fromLatin1(c.typed)));
        for (const auto& [unit, text] : c.shown)
            EXPECT_EQ(shown(unit), QString::fromLatin1(text)) << unitInfo(unit).box;
    }
}

// The largest value is 922337203685477.5807, a 64-bit count of ten-thousandths. 922337203.6854 km
// is 922337203685400 mm and fits, while 922337203.6855 km is 922337203685500 mm and does not.
// Years reach the limit in seconds and square kilometres in square centimetres, so the two texts
// of a case are neighbours in the fourth place.
TEST_F(Arithmetic, OverflowPointsFromBothSides)
{
    struct Case {
        U source;
        const char* fits;
        const char* overflows;
    };
    for (const Case& c : {Case{U::Years, "29247120.8677", "29247120.8678"}, Case{U::Kilo, "922337203.6854", "922337203.6855"},
                          Case{U::SKilo, "92233.7203", "92233.7204"}}) {
        SCOPED_TRACE(unitInfo(c.source).box);
        EXPECT_TRUE(convertUnit(c.source, QString::fromLatin1(c.fits)));
        // Cleared so that nothing stored by the fitting value can pass for a result of the failing
        // one.
        resetUnitValues();
        EXPECT_FALSE(convertUnit(c.source, QString::fromLatin1(c.overflows)));
        // The source was stored before the first target failed.
        EXPECT_EQ(shown(c.source), QString::fromLatin1(c.overflows));
    }
}

TEST_F(Arithmetic, AnOverflowKeepsWhatWasStoredBeforeIt)
{
    // A thousand million long tons are 35840000000000 oz, which fits; at about 28.349 g to the
    // ounce the grams come to some 1.016e15, past the limit.
    EXPECT_FALSE(convertUnit(U::Ton, QStringLiteral("1000000000")));
    // units counts ten-thousandths, hence the factor 10000.
    EXPECT_EQ(UnitValues().Ounce.units, 35840000000000LL * 10000);
    EXPECT_EQ(UnitValues().Pound.units, 2240000000000LL * 10000);
    EXPECT_EQ(UnitValues().Stone.units, 160000000000LL * 10000);
    EXPECT_EQ(UnitValues().Gram.units, 0);
    // The kilograms alone would have fitted, so the zero shows that the conversion stops at the
    // first target that overflows.
    EXPECT_EQ(UnitValues().Kilos.units, 0);

    // No number: nothing is stored at all.
    const UnitValuesData before = UnitValues();
    // Grouping, trailing letters and a doubled sign are refused as a whole: "12a" is not read as
    // 12.
    for (const char* text : {"", "abc", "1,000", "12a", "--1"})
        EXPECT_FALSE(convertUnit(U::Faren, QString::fromLatin1(text))) << text;
    EXPECT_EQ(UnitValues().Faren, before.Faren);
    EXPECT_EQ(UnitValues().Centig, before.Centig);
}

TEST_F(Arithmetic, ReadingAndTextFollowTheLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(readCurrency(QStringLiteral("12,5"), german)->units, 125000);
    // The point groups digits in German; it is not read as a decimal point either, so the result
    // is neither 1000 nor 1.
    EXPECT_FALSE(readCurrency(QStringLiteral("1.000"), german));   // grouping refused
    EXPECT_EQ(currencyText(vb::CurrencyFromUnits(125000), german), QStringLiteral("12,5"));
    struct Case {
        qint64 units;
        const char* text;
    };
    // Trailing zeros and a bare decimal separator are dropped: -400000 units are -40.0000 and show
    // as "-40". The smallest qint64 has no positive counterpart, so a text made by simply negating
    // it would overflow.
    for (const Case& c : {Case{0, "0"}, Case{6, "0.0006"}, Case{21875, "2.1875"}, Case{-400000, "-40"},
                          Case{-5, "-0.0005"}, Case{std::numeric_limits<qint64>::min(), "-922337203685477.5808"}})
        EXPECT_EQ(currencyText(vb::CurrencyFromUnits(c.units)), QString::fromLatin1(c.text));
    // Halves to even on the fifth place, exactly.
    EXPECT_EQ(readCurrency(QStringLiteral("0.00005"))->units, 0);
    // 0.00015 is 1.5 units and goes to the even 2, as 0.5 units above go to 0; 0.51 units below
    // are past the half and go to 1. A detour through a binary double could miss such a tie, since
    // 0.00015 has no exact double.
    EXPECT_EQ(readCurrency(QStringLiteral("0.00015"))->units, 2);
    EXPECT_EQ(readCurrency(QStringLiteral("0.000051"))->units, 1);
    EXPECT_EQ(readCurrency(QStringLiteral("-1.5"))->units, -15000);
    // One ten-thousandth above the largest value: refused, not clamped.
    EXPECT_FALSE(readCurrency(QStringLiteral("922337203685477.5808")));
}

// ------------------------------------------------------------ the window

class ConverterRoad : public ::testing::Test, protected MainWindowRoad {
protected:
    // Members are built in this order and destroyed in reverse, so installBoxes, which refers to
    // boxes, is gone before boxes is. The program folder exists before SetUp asks it for a path.
    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    ScopedDialogs installBoxes{boxes};

    void SetUp() override
    {
        // Connections, session and unit values are shared by the whole process, so what an earlier
        // test left is cleared before the main window opens.
        resetConnections();
        resetSession();
        resetUnitValues();
        QLocale::setDefault(QLocale::c());
        forms::setErrorHandler([](forms::Form*, long n, const QString& d) { ShowError(double(n), d); });
        registerToolsForms();
        const QString folder = programFolder.file(QStringLiteral("Data 1"));
        ASSERT_TRUE(placeTemplate(folder));
        connections().OrganisationFolder = folder;
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
        MainWindowRoad::openMain(1000, 680);
        savedWriter = clipboardWriter();
        // The copies are collected in a list instead of going to the clipboard, and the returned
        // flag lets a test play a clipboard that fails. The function holds this fixture's address,
        // so TearDown must put the saved one back.
        clipboardWriter() = [this](const QString& text) {
            copied << text;
            return clipboardWorks;
        };
    }
    void TearDown() override
    {
        clipboardWriter() = savedWriter;
        closeMain();
        forms::setErrorHandler({});
        resetConnections();
        QLocale::setDefault(QLocale::system());
    }

    // Goes through the Help menu and expects one loaded window afterwards, so a second call also
    // checks that no second window is made. Returns nullptr when none is open, which callers must
    // test for.
    frmConversions* openConverter()
    {
        choose(QStringLiteral("mnuHelpConversion"));
        const QList<forms::Form*> open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmConversions"));
        EXPECT_EQ(open.size(), 1);
        return open.isEmpty() ? nullptr : dynamic_cast<frmConversions*>(open.front());
    }
    // Brings the unit's tab to the front first, because a box on a hidden page cannot take the
    // focus that pressKey gives it. The text is set directly, past any key filter, so that texts
    // such as "abc" get in whole.
    void enter(frmConversions* w, U u, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        w->SSTab1->setCurrentIndex(int(unitInfo(u).tab));
        settle();
        w->box(u)->setText(text);
        pressKey(w->box(u), Qt::Key_Return, mods);
        settle();
    }
    // Sends the move straight to the widget, with no button held, so the result does not depend on
    // where the real pointer is.
    void moveOver(QWidget* w)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    static QString status(frmConversions* w) { return w->StatusBar->currentMessage(); }

    std::function<bool(const QString&)> savedWriter;
    QStringList copied;
    bool clipboardWorks = true;
};

TEST_F(ConverterRoad, HelpOpensTheOneWindowOnMassAndTheUtilitiesCommandReachesIt)
{
    frmConversions* w = openConverter();
    ASSERT_TRUE(w);
    EXPECT_EQ(main->menuCaption("mnuHelpConversion"), QStringLiteral("{IMG:29}C&onversion House"));
    const QStringList names = main->menuNames();
    EXPECT_EQ(names.indexOf("mnuHelpConversion"), names.indexOf("mnuCalculator") + 1);
    // The same pointer again: the menu brings back the open window, and the other menu command
    // further down does too.
    EXPECT_EQ(openConverter(), w);
    main->menuCommand(QStringLiteral("mnuConversion"));
    settle();
    EXPECT_EQ(openConverter(), w);
    EXPECT_EQ(main->activeForm(), w);
    EXPECT_EQ(w->Caption(), QStringLiteral("Conversions"));
    EXPECT_EQ(w->headerText(), QStringLiteral("Conversion House"));
    EXPECT_EQ(w->SSTab1->tabText(w->SSTab1->currentIndex()), QStringLiteral("Mass"));
    QStringList tabs;
    for (int i = 0; i < w->SSTab1->count(); ++i)
        tabs << w->SSTab1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"&Distance", "T&emperature", "&Time", "Mass", "&Volume", "&Area"}));
    EXPECT_TRUE(w->subWindow()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);
    // A new window shows empty boxes, not "0", until a first conversion writes them.
    for (int i = 0; i < kUnitCount; ++i)
        EXPECT_TRUE(w->box(U(i))->text().isEmpty());
    EXPECT_TRUE(status(w).isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ConverterRoad, EnterWithAnyModifiersConvertsAndOtherKeysDoNot)
{
    frmConversions* w = openConverter();
    ASSERT_TRUE(w);
    w->SSTab1->setCurrentIndex(int(UnitTab::Distance));
    w->box(U::Kilo)->setText(QStringLiteral("2"));
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_A, Qt::Key_F2, Qt::Key_Space}) {
        // Taken back in each round, since Tab moves the focus away.
        focus(w->box(U::Kilo));
        pressKey(key);
    }
    settle();
    // An empty target shows that no key in the loop started a conversion.
    EXPECT_TRUE(w->box(U::Metre)->text().isEmpty());

    // Key_Enter with the keypad modifier is the Enter of the number pad, a key code apart from
    // Key_Return.
    const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> enters = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Return, Qt::ShiftModifier}, {Qt::Key_Return, Qt::ControlModifier},
        {Qt::Key_Return, Qt::AltModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    // Another number in each round, 1 to 5, so that the 1000 of the first round cannot pass for
    // the result of the second, which must be 2000.
    int typed = 1;
    for (const auto& [key, mods] : enters) {
        w->box(U::Kilo)->setText(QString::number(typed));
        pressKey(w->box(U::Kilo), key, mods);
        settle();
        EXPECT_EQ(w->box(U::Metre)->text(), QString::number(typed * 1000)) << typed;
        // Enter converts without moving on to the next control.
        EXPECT_EQ(QApplication::focusWidget(), w->box(U::Kilo));
        ++typed;
    }
    // Every box of every tab is rewritten: "0" where nothing was converted.
    for (int i = 0; i < kUnitCount; ++i) {
        if (unitInfo(U(i)).tab != UnitTab::Distance) {
            EXPECT_EQ(w->box(U(i))->text(), QStringLiteral("0")) << unitInfo(U(i)).box;
        }
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// What the boxes show and what is stored part ways here: a failed conversion writes fallback texts
// into its own tab's boxes, while the stored values stay those of the last good conversion.
TEST_F(ConverterRoad, FailuresShowTheTabsFallbackTextsAndNoBox)
{
    frmConversions* w = openConverter();
    ASSERT_TRUE(w);
    enter(w, U::Kilo, QStringLiteral("3"));
    // Puts a known text into the status bar, to show later that the failures leave it alone.
    moveOver(w->StatusBar);
    const QString before = status(w);
    enter(w, U::Faren, QStringLiteral("abc"));
    EXPECT_EQ(w->box(U::Centig)->text(), QStringLiteral("0"));
    // The fallback pair for temperature is 0 and 32, though nothing was converted.
    EXPECT_EQ(w->box(U::Faren)->text(), QStringLiteral("32"));
    // An empty box counts as no number and takes the same path as "abc".
    enter(w, U::Metre, QString());
    for (U u : {U::Milli, U::Centi, U::Metre, U::Kilo, U::Inch, U::Feet, U::Yard, U::Mile})
        EXPECT_EQ(w->box(u)->text(), QStringLiteral("0"));
    EXPECT_EQ(w->box(U::Gram)->text(), QStringLiteral("0"));   // other tabs keep their texts
    // Still the 3 km entered first, as 30000 ten-thousandths, although its box now shows "0".
    EXPECT_EQ(UnitValues().Kilo.units, 30000);
    EXPECT_EQ(status(w), before);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // A copy that follows gives the stored values.
    click(w->Command2);
    // One click gives one copy; the values come from the store, so they are those of 3 km and not
    // the zeros on show.
    ASSERT_EQ(copied.size(), 1);
    EXPECT_TRUE(copied[0].endsWith(QStringLiteral("3000 m\r\n3 km\r\n118110.2362 in\r\n9842.5197 ft\r\n3280.8399 yd\r\n"
                                                  "1.8645 mi")))
        << copied[0].toStdString();
}

TEST_F(ConverterRoad, ADecimalCommaLocaleReadsAndShowsItsOwnSeparator)
{
    // Set after SetUp, which chose the C locale; TearDown puts the system's back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    frmConversions* w = openConverter();
    ASSERT_TRUE(w);
    enter(w, U::Metre, QStringLiteral("12,5"));
    EXPECT_EQ(w->box(U::Metre)->text(), QStringLiteral("12,5"));
    EXPECT_EQ(w->box(U::Centi)->text(), QStringLiteral("1250"));
    // 12,5 m are 0,0125 km, so the comma is used for the text written as well as for the text
    // read.
    EXPECT_EQ(w->box(U::Kilo)->text(), QStringLiteral("0,0125"));
}

TEST_F(ConverterRoad, HintsAndStatusTextsInTheirWords)
{
    frmConversions* w = openConverter();
    ASSERT_TRUE(w);
    // Goes through every unit with the hint from the unit table, which checks how the sentence is
    // put together.
    for (int i = 0; i < kUnitCount; ++i) {
        const UnitInfo& info = unitInfo(U(i));
        moveOver(w->box(U(i)));
        EXPECT_EQ(status(w), QStringLiteral("Type in a number in the ") + QString::fromUtf8(info.hint)
                                 + QStringLiteral(" box and press enter."));
    }
    // Spelled out in full, because the loop takes its expected word from the same table that the
    // window may use.
    moveOver(w->box(U::Centig));
    EXPECT_EQ(status(w), QStringLiteral("Type in a number in the centigrade box and press enter."));
    moveOver(w->Command2);
    EXPECT_EQ(status(w), QStringLiteral("Copies the results to the clipboard, for use in word processors"));
    moveOver(w->Command1);
    EXPECT_EQ(status(w), QStringLiteral("Quits conversions"));
    moveOver(w->StatusBar);
    EXPECT_EQ(status(w), QStringLiteral("This Status Bar Tells You What Everything in Conversions Does"));
    moveOver(w->SSTab1->tabBar());
    EXPECT_TRUE(status(w).isEmpty());
    // The step before left the status bar empty, so a text is put back first; otherwise the check
    // after moving over the form itself would prove nothing.
    moveOver(w->Command1);
    moveOver(w);
    EXPECT_TRUE(status(w).isEmpty());
}

TEST_F(ConverterRoad, EachTabCopiesItsBlockOfStoredValues)
{
    frmConversions* w = openConverter();
    ASSERT_TRUE(w);
    enter(w, U::Centi, QStringLiteral("100"));
    enter(w, U::Sacre, QStringLiteral("1"));
    // Only Enter stores a value, so the area block below must still say "1 acres".
    w->box(U::Sacre)->setText(QStringLiteral("7"));   // typed, not confirmed
    const QString crlf = QStringLiteral("\r\n");
    // A heading, an empty line, a sentence, an empty line and then the values; no line break
    // follows the last value.
    auto block = [&](const char* first, const char* second, const QStringList& lines) {
        return QString::fromLatin1(first) + crlf + crlf + QString::fromLatin1(second) + crlf + crlf + lines.join(crlf);
    };
    // In the order of the tabs, since the loop takes the block by tab index. Tabs in which nothing
    // was converted give stored zeros, so both temperatures are 0 here, not 0 and 32.
    const QStringList expected = {
        block("Conversion for distance...", "The following distances, all have the same value:",
              {"1000 mm", "100 cm", "1 m", "0.001 km", "39.3701 in", "3.2808 ft", "1.0936 yd", "0.0006 mi"}),
        block("Conversion for temperature...", "The following temperatures, have the same value:",
              {QString::fromUtf8("0 \u00b0c"), QString::fromUtf8("0 \u00b0f")}),
        block("Conversion for time...", "The following lengths of time, all have the same value:",
              {"0 seconds", "0 minutes", "0 hours", "0 days", "0 months", "0 years"}),
        block("Conversion for mass...", "The following masses, all have the same value:",
              {"0 g", "0 kg", "0 t", "0 oz", "0 lb", "0 st", "0 long tons"}),
        block("Conversion for volume...", "The following volumes, all have the same value:",
              {"0 ml", "0 l", "0 pt", "0 qt", "0 gal"}),
        block("Conversion for area...", "The following areas, all have the same value:",
              {"40471073.28 sq cm", "4047.1073 sq m", "0.405 ha", "0.0041 sqkm", "6272640 sq in", "43560 sq ft",
               "1 acres", "0.0016 sq mi"}),
    };
    for (int tab = 0; tab < 6; ++tab) {
        w->SSTab1->setCurrentIndex(tab);
        settle();
        click(w->Command2);
        settle();
        // Grows by one with each click, so a tab that copied nothing cannot pass on the block of
        // the tab before.
        ASSERT_EQ(copied.size(), tab + 1);
        EXPECT_EQ(copied.last(), expected[tab]) << tab;
        EXPECT_TRUE(status(w).isEmpty());
    }

    // From here on the writer reports failure. The answer must be scripted before the click,
    // because the click opens the box.
    clipboardWorks = false;
    boxes.answer(QStringLiteral("The clipboard could not be written to"), vb::vbOK);
    click(w->Command2);
    settle();
    EXPECT_EQ(boxes.last().style, vb::vbOKOnly);
    EXPECT_FALSE(boxes.last().ownTitle);
    EXPECT_EQ(status(w), QStringLiteral("Data not copied to clipboard..."));
}

TEST_F(ConverterRoad, CloseEscAndTheCloseBoxAndTheValuesOutliveTheWindow)
{
    frmConversions* w = openConverter();
    ASSERT_TRUE(w);
    enter(w, U::Gram, QStringLiteral("1000"));
    QString seen;
    // The window is gone once it has closed, so its last status text is caught from the signal
    // while it is still there.
    QObject::connect(w->StatusBar, &QStatusBar::messageChanged, [&](const QString& m) { seen = m; });
    click(w->Command1);
    settle();
    EXPECT_EQ(seen, QStringLiteral("Exiting..."));
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmConversions")).isEmpty());

    // The old pointer went with its window, so it is fetched anew after each way of closing.
    w = openConverter();
    ASSERT_TRUE(w);
    // Cleared so that the "Exiting..." of the button cannot stand in for that of Escape.
    seen.clear();
    QObject::connect(w->StatusBar, &QStatusBar::messageChanged, [&](const QString& m) { seen = m; });
    pressKey(w->box(U::Gram), Qt::Key_Escape);
    settle();
    EXPECT_EQ(seen, QStringLiteral("Exiting..."));
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmConversions")).isEmpty());

    w = openConverter();
    ASSERT_TRUE(w);
    // Closes the MDI frame around the form, as its title bar's close box does; the form must leave
    // the registry this way too.
    w->subWindow()->close();
    settle();
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmConversions")).isEmpty());

    w = openConverter();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->SSTab1->currentIndex(), int(UnitTab::Mass));
    // The new window starts with empty boxes on the Mass tab, yet the copy below still gives the
    // 1000 g entered in the first one: the values belong to the process, not to the window.
    EXPECT_TRUE(w->box(U::Gram)->text().isEmpty());
    click(w->Command2);
    ASSERT_EQ(copied.size(), 1);
    EXPECT_TRUE(copied[0].endsWith(QStringLiteral("1000 g\r\n1 kg\r\n0.001 t\r\n35 oz\r\n2.1875 lb\r\n0.1562 st\r\n"
                                                  "0.001 long tons")));
}

} // namespace
} // namespace palvo::test
