// The navigation pane repaints itself whole at every pointer change, so a
// paint must stay far under a frame. A 250 x 700 pane with 40 items, 8 big
// and 32 small, in each pointer state; "ratio" sets a paint against one
// QPainter pass drawing the same bands and cells as gradients on a QImage,
// measured in the same run. And a mouse move over it: hit test and repaint.
//
// The menu handler: 300 items built and laid out (the pane builds its item
// menu afresh each time it opens), and one key press through the
// accelerator hook with 20 handlers registered (every key of the program
// passes it).
#include "BenchSupport.h"
#include "controls/navpane/DEZI_MenuHandler.h"
#include "controls/navpane/ZodEdadoru.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <vector>

using namespace palvo;
using namespace palvo::controls::navpane;

namespace {

struct PaneHost {
    QWidget host;
    ZodEdadoru* pane = nullptr;

    PaneHost()
    {
        host.resize(260, 710);
        pane = new ZodEdadoru(&host);
        pane->setGeometry(0, 0, 250, 700);
        QFont header = QApplication::font();
        header.setPixelSize(12);
        pane->setHeaderFont(header);
        for (int i = 0; i < 40; ++i) {
            QPixmap icon(32, 32);
            icon.fill(QColor::fromHsv(i * 9, 200, 220));
            pane->ZodEdadoruItems().Add(QStringLiteral("Item number %1").arg(i), QStringLiteral("k%1").arg(i),
                                        NavPicture{icon, 3});
        }
        host.show();
        QCoreApplication::processEvents();
        pane->setVisibleItems(8);
        pane->SetPaneValue(QStringLiteral("k2"));
    }
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton, Qt::MouseButtons held = {})
    {
        QMouseEvent e(type, QPointF(at), QPointF(pane->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(pane, &e);
    }
    // The centre of an item's cell.
    QPoint on(int position) const
    {
        const EDItem* item = pane->ZodEdadoruItems().Item(position);
        return {(item->ItemRectLeft() + item->ItemRectRight()) / 2,
                (item->ItemRectTop() + item->ItemRectBottom()) / 2 / kTwipsPerPixel};
    }
};

enum PointerState { Outside, HoverBig, PressedBig, PressedSelected, HoverSmall, OverMenuButton, Dragging, StateCount };

const char* nameOf(int s)
{
    static const char* names[] = {"outside", "hover big", "pressed big", "pressed selected",
                                  "hover small", "menu button", "dragging"};
    return names[s];
}

void setState(PaneHost& h, PointerState s)
{
    switch (s) {
    case Outside: h.send(QEvent::MouseMove, {100, 100}); break;
    case HoverBig: h.send(QEvent::MouseMove, h.on(1)); break;
    case PressedBig:
        h.send(QEvent::MouseMove, h.on(1));
        h.send(QEvent::MouseButtonPress, h.on(1), Qt::LeftButton, Qt::LeftButton);
        break;
    case PressedSelected:
        h.send(QEvent::MouseMove, h.on(3));
        h.send(QEvent::MouseButtonPress, h.on(3), Qt::LeftButton, Qt::LeftButton);
        break;
    case HoverSmall: h.send(QEvent::MouseMove, h.on(10)); break;
    case OverMenuButton: h.send(QEvent::MouseMove, {242, 690}); break;
    case Dragging: {
        const QPoint grip(100, h.pane->SplitterTop() - 5);
        h.send(QEvent::MouseMove, grip);
        h.send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        h.send(QEvent::MouseMove, h.on(2), Qt::NoButton, Qt::LeftButton);
        break;
    }
    default: break;
    }
}

void gradient(QPainter& p, const QRect& r, QColor a, QColor b)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(r, g);
}

// One QPainter pass of the same bands and cells: background and outline,
// header, toolbar row, grip, the drawn cells with their pictures, the menu
// button.
double referencePassMs(const PaneHost& h)
{
    const ZodEdadoru& pane = *h.pane;
    QImage image(250, 700, QImage::Format_RGB32);
    QPixmap icon(32, 32);
    icon.fill(Qt::darkCyan);
    const QColor from(200, 220, 240), to(120, 150, 200), border(60, 60, 90);
    std::vector<QRect> cells;
    for (const auto& item : pane.ZodEdadoruItems())
        if (item->ItemRectRight() > item->ItemRectLeft() && !(item->ItemState() && item->ItemRectRight() >= 235))
            cells.emplace_back(QPoint(item->ItemRectLeft(), item->ItemRectTop() / kTwipsPerPixel + 1),
                               QPoint(item->ItemRectRight() - 1, item->ItemRectBottom() / kTwipsPerPixel));
    std::vector<double> runs;
    for (int run = 0; run < 15; ++run)
        runs.push_back(palvo::bench::timedMs([&] {
            QPainter p(&image);
            p.setPen(border);
            p.fillRect(image.rect(), QColor(236, 233, 216));
            p.drawRect(0, 0, 249, 699);
            gradient(p, QRect(1, 1, 248, 24), from, to);
            gradient(p, QRect(1, 669, 248, 30), from, to);
            gradient(p, QRect(0, pane.SplitterTop() - 7, 250, 9), from, to);
            for (const QRect& r : cells) {
                gradient(p, r, from, to);
                p.drawRect(r.adjusted(0, -1, 0, 0));
                const int size = r.width() > 30 ? 24 : 16;
                p.drawPixmap(QRect(r.left() + 3, r.top() + 3, size, size), icon);
                if (r.width() > 30)
                    p.drawText(r.adjusted(35, 0, -5, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Item"));
            }
            gradient(p, QRect(235, 671, 14, 28), from, to);
            p.end();
            benchmark::DoNotOptimize(image.constBits());
        }));
    return palvo::bench::medianOf(runs);
}

void BM_DrawPane(benchmark::State& state)
{
    PaneHost h;
    const auto s = PointerState(state.range(0));
    setState(h, s);
    state.SetLabel(nameOf(int(s)));
    const double refMs = referencePassMs(h);
    double total = 0;
    for (auto _ : state) {
        total += palvo::bench::timedMs([&] { h.pane->DrawPane(); });
        benchmark::DoNotOptimize(h.pane->memDC().image().constBits());
    }
    const double ms = total / double(state.iterations());
    state.counters["ms"] = ms;
    state.counters["ref_ms"] = refMs;
    state.counters["ratio"] = ms / refMs;
}
BENCHMARK(BM_DrawPane)->DenseRange(0, StateCount - 1)->Unit(benchmark::kMicrosecond);

// The pointer going from one big button to the next: each move finds a new
// item under it, raises HoverItem and repaints.
void BM_MouseMove(benchmark::State& state)
{
    PaneHost h;
    const QPoint a = h.on(4), b = h.on(5);
    bool onA = false;
    for (auto _ : state) {
        h.send(QEvent::MouseMove, onA ? b : a);
        onA = !onA;
    }
}
BENCHMARK(BM_MouseMove)->Unit(benchmark::kMicrosecond);

// --- The menu handler ------------------------------------------------------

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
