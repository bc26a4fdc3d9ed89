#pragma once

// ZeroDave, the program's own editable grid. The host adds columns, fills rows
// from Tab-separated texts with Redraw off, reads and sets cells and handles
// the events below. Rows are numbered by display index (the order the user
// sees; RowOrder maps it to the storage index of the row's record), columns by
// column index (the order of AddColumn; ColumnOrder maps a display position to
// it). Everything is 0-based. Booleans are C++ bools; colours are OLE colours
// (&H00BBGGRR or a system colour &H80000000 + index) held in a long.
//
// The grid paints into an image of its own (DrawGrid) that paintEvent only
// copies to the screen, so what a pass computes exists as soon as it returns.
// It never lets pending window events run inside its own work: what the user
// would see after them is reached without re-entering the event loop (the
// tool-tip wait and the auto-scroll are timers).

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <memory_resource>
#include <vector>

class QLineEdit;
class QPainter;

namespace palvo::controls {

class GridImageList;
class GridToolTip;

class ZeroDave : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Column data types.
    enum DataTypes { dtText = 0, dtNumeric = 1, dtDate = 2, dtCheckBox = 3, dtProgressBar = 4, dtCustomSort = 5, dtButton = 6 };

    explicit ZeroDave(QWidget* parent = nullptr);
    ~ZeroDave() override;

    // --- Lifecycle -------------------------------------------------------
    // The constructor gives a new instance its defaults (InitProperties).
    // ReadProperties loads saved settings from a store of named values (a key
    // absent takes the loading default) and sets the grid up for run time;
    // every window that holds a grid calls it with its design settings.
    void ReadProperties(const QVariantMap& store = {});
    // The settings as ReadProperties reads them back.
    QVariantMap WriteProperties() const;

    // --- Storage ---------------------------------------------------------
    int Rows() const { return LastRowIndex + 1; }
    int ItemCount() const { return LastRowIndex + 1; }
    bool RowChanged(int vRow) const;

    // --- Rows ------------------------------------------------------------
    int AddRow(const QString& vstrItem = QString(), int vRow = -1, bool vbRowChecked = false,
               bool vbMarkAsNew = false, bool vbRowLocked = false, bool vbRowVisible = true, int vRowData = 0);
    int AddItem(const QString& vstrItem = QString(), int vRow = -1, bool vbRowChecked = false,
                bool vbMarkAsNew = false, bool vbRowLocked = false, bool vbRowVisible = true, int vRowData = 0);
    // A row given cell by cell: each text stands in its cell whole, tabs,
    // line breaks and all.
    int AddItemCells(const QStringList& cells, int vRow = -1, bool vbRowChecked = false, bool vbMarkAsNew = false,
                     bool vbRowLocked = false, bool vbRowVisible = true, int vRowData = 0);
    void RemoveRow(int vRow = -1);
    void RemoveItem(int vRow = -1) { RemoveRow(vRow); }
    void DeleteSelected();
    void Clear();
    void ClearAll();

    int RowData(int vRow = -1) const;
    void setRowData(int vRow, int value);
    QString RowTag(int vRow = -1) const;
    void setRowTag(int vRow, const QString& value);
    bool RowVisible(int vRow = -1) const;
    void setRowVisible(int vRow, bool value);
    bool RowLocked(int vRow = -1) const;
    void setRowLocked(int vRow, bool value);
    bool RowSelected(int vRow = -1) const;
    void setRowSelected(int vRow, bool value);
    bool RowChecked(int vRow = -1) const;
    void setRowChecked(int vRow, bool value);
    bool RowGroupHeader(int vRow = -1) const;
    void setRowGroupHeader(int vRow, bool value);
    float RowHeight(int vRow = -1) const;
    void setRowHeight(int vRow, float value);
    // A number, or the key of an ImageList image (read back as that key).
    QVariant RowImage(int vRow = -1) const;
    void setRowImage(int vRow, const QVariant& value);
    void setRowBackColor(int vRow, long colour);
    void setRowForeColor(int vRow, long colour);
    void setRowFontBold(int vRow, bool value);
    bool RowAdded(int vRow) const;
    int CheckedCount() const;
    int SelectedCount() const;
    void SelectedClearAll();
    bool RowCheckBoxes() const { return Prop.RowCheckBoxes; }
    void setRowCheckBoxes(bool value);
    bool CenterRowImage() const { return Prop.CenterRowImage; }
    void setCenterRowImage(bool value);
    QVariant ExpandRowImage() const;
    void setExpandRowImage(const QVariant& value);

    // --- Columns ---------------------------------------------------------
    int AddColumn(const QString& Caption = QString(), float Width = 500, int Alignment = 4, int DataType = 0,
                  const QString& MyFrmt = QString(), const QString& InputFilter = QString(), int ImageAlignment = 4,
                  bool WordWrap = false, int Index = 0, bool bVisible = true, bool bLocked = false);
    int Cols() const { return int(ColumnTable.size()); }
    int Col() const;
    void setCol(int value);

