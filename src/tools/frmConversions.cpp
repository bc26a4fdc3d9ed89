/*
 * Builds the converter window from the unit table and carries values between its boxes and the
 * stored unit values. Enter in a box hands its text to convertUnit; on success all boxes are
 * rewritten from the stored values, otherwise the boxes of that tab go to their zero figures.
 * Copying takes the stored values of the tab in front, not the text in its boxes. A filter on the
 * mouse moves shows each control's hint in the status bar.
 */
#include "tools/frmConversions.h"

#include "common/MainWindow.h"
#include "common/TitleBoxes.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Units.h"
#include "platform/vb/vb.h"

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace palvo {

// The reference lets a caller assign another writer, which then serves the later copies of the
// whole program.
std::function<bool(const QString&)>& clipboardWriter()
{
    static std::function<bool(const QString&)> writer = [](const QString& text) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return false;
        clipboard->setText(text);
        // Qt reports no failure: what reads back tells.
        return clipboard->text() == text;
    };
    return writer;
}

frmConversions::frmConversions()
{
    setObjectName(QStringLiteral("frmConversions"));
    setCaption(QStringLiteral("Conversions"));
    // Enter converts in the unit boxes, so it must not also move the focus.
    setEnterMovesFocus(false);
    createHeader(QStringLiteral("Conversion House"));
    QFont headerFont = lblHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() + 4);
    lblHeader->setFont(headerFont);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // In the order of UnitTab: its number picks the page for a box, and Command2_Click turns the
    // page's index back into a UnitTab.
    const char* captions[] = {"&Distance", "T&emperature", "&Time", "Mass", "&Volume", "&Area"};
    std::array<QGridLayout*, 6> grids{};
    for (int t = 0; t < 6; ++t) {
        auto* page = new QWidget(SSTab1);
        grids[size_t(t)] = new QGridLayout(page);
        SSTab1->addTab(page, QString::fromLatin1(captions[t]));
    }
    for (int i = 0; i < kUnitCount; ++i) {
        const UnitInfo& info = unitInfo(Unit(i));
        QWidget* page = SSTab1->widget(int(info.tab));
        auto* label = new QLabel(QString::fromUtf8(info.label), page);
        auto* edit = new QLineEdit(page);
        const QString name = QString::fromLatin1(info.box);
        edit->setObjectName(name);
        label->setObjectName(QStringLiteral("lbl") + name);
        // A table column takes two grid columns, label and box: column 1 puts the label in 2 and
        // the box in 3.
        grids[size_t(info.tab)]->addWidget(label, info.row, info.column * 2);
        grids[size_t(info.tab)]->addWidget(edit, info.row, info.column * 2 + 1);
        boxes_[size_t(i)] = edit;
        hint(edit, QStringLiteral("Type in a number in the ") + QString::fromUtf8(info.hint)
                       + QStringLiteral(" box and press enter."));
        const Unit u = Unit(i);
        hooks(edit).KeyDown = [this, u](int& KeyCode, int) {
            if (KeyCode == vb::vbKeyReturn)
                convert(u);
        };
    }
    // Table rows go up to 3, so the empty row 4 takes the spare height and keeps the boxes at the
    // top.
    for (QGridLayout* g : grids)
        g->setRowStretch(4, 1);
    SSTab1->setCurrentIndex(int(UnitTab::Mass));

    Command2 = new controls::DrawnButton(QStringLiteral("Copy &Results To Clipboard"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new controls::DrawnButton(QStringLiteral("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addWidget(SSTab1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addStretch();
    buttons->addWidget(Command1);
    for (controls::DrawnButton* b : {Command2, Command1})
        b->setMinimumSize(forms::twipsToPixels(2400), forms::twipsToPixels(420));
    layout->addLayout(buttons);
    layout->addWidget(StatusBar);
    layout->setContentsMargins(6, 6, 6, 0);
    setFixedSize(forms::twipsToPixels(8400), forms::twipsToPixels(5200));

    hint(Command2, QStringLiteral("Copies the results to the clipboard, for use in word processors"));
    hint(Command1, QStringLiteral("Quits conversions"));
    // An empty hint clears the line when the mouse leaves a control for the bare window.
    hint(this, QString());
    hint(StatusBar, QStringLiteral("This Status Bar Tells You What Everything in Conversions Does"));
    hint(SSTab1->tabBar(), QString());

    hooks(Command1).Click = [this] { Command1_Click(); };
    hooks(Command2).Click = [this] { Command2_Click(); };
    // Waits for the event loop, so that it runs after the constructor is over.
    QTimer::singleShot(0, this, [this] { useDialogTitleBar(this, true); });
}

void frmConversions::hint(QWidget* w, const QString& text)
{
    hints_.insert(w, text);
    // Without tracking, Qt sends moves only while a button is held down.
    w->setMouseTracking(true);
    w->installEventFilter(this);
}

bool frmConversions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (const auto it = hints_.constFind(watched); it != hints_.cend())
            StatusBar->showMessage(*it);
        // The status bar does nothing with the move: taken here, it does not
        // go on to the window's surface, whose hint is empty.
        if (watched == StatusBar)
            return true;
    }
    // The window is watched by its own filter for its hint; its events stop here and do not go to
    // the base class's filter.
    if (watched == this)
        return false;
    return forms::Form::eventFilter(watched, event);
}

void frmConversions::Form_Activate() { RegMDIChild(this); }

void frmConversions::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode == vb::vbKeyEscape) {   // the cancel button
        KeyCode = 0;
        Command1->click();
    }
}

void frmConversions::ShowUnitValues()
{
    // Covers all tabs, so text typed in another box without Enter is replaced too.
    for (int i = 0; i < kUnitCount; ++i)
        boxes_[size_t(i)]->setText(currencyText(unitValue(Unit(i))));
}

void frmConversions::convert(Unit u)
{
    // False stands both for text that is no number and for a result out of range.
    if (convertUnit(u, box(u)->text()))
        ShowUnitValues();
    else
        fallback(unitInfo(u).tab);
}

// Changes only the boxes. The stored values stay, and the next conversion that succeeds shows them
// again.
void frmConversions::fallback(UnitTab tab)
{
    for (int i = 0; i < kUnitCount; ++i) {
        const Unit u = Unit(i);
        // 32 Fahrenheit is 0 centigrade, so the temperature boxes still agree.
        if (unitInfo(u).tab == tab)
            boxes_[size_t(i)]->setText(u == Unit::Faren ? QStringLiteral("32") : QStringLiteral("0"));
    }
}

void frmConversions::Command1_Click()
{
    StatusBar->showMessage(QStringLiteral("Exiting..."));
    Unload();
}

void frmConversions::Command2_Click()
{
    StatusBar->showMessage(QStringLiteral("Copying to clipboard..."));
    if (clipboardWriter()(copyBlock(UnitTab(SSTab1->currentIndex())))) {
        StatusBar->clearMessage();
        return;
    }
    forms::dialogs().MsgBox(QStringLiteral("The clipboard could not be written to"), vb::vbOKOnly);
    StatusBar->showMessage(QStringLiteral("Data not copied to clipboard..."));
}

} // namespace palvo
