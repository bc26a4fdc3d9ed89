// The grid's life, its control-wide settings and their store, the repaint
// switch and the colour sets.

#include "grid/ZeroDave.h"

#include "grid/GridImageList.h"
#include "grid/ZeroDaveToolTip.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

#include <cmath>

namespace palvo::controls {

ZeroDave::ZeroDave(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // Initialize.
    IsEnglishLanguage = GetInfo(0x1001) == QLatin1String("English");
    // As a child of the viewport the edit box is placed in viewport coordinates and is deleted by
    // Qt along with it. The event filter lets the grid see its events before the box does.
    EditBox = new QLineEdit(viewport());
    EditBox->setObjectName(QStringLiteral("txtEdit"));
    EditBox->setFrame(false);
    EditBox->hide();
    EditBox->installEventFilter(this);
    picToolTip = new GridToolTip(this);
    ColumnOrder.assign(1, 0);

    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // Qt does not clear the background of an opaque widget, so painting has to cover the whole
    // area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(true);
    // Both bars share one handler and pass their orientation along. The end of a slider drag
    // arrives through a separate signal and goes straight to HandleScrollCode.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int a) { OnScrollAction(SB_HORZ, a); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int a) { OnScrollAction(SB_VERT, a); });
    connect(horizontalScrollBar(), &QAbstractSlider::sliderReleased, this, [this] { HandleScrollCode(SB_HORZ, 8, 0); });
    connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this, [this] { HandleScrollCode(SB_VERT, 8, 0); });
    // The scroll timer repeats, 40 steps a second while it runs; the tool tip timer fires once,
    // 1.5 seconds after its last start.
    AutoScrollTimer.setInterval(25);
    connect(&AutoScrollTimer, &QTimer::timeout, this, [this] { AutoScrollStep(); });
    ToolTipTimer.setSingleShot(true);
    ToolTipTimer.setInterval(1500);
    connect(&ToolTipTimer, &QTimer::timeout, this, [this] { ShowCellToolTip(); });

    // Writing the fresh settings and reading them back sends a new grid through the same path as a
    // stored one. Each key that is read is also written, so the fallbacks in ReadProperties do not
    // shape a new grid: its defaults come from Settings and from InitProperties.
    InitProperties();
    // There is no designer: a grid is always at run time.
    ReadProperties(WriteProperties());
}

ZeroDave::~ZeroDave()
{
    // Terminate: no pass may start while the grid goes.
    PaintInProgress = true;
    PaintEnabled = false;
    RedrawSetting = false;
    AutoScrollTimer.stop();
    ToolTipTimer.stop();
    // A column's bound control is not deleted here. One that is still in use for editing is
    // hidden, so that it does not stay on screen after the grid.
    for (ColumnRecord& col : ColumnTable)
        if (col.BoundControl && EditingControl == col.BoundControl)
            col.BoundControl->hide();
    delete picToolTip;
    picToolTip = nullptr;
}

void ZeroDave::Notify(const char* key)
{
    emit PropertyChanged(QString::fromLatin1(key));
}

void ZeroDave::InitProperties()
{
    QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    Prop = Settings();
    Prop.Font = ambient;
    Prop.FontHeader = ambient;
    // Painting starts switched off. SetPaintEnabled(true) cannot raise PaintEnabled while
    // RedrawSetting is false, so a new grid waits for setRedraw(true).
    PaintEnabled = false;
    RedrawSetting = false;
    EnabledSetting = true;
    DefaultRowHeight = 0;
    Prop.ThemeCustomColorFrom = TranslateOleColor(0x00404080L);
    Prop.ThemeCustomColorTo = TranslateOleColor(0x00C0E0FFL);
    Prop.ThemeColor = 6;
    ApplyThemeColors();
    setFrameShape(Prop.BorderStyle == 1 ? QFrame::Box : QFrame::NoFrame);
}

namespace {

// The fallback serves a missing key. A key whose value does not convert gives QVariant's false, 0
// or empty string instead; Font alone checks first whether the value can convert. The map is held
// by reference and must outlive the reader.
struct Reader {
    const QVariantMap& store;
    bool Bool(const char* key, bool def) const
    {
        const auto it = store.find(QLatin1String(key));
        return it == store.end() ? def : it->toBool();
    }
    long Long(const char* key, long def) const
    {
        const auto it = store.find(QLatin1String(key));
        return it == store.end() ? def : long(it->toLongLong());
    }
    QString String(const char* key, const QString& def) const
    {
        const auto it = store.find(QLatin1String(key));
        return it == store.end() ? def : it->toString();
    }
    QFont Font(const char* key, const QFont& def) const
    {
        const auto it = store.find(QLatin1String(key));
        return it == store.end() || !it->canConvert<QFont>() ? def : it->value<QFont>();
    }
};

} // namespace