    int ColAlignment(int vCol) const;
    void setColAlignment(int vCol, int value);
    QString ColFormat(int vCol) const;
    void setColFormat(int vCol, const QString& value);
    QString ColHeading(int vCol) const;
    void setColHeading(int vCol, const QString& value);
    int ColImageAlignment(int vCol) const;
    void setColImageAlignment(int vCol, int value);
    QString ColInputFilter(int vCol) const;
    void setColInputFilter(int vCol, const QString& value);
    bool ColLocked(int vCol) const;
    void setColLocked(int vCol, bool value);
    QString ColTag(int vCol) const;
    void setColTag(int vCol, const QString& value);
    int ColType(int vCol) const;
    void setColType(int vCol, int value);
    bool ColVisible(int vCol) const;
    void setColVisible(int vCol, bool value);
    float ColWidth(int vCol) const;
    void setColWidth(int vCol, float value);
    bool ColWordWrap(int vCol) const;
    void setColWordWrap(int vCol, bool value);

    void ColWidthAutoSize(int vCol = -1);
    // Fits the visible columns into the visible width, keeping their
    // proportions. A grid not shown yet has no width of its own: the fit is
    // made when it is first shown.
    void ColForceFit();
    void ColOrderSave(const QString& UniqueGridName);
    void ColOrderLoad(const QString& UniqueGridName);
    void ColOrderRestore(const QString& UniqueGridName = QString());
    void ColWidthsSave(const QString& UniqueGridName);
    void ColWidthsLoad(const QString& UniqueGridName);

    int FreezeAtCol() const { return Prop.FreezeAtCol; }
    void setFreezeAtCol(int value);
    bool ColumnHeaders() const { return Prop.ColumnHeaders; }
    void setColumnHeaders(bool value);
    int ColumnHeaderLines() const { return Prop.ColumnHeaderLines; }
    void setColumnHeaderLines(int value);
    bool ColumnHeaderSmall() const { return Prop.ColumnHeaderSmall; }
    void setColumnHeaderSmall(bool value);
    double TotalsCol(int vCol) const;
    QString TotalsLineCaption(int Index) const;
    void setTotalsLineCaption(int Index, const QString& value);
    bool TotalsLineColAvg(int Index) const;
    void setTotalsLineColAvg(int Index, bool value);
    bool TotalsLineShow() const { return Prop.TotalsLineShow; }
    void setTotalsLineShow(bool value);

    // --- Cells -----------------------------------------------------------
    // Fixed references: -1 the current row or column, a row past the end the
    // last row; vCol is a column index.
    QString CellText(int vRow = -1, int vCol = -1) const;
    void setCellText(int vRow, int vCol, const QString& value);
    QVariant CellValue(int vRow = -1, int vCol = -1) const;
    void setCellValue(int vRow, int vCol, const QVariant& value);
    bool CellChecked(int vRow = -1, int vCol = -1) const;
    void setCellChecked(int vRow, int vCol, bool value);
    QString CellTag(int vRow = -1, int vCol = -1) const;
    void setCellTag(int vRow, int vCol, const QString& value);
    void CellPicture(const QPixmap& vNewValue, int vRow = -1, int vCol = -1);
    QPixmap CellPictureGet(int vRow = -1, int vCol = -1) const;
    // Reads by display position (error 9 outside the tables); sets by fixed reference.
    int CellAlignment(int vRow, int vCol) const;
    void setCellAlignment(int vRow, int vCol, int value);
    long CellBackColor(int vRow, int vCol) const;
    void setCellBackColor(int vRow, int vCol, long value);
    long CellForeColor(int vRow, int vCol) const;
    void setCellForeColor(int vRow, int vCol, long value);
    QString CellFontName(int vRow, int vCol) const;
    void setCellFontName(int vRow, int vCol, const QString& value);
    bool CellHandPointer(int vRow, int vCol) const;
    void setCellHandPointer(int vRow, int vCol, bool value);
    int CellImage(int vRow, int vCol) const;
    void setCellImage(int vRow, int vCol, const QVariant& value);
    bool CellWordWrap(int vRow, int vCol) const;
    void setCellWordWrap(int vRow, int vCol, bool value);
    bool CellChanged(int vRow, int vCol) const;
    // Reads by column index (error 9 outside the tables).
    bool CellFontBold(int vRow, int vCol) const;
    void setCellFontBold(int vRow, int vCol, bool value);
    bool CellFontItalic(int vRow, int vCol) const;
    void setCellFontItalic(int vRow, int vCol, bool value);
    bool CellFontUnderline(int vRow, int vCol) const;
    void setCellFontUnderline(int vRow, int vCol, bool value);
    int CellProgressValue(int vRow, int vCol) const;
    void setCellProgressValue(int vRow, int vCol, int value);
    long CellProgressBarColor() const { return Prop.CellProgressBarColor; }
    void setCellProgressBarColor(long value);
    bool CellsChanged() const { return AnyCellChanged; }
    void FormatCells(int RowFrom = 0, int RowTo = -1, int ColFrom = 0, int ColTo = -1, int Mode = 8,
                     const QString& vNewValue = QString(), int vNewAlign = 4);
    void FormatCellsAlignment(int RowFrom = 0, int RowTo = -1, int ColFrom = 0, int ColTo = -1, int vAlignment = 4);
    static double rVal(const QString& vString);
    static QString GetInfo(int lInfo);

