#pragma once
// The flex grid: a matrix of text cells with fixed (header) rows and columns at the top and
// left, a current cell (Row, Col) and a selected range reaching from it to (RowSel, ColSel).
//
// FlexGridModel holds everything but the painting, so it runs without a screen. Its two
// change events are raised at once, inside the call that caused them, also when code sets
// Row, Col, RowSel or ColSel: setting Row or Col makes the current cell the whole selection
// and raises RowColChange (when the current cell moved) and then SelChange (when the selected
// range changed); setting RowSel or ColSel raises SelChange. A handler may set these again;
// its changes raise their events nested, before the outer call returns.
//
// FlexGrid is the widget over the model: it paints the cells, scrolls, and turns mouse and
// keys into the same cursor moves, raising MouseDown, the change events, MouseUp, Click and
// DblClick in that order; KeyDown, KeyPress and KeyUp around a key's cursor move.
#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ui {

enum FlexGridError : int {
    errBadRowValue = 30009,
    errBadColValue = 30010,
    errLastNonFixedRow = 30015,
    errBadRowCount = 30004,
};

class FlexGridModel {
public:
    // Alignment codes of a column: 0-2 left, 3-5 centre, 6-8 right (top, centre, bottom),
    // 9 general (text left, numbers right).
    enum Alignment { LeftTop, LeftCenter, LeftBottom, CenterTop, CenterCenter, CenterBottom,
                     RightTop, RightCenter, RightBottom, General };
    enum SelectionMode { SelectionFree, SelectionByRow, SelectionByColumn };
    static constexpr int DefaultColWidth = 960;   // twips
    static constexpr int DefaultRowHeight = 255;  // twips

    FlexGridModel();
    virtual ~FlexGridModel() = default;

    // Events, raised synchronously.
    std::function<void()> RowColChange;
    std::function<void()> SelChange;
    std::function<void()> Scroll;

    int rows() const { return int(m_cells.size()); }
    void setRows(int n);
    int cols() const { return m_cols; }
    void setCols(int n);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    int row() const { return m_row; }
    void setRow(int r);
    int col() const { return m_col; }
    void setCol(int c);
    int rowSel() const { return m_rowSel; }
    void setRowSel(int r);
    int colSel() const { return m_colSel; }
    void setColSel(int c);
    int topRow() const { return m_topRow; }
    void setTopRow(int r);
    int leftCol() const { return m_leftCol; }
    void setLeftCol(int c);

    // The current cell's text.
    QString text() const { return textMatrix(m_row, m_col); }
    void setText(const QString& t);
    QString textMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& t);

    int colWidth(int c) const;       // twips; 0 hides the column
    void setColWidth(int c, int twips);  // -1 restores the default width
    int colAlignment(int c) const;
    void setColAlignment(int c, int code);
    int rowHeight(int r) const;
    void setRowHeight(int r, int twips);  // r = -1 sets every row

    // Inserts a row whose cells are the tab-separated parts of `item`, at `index` (at the
    // end when -1).
    void addItem(const QString& item, int index = -1);
    // Removes a row; the last non-fixed row cannot be removed (30015).
    void removeItem(int index);
    // Empties every cell; rows and columns stay.
    void clear();
    // Sorts whole rows on the columns Col..ColSel: the rows Row..RowSel, or every non-fixed
    // row when Row equals RowSel. Codes: 1/2 generic (numbers by value, texts without regard
    // to case) ascending/descending, 3/4 numeric, 5/6 text without regard to case, 7/8 text.
    void sort(int code);
    // Whether the row lies in the visible part (fixed rows always do).
    bool rowIsVisible(int r) const;

    int selectionMode() const { return m_selectionMode; }
    void setSelectionMode(int m) { m_selectionMode = m; changed(); }
    int highLight() const { return m_highLight; }  // 0 never, 1 always, 2 with the focus
    void setHighLight(int h) { m_highLight = h; changed(); }
    bool focusRect() const { return m_focusRect; }
    void setFocusRect(bool on) { m_focusRect = on; changed(); }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; changed(); }
    int scrollBars() const { return m_scrollBars; }  // 0 none, 1 horizontal, 2 vertical, 3 both
    void setScrollBars(int s) { m_scrollBars = s; changed(); }

    // The height (twips) that the data rows have to show in; the widget keeps it current.
    void setViewHeight(int twips) { m_viewHeight = twips; }
    int viewHeight() const { return m_viewHeight; }
    // How many non-fixed rows fit from the top row on.
    int visibleRowCount() const;

protected:
    // Called after every change that alters what a view shows.
    virtual void changed() {}

    // Moves the current cell and the selection in one step, raising RowColChange and then
    // SelChange as they changed (the user's moves).
    void moveTo(int row, int col, int rowSel, int colSel);

private:
    void checkRow(int r) const;
    void checkCol(int c) const;
    void clampCursor();
    void raiseChanges(int oldRow, int oldCol, int oldRowSel, int oldColSel);

    int m_cols = 2;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
    int m_topRow = 1, m_leftCol = 1;
    std::vector<QStringList> m_cells;
    std::vector<int> m_colWidth, m_colAlign;
    std::vector<int> m_rowHeight;
    int m_selectionMode = SelectionFree;
    int m_highLight = 1;
    bool m_focusRect = true;
    bool m_wordWrap = false;
    int m_scrollBars = 3;
    int m_viewHeight = 1 << 30;
};

class FlexGrid : public QAbstractScrollArea, public FlexGridModel {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    // Events of the user's actions (shift is the modifier mask: 1 shift, 2 control, 4 alt;
    // button 1 left, 2 right, 4 middle; x, y in twips).
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int& keyCode, int shift)> KeyUp;
    std::function<void(int button, int shift, int x, int y)> MouseDown;
    std::function<void(int button, int shift, int x, int y)> MouseMove;
    std::function<void(int button, int shift, int x, int y)> MouseUp;

    // The cells' colours; an invalid colour is the palette's (base and text).
    QColor backColor;
    QColor foreColor;
    QColor foreColorFixed;
    QColor backColorFixed = QColor(0xd4, 0xd0, 0xc8);
    QColor backColorSel = QColor(0x0a, 0x24, 0x6a);
    QColor foreColorSel = Qt::white;
    QColor gridColor = QColor(0xc0, 0xc0, 0xc0);

    void refresh() { viewport()->update(); }
    // The cell under a point of the viewport, (-1, -1) outside the cells.
    std::pair<int, int> cellAt(const QPoint& p) const;
    QRect cellRect(int r, int c) const;
    // Where a cell's text is drawn: inside the cell; a heading of the fixed rows inside the
    // part of its cell that the viewport shows, so that a column wider than the grid keeps
    // its heading in sight.
    QRect textRect(int r, int c) const;

protected:
    void changed() override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();
    int colX(int c) const;  // pixel x of a column's left edge in the viewport
    int rowY(int r) const;
    bool m_dragging = false;
    bool m_syncing = false;
};

} // namespace ui