// Fills Prop directly instead of going through the setters, so no PropertyChanged is sent for each
// value and the links between settings, such as drag switching swap off, are not applied to what
// the store holds.
void ZeroDave::ReadProperties(const QVariantMap& store)
{
    const Reader r{store};
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    Settings& p = Prop;
    p.ApplySelectionToImages = r.Bool("ApplySelectionToImages", false);
    // Values with 0x80 in the top byte are system colour codes. They are kept in that form and
    // resolved through TranslateOleColor when a real colour is needed.
    p.BackColor = r.Long("BackColor", 0x80000005L);
    p.BackColorBkg = r.Long("BackColorBkg", 0x8000000CL);
    p.BackColorEdit = r.Long("BackColorEdit", 0x80000018L);
    p.BackColorSel = r.Long("BackColorSel", 0x8000000DL);
    p.ForeColor = r.Long("ForeColor", 0x80000008L);
    p.ForeColorEdit = r.Long("ForeColorEdit", 0x80000017L);
    p.ForeColorHdr = r.Long("ForeColorHdr", 0x80000008L);
    p.ForeColorSel = r.Long("ForeColorSel", 0x8000000EL);
    // Several keys differ from their fields, among them ShowColumnHeaders, FullRowSelect,
    // HideSelection, HotHeaderTracking and Editable. A key changed here but not in WriteProperties
    // makes the setting drop to its fallback without any error.
    p.ColumnHeaders = r.Bool("ShowColumnHeaders", true);
    p.CenterRowImage = r.Bool("CenterRowImage", true);
    p.ScrollBars = int(r.Long("ScrollBars", 2));
    p.MinVerticalOffset = int(r.Long("MinVerticalOffset", 2));
    p.BackColorEvenRows = r.Long("BackColorEvenRows", 0x00EDEBE0L);
    p.BackColorEvenRowsEnabled = r.Bool("BackColorEvenRowsEnabled", true);
    p.GridColor = r.Long("GridColor", 0x00C0C0C0L);
    p.CellProgressBarColor = r.Long("ProgressBarColor", 0x008080FFL);
    p.AlphaBlendSelection = r.Bool("AlphaBlendSelection", false);
    p.BorderStyle = int(r.Long("BorderStyle", 1));
    p.DisplayEllipsis = r.Bool("DisplayEllipsis", true);
    p.FocusRectColor = r.Long("FocusRectColor", 0x0000FFFFL);
    p.FocusRectMode = int(r.Long("FocusRectMode", 0));
    p.FocusRectStyle = int(r.Long("FocusRectStyle", 1));
    // The sign is dropped, so a stored -1 loads as 1; MultiSelect below is treated the same way.
    p.GridLines = std::abs(int(r.Long("GridLines", 1)));
    p.GridLineWidth = int(r.Long("GridLineWidth", 1));
    p.ThemeColor = int(r.Long("ThemeColor", 6));
    p.ThemeStyle = int(r.Long("ThemeStyle", 2));
    p.ColumnHeaderSmall = r.Bool("ColumnHeaderSmall", false);
    p.ThemeCustomColorFrom = r.Long("CustomColorFrom", TranslateOleColor(0x00404080L));
    p.ThemeCustomColorTo = r.Long("CustomColorTo", TranslateOleColor(0x00C0E0FFL));
    p.ColumnHeaderLines = int(r.Long("ColumnHeaderLines", 1));
    p.Caption = r.String("Caption", QString());
    p.CaptionAlignment = int(r.Long("CaptionAlignment", 5));
    p.Appearance = int(r.Long("Appearance", 1));
    p.ScrollBarStyle = int(r.Long("ScrollBarStyle", 0));
    p.TotalsLineShow = r.Bool("TotalsLineShow", false);
    p.FocusRowHighlightKeepTextForecolor = r.Bool("FocusRowHighlightKeepTextForecolor", false);
    p.ShowRowNumbers = r.Bool("ShowRowNumbers", false);
    p.ShowRowNumbersVary = r.Bool("ShowRowNumbersVary", true);
    p.AllowColumnResizing = r.Bool("AllowColumnResizing", false);
    p.AllowRowResizing = r.Bool("AllowRowResizing", false);
    p.AllowWordWrap = r.Bool("AllowWordWrap", false);
    p.RowCheckBoxes = r.Bool("Checkboxes", false);
    p.AllowColumnDrag = r.Bool("ColumnDrag", false);
    p.AllowColumnSwap = r.Bool("ColumnSwap", false);
    p.AllowColumnSort = r.Bool("ColumnSort", false);
    p.AllowEdit = r.Bool("Editable", false);
    p.AllowDelete = r.Bool("AllowDelete", false);
    p.AllowInsert = r.Bool("AllowInsert", false);
    p.EditTrigger = int(r.Long("EditTrigger", 52));
    p.EditMove = int(r.Long("EditMove", 0));
    p.FocusRowHighlight = r.Bool("FullRowSelect", true);
    p.FocusRowHighlightStyle = int(r.Long("FocusRowHighlightStyle", 0));
    p.FocusRectHide = r.Bool("HideSelection", false);
    p.AllowColumnHover = r.Bool("HotHeaderTracking", true);
    p.MultiSelect = std::abs(int(r.Long("MultiSelect", 0)));
    p.ScrollTrack = r.Bool("ScrollTrack", true);
    p.AutoToolTips = r.Bool("AutoToolTips", true);
    // "Enabled" is written twice under one key; both reads give what the store kept.
    const bool enabled = r.Bool("Enabled", true);
    setEnabled(enabled);
    p.FreezeAtCol = int(r.Long("FreezeAtCol", -1));
    p.CacheIncrement = int(r.Long("CacheIncrement", 10));
    if (p.CacheIncrement < 0)
        p.CacheIncrement = 10;
    EnabledSetting = enabled;
    p.MaxLineCount = int(r.Long("MaxLineCount", 0));
    p.ScaleUnits = int(r.Long("ScaleUnits", 1));
    p.SearchColumn = int(r.Long("SearchColumn", 0));
    p.MinRowHeight = int(r.Long("MinRowHeight", 0));
    p.Font = r.Font("Font", ambient);
    // The qualified call reaches the base class version. The grid's own setFont would notify,
    // recalculate and draw in the middle of the load.
    QAbstractScrollArea::setFont(p.Font);
    // The fallback is the font just read, not the ambient one, so Font has to be read first.
    p.FontHeader = r.Font("FontHeader", p.Font);

    // This runs after the colours are read, so with ThemeColor 0 to 4 or 6 a built-in set replaces
    // the loaded background, text, selection, focus, grid and custom colours. With ThemeColor 5,
    // which has no set, they stay as stored.
    ApplyThemeColors();
    setFrameShape(p.BorderStyle == 1 ? QFrame::Box : QFrame::NoFrame);
    BaseFontBold = p.Font.bold();
    BaseFontItalic = p.Font.italic();
    BaseFontName = p.Font.family();
    Clear();
    CalcRowMetrics();
    // Run time: the scroll bars and the hand cursor.
    ScrollBarsAttached = true;
    setSBLargeChange(SB_HORZ, 5);
    setSBLargeChange(SB_VERT, 5);
    SetScrollMin(SB_VERT, 0);
    SetScrollMin(SB_HORZ, 0);
}