    // --- Sorting, search, filter, export ---------------------------------
    void Sort(int vCol1 = -1, int vCol1SortType = -1, int vCol2 = -1, int vCol2SortType = -1);
    int FindItem(const QString& SearchText, int SearchColumn = -1, int SearchMode = 0, bool MatchCase = false,
                 int StartingRow = 0) const;
    void FilterOn(const QString& FilterText, int SearchColumn, int SearchMode = 0, bool MatchCase = false,
                  int StartingRow = 0);
    void FilterOff(int StartingRow = 0);
    void ExportGrid(const QString& strGridName, bool vbVisibleColsOnly = true, bool vbVisibleRowsOnly = false,
                    bool vbBooleanAsText = true);
    int SearchColumn() const { return Prop.SearchColumn; }
    void setSearchColumn(int value);
    // How an exported file is opened (tests put their own); returns false
    // when it could not be opened.
    using FileOpener = std::function<bool(const QString& path)>;
    static void setFileOpener(FileOpener opener);

    // --- Current cell, editing, layout -----------------------------------
    void RowColSet(int vRow, int vCol);
    int Row() const { return CurrentRow; }
    void setRow(int value) { RowColSet(value, -1); }
    void BindControl(int vCol, QWidget* Ctrl, int MoveControl = 15);
    bool UpdateCell(bool bAllowMove = false);
    void ForceCellEdit(int lNewRow = -1, int lNewCol = -1, bool bBlankCell = false);
    bool EditPending() const { return EditInProgress; }
    // The column (as the events number it) of the cell being edited, -1 for none.
    int EditCol() const;
    // Closes an open edit and leaves its cell as it was.
    void DiscardEdit();
    int RowFirstVisible() const { return RowFirstVisibleValue; }
    int RowLastVisible() const { return RowLastVisibleValue; }
    int SBLargeChange(int eBar) const;
    void setSBLargeChange(int eBar, int iLargeChange);
    int VisibleHeight();
    int VisibleWidth();
    // The edit box (a child of the viewport), for hosts and tests.
    QLineEdit* txtEdit() const { return EditBox; }
    // The columns (as the events number them) whose typed keys the host's
    // EditKeyPress alone filters: their InputFilter is not applied.
    void setHostFiltersKeys(std::function<bool(int Col)> columns) { HostFiltersKeys = std::move(columns); }

    // --- Control-wide settings -------------------------------------------
    bool Redraw() const { return RedrawSetting; }
    void setRedraw(bool v);
    void Refresh();

