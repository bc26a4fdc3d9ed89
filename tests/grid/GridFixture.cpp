/*
 * Sets up the grid that each grid test works on and turns its signals into lines of text. SetUp
 * puts a grid of fixed size into a shown host widget and wraps it in an access object; columns and
 * rows then fill it through its public methods, and column reads the shown texts back. A
 * GridEvents object connects itself to a grid when constructed, and from then on writes each
 * signal's name and arguments to its log in the order raised. Paint passes go to a counter
 * instead, so they do not disturb that order.
 */
#include "GridFixture.h"

#include "grid/ZeroDaveToolTip.h"

#include <QFontMetrics>

namespace palvo::controls {

// The text is measured with the grid's own font, so the width is in pixels of that font.
QString ZeroDaveTestAccess::fit(const QString& text, int width, int max) const
{
    return g_.FitTextWithEllipsis(text, width, max, QFontMetrics(g_.Prop.Font));
}

QString ZeroDaveTestAccess::toolTip(int row, int position)
{
    // The tip is asked for directly, without the wait that a resting pointer would need. A hidden
    // tip and a shown tip without text both give an empty string.
    g_.DisplayCellToolTip(row, position);
    return g_.picToolTip->isVisible() ? g_.picToolTip->text() : QString();
}

// The connections hold a pointer to this object and have no receiver that Qt could watch, so it
// must stay in place and alive while the grid raises signals.
GridEvents::GridEvents(ZeroDave& g)
{
    // Each handler keeps its own copy of this small function, but the copies all append to the one
    // log.
    auto add = [this](const QString& s) { log << s; };
    QObject::connect(&g, &ZeroDave::RowCountChanged, [add] { add(QStringLiteral("RowCountChanged")); });
    QObject::connect(&g, &ZeroDave::SelectionChanged, [add] { add(QStringLiteral("SelectionChanged")); });
    QObject::connect(&g, &ZeroDave::RowColChanged, [add] { add(QStringLiteral("RowColChanged")); });
    QObject::connect(&g, &ZeroDave::Scroll, [add] { add(QStringLiteral("Scroll")); });
    QObject::connect(&g, &ZeroDave::SortComplete, [add] { add(QStringLiteral("SortComplete")); });
    QObject::connect(&g, &ZeroDave::Click, [add] { add(QStringLiteral("Click")); });
    QObject::connect(&g, &ZeroDave::DblClick, [add] { add(QStringLiteral("DblClick")); });
    QObject::connect(&g, &ZeroDave::ColumnOrderChanged, [add](int to, int from) { add(QStringLiteral("ColumnOrderChanged %1 %2").arg(to).arg(from)); });
    QObject::connect(&g, &ZeroDave::ColumnClick, [add](int c) { add(QStringLiteral("ColumnClick %1").arg(c)); });
    QObject::connect(&g, &ZeroDave::ColumnSizeChanged, [add](int c, int m) { add(QStringLiteral("ColumnSizeChanged %1 %2").arg(c).arg(m)); });
    // Arguments taken by reference are ones a handler may change for the grid. They are only read
    // here, so recording does not alter what the grid does. A click on row 2, column 1 with no
    // shift state is logged as "CellClick 2 1 0".
    QObject::connect(&g, &ZeroDave::CellClick, [add](int r, int c, int& s) { add(QStringLiteral("CellClick %1 %2 %3").arg(r).arg(c).arg(s)); });
    QObject::connect(&g, &ZeroDave::CellHandClick, [add](int r, int c, int& s) { add(QStringLiteral("CellHandClick %1 %2 %3").arg(r).arg(c).arg(s)); });
    QObject::connect(&g, &ZeroDave::CellImageClick, [add](int r, int c) { add(QStringLiteral("CellImageClick %1 %2").arg(r).arg(c)); });
    QObject::connect(&g, &ZeroDave::CellButtonClick, [add](int r, int c) { add(QStringLiteral("CellButtonClick %1 %2").arg(r).arg(c)); });
    QObject::connect(&g, &ZeroDave::RowCheckChanged, [add](int r) { add(QStringLiteral("RowCheckChanged %1").arg(r)); });
    // The coordinates are left out, so a test can compare the line without knowing the exact
    // pixel.
    QObject::connect(&g, &ZeroDave::MouseDown, [add](int& b, int& s, float&, float&) { add(QStringLiteral("MouseDown %1 %2").arg(b).arg(s)); });
    QObject::connect(&g, &ZeroDave::MouseUp, [add](int& b, int& s, float&, float&) { add(QStringLiteral("MouseUp %1 %2").arg(b).arg(s)); });
    QObject::connect(&g, &ZeroDave::KeyDown, [add](int& k, int& s) { add(QStringLiteral("KeyDown %1 %2").arg(k).arg(s)); });
    QObject::connect(&g, &ZeroDave::KeyPress, [add](int& k) { add(QStringLiteral("KeyPress %1").arg(k)); });
    QObject::connect(&g, &ZeroDave::BeforeEdit, [add](int r, int c, bool&) { add(QStringLiteral("BeforeEdit %1 %2").arg(r).arg(c)); });
    QObject::connect(&g, &ZeroDave::AfterEdit, [add](int r, int c, QString& v, bool&) { add(QStringLiteral("AfterEdit %1 %2 %3").arg(r).arg(c).arg(v)); });
    QObject::connect(&g, &ZeroDave::BeforeDelete, [add](int r, bool&) { add(QStringLiteral("BeforeDelete %1").arg(r)); });
    QObject::connect(&g, &ZeroDave::AfterDelete, [add] { add(QStringLiteral("AfterDelete")); });
    QObject::connect(&g, &ZeroDave::BeforeInsert, [add](int r, bool&) { add(QStringLiteral("BeforeInsert %1").arg(r)); });
    QObject::connect(&g, &ZeroDave::AfterInsert, [add](int r) { add(QStringLiteral("AfterInsert %1").arg(r)); });
    // This is counted and not logged, so that a repaint cannot become the last entry of the log.
    QObject::connect(&g, &ZeroDave::RequestRowData, [this](int) { ++paints; });
}

// Matching by prefix lets a test leave the arguments out: "CellClick" counts the clicks on all
// cells, "CellClick 2" those on row 2, but also on rows 20 to 29.
int GridEvents::count(const QString& prefix) const
{
    int n = 0;
    for (const QString& s : log)
        if (s.startsWith(prefix))
            ++n;
    return n;
}

void GridTest::SetUp()
{
    host = std::make_unique<QWidget>();
    host->resize(420, 320);
    // The host is the parent and deletes the grid, so g must not be deleted separately.
    g = new ZeroDave(host.get());
    g->setGeometry(0, 0, 400, 300);
    host->show();
    a = std::make_unique<ZeroDaveTestAccess>(*g);
}

void GridTest::TearDown()
{
    // The access object holds a reference to the grid, so it goes before the host, which takes the
    // grid with it. After this g points to nothing usable.
    a.reset();
    host.reset();
}

void GridTest::columns(const QStringList& captions, int dataType)
{
    // The 4 is the alignment given to the cells of the new column.
    for (const QString& c : captions)
        g->AddColumn(c, 1500, 4, dataType);
}

void GridTest::rows(const QStringList& lines)
{
    // Each line passes through AddRow, so a tab in it starts the next cell.
    for (const QString& l : lines)
        g->AddRow(l);
}

QStringList GridTest::column(int col) const
{
    // Rows are read by the index at which they are shown, so after a sort the list is in sorted
    // order.
    QStringList out;
    for (int r = 0; r < g->Rows(); ++r)
        out << g->CellText(r, col);
    return out;
}

} // namespace palvo::controls
