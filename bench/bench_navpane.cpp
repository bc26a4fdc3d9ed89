// The navigation pane family's hot paths: a menu handler of 300 items built
// and laid out (the pane builds its item menu afresh each time it opens), and
// one key press through the accelerator hook with 20 handlers registered
// (every key of the program passes it).
#include "BenchSupport.h"
#include "controls/navpane/DEZI_MenuHandler.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include <memory>
#include <vector>

using namespace palvo;
using controls::navpane::DEZI_MenuHandler;
using controls::navpane::NavPicture;

namespace {

NavPicture icon16()
{
    QPixmap px(16, 16);
    px.fill(Qt::darkCyan);
    return NavPicture{px, 3};
}

// A handler made, given 300 items (30 groups of a head and nine entries, a
// separator, accelerators and pictures among them) and its menus measured.
void BM_MenuHandler300Items(benchmark::State& state)
{
    QWidget owner;
    const NavPicture picture = icon16();
    for (auto _ : state) {
        DEZI_MenuHandler h;
        h.setDrawStyle(state.range(0));
        h.CreateFromNothing(&owner);
        for (int g = 0; g < 30; ++g) {
            const long head = h.AddItem(0, QStringLiteral("Group &%1").arg(g), {}, {}, QStringLiteral("g%1").arg(g));
            for (int i = 0; i < 9; ++i) {
                const QVariant accel = i == 0 ? QVariant(QStringLiteral("Ctrl+F%1").arg(g % 12 + 1)) : QVariant();
                h.AddItem(head, i == 4 ? QStringLiteral("-") : QStringLiteral("Entry %1.%2").arg(g).arg(i), accel, {},
                          QStringLiteral("e%1_%2").arg(g).arg(i), i != 7, i == 2, 2, i % 3 == 0 ? picture : NavPicture{});
            }
        }
        // Measured as the menus lay themselves out.
        QMenu* root = h.handle();
        int height = root->sizeHint().height();
        for (QAction* a : root->actions())
            height += a->menu()->sizeHint().height();
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_MenuHandler300Items)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// One key press and release through the hook, offered to all 20 handlers
// (none takes it), each with ten accelerators and its window active.
void BM_KeyThroughHook20Handlers(benchmark::State& state)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    std::vector<std::unique_ptr<DEZI_MenuHandler>> handlers;
    for (int n = 0; n < 20; ++n) {
        auto h = std::make_unique<DEZI_MenuHandler>();
        h->CreateFromNothing(&window);
        h->sethWndKeyOwner(&window);
        for (int i = 0; i < 10; ++i)
            h->AddItem(0, QStringLiteral("Item %1").arg(i), QStringLiteral("Ctrl+Shift+F%1").arg(i + 1));
        handlers.push_back(std::move(h));
    }
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier);
        QApplication::sendEvent(&window, &press);
        QApplication::sendEvent(&window, &release);
    }
    state.counters["active"] = QApplication::activeWindow() == &window ? 1 : 0;
}
BENCHMARK(BM_KeyThroughHook20Handlers)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return palvo::bench::runBenchmarks(argc, argv);
}