    bool AllowColumnDrag() const { return Prop.AllowColumnDrag; }
    void setAllowColumnDrag(bool v);
    bool AllowColumnHover() const { return Prop.AllowColumnHover; }
    void setAllowColumnHover(bool v);
    bool AllowColumnResizing() const { return Prop.AllowColumnResizing; }
    void setAllowColumnResizing(bool v);
    bool AllowColumnSort() const { return Prop.AllowColumnSort; }
    void setAllowColumnSort(bool v);
    bool AllowColumnSwap() const { return Prop.AllowColumnSwap; }
    void setAllowColumnSwap(bool v);
    bool AllowDelete() const { return Prop.AllowDelete; }
    void setAllowDelete(bool v);
    bool AllowEdit() const { return Prop.AllowEdit; }
    void setAllowEdit(bool v);
    bool AllowInsert() const { return Prop.AllowInsert; }
    void setAllowInsert(bool v);
    bool AllowRowResizing() const { return Prop.AllowRowResizing; }
    void setAllowRowResizing(bool v);
    bool AllowWordWrap() const { return Prop.AllowWordWrap; }
    void setAllowWordWrap(bool v);
    bool AlphaBlendSelection() const { return Prop.AlphaBlendSelection; }
    void setAlphaBlendSelection(bool v);
    int Appearance() const { return Prop.Appearance; }
    void setAppearance(int v);
    bool ApplySelectionToImages() const { return Prop.ApplySelectionToImages; }
    void setApplySelectionToImages(bool v);
    bool AutoToolTips() const { return Prop.AutoToolTips; }
    void setAutoToolTips(bool v);
    long BackColor() const { return Prop.BackColor; }
    void setBackColor(long v);
    long BackColorBkg() const { return Prop.BackColorBkg; }
    void setBackColorBkg(long v);
    long BackColorEdit() const { return Prop.BackColorEdit; }
    void setBackColorEdit(long v);
    long BackColorEvenRows() const { return Prop.BackColorEvenRows; }
    void setBackColorEvenRows(long v);
    bool BackColorEvenRowsEnabled() const { return Prop.BackColorEvenRowsEnabled; }
    void setBackColorEvenRowsEnabled(bool v);
    long BackColorSel() const { return Prop.BackColorSel; }
    void setBackColorSel(long v);
    int BorderStyle() const { return Prop.BorderStyle; }
    void setBorderStyle(int v);
    int CacheIncrement() const { return Prop.CacheIncrement; }
    void setCacheIncrement(int v);
    QString Caption() const { return Prop.Caption; }
    void setCaption(const QString& v);
    int CaptionAlignment() const { return Prop.CaptionAlignment; }
    void setCaptionAlignment(int v);
    bool DisplayEllipsis() const { return Prop.DisplayEllipsis; }
    void setDisplayEllipsis(bool v);
    int EditMove() const { return Prop.EditMove; }
    void setEditMove(int v);
    int EditTrigger() const { return Prop.EditTrigger; }
    void setEditTrigger(int v);
    bool Enabled() const { return isEnabled(); }
    void setEnabledProperty(bool v);
    long FocusRectColor() const { return Prop.FocusRectColor; }
    void setFocusRectColor(long v);
    bool FocusRectHide() const { return Prop.FocusRectHide; }
    void setFocusRectHide(bool v);
    int FocusRectMode() const { return Prop.FocusRectMode; }
    void setFocusRectMode(int v);
    int FocusRectStyle() const { return Prop.FocusRectStyle; }
    void setFocusRectStyle(int v);
    bool FocusRowHighlight() const { return Prop.FocusRowHighlight; }
    void setFocusRowHighlight(bool v);
    bool FocusRowHighlightKeepTextForecolor() const { return Prop.FocusRowHighlightKeepTextForecolor; }
    void setFocusRowHighlightKeepTextForecolor(bool v);
    int FocusRowHighlightStyle() const { return Prop.FocusRowHighlightStyle; }
    void setFocusRowHighlightStyle(int v);
    QFont Font() const { return Prop.Font; }
    void setFont(const QFont& v);
    QFont FontHeader() const { return Prop.FontHeader; }
    void setFontHeader(const QFont& v);
    long ForeColor() const { return Prop.ForeColor; }
    void setForeColor(long v);
    long ForeColorEdit() const { return Prop.ForeColorEdit; }
    void setForeColorEdit(long v);
    long ForeColorHdr() const { return Prop.ForeColorHdr; }
    void setForeColorHdr(long v);
    long ForeColorSel() const { return Prop.ForeColorSel; }
    void setForeColorSel(long v);
    long GridColor() const { return Prop.GridColor; }
    void setGridColor(long v);
    int GridLines() const { return Prop.GridLines; }
    void setGridLines(int v);
    int GridLineWidth() const { return Prop.GridLineWidth; }
    void setGridLineWidth(int v);
    GridImageList* ImageList() const { return ImageListRef; }
    void setImageList(GridImageList* v);
    int MaxLineCount() const { return Prop.MaxLineCount; }
    void setMaxLineCount(int v);
    int MinRowHeight() const { return Prop.MinRowHeight; }
    void setMinRowHeight(int v);
    int MinVerticalOffset() const { return Prop.MinVerticalOffset; }
    void setMinVerticalOffset(int v);
    int MultiSelect() const { return Prop.MultiSelect; }
    void setMultiSelect(int v);
    int ScaleUnits() const { return Prop.ScaleUnits; }
    void setScaleUnits(int v);
    int ScrollBars() const { return Prop.ScrollBars; }
    void setScrollBars(int v);
    int ScrollBarStyle() const { return Prop.ScrollBarStyle; }
    void setScrollBarStyle(int v);
    bool ScrollTrack() const { return Prop.ScrollTrack; }
    void setScrollTrack(bool v);
    bool ShowRowNumbers() const { return Prop.ShowRowNumbers; }
    void setShowRowNumbers(bool v);
    bool ShowRowNumbersVary() const { return Prop.ShowRowNumbersVary; }
    void setShowRowNumbersVary(bool v);
    int ThemeColor() const { return Prop.ThemeColor; }
    void setThemeColor(int v);
    long ThemeCustomColorFrom() const { return Prop.ThemeCustomColorFrom; }
    void setThemeCustomColorFrom(long v);
    long ThemeCustomColorTo() const { return Prop.ThemeCustomColorTo; }
    void setThemeCustomColorTo(long v);
    int ThemeStyle() const { return Prop.ThemeStyle; }
    void setThemeStyle(int v);

    // The colour as RGB (&H00BBGGRR), system colours from the built-in
    // classic table; -1 for a system colour it does not know.
    static long TranslateOleColor(long colour);
    static long MixColors(long a, long b, int w);
    static long OffsetColor(long rgb, int amount);
    static long ShiftColor(long colour, int amount);