// Takes the control-wide settings alone; columns, rows and the current cell are not part of the
// map.
QVariantMap ZeroDave::WriteProperties() const
{
    const Settings& p = Prop;
    QVariantMap s;
    s[QStringLiteral("Font")] = p.Font;
    s[QStringLiteral("FontHeader")] = p.FontHeader;
    s[QStringLiteral("ApplySelectionToImages")] = p.ApplySelectionToImages;
    // Colours are widened to qlonglong because QVariant has no constructor for plain long, and
    // Reader::Long reads them back through toLongLong. Where long has 32 bits, 0x80000005 is
    // stored as a negative number and comes back with the same bits.
    s[QStringLiteral("BackColor")] = qlonglong(p.BackColor);
    s[QStringLiteral("BackColorBkg")] = qlonglong(p.BackColorBkg);
    s[QStringLiteral("BackColorEdit")] = qlonglong(p.BackColorEdit);
    s[QStringLiteral("BackColorSel")] = qlonglong(p.BackColorSel);
    s[QStringLiteral("ForeColor")] = qlonglong(p.ForeColor);
    s[QStringLiteral("ForeColorEdit")] = qlonglong(p.ForeColorEdit);
    s[QStringLiteral("ForeColorHdr")] = qlonglong(p.ForeColorHdr);
    s[QStringLiteral("ForeColorSel")] = qlonglong(p.ForeColorSel);
    s[QStringLiteral("BackColorEvenRows")] = qlonglong(p.BackColorEvenRows);
    s[QStringLiteral("BackColorEvenRowsEnabled")] = p.BackColorEvenRowsEnabled;
    s[QStringLiteral("CustomColorFrom")] = qlonglong(p.ThemeCustomColorFrom);
    s[QStringLiteral("CustomColorTo")] = qlonglong(p.ThemeCustomColorTo);
    s[QStringLiteral("GridColor")] = qlonglong(p.GridColor);
    s[QStringLiteral("ProgressBarColor")] = qlonglong(p.CellProgressBarColor);
    s[QStringLiteral("AlphaBlendSelection")] = p.AlphaBlendSelection;
    s[QStringLiteral("BorderStyle")] = p.BorderStyle;
    s[QStringLiteral("DisplayEllipsis")] = p.DisplayEllipsis;
    s[QStringLiteral("FocusRectMode")] = p.FocusRectMode;
    s[QStringLiteral("FocusRectColor")] = qlonglong(p.FocusRectColor);
    s[QStringLiteral("FocusRectStyle")] = p.FocusRectStyle;
    s[QStringLiteral("GridLines")] = p.GridLines;
    s[QStringLiteral("GridLineWidth")] = p.GridLineWidth;
    s[QStringLiteral("ThemeColor")] = p.ThemeColor;
    s[QStringLiteral("ThemeStyle")] = p.ThemeStyle;
    s[QStringLiteral("ShowColumnHeaders")] = p.ColumnHeaders;
    s[QStringLiteral("CenterRowImage")] = p.CenterRowImage;
    s[QStringLiteral("ScrollBars")] = p.ScrollBars;
    s[QStringLiteral("MinVerticalOffset")] = p.MinVerticalOffset;
    s[QStringLiteral("ColumnHeaderLines")] = p.ColumnHeaderLines;
    s[QStringLiteral("Caption")] = p.Caption;
    s[QStringLiteral("CaptionAlignment")] = p.CaptionAlignment;
    s[QStringLiteral("Appearance")] = p.Appearance;
    s[QStringLiteral("ColumnHeaderSmall")] = p.ColumnHeaderSmall;
    s[QStringLiteral("ScrollBarStyle")] = p.ScrollBarStyle;
    s[QStringLiteral("TotalsLineShow")] = p.TotalsLineShow;
    s[QStringLiteral("FocusRowHighlightKeepTextForecolor")] = p.FocusRowHighlightKeepTextForecolor;
    s[QStringLiteral("ShowRowNumbers")] = p.ShowRowNumbers;
    s[QStringLiteral("ShowRowNumbersVary")] = p.ShowRowNumbersVary;
    s[QStringLiteral("AllowColumnResizing")] = p.AllowColumnResizing;
    s[QStringLiteral("AllowRowResizing")] = p.AllowRowResizing;
    s[QStringLiteral("AllowWordWrap")] = p.AllowWordWrap;
    s[QStringLiteral("Checkboxes")] = p.RowCheckBoxes;
    s[QStringLiteral("ColumnSwap")] = p.AllowColumnSwap;
    s[QStringLiteral("ColumnDrag")] = p.AllowColumnDrag;
    s[QStringLiteral("ColumnSort")] = p.AllowColumnSort;
    s[QStringLiteral("Editable")] = p.AllowEdit;
    s[QStringLiteral("AllowDelete")] = p.AllowDelete;
    s[QStringLiteral("AllowInsert")] = p.AllowInsert;
    s[QStringLiteral("EditTrigger")] = p.EditTrigger;
    s[QStringLiteral("EditMove")] = p.EditMove;
    s[QStringLiteral("FullRowSelect")] = p.FocusRowHighlight;
    s[QStringLiteral("FocusRowHighlightStyle")] = p.FocusRowHighlightStyle;
    s[QStringLiteral("HideSelection")] = p.FocusRectHide;
    s[QStringLiteral("HotHeaderTracking")] = p.AllowColumnHover;
    s[QStringLiteral("MultiSelect")] = p.MultiSelect;
    s[QStringLiteral("ScrollTrack")] = p.ScrollTrack;
    s[QStringLiteral("AutoToolTips")] = p.AutoToolTips;
    // The window's enabled state, then EnabledSetting, under the one key: the later write is kept.
    s[QStringLiteral("Enabled")] = EnabledSetting;
    s[QStringLiteral("FreezeAtCol")] = p.FreezeAtCol;
    s[QStringLiteral("CacheIncrement")] = p.CacheIncrement;
    s[QStringLiteral("MaxLineCount")] = p.MaxLineCount;
    s[QStringLiteral("MinRowHeight")] = p.MinRowHeight;
    s[QStringLiteral("ScaleUnits")] = p.ScaleUnits;
    s[QStringLiteral("SearchColumn")] = p.SearchColumn;
    return s;
}

