// The drawn button's redraw in each style and state, and the main window's
// tab strip rebuilt for its full 101 windows: both happen as the user moves
// the pointer or switches windows, so they must stay far under a frame.
#include "BenchSupport.h"
#include "controls/button/DrawnButton.h"
#include "shell/MdiMain.h"

#include "platform/forms/Form.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>

using namespace palvo;

namespace {

enum State { Rest, Hovered, Pressed, Checked, Focused, Disabled, StateCount };

void setState(controls::DrawnButton& b, State s)
{
    const QPointF at(5, 5);
    if (s == Hovered || s == Pressed) {
        QEnterEvent enter(at, at, b.mapToGlobal(at));
        QApplication::sendEvent(&b, &enter);
    }
    if (s == Pressed) {
        QMouseEvent press(QEvent::MouseButtonPress, at, b.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&b, &press);
    }
    if (s == Checked) {
        b.setMode(1);
        b.setValue(true);
    }
    if (s == Focused)
        b.setFocus();
    if (s == Disabled)
        b.setEnabled(false);
}

// One redraw of a 120 x 30 button with a caption, per style (the argument)
// and state (cycled; the time is the mean over the states).
void BM_ButtonRedraw(benchmark::State& state)
{
    QWidget host;
    host.resize(200, 60);
    host.show();
    std::vector<std::unique_ptr<controls::DrawnButton>> buttons;
    for (int s = 0; s < StateCount; ++s) {
        auto b = std::make_unique<controls::DrawnButton>(QStringLiteral("&Save Voucher"), &host);
        b->setGeometry(10, 10, 120, 30);
        b->setButtonStyle(int(state.range(0)));
        b->setCaptionStyle(2);
        b->setBackColor(0xF3F3ED);
        setState(*b, State(s));
        buttons.push_back(std::move(b));
    }
    size_t i = 0;
    for (auto _ : state) {
        buttons[i]->Refresh();
        benchmark::DoNotOptimize(buttons[i]->face().constBits());
        i = (i + 1) % buttons.size();
    }
}
BENCHMARK(BM_ButtonRedraw)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

class Window : public forms::Form {
public:
    explicit Window(int n)
    {
        createHeader(QStringLiteral("WINDOW %1").arg(n));
    }
};

// The strip rebuilt for 101 open windows as one of them becomes active.
void BM_TabStripRebuild101(benchmark::State& state)
{
    auto* main = new MdiMain;
    main->resize(1000, 680);
    main->show();
    QList<forms::Form*> windows;
    for (int n = 0; n < 101; ++n) {
        auto* w = new Window(n);
        w->Show();
        windows << w;
    }
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        main->RegMDIChild(windows[i]);
        i = (i + 1) % windows.size();
    }
    state.counters["tabs"] = double(main->cmdOpenForms().size());
    for (forms::Form* w : windows)
        w->Unload();
    delete main;
}
BENCHMARK(BM_TabStripRebuild101)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return palvo::bench::runBenchmarks(argc, argv);
}