    // What the last pass drew, for the tests that read pixels.
    const QImage& Surface() const { return SurfaceImage; }

signals:
    void Click();
    void DblClick();
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void MouseDown(int& Button, int& Shift, float& X, float& Y);
    void MouseMove(int& Button, int& Shift, float& X, float& Y);
    void MouseUp(int& Button, int& Shift, float& X, float& Y);
    void CellButtonClick(int Row, int Col);
    void CellImageClick(int Row, int Col);
    void CellHandClick(int Row, int Col, int& Shift);
    void CellClick(int Row, int Col, int& Shift);
    void ColumnClick(int Col);
    void ColumnSizeChanged(int Col, int MoveControl);
    void CustomSort(bool& Ascending, int& Col, QString& Value1, QString& Value2, bool& Swap);
    void ColumnOrderChanged(int ToCol, int FromCol);
    void RowCheckChanged(int Row);
    void RowCountChanged();
    void MouseEnter();
    void MouseLeave();
    void RowColChanged();
    void Scroll();
    void SelectionChanged();
    void SortComplete();
    void ThemeChanged();
    void EditKeyPress(int Col, int& KeyAscii);
    void BeforeEdit(int Row, int Col, bool& Cancel);
    void AfterEdit(int Row, int Col, QString& vNewValue, bool& Cancel);
    void BeforeDelete(int Row, bool& Cancel);
    void AfterDelete();
    void BeforeInsert(int Row, bool& Cancel);
    void AfterInsert(int Row);
    void RequestRowData(int Row);
    // The change notice: a setting changed, named by its store key.
    void PropertyChanged(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class ZeroDaveTestAccess;

    // --- Records ---------------------------------------------------------
    struct ColumnRecord {
        QPointer<QWidget> BoundControl;
        float Width = 0;
        int PixelWidth = 0;
        int Left = 0;
        int Alignment = 4;
        int ImageAlignment = 4;
        int SortState = 0;
        qint16 DataType = 0;
        qint16 Flags = 0;
        qint16 MoveControl = 15;
        bool Visible = true;
        QString Caption;
        QString Format;
        QString InputFilter;
        QString Tag;
        bool Locked = false;
    };
    struct TotalsSetupRecord {
        bool Average = false;
        QString Caption;
    };
    // A cell's own text (once set by code or an edit), tag and picture are
    // rare: they live apart, so that a grid of many cells stays small.
    struct CellExtra {
        QString Text;
        QString Tag;
        std::shared_ptr<const QPixmap> Picture;
    };
    // A cell's text is a stretch of its row's Line, or its own text in the
    // row's extras (TextLength -1). Whatever hands a text out of the grid,
    // or keeps it, takes an own copy (Detached).
    struct CellRecord {
        qint32 TextFrom = 0;
        qint32 TextLength = 0;
        qint16 Alignment = 4;
        qint16 FormatIndex = -1;
        qint16 Flags = 0;
        qint16 ExtraIndex = -1;   // into the row's CellExtras
    };
    // What few rows have: a tag, and their cells' extras.
    struct RowExtra {
        QString Tag;
        std::vector<CellExtra> CellExtras;
    };
    // A row's cells: a block of the grid's CellPool, given back by the grid
    // (CellRecord needs no destructor, so a row may be moved as it is).
    struct CellBlock {
        CellRecord* Data = nullptr;
        quint32 Size = 0;
        quint32 Capacity = 0;
        CellRecord& operator[](size_t i) { return Data[i]; }
        const CellRecord& operator[](size_t i) const { return Data[i]; }
        size_t size() const { return Size; }
    };
    struct RowRecord {
        // The text the row was added with. Cells filled from it refer into it
        // rather than hold a copy each; it is never changed.
        QString Line;
        int Height = 0;
        int Image = 0;
        int RowData = 0;
        qint16 Flags = 0;
        bool GroupHeader = false;
        bool Visible = true;
        std::unique_ptr<RowExtra> Extra;
        // The cells come from the grid's CellPool: one heap block per row
        // made filling a large grid slow.
        CellBlock Cells;

        RowExtra& Extras()
        {
            if (!Extra)
                Extra = std::make_unique<RowExtra>();
            return *Extra;
        }
        const CellExtra* ExtraOf(const CellRecord& cell) const
        {
            return cell.ExtraIndex < 0 ? nullptr : &Extra->CellExtras[size_t(cell.ExtraIndex)];
        }
        // Made on first use; error 6 past 32767 in a row.
        CellExtra& ExtraOf(CellRecord& cell);
        // The cell's text; one of the Line refers into it.
        QString TextOf(const CellRecord& cell) const
        {
            if (cell.TextLength > 0)
                return QString::fromRawData(Line.constData() + cell.TextFrom, cell.TextLength);
            if (cell.TextLength < 0)
                return Extra->CellExtras[size_t(cell.ExtraIndex)].Text;
            return QString();
        }
        QStringView TextView(const CellRecord& cell) const
        {
            if (cell.TextLength > 0)
                return QStringView(Line.constData() + cell.TextFrom, cell.TextLength);
            if (cell.TextLength < 0)
                return Extra->CellExtras[size_t(cell.ExtraIndex)].Text;
            return {};
        }
        void SetText(CellRecord& cell, const QString& text)
        {
            if (text.isEmpty()) {
                if (cell.TextLength < 0)
                    ExtraOf(cell).Text.clear();
                cell.TextFrom = 0;
                cell.TextLength = 0;
                return;
            }
            // A text that does not own its characters is copied, so that the
            // cell never refers to memory that may go.
            ExtraOf(cell).Text = text.capacity() > 0 ? text : Detached(text);
            cell.TextLength = -1;
        }
    };
    struct CellFormat {
        long BackColor = 0;
        long ForeColor = 0;
        QString FontName;
        bool HandPointer = false;
        int RefCount = 0;
        qint16 Image = 0;
    };

    // Row flag bits.
    static constexpr int rfChecked = 2, rfSelected = 4, rfChanged = 8, rfAdded = 256, rfLocked = 512;
    // Cell flag bits.
    static constexpr int cfChecked = 2, cfChanged = 8, cfBold = 16, cfItalic = 32, cfUnderline = 64, cfWordWrap = 128;
    // ApplyCellFormat kinds.
    static constexpr int fkBackColor = 1, fkForeColor = 4, fkImage = 8, fkFontName = 16, fkHandPointer = 256;
    static constexpr int SB_HORZ = 0, SB_VERT = 1;

    // --- Settings --------------------------------------------------------
    struct Settings {
        bool AllowColumnDrag = false;
        bool AllowColumnHover = true;
        bool AllowColumnResizing = true;
        bool AllowColumnSort = false;
        bool AllowColumnSwap = false;
        bool AllowDelete = false;
        bool AllowEdit = false;
        bool AllowInsert = false;
        bool AllowRowResizing = false;
        bool AllowWordWrap = false;
        bool AlphaBlendSelection = false;
        int Appearance = 1;
        bool ApplySelectionToImages = false;
        bool AutoToolTips = true;
        long BackColor = 0x80000005L;
        long BackColorBkg = 0x8000000CL;
        long BackColorEdit = 0x80000018L;
        long BackColorEvenRows = 0x00EDEBE0L;
        bool BackColorEvenRowsEnabled = true;
        long BackColorSel = 0x8000000DL;
        int BorderStyle = 1;
        int CacheIncrement = 10;
        QString Caption;
        int CaptionAlignment = 5;
        bool DisplayEllipsis = true;
        int EditMove = 0;
        int EditTrigger = 52;
        long FocusRectColor = 0x0000FFFFL;
        bool FocusRectHide = false;
        int FocusRectMode = 0;
        int FocusRectStyle = 1;
        bool FocusRowHighlight = true;
        bool FocusRowHighlightKeepTextForecolor = false;
        int FocusRowHighlightStyle = 0;
        QFont Font;
        QFont FontHeader;
        long ForeColor = 0x80000008L;
        long ForeColorEdit = 0x80000017L;
        long ForeColorHdr = 0x80000008L;
        long ForeColorSel = 0x8000000EL;
        long GridColor = 0x00C0C0C0L;
        int GridLines = 1;
        int GridLineWidth = 1;
        int MaxLineCount = 0;
        int MinRowHeight = 0;
        int MinVerticalOffset = 2;
        int MultiSelect = 0;
        int ScaleUnits = 1;
        int ScrollBars = 2;
        int ScrollBarStyle = 0;
        bool ScrollTrack = true;
        bool ShowRowNumbers = false;
        bool ShowRowNumbersVary = false;
        int ThemeColor = 6;
        long ThemeCustomColorFrom = 0x00404080L;
        long ThemeCustomColorTo = 0x00C0E0FFL;
        int ThemeStyle = 2;
        // Settings of the row, column and cell members.
        long CellProgressBarColor = 0x008080FFL;
        bool ColumnHeaders = true;
        bool CenterRowImage = true;
        int ColumnHeaderLines = 1;
        bool ColumnHeaderSmall = false;
        bool RowCheckBoxes = false;
        int FreezeAtCol = -1;
        int SearchColumn = 0;
        bool TotalsLineShow = false;
        qint16 ExpandRowImage = 0;
    };

    // --- Storage (model) -------------------------------------------------
    bool FixRef(int& row, int& column) const;
    void ApplyCellFormat(int s, int c, int kind, const QVariant& value);
    static void SetFlagBits(qint16& word, int bits, bool on);
    static QString Detached(const QString& s) { return s.isEmpty() ? QString() : QString(s.constData(), s.size()); }
    static bool HasFlagBits(int word, int bits) { return (word & bits) != 0; }
    static bool IsValidCell(int row, int column) { return row >= 0 && column >= 0; }
    int ColumnDisplayPosition(int columnIndex) const;
    bool HasRowIconArea(int columnIndex) const;
    void GrowRowTables();
    // Moves a bound combo's dropped list inside the program's window.
    static void FitListInWindow(QWidget* list, const QWidget* combo);
    // Adds a row whose cells are stretches of `line`: `span(j, from, length)`
    // gives column j's, false when no column from j on has a text.
    template <class Span>
    int InsertRow(const QString& line, Span span, int vRow, bool vbRowChecked, bool vbMarkAsNew, bool vbRowLocked,
                  bool vbRowVisible, int vRowData);
    // Makes a row's cells `count` long, new ones default; FreeCells gives them back.
    void ResizeCells(RowRecord& row, size_t count);
    void FreeCells(RowRecord& row);
    void ShrinkRowTables();
    CellRecord& CellAt(int row, int columnIndex) { return RowTable[size_t(RowOrder[size_t(row)])].Cells[size_t(columnIndex)]; }
    // A cell's text by display row, and by storage slot.
    QString TextAt(int row, int columnIndex) const { return RowAt(row).TextOf(CellAt(row, columnIndex)); }
    QString SlotText(int s, int columnIndex) const
    {
        const RowRecord& r = RowTable[size_t(s)];
        return r.TextOf(r.Cells[size_t(columnIndex)]);
    }
    const CellRecord& CellAt(int row, int columnIndex) const { return RowTable[size_t(RowOrder[size_t(row)])].Cells[size_t(columnIndex)]; }
    RowRecord& RowAt(int row) { return RowTable[size_t(RowOrder[size_t(row)])]; }
    const RowRecord& RowAt(int row) const { return RowTable[size_t(RowOrder[size_t(row)])]; }
    // Checked index reads: error 9 outside the tables.
    void CheckRow(int row) const;
    void CheckColumn(int column) const;
    void CheckPosition(int position) const;
    const CellFormat* FormatOf(const CellRecord& cell) const;
    void MarkCellChanged(int row, int col, bool on);
    void SetTextKeepingTotal(int row, int column, const QString& text);
    void SetCellFlag(int vRow, int vCol, int bit, bool on);
    void AutoSizeColumn(int c);
    float ScaleToPixelsX(float value) const;
    float PixelsToScaleX(float pixels) const;
    float ScaleToPixelsY(float value) const;
    static QString SettingsApplicationName();

    // --- Sorting ---------------------------------------------------------
    void SortRowRange(int first, int last, int column, int direction);
    void SortSecondKey();

    // --- Settings --------------------------------------------------------
    void InitProperties();
    void SetPaintEnabled(bool on);
    void RefreshIfRedraw();
    void Notify(const char* key);
    void ApplyThemeColors();
    void SetDefaultThemeColor(int n);

    // --- Layout and scrolling --------------------------------------------
    struct ScrollModel {
        int nMin = 0;
        int nMax = 0;
        int nPage = 0;
        int nPos = 0;
    };
    void CalcRowMetrics();
    int CalcHeaderHeight(const QFont& headerFont) const;
    int VisibleRowCount() const;
    int RowTop(int row, int first = -1) const;
    int RowFromY(float y) const;
    int TopRowForBottomRow(int row) const;
    int ColumnFromX(float x) const;
    void GetColumnRect(int position, int& left, int& right) const;
    QRect GetCellPartRect(int row, int position, int yTop, int kind) const;
    int PrevVisibleRow(int step, int flags) const;
    void UpdateScrollBars();
    int GetScrollValue(int bar) const;
    void SetScrollValue(int bar, int v);
    int GetScrollMax(int bar) const { return Bars[bar].nMax; }
    int GetScrollMin(int bar) const { return Bars[bar].nMin; }
    void SetScrollMax(int bar, int m);
    void SetScrollMin(int bar, int m);
    bool IsScrollBarShown(int bar) const { return bar == SB_HORZ ? HorzBarShown : VertBarShown; }
    void ShowScrollBarCompat(int bar, bool show);
    void PushScrollBar(int bar);
    void OnScrollAction(int bar, int action);
    void HandleScrollCode(int bar, int code, int trackPos, bool wheel = false);
    int ScaleWidth() const;
    int ScaleHeight() const;

    // --- Row heights, text fitting, tool tips -----------------------------
    // What measuring the texts of one font needs, kept: laying a text out to
    // measure it costs far more than adding up its characters' advances,
    // and most texts of a grid are one short line.
    struct TextMeasure {
        explicit TextMeasure(const QFont& f);
        // The height of the text's bounding rectangle, as AutoRowHeight asks
        // it, when the text surely takes one line: every character a printable
        // Latin-1 one of the font itself and, wrapped, the whole text well
        // inside the width. -1 where only laying it out can tell.
        int OneLineHeight(QStringView text, bool wrapped, int width) const;
        QFont Font;
        QFontMetrics Metrics;
        float Advance[256];   // -1: not measured by the sum
        int LineHeight[2];    // one line, not wrapped and wrapped
        int EmptyHeight[2];
    };
    const TextMeasure& MeasureOf(const QFont& font) const;
    mutable std::vector<std::unique_ptr<TextMeasure>> TextMeasures;
    void AutoRowHeight(int row);
    // The height AutoRowHeight gives the row at the columns' present widths.
    int MeasuredRowHeight(int row) const;
    QString FitTextWithEllipsis(const QString& text, int width, int max, const QFontMetrics& fm) const;
    void DisplayCellToolTip(int row, int column);
    QFont CellFont(const CellRecord& cell, bool underline = true) const;

    // --- Painting --------------------------------------------------------
    void DrawGrid(bool paint, bool hideFocus);
    void DrawCaptionBar(QPainter& p);
    int DrawColumnHeaders(QPainter& p, bool singleLine);
    void DrawHeaderCell(QPainter& p, int position, int state, bool singleLine, bool rowNumberHeader);
    void DrawHeaderBackground(QPainter& p, QRect r, int style, bool captionLook, bool systemColours);
    void DrawFlatHeaderBackground(QPainter& p, QRect r, int style, bool compact, bool themeColours);
    void DrawThemedBackground(QPainter& p, QRect& r, int style);
    bool DrawThemePart(QPainter& p, const char* className, int part, int state, const QRect& r);
    void DrawCellButton(QPainter& p, QRect& r, int state);
    void DrawSortTriangle(QPainter& p, int x, int y, int w, int h, int direction);
    void DrawTextCompat(QPainter& p, const QString& text, const QRect& r, int flags);
    static void DrawLine(QPainter& p, int x1, int y1, int x2, int y2, long rgb, int width);
    static void FillOrFrameRect(QPainter& p, const QRect& r, long colour, bool fill);
    static void GradientFillRect(QPainter& p, const QRect& r, long from, long to, bool vertical);
    void DrawRowCells(QPainter& p, int row, int rowTop, bool rowSelected, int firstScrolled);
    void DrawClosing(QPainter& p, int rowTop, int columnEnd, bool rowsExhausted, bool hideFocus, int firstScrolled);
    void RepaintHeaders();
    static QColor Rgb(long rgb);
    QColor Colour(long ole) const { return Rgb(TranslateOleColor(ole)); }

    // --- Editing ---------------------------------------------------------
    bool CanEdit() const { return Prop.AllowEdit && LastRowIndex >= 0; }
    void BeginCellEdit(int row, int position);
    void PositionEditControl();
    bool EditCurrentCell(bool bAllowMove);
    void TakeCellForTyping();
    int NextEditColumn(bool fromFirst);
    int PrevEditColumn(bool fromLast);
    void FilterEditKeyPress(int& KeyAscii);
    void CancelEdit();

    // --- Current cell and selection ---------------------------------------
    bool SetCurrentCell(int row, int column, bool scroll, bool commit);
    bool SelectRowRange(bool select, int fromRow, int toRow);
    int NextVisibleRow(int step, int flags) const;
    int FindUnlockedRow(bool upwards) const;

    // --- Mouse -----------------------------------------------------------
    void HandleGridMouseDown(int button, int shift, float x, float y);
    void HandleGridMouseMove(int button, int shift, float x, float y);
    void HandleGridMouseUp(int button, int shift, float x, float y);
    void HandleGridClick();
    void HandleGridDblClick();
    void AutoScrollStep();
    void ShowCellToolTip();
    void SetMousePointer(int pointer);
    void ToggleCellCheck(int row, int position);

    // --- Keyboard --------------------------------------------------------
    // True when the grid consumed the key.
    bool HandleGridKeyDown(int& KeyCode, int Shift);
    void HandleGridKeyPress(int& KeyAscii);
    void HandleGridKeyUp(int& KeyCode, int& Shift);

    // --- State -----------------------------------------------------------
    Settings Prop;
    std::vector<ColumnRecord> ColumnTable;
    std::vector<int> ColumnOrder{0};
    std::vector<TotalsSetupRecord> TotalsLineSetup;
    std::vector<double> ColumnTotals;
    // Declared before RowTable, so that it outlives every row's cells.
    std::pmr::unsynchronized_pool_resource CellPool;
    std::vector<RowRecord> RowTable;
    std::vector<int> RowOrder;
    std::vector<CellFormat> FormatPool;
    int RowTableLastSlot = 0;
    int LastRowIndex = -1;
    int CurrentRow = -1;
    int CurrentColumn = -1;
    int MouseRow = -1;
    int MouseColumn = -1;
    int SortColumn1 = -1;
    int SortColumn2 = -1;
    bool AnyCellChanged = false;

    bool PaintEnabled = false;
    bool RedrawSetting = false;
    bool MetricsPending = false;
    bool FitWhenShown = false;
    bool ScrollBarsPending = false;
    bool EnabledSetting = true;
    bool IsEnglishLanguage = true;
    bool BaseFontBold = false;
    bool BaseFontItalic = false;
    QString BaseFontName;
    GridImageList* ImageListRef = nullptr;

    // Layout metrics.
    int TextEllipsisFlag = 0x40000;
    int CheckBoxSize = 12;
    bool HasImageList = false;
    int ImageHeightPx = 0;
    int ImageWidthPx = 0;
    int RowImageLeft = 3;
    int RowIconAreaWidth = 3;
    int TextLineHeight = 0;
    int CaptionHeight = 0;
    int HeaderHeight = 0;
    int DefaultRowHeight = 0;
    int RowNumberWidth = 0;
    int RowFirstVisibleValue = 0;
    int RowLastVisibleValue = 0;

    // Scroll bars.
    ScrollModel Bars[2];
    bool ScrollBarsAttached = false;
    bool HorzBarShown = false;
    bool VertBarShown = false;
    bool PushingBars = false;
    int WheelRemainder = 0;

    // Painting.
    QImage SurfaceImage;
    bool PaintInProgress = false;
    int HotHeaderColumn = -1;

    // Editing.
    QLineEdit* EditBox = nullptr;
    std::function<bool(int Col)> HostFiltersKeys;
    bool EditInProgress = false;
    int EditRow = -1;
    int EditColumn = -1;
    int TargetEditColumn = 0;
    QWidget* BoundControlParent = nullptr;
    QPointer<QWidget> EditingControl;

    // Current cell.
    bool RowMoveRefused = false;
    bool ColMoveRefused = false;

    // Mouse.
    bool MouseInside = false;
    int MousePointer = 0;
    int SwapColumn = -1;
    int DragColumn = -1;
    int DragFromX = 0;
    int ResizeColumn = -1;
    int ResizeRow = -1;
    int ResizeStart = 0;
    bool MouseButtonDown = false;
    bool DownOnHeader = false;
    int DownHeaderColumn = -1;
    int DownRow = -1;
    int DownShift = 0;
    bool InDoubleClick = false;
    int AutoScrollDirection = 0;
    QTimer AutoScrollTimer;
    QTimer ToolTipTimer;
    GridToolTip* picToolTip = nullptr;

    // Keyboard.
    int LastKeyCode = 0;
    QString SearchBuffer;
    QElapsedTimer SearchClock;
    bool SuppressKeyPress = false;
};

} // namespace palvo::controls