// --- The repaint switch ------------------------------------------------------

void ZeroDave::SetPaintEnabled(bool on)
{
    // Switching on goes no further than the last setRedraw allowed: after setRedraw(false), a call
    // with true still leaves painting off. Code that brackets its own work with this switch
    // therefore cannot end a caller's batch early.
    PaintEnabled = on ? RedrawSetting : false;
}

void ZeroDave::RefreshIfRedraw()
{
    // With painting off the work is marked, not lost. setRedraw(true) picks the marks up, so a
    // hundred changed settings cost one recalculation.
    if (PaintEnabled) {
        Refresh();
    } else {
        MetricsPending = true;
        ScrollBarsPending = true;
    }
}

// Unlike RefreshIfRedraw this has no condition: metrics and scroll bars are brought up to date
// even with painting off, and DrawGrid learns of the switch through its first argument.
void ZeroDave::Refresh()
{
    CalcRowMetrics();
    UpdateScrollBars();
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setRedraw(bool v)
{
    PaintEnabled = v;
    RedrawSetting = v;
    Notify("Redraw");
    if (v) {
        // These marks come from RefreshIfRedraw calls made while painting was off. The branch
        // below clears them when painting is switched off, so that each batch starts with none.
        if (ScrollBarsPending)
            UpdateScrollBars();
        if (MetricsPending) {
            CalcRowMetrics();
            DrawGrid(PaintEnabled, false);
        }
    } else {
        ScrollBarsPending = false;
        MetricsPending = false;
    }
    // The horizontal value is kept past the frozen columns: FreezeAtCol 2 gives a floor of 3, and
    // -1 gives a floor of 0.
    if (GetScrollValue(SB_HORZ) < Prop.FreezeAtCol + 1)
        SetScrollValue(SB_HORZ, Prop.FreezeAtCol + 1);
}

// --- Settings ----------------------------------------------------------------

void ZeroDave::setAllowColumnDrag(bool v)
{
    Prop.AllowColumnDrag = v;
    Notify("ColumnDrag");
    // Drag and swap exclude each other. The one switched off here sends no notification of its
    // own, and switching drag off does not bring swap back.
    if (v)
        Prop.AllowColumnSwap = false;
}

void ZeroDave::setAllowColumnHover(bool v)
{
    Prop.AllowColumnHover = v;
    Notify("HotHeaderTracking");
    // Switching hover off repaints the headers, so that one drawn as hot does not keep that look.
    if (!v)
        RepaintHeaders();
}

void ZeroDave::setAllowColumnResizing(bool v) { Prop.AllowColumnResizing = v; Notify("AllowColumnResizing"); }
void ZeroDave::setAllowColumnSort(bool v) { Prop.AllowColumnSort = v; Notify("ColumnSort"); }

void ZeroDave::setAllowColumnSwap(bool v)
{
    Prop.AllowColumnSwap = v;
    Notify("ColumnSwap");
    if (v)
        Prop.AllowColumnDrag = false;
}

void ZeroDave::setAllowDelete(bool v) { Prop.AllowDelete = v; Notify("AllowDelete"); }

void ZeroDave::setAllowEdit(bool v)
{
    Prop.AllowEdit = v;
    Notify("Editable");
    // Mode 0 becomes 2 when editing is allowed; another mode is kept. Switching editing off later
    // does not return the mode to 0.
    if (v && Prop.FocusRectMode == 0)
        Prop.FocusRectMode = 2;
}

void ZeroDave::setAllowInsert(bool v) { Prop.AllowInsert = v; Notify("AllowInsert"); }
void ZeroDave::setAllowRowResizing(bool v) { Prop.AllowRowResizing = v; Notify("AllowRowResizing"); }

void ZeroDave::setAllowWordWrap(bool v)
{
    Prop.AllowWordWrap = v;
    DrawGrid(PaintEnabled, false);
    Notify("AllowWordWrap");
}

// The one-line setters store first, then notify, then repaint. A directly connected listener
// therefore reads the new value while the screen still shows the old one.
void ZeroDave::setAlphaBlendSelection(bool v) { Prop.AlphaBlendSelection = v; Notify("AlphaBlendSelection"); RefreshIfRedraw(); }

void ZeroDave::setAppearance(int v)
{
    Prop.Appearance = v;
    Notify("Appearance");
    // 0 is flat and any other value sunken. The shadow belongs to the frame, so nothing of it is
    // seen while BorderStyle gives NoFrame.
    setFrameShadow(v == 0 ? QFrame::Plain : QFrame::Sunken);
}

void ZeroDave::setApplySelectionToImages(bool v) { Prop.ApplySelectionToImages = v; Notify("ApplySelectionToImages"); DrawGrid(PaintEnabled, false); }
void ZeroDave::setAutoToolTips(bool v) { Prop.AutoToolTips = v; Notify("AutoToolTips"); }
void ZeroDave::setBackColor(long v) { Prop.BackColor = v; Notify("BackColor"); DrawGrid(PaintEnabled, false); }
void ZeroDave::setBackColorBkg(long v) { Prop.BackColorBkg = v; Notify("BackColorBkg"); RefreshIfRedraw(); }
// No repaint follows here or in the two even-row setters below; a new value shows at the next
// draw.
void ZeroDave::setBackColorEdit(long v) { Prop.BackColorEdit = v; Notify("BackColorEdit"); }
void ZeroDave::setBackColorEvenRows(long v) { Prop.BackColorEvenRows = v; Notify("BackColorEvenRows"); }
void ZeroDave::setBackColorEvenRowsEnabled(bool v) { Prop.BackColorEvenRowsEnabled = v; Notify("BackColorEvenRowsEnabled"); }
void ZeroDave::setBackColorSel(long v) { Prop.BackColorSel = v; Notify("BackColorSel"); RefreshIfRedraw(); }

void ZeroDave::setBorderStyle(int v)
{
    Prop.BorderStyle = qint16(v);
    Notify("BorderStyle");
    setFrameShape(Prop.BorderStyle == 1 ? QFrame::Box : QFrame::NoFrame);
}

void ZeroDave::setCacheIncrement(int v)
{
    // The same rule as in ReadProperties: -3 becomes 10, while 0 is kept.
    Prop.CacheIncrement = v < 0 ? 10 : v;
    Notify("CacheIncrement");
}

void ZeroDave::setCaption(const QString& v)
{
    Prop.Caption = v;
    Notify("Caption");
    // The metrics are brought up to date at once, even with painting off, when RefreshIfRedraw
    // would just mark them as pending.
    CalcRowMetrics();
    RefreshIfRedraw();
}

void ZeroDave::setCaptionAlignment(int v) { Prop.CaptionAlignment = v; Notify("CaptionAlignment"); RefreshIfRedraw(); }
void ZeroDave::setDisplayEllipsis(bool v) { Prop.DisplayEllipsis = v; Notify("DisplayEllipsis"); RefreshIfRedraw(); }
void ZeroDave::setEditMove(int v) { Prop.EditMove = v; Notify("EditMove"); }
void ZeroDave::setEditTrigger(int v) { Prop.EditTrigger = v; Notify("EditTrigger"); }
void ZeroDave::setEnabledProperty(bool v) { setEnabled(v); Notify("Enabled"); }
void ZeroDave::setFocusRectColor(long v) { Prop.FocusRectColor = v; Notify("FocusRectColor"); }
void ZeroDave::setFocusRectHide(bool v) { Prop.FocusRectHide = v; Notify("HideSelection"); RefreshIfRedraw(); }
void ZeroDave::setFocusRectMode(int v) { Prop.FocusRectMode = v; Notify("FocusRectMode"); RefreshIfRedraw(); }
void ZeroDave::setFocusRectStyle(int v) { Prop.FocusRectStyle = v; Notify("FocusRectStyle"); RefreshIfRedraw(); }
void ZeroDave::setFocusRowHighlight(bool v) { Prop.FocusRowHighlight = v; Notify("FullRowSelect"); RefreshIfRedraw(); }

void ZeroDave::setFocusRowHighlightKeepTextForecolor(bool v)
{
    Prop.FocusRowHighlightKeepTextForecolor = v;
    Notify("FocusRowHighlightKeepTextForecolor");
    ApplyThemeColors();
    RefreshIfRedraw();
}

void ZeroDave::setFocusRowHighlightStyle(int v)
{
    Prop.FocusRowHighlightStyle = v;
    Notify("FocusRowHighlightStyle");
    // SetDefaultThemeColor chooses ForeColorSel by this style, so the set is applied again: going
    // back to style 0 restores the set's own selected text colour. The same pass overwrites
    // colours set one by one, for instance through setBackColorSel, unless ThemeColor is 5.
    ApplyThemeColors();
    RefreshIfRedraw();
}

void ZeroDave::setFont(const QFont& v)
{
    Prop.Font = v;
    Notify("Font");
    QAbstractScrollArea::setFont(v);
    CalcRowMetrics();
    QFont editFont = EditBox->font();
    // A QFont sized in pixels reports a point size of -1, and setPointSizeF refuses values that
    // are not above zero. The edit box therefore gets its size in the unit the new font was given
    // in. Family and weight are not set on it here.
    if (v.pointSizeF() > 0)
        editFont.setPointSizeF(v.pointSizeF());
    else
        editFont.setPixelSize(v.pixelSize());
    EditBox->setFont(editFont);
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setFontHeader(const QFont& v)
{
    Prop.FontHeader = v;
    Notify("FontHeader");
    CalcRowMetrics();
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setForeColor(long v) { Prop.ForeColor = v; Notify("ForeColor"); }
void ZeroDave::setForeColorEdit(long v) { Prop.ForeColorEdit = v; Notify("ForeColorEdit"); }

void ZeroDave::setForeColorHdr(long v)
{
    Prop.ForeColorHdr = v;
    Notify("ForeColorHdr");
    RepaintHeaders();
}

void ZeroDave::setForeColorSel(long v) { Prop.ForeColorSel = v; Notify("ForeColorSel"); RefreshIfRedraw(); }
void ZeroDave::setGridColor(long v) { Prop.GridColor = v; Notify("GridColor"); DrawGrid(PaintEnabled, false); }
void ZeroDave::setGridLines(int v) { Prop.GridLines = v; Notify("GridLines"); RefreshIfRedraw(); }
void ZeroDave::setGridLineWidth(int v) { Prop.GridLineWidth = v; Notify("GridLineWidth"); DrawGrid(PaintEnabled, false); }

void ZeroDave::setImageList(GridImageList* v)
{
    ImageListRef = v;
    RefreshIfRedraw();
}

void ZeroDave::setMaxLineCount(int v) { Prop.MaxLineCount = v; Notify("MaxLineCount"); RefreshIfRedraw(); }

void ZeroDave::setMinRowHeight(int v)
{
    Prop.MinRowHeight = v;
    Notify("MinRowHeight");
    // Zero drops the default height held so far before CalcRowMetrics runs with the new minimum;
    // setMinVerticalOffset does the same.
    DefaultRowHeight = 0;
    CalcRowMetrics();
    RefreshIfRedraw();
}

void ZeroDave::setMinVerticalOffset(int v)
{
    Prop.MinVerticalOffset = v;
    Notify("MinVerticalOffset");
    DefaultRowHeight = 0;
    CalcRowMetrics();
    RefreshIfRedraw();
}

void ZeroDave::setMultiSelect(int v)
{
    Prop.MultiSelect = v;
    Notify("MultiSelect");
    if (v == 0) {
        // With both ends -1 the whole grid is covered, so rows marked under multiple selection
        // lose their mark wherever they are.
        SelectRowRange(false, -1, -1);
        RowColSet(-1, -1);
    }
    RefreshIfRedraw();
}

void ZeroDave::setScaleUnits(int v) { Prop.ScaleUnits = v; Notify("ScaleUnits"); }
void ZeroDave::setScrollBars(int v) { Prop.ScrollBars = v; Notify("ScrollBars"); }

void ZeroDave::setScrollBarStyle(int v)
{
    // The style number is stored and announced, but the bars shown depend on Prop.ScrollBars: 0
    // allows the horizontal one, 1 the vertical one and 2 both.
    Prop.ScrollBarStyle = v;
    Notify("ScrollBarStyle");
    // Standard bars only: those the setting allows shown, the others hidden;
    // the next UpdateScrollBars hides a bar that is not needed. A bar already
    // as wanted is left alone: each change resizes the viewport, and with it
    // the drawing surface.
    ShowScrollBarCompat(SB_HORZ, Prop.ScrollBars != 1);
    ShowScrollBarCompat(SB_VERT, Prop.ScrollBars != 0);
}

void ZeroDave::setScrollTrack(bool v) { Prop.ScrollTrack = v; Notify("ScrollTrack"); }

void ZeroDave::setShowRowNumbers(bool v)
{
    // While a cell is being edited the call is dropped whole: nothing is stored and no
    // notification goes out, so a caller has to repeat it after the edit. setShowRowNumbersVary
    // keeps the same rule.
    if (EditInProgress)
        return;
    Prop.ShowRowNumbers = v;
    Notify("ShowRowNumbers");
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setShowRowNumbersVary(bool v)
{
    if (EditInProgress)
        return;
    Prop.ShowRowNumbersVary = v;
    Notify("ShowRowNumbersVary");
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setThemeColor(int v)
{
    // Setting the theme already in force does nothing, so it does not undo colours set one by one.
    // Theme 5 has no set of its own: going from 2 to 5 keeps the colours of 2 until custom ones
    // replace them.
    if (v == Prop.ThemeColor)
        return;
    Prop.ThemeColor = v;
    Notify("ThemeColor");
    ApplyThemeColors();
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::setThemeCustomColorFrom(long v)
{
    // The colour is taken while ThemeColor is 5, so the theme has to be chosen first; otherwise
    // the call just notifies and refreshes. A system code is resolved now, so the setting holds
    // plain RGB, unlike BackColor, which keeps the code.
    if (Prop.ThemeColor == 5)
        Prop.ThemeCustomColorFrom = TranslateOleColor(v);
    Notify("ThemeColorFrom");
    Refresh();
}

void ZeroDave::setThemeCustomColorTo(long v)
{
    if (Prop.ThemeColor == 5)
        Prop.ThemeCustomColorTo = TranslateOleColor(v);
    Notify("ThemeColorTo");
    Refresh();
}

void ZeroDave::setThemeStyle(int v) { Prop.ThemeStyle = v; Notify("ThemeStyle"); DrawGrid(PaintEnabled, false); }

// --- Colours ---------------------------------------------------------------

long ZeroDave::TranslateOleColor(long colour)
{
    // System colours of the classic scheme, so that a grid looks the same
    // whatever style the desktop has.
    static const long classic[] = {
        0xC8C8C8, 0x000000, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
        0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
        0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
        0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0x6A240A, 0xC8D0D4,
    };
    // The top byte decides: 0x80 marks a system colour with its index in the low 16 bits, 0 marks
    // a plain 0x00BBGGRR value, and anything else gives -1. So 0x8000000D is index 13 and yields
    // 0x6A240A, while index 31 is past the table and yields -1. The cast makes the tests work
    // alike for a 32-bit and a 64-bit long.
    const quint32 c = quint32(colour);
    if ((c & 0xFF000000u) == 0x80000000u) {
        const quint32 index = c & 0xFFFFu;
        if (index < sizeof(classic) / sizeof(classic[0]))
            return classic[index];
        return -1;
    }
    if ((c & 0xFF000000u) != 0)
        return -1;
    return long(c);
}

// w is the share of a in 255ths: 255 gives a, 0 gives b. Channels of 200 and 100 with w at 51 give
// (204 * 100 + 51 * 200) / 255 = 120. A w outside 0 to 255 would overshoot, and the clamp keeps
// each result within its byte.
long ZeroDave::MixColors(long a, long b, int w)
{
    long out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double ca = double((a >> shift) & 0xFF), cb = double((b >> shift) & 0xFF);
        const long v = long(std::nearbyint((255.0 - w) * cb / 255.0 + w * ca / 255.0));
        out |= (std::clamp(v, 0L, 255L) << shift);
    }
    return out;
}

// Each channel stops at 0 or 255 by itself: 0xF0 plus 25 ends at 0xFF. Without the clamp the sum
// would spill into the next channel.
long ZeroDave::OffsetColor(long rgb, int amount)
{
    long out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= std::clamp(((rgb >> shift) & 0xFF) + amount, 0L, 255L) << shift;
    return out;
}

// Translation comes first because the low bits of a system code are an index, not channels. A
// colour that does not translate is -1, whose three bytes each read as 255 before the offset.
long ZeroDave::ShiftColor(long colour, int amount)
{
    return OffsetColor(TranslateOleColor(colour), amount);
}

// Red sits in the lowest byte, so 0xC56A31 becomes red 0x31, green 0x6A and blue 0xC5. System
// codes have to be translated before they get here: 0x80000005 would come out as nearly black,
// with red 5.
QColor ZeroDave::Rgb(long rgb)
{
    const quint32 c = quint32(rgb);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Value 5 is passed on unchanged, matches no set and so leaves the colours as they are.
void ZeroDave::ApplyThemeColors()
{
    // Following the desktop has no scheme to read here: it takes the blue
    // set, the one the program's lists were drawn in.
    SetDefaultThemeColor(Prop.ThemeColor == 6 ? 0 : Prop.ThemeColor);
}

void ZeroDave::SetDefaultThemeColor(int n)
{
    struct Set {
        long from, to, bkg, sel, foreSel, focus;
    };
    // The rows are filled by position, in the field order of Set. A bkg entry may be a system code
    // and is stored untranslated, like BackColor and ForeColor below.
    static const Set sets[] = {
        {0xFCE1CB, 0xE0A57D, 0x8000000C, 0xC56A31, 0xFFFFFF, 0x96FFFE},
        {0xFBF4F4, 0x928282, 0x8000000C, 0xBFB4B2, 0x000000, 0x433D39},
        {0xE1F9F7, 0x69A18B, 0x8000000C, 0x70A093, 0xFFFFFF, 0x96FFFE},
        {0xF2F8F8, 0x7C9F96, 0x6A7D6A, 0x778A77, 0xE1F9F7, 0x96FFFE},
        {0xA5EFFF, 0x4986A0, 0x0F4C66, 0x37748E, 0xE1EEF9, 0x96FFFE},
    };
    if (n < 0 || n > 4)
        return;
    const Set& s = sets[n];
    Prop.ThemeCustomColorFrom = s.from;
    Prop.ThemeCustomColorTo = s.to;
    Prop.BackColorBkg = s.bkg;
    Prop.BackColor = 0x80000005L;
    Prop.ForeColor = 0x80000008L;
    Prop.BackColorSel = s.sel;
    Prop.ForeColorSel = s.foreSel;
    Prop.FocusRectColor = s.focus;
    // Grid lines are the set's second colour with 25 added to each channel: for set 0, 0xE0A57D
    // becomes 0xF9BE96.
    Prop.GridColor = ShiftColor(s.to, 25);
    // This has to follow the assignment of foreSel above, which it overrides with the system code
    // of index 8 for any highlight style but 0.
    if (Prop.FocusRowHighlightStyle != 0)
        Prop.ForeColorSel = 0x80000008L;
}

} // namespace palvo::controls
