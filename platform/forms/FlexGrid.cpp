/*
 * Keeps a matrix of text cells with a cursor, a selection and a scroll position, and paints it in
 * a widget that turns mouse and keys into the same moves. An edit that passes its range checks
 * writes the state and then calls changed(), which does nothing in the bare model and in the
 * widget refits the scroll bars and repaints. Cursor moves go through raiseChanges(), which
 * compares the state before and after to decide on the events. Scroll positions travel both ways
 * between model and bars, with m_syncing keeping one side from answering the other. The model
 * measures in twips, the painting in pixels.
 */
#include "FlexGrid.h"

#include "Twips.h"

#include "runtime/Error.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace ui {

// ---- model ------------------------------------------------------------------------------

FlexGridModel::FlexGridModel()
    : m_cells(2, QStringList(2)), m_colWidth(2, -1), m_colAlign(2, General), m_rowHeight(2, DefaultRowHeight)
{
}

// Accepts fixed rows as well as data rows; with no rows at all every index fails. Callers run it
// before they write, so a bad index leaves the grid as it was.
void FlexGridModel::checkRow(int r) const
{
    if (r < 0 || r >= rows())
        rt::throwError(errBadRowValue, QStringLiteral("Valor de Row no válido"));
}

void FlexGridModel::checkCol(int c) const
{
    if (c < 0 || c >= m_cols)
        rt::throwError(errBadColValue, QStringLiteral("Valor de Col no válido"));
}

// Rows are added or dropped at the end. The count may equal the fixed rows but not go below them.
// A cursor left beyond the end is pulled back without raising RowColChange or SelChange.
void FlexGridModel::setRows(int n)
{
    if (n < 0 || n < m_fixedRows)
        rt::throwError(errBadRowCount, QStringLiteral("Número de filas no válido"));
    m_cells.resize(std::size_t(n), QStringList(m_cols));
    // New rows take the height of the last row there was, so a grid set to one height throughout
    // keeps it as it grows.
    m_rowHeight.resize(std::size_t(n), m_rowHeight.empty() ? DefaultRowHeight : m_rowHeight.back());
    clampCursor();
    changed();
}

// Every row's list must hold exactly m_cols cells, because textMatrix() and sort() index into it
// after checking no more than m_cols.
void FlexGridModel::setCols(int n)
{
    if (n < 0 || n < m_fixedCols)
        rt::throwError(errBadColValue, QStringLiteral("Número de columnas no válido"));
    m_cols = n;
    for (QStringList& r : m_cells) {
        while (r.size() < n) r.append(QString());
        while (r.size() > n) r.removeLast();
    }
    // A width of -1 stands for the default and is resolved when colWidth() reads it.
    m_colWidth.resize(std::size_t(n), -1);
    m_colAlign.resize(std::size_t(n), General);
    clampCursor();
    changed();
}

void FlexGridModel::setFixedRows(int n)
{
    if (n < 0 || n > rows())
        rt::throwError(errBadRowValue, QStringLiteral("Valor de FixedRows no válido"));
    // A view that stood at the first data row stays there. Going from 1 fixed row to 0 with the
    // top row at 1 moves it to 0; otherwise row 0 would become a data row scrolled out of sight.
    if (m_topRow == m_fixedRows)
        m_topRow = n;
    m_fixedRows = n;
    clampCursor();
    changed();
}

void FlexGridModel::setFixedCols(int n)
{
    if (n < 0 || n > m_cols)
        rt::throwError(errBadColValue, QStringLiteral("Valor de FixedCols no válido"));
    if (m_leftCol == m_fixedCols)
        m_leftCol = n;
    m_fixedCols = n;
    clampCursor();
    changed();
}

// Brings the cursor, the selection and the scroll position back inside the grid after its shape
// changed, raising no event. The cursor may rest on a fixed row, but the top row and left column
// start at the first data row or column where there is one. With 3 rows, 1 of them fixed, a
// current row of 7 becomes 2.
void FlexGridModel::clampCursor()
{
    // The floor of 0 keeps the bounds in order for an empty grid, since std::clamp needs its low
    // bound not to exceed the high one.
    const int lastRow = std::max(0, rows() - 1), lastCol = std::max(0, m_cols - 1);
    const int firstRow = std::min(m_fixedRows, lastRow), firstCol = std::min(m_fixedCols, lastCol);
    m_row = std::clamp(m_row, 0, lastRow);
    m_rowSel = std::clamp(m_rowSel, 0, lastRow);
    m_col = std::clamp(m_col, 0, lastCol);
    m_colSel = std::clamp(m_colSel, 0, lastCol);
    m_topRow = std::clamp(m_topRow, firstRow, std::max(firstRow, lastRow));
    m_leftCol = std::clamp(m_leftCol, firstCol, std::max(firstCol, lastCol));
}

// Takes the cursor as it was before the caller's writes and compares it with the members as they
// are now.
void FlexGridModel::raiseChanges(int oldRow, int oldCol, int oldRowSel, int oldColSel)
{
    const bool moved = oldRow != m_row || oldCol != m_col;
    // Reduces a selection to its rectangle, whichever corner is the current cell. Going from
    // (2,1)-(4,1) to (4,1)-(2,1) moves the current cell but selects the same range, so it raises
    // RowColChange alone.
    auto range = [](int a, int b, int c, int d) {
        return std::make_tuple(std::min(a, c), std::max(a, c), std::min(b, d), std::max(b, d));
    };
    // Settled before any handler runs, because a handler may move the cursor again and change the
    // members compared here.
    const bool selChanged = range(oldRow, oldCol, oldRowSel, oldColSel) != range(m_row, m_col, m_rowSel, m_colSel);
    changed();
    if (moved && RowColChange)
        RowColChange();
    if (selChanged && SelChange)
        SelChange();
}

// Collapses the selection in both directions: with (1,2)-(4,5) selected, setting row 3 leaves
// (3,2)-(3,2).
void FlexGridModel::setRow(int r)
{
    checkRow(r);
    // The old position has to be copied before the writes below, or raiseChanges() would find no
    // difference.
    const int oR = m_row, oC = m_col, oRS = m_rowSel, oCS = m_colSel;
    m_row = m_rowSel = r;
    m_colSel = m_col;
    raiseChanges(oR, oC, oRS, oCS);
}

void FlexGridModel::setCol(int c)
{
    checkCol(c);
    const int oR = m_row, oC = m_col, oRS = m_rowSel, oCS = m_colSel;
    m_col = m_colSel = c;
    m_rowSel = m_row;
    raiseChanges(oR, oC, oRS, oCS);
}

void FlexGridModel::setRowSel(int r)
{
    checkRow(r);
    const int oR = m_row, oC = m_col, oRS = m_rowSel, oCS = m_colSel;
    m_rowSel = r;
    raiseChanges(oR, oC, oRS, oCS);
}

void FlexGridModel::setColSel(int c)
{
    checkCol(c);
    const int oR = m_row, oC = m_col, oRS = m_rowSel, oCS = m_colSel;
    m_colSel = c;
    raiseChanges(oR, oC, oRS, oCS);
}

// Makes no range check, so the caller must pass cells that exist. Writing all four values before
// raising gives one pair of events at most for the whole move.
void FlexGridModel::moveTo(int row, int col, int rowSel, int colSel)
{
    const int oR = m_row, oC = m_col, oRS = m_rowSel, oCS = m_colSel;
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    raiseChanges(oR, oC, oRS, oCS);
}

// Counts whole rows only. With rows of 255 twips and a view of 1000 the running sum is 255, 510,
// 765, 1020, so the answer is 3. Rows of height 0 count too.
int FlexGridModel::visibleRowCount() const
{
    int n = 0, used = 0;
    for (int r = m_topRow; r < rows(); ++r) {
        used += rowHeight(r);
        if (used > m_viewHeight)
            break;
        ++n;
    }
    return n;
}

void FlexGridModel::setTopRow(int r)
{
    checkRow(r);
    // The top row goes no further than needed to show the last row at the bottom.
    int maxTop = rows() - 1, used = 0;
    // Walks up from the last row while the rows still fit. With 10 rows of 255, 1 fixed, and a
    // view of 1000, rows 9, 8 and 7 fit, so asking for top row 9 gives 7. If not even the last row
    // fits, it may itself be the top.
    for (int i = rows() - 1; i >= m_fixedRows; --i) {
        used += rowHeight(i);
        if (used > m_viewHeight)
            break;
        maxTop = i;
    }
    const int top = std::clamp(r, std::min(m_fixedRows, rows() - 1), std::max(m_fixedRows, maxTop));
    // Leaving here when nothing moved spares a repaint and a Scroll event, and ends the exchange
    // with the scroll bar.
    if (top == m_topRow)
        return;
    m_topRow = top;
    changed();
    if (Scroll)
        Scroll();
}

// Unlike the top row, the left column may go as far as the last column, even if that leaves empty
// space to its right. A fixed column is raised to the first scrollable one.
void FlexGridModel::setLeftCol(int c)
{
    checkCol(c);
    const int left = std::max(c, std::min(m_fixedCols, m_cols - 1));
    if (left == m_leftCol)
        return;
    m_leftCol = left;
    changed();
    if (Scroll)
        Scroll();
}

// A row has to fit completely below the top row; one cut off by the lower edge counts as not
// visible, which makes keyPressEvent() scroll to it.
bool FlexGridModel::rowIsVisible(int r) const
{
    checkRow(r);
    if (r < m_fixedRows)
        return true;
    if (r < m_topRow)
        return false;
    int used = 0;
    for (int i = m_topRow; i <= r; ++i)
        used += rowHeight(i);
    return used <= m_viewHeight;
}

void FlexGridModel::setText(const QString& t) { setTextMatrix(m_row, m_col, t); }

QString FlexGridModel::textMatrix(int r, int c) const
{
    checkRow(r);
    checkCol(c);
    return m_cells[std::size_t(r)][c];
}

void FlexGridModel::setTextMatrix(int r, int c, const QString& t)
{
    checkRow(r);
    checkCol(c);
    m_cells[std::size_t(r)][c] = t;
    changed();
}

int FlexGridModel::colWidth(int c) const
{
    checkCol(c);
    const int w = m_colWidth[std::size_t(c)];
    return w < 0 ? DefaultColWidth : w;
}

// Any negative width is stored as -1, the default, while 0 is kept and hides the column.
void FlexGridModel::setColWidth(int c, int twips)
{
    checkCol(c);
    m_colWidth[std::size_t(c)] = std::max(-1, twips);
    changed();
}

int FlexGridModel::colAlignment(int c) const
{
    checkCol(c);
    return m_colAlign[std::size_t(c)];
}

void FlexGridModel::setColAlignment(int c, int code)
{
    checkCol(c);
    if (code < 0 || code > General)
        rt::throwError(380, QStringLiteral("El valor de la propiedad no es válido"));
    m_colAlign[std::size_t(c)] = code;
    changed();
}

int FlexGridModel::rowHeight(int r) const
{
    checkRow(r);
    return m_rowHeight[std::size_t(r)];
}

// Negative heights become 0, which hides the row; there is no value for the default as there is
// for columns. Setting every row touches the rows that exist now, and later ones copy the last
// height.
void FlexGridModel::setRowHeight(int r, int twips)
{
    if (r == -1)
        std::fill(m_rowHeight.begin(), m_rowHeight.end(), std::max(0, twips));
    else {
        checkRow(r);
        m_rowHeight[std::size_t(r)] = std::max(0, twips);
    }
    changed();
}

// Missing cells are filled with empty text and surplus ones dropped: in a grid of 2 columns, three
// parts keep the first two. The cursor keeps its row number, so inserting at or above it puts
// other contents under it.
void FlexGridModel::addItem(const QString& item, int index)
{
    if (index == -1)
        index = rows();
    if (index < 0 || index > rows())
        rt::throwError(errBadRowValue, QStringLiteral("Valor de Row no válido"));
    QStringList cells = item.split(QLatin1Char('\t'));
    while (cells.size() < m_cols) cells.append(QString());
    while (cells.size() > m_cols) cells.removeLast();
    m_cells.insert(m_cells.begin() + index, cells);
    m_rowHeight.insert(m_rowHeight.begin() + index, m_rowHeight.empty() ? DefaultRowHeight : m_rowHeight.back());
    changed();
}

void FlexGridModel::removeItem(int index)
{
    // The index is checked first, so a fixed row or one past the end gives 30009 even when a
    // single data row is left.
    if (index < m_fixedRows || index >= rows())
        rt::throwError(errBadRowValue, QStringLiteral("Valor de Row no válido"));
    if (rows() - m_fixedRows <= 1)
        rt::throwError(errLastNonFixedRow, QStringLiteral("No se puede quitar la última fila no fija"));
    m_cells.erase(m_cells.begin() + index);
    m_rowHeight.erase(m_rowHeight.begin() + index);
    // Removing the last row may leave the cursor one past the end; it moves back silently.
    clampCursor();
    changed();
}

// The fixed rows and columns lose their headings too, while sizes, alignments and the cursor are
// kept.
void FlexGridModel::clear()
{
    for (QStringList& r : m_cells)
        for (QString& c : r)
            c.clear();
    changed();
}

namespace {

// Surrounding spaces are ignored and the decimal sign is a point whatever the locale, so " 1.5 "
// is a number while "1,5" and an empty cell are text.
bool asNumber(const QString& s, double& out)
{
    bool ok = false;
    out = s.trimmed().toDouble(&ok);
    return ok;
}

// Returns below, at or above zero for ascending order; sort() turns the result round for the even
// codes.
int compareCells(const QString& a, const QString& b, int code)
{
    // Pairs the ascending and descending codes: 1 and 2 give 1, 3 and 4 give 2, 5 and 6 give 3, 7
    // and 8 give 4.
    const int kind = (code + 1) / 2;  // 1 generic, 2 numeric, 3 text any case, 4 text
    if (kind == 1 || kind == 2) {
        double x = 0, y = 0;
        const bool nx = asNumber(a, x), ny = asNumber(b, y);
        if (kind == 2) {
            // In a numeric sort, text that is no number counts as 0 and so falls between negative
            // and positive values.
            if (!nx) x = 0;
            if (!ny) y = 0;
            return x < y ? -1 : x > y ? 1 : 0;
        }
        if (nx && ny)
            return x < y ? -1 : x > y ? 1 : 0;
        // In a generic sort numbers come before texts, and two texts fall through to the
        // comparison without case. Thus "9" precedes "10", and both precede "abc".
        if (nx != ny)
            return nx ? -1 : 1;
    }
    return a.compare(b, kind == 4 ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

} // namespace

// Rearranges the rows but leaves the cursor and selection on their row numbers, raising no event.
// A code outside 1 to 8 does nothing.
void FlexGridModel::sort(int code)
{
    if (code < 1 || code > 8)
        return;
    int first = std::min(m_row, m_rowSel), last = std::max(m_row, m_rowSel);
    if (m_row == m_rowSel) {
        first = m_fixedRows;
        last = rows() - 1;
    }
    // A selection that reaches into the fixed rows is left unsorted, as is a block of fewer than
    // two rows.
    if (first < m_fixedRows || first >= last)
        return;
    const int c0 = std::min(m_col, m_colSel), c1 = std::max(m_col, m_colSel);
    const bool descending = code % 2 == 0;
    // Each row travels with its height, so a tall row stays tall wherever it lands.
    std::vector<std::pair<QStringList, int>> block;
    for (int r = first; r <= last; ++r)
        block.emplace_back(m_cells[std::size_t(r)], m_rowHeight[std::size_t(r)]);
    // The sort is stable, so rows with equal keys keep their order. Descending tests for d > 0
    // instead of reversing the outcome, which keeps that true there as well and makes equal rows
    // compare false, as the algorithm requires.
    std::stable_sort(block.begin(), block.end(), [&](const auto& x, const auto& y) {
        // The leftmost selected column is the main key; those to its right break ties.
        for (int c = c0; c <= c1; ++c) {
            const int d = compareCells(x.first[c], y.first[c], code);
            if (d != 0)
                return descending ? d > 0 : d < 0;
        }
        return false;
    });
    for (int r = first; r <= last; ++r) {
        m_cells[std::size_t(r)] = block[std::size_t(r - first)].first;
        m_rowHeight[std::size_t(r)] = block[std::size_t(r - first)].second;
    }
    changed();
}

// ---- widget -----------------------------------------------------------------------------

namespace {

// The bits add up: shift with control gives 3.
int shiftMask(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

// Takes a set of buttons, so it serves both the one button of a press and those held during a
// move, where left and right together give 3.
int buttonCode(Qt::MouseButtons b)
{
    return ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) | ((b & Qt::MiddleButton) ? 4 : 0);
}

// The runtime's key code of a Qt key (letters and digits are their capital character).
int keyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default:
        // The function keys run on from 112, so F5 gives 116.
        if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
            return 112 + (qtKey - Qt::Key_F1);
        // Qt numbers these keys by their ASCII character, so they pass unchanged (A is 65). Any
        // other key gives 0, on which keyPressEvent() makes no move.
        return (qtKey >= 0x20 && qtKey <= 0x7e) ? qtKey : 0;
    }
}

} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, MouseMove would be raised only while a button is held.
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    viewport()->setBackgroundRole(QPalette::Base);
    // The model already has these heights; the call goes through changed() and so gives the scroll
    // bars their first ranges.
    setRowHeight(-1, DefaultRowHeight);
}

void FlexGrid::changed()
{
    if (m_syncing)
        return;
    updateScrollBars();
    viewport()->update();
}

void FlexGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

// Gives -1 for a column scrolled out between the fixed ones and the left column. With 1 fixed
// column and left column 4, column 5 starts at the widths of 0 and 4 together. Each width is
// converted before it is added, as in cellRect(), so rounding opens no gaps between cells.
int FlexGrid::colX(int c) const
{
    int x = 0;
    if (c < fixedCols()) {
        for (int i = 0; i < c; ++i) x += twips::toPixels(colWidth(i));
        return x;
    }
    if (c < leftCol())
        return -1;
    for (int i = 0; i < fixedCols(); ++i) x += twips::toPixels(colWidth(i));
    for (int i = leftCol(); i < c; ++i) x += twips::toPixels(colWidth(i));
    return x;
}

int FlexGrid::rowY(int r) const
{
    int y = 0;
    if (r < fixedRows()) {
        for (int i = 0; i < r; ++i) y += twips::toPixels(rowHeight(i));
        return y;
    }
    if (r < topRow())
        return -1;
    for (int i = 0; i < fixedRows(); ++i) y += twips::toPixels(rowHeight(i));
    for (int i = topRow(); i < r; ++i) y += twips::toPixels(rowHeight(i));
    return y;
}

// A scrolled-out cell gives an empty rectangle, which paintEvent() passes over.
QRect FlexGrid::cellRect(int r, int c) const
{
    const int x = colX(c), y = rowY(r);
    if (x < 0 || y < 0)
        return {};
    return QRect(x, y, twips::toPixels(colWidth(c)), twips::toPixels(rowHeight(r)));
}

// Row and column are searched separately: a point right of the last column but level with row 3
// gives (3, -1), so a caller must test both.
std::pair<int, int> FlexGrid::cellAt(const QPoint& p) const
{
    int row = -1, col = -1;
    for (int r = 0; r < rows() && row < 0; ++r) {
        if (r >= fixedRows() && r < topRow()) continue;
        const int y = rowY(r), h = twips::toPixels(rowHeight(r));
        if (y > viewport()->height()) break;
        if (p.y() >= y && p.y() < y + h) row = r;
    }
    for (int c = 0; c < cols() && col < 0; ++c) {
        if (c >= fixedCols() && c < leftCol()) continue;
        const int x = colX(c), w = twips::toPixels(colWidth(c));
        if (x > viewport()->width()) break;
        if (w > 0 && p.x() >= x && p.x() < x + w) col = c;
    }
    return {row, col};
}

void FlexGrid::updateScrollBars()
{
    m_syncing = true;
    int fixedH = 0;
    for (int i = 0; i < fixedRows(); ++i) fixedH += rowHeight(i);
    // Comes first because the loop below and visibleRowCount() both measure against this height.
    // The fixed rows take their share of the viewport before the data rows.
    setViewHeight(std::max(0, twips::fromPixels(viewport()->height()) - fixedH));
    int maxTop = rows() - 1, used = 0;
    // The same walk as in setTopRow(), so the bar ends at the last top row the model accepts.
    for (int i = rows() - 1; i >= fixedRows(); --i) {
        used += rowHeight(i);
        if (used > viewHeight()) break;
        maxTop = i;
    }
    const int firstRow = std::min(fixedRows(), std::max(0, rows() - 1));
    // The bars count rows and columns, not pixels. The range has to be set before the value, which
    // Qt would otherwise cut to the old range.
    verticalScrollBar()->setRange(firstRow, std::max(firstRow, maxTop));
    verticalScrollBar()->setPageStep(std::max(1, visibleRowCount()));
    verticalScrollBar()->setValue(topRow());
    int totalW = 0;
    for (int c = 0; c < cols(); ++c) totalW += colWidth(c);
    const int firstCol = std::min(fixedCols(), std::max(0, cols() - 1));
    const bool wide = twips::toPixels(totalW) > viewport()->width();
    // When all columns fit, the range shrinks to a single value and the bar has nothing to scroll.
    horizontalScrollBar()->setRange(firstCol, wide ? std::max(firstCol, cols() - 1) : firstCol);
    horizontalScrollBar()->setValue(leftCol());
    setVerticalScrollBarPolicy((scrollBars() & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((scrollBars() & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_syncing = false;
}

// Ignores the pixel distances and reads the bars' values as row and column numbers. While
// updateScrollBars() is setting the bars itself, the call is dropped so that it does not come back
// as a scroll by the user.
void FlexGrid::scrollContentsBy(int, int)
{
    if (m_syncing)
        return;
    if (verticalScrollBar()->value() != topRow())
        setTopRow(verticalScrollBar()->value());
    if (horizontalScrollBar()->value() != leftCol())
        setLeftCol(horizontalScrollBar()->value());
    viewport()->update();
}

QRect FlexGrid::textRect(int r, int c) const
{
    QRect rc = cellRect(r, c);
    // A heading 500 pixels wide that starts at 50 in a viewport of 300 is cut to the part from 50
    // to 300, so it is centred near 175 instead of at the viewport's edge.
    if (r < fixedRows() && c >= fixedCols())
        rc = rc.intersected(QRect(QPoint(0, 0), viewport()->size()));
    return rc.adjusted(3, 1, -3, -1);
}

void FlexGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette pal = palette();
    const bool highlight = highLight() == 1 || (highLight() == 2 && hasFocus());
    // The selection may run up or left from the current cell, so its corners are put in order
    // first.
    const int r0 = std::min(row(), rowSel()), r1 = std::max(row(), rowSel());
    const int c0 = std::min(col(), colSel()), c1 = std::max(col(), colSel());
    for (int r = 0; r < rows(); ++r) {
        if (r >= fixedRows() && r < topRow()) continue;
        const int y = rowY(r);
        if (y > viewport()->height()) { if (r >= fixedRows()) break; else continue; }
        for (int c = 0; c < cols(); ++c) {
            if (c >= fixedCols() && c < leftCol()) continue;
            const QRect rc = cellRect(r, c);
            if (rc.width() <= 0 || rc.height() <= 0) continue;
            if (rc.x() > viewport()->width()) { if (c >= fixedCols()) break; else continue; }
            const bool fixed = r < fixedRows() || c < fixedCols();
            // Fixed cells are not highlighted even when the range covers them, and a disabled grid
            // shows no selection.
            const bool selected = !fixed && highlight && isEnabled() && r >= r0 && r <= r1 && c >= c0 && c <= c1;
            QColor back = fixed ? backColorFixed : backColor.isValid() ? backColor : pal.color(QPalette::Base);
            QColor fore = pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
            // A colour of the grid's own applies only while it is enabled; disabled text keeps the
            // palette's grey.
            const QColor& propio = fixed ? foreColorFixed : foreColor;
            if (isEnabled() && propio.isValid())
                fore = propio;
            if (selected) { back = backColorSel; fore = foreColorSel; }
            p.fillRect(rc, back);
            // Light upper and left edges with dark lower and right ones make a heading look
            // raised. A data cell draws only its lower and right lines, since its neighbours
            // supply the others.
            if (fixed) {
                p.setPen(Qt::white);
                p.drawLine(rc.topLeft(), rc.topRight());
                p.drawLine(rc.topLeft(), rc.bottomLeft());
                p.setPen(QColor(0x80, 0x80, 0x80));
                p.drawLine(rc.bottomLeft(), rc.bottomRight());
                p.drawLine(rc.topRight(), rc.bottomRight());
            } else {
                p.setPen(gridColor);
                p.drawLine(rc.bottomLeft(), rc.bottomRight());
                p.drawLine(rc.topRight(), rc.bottomRight());
            }
            const QString t = textMatrix(r, c);
            if (!t.isEmpty()) {
                int a = colAlignment(c);
                Qt::Alignment h = Qt::AlignLeft;
                if (a >= CenterTop && a <= CenterBottom) h = Qt::AlignHCenter;
                else if (a >= RightTop && a <= RightBottom) h = Qt::AlignRight;
                else if (a == General) { double d; h = asNumber(t, d) ? Qt::AlignRight : Qt::AlignLeft; }
                // Headings in the fixed rows are centred across whatever the column's code says,
                // but still take their vertical place from it.
                if (fixed && r < fixedRows()) h = Qt::AlignHCenter;
                Qt::Alignment v = Qt::AlignVCenter;
                if (a == LeftTop || a == CenterTop || a == RightTop) v = Qt::AlignTop;
                if (a == LeftBottom || a == CenterBottom || a == RightBottom) v = Qt::AlignBottom;
                p.setPen(fore);
                p.drawText(textRect(r, c), int(h | v) | (wordWrap() ? Qt::TextWordWrap : 0), t);
            }
            if (!fixed && focusRect() && hasFocus() && r == row() && c == col()) {
                QPen pen(fore, 1, Qt::DotLine);
                p.setPen(pen);
                // Qt draws an outline one pixel wider and higher than its rectangle, so taking off
                // 2 here keeps the dots inside the grid lines.
                p.drawRect(rc.adjusted(1, 1, -2, -2));
            }
        }
    }
}

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint pt = e->position().toPoint();
    // Raised for every button and place, headings included, and before the cell is looked up, so a
    // handler that scrolls or resizes the grid affects which cell is hit.
    if (MouseDown)
        MouseDown(buttonCode(e->button()), shiftMask(e->modifiers()), twips::fromPixels(pt.x()), twips::fromPixels(pt.y()));
    const auto [r, c] = cellAt(pt);
    // A miss gives -1, which is below any fixed count, so this one test turns away both headings
    // and empty space.
    if (e->button() != Qt::LeftButton || r < fixedRows() || c < fixedCols())
        return;
    m_dragging = true;
    if (selectionMode() == SelectionByRow)
        moveTo(r, fixedCols(), r, cols() - 1);
    else if (selectionMode() == SelectionByColumn)
        moveTo(fixedRows(), c, rows() - 1, c);
    else if (e->modifiers() & Qt::ShiftModifier)
        moveTo(row(), col(), r, c);
    else
        moveTo(r, c, r, c);
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    if (MouseMove)
        MouseMove(buttonCode(e->buttons()), shiftMask(e->modifiers()), twips::fromPixels(pt.x()), twips::fromPixels(pt.y()));
    // A drag has to have begun on a data cell; one begun on a heading selects nothing.
    if (!m_dragging || !(e->buttons() & Qt::LeftButton))
        return;
    const auto [r, c] = cellAt(pt);
    if (r < fixedRows() || c < fixedCols())
        return;
    // Only the row end follows the mouse; the column end stays at the last column, where the press
    // put it.
    if (selectionMode() == SelectionByRow)
        moveTo(row(), col(), r, colSel());
    else if (selectionMode() == SelectionByColumn)
        moveTo(row(), col(), rowSel(), c);
    else
        moveTo(row(), col(), r, c);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    // Qt sends a double click as press, release, double click, release. The mark set by
    // mouseDoubleClickEvent() keeps the second release from raising another Click, and is cleared
    // before any handler runs.
    const bool wasDouble = property("afterDouble").toBool();
    setProperty("afterDouble", false);
    m_dragging = false;
    if (MouseUp)
        MouseUp(buttonCode(e->button()), shiftMask(e->modifiers()), twips::fromPixels(pt.x()), twips::fromPixels(pt.y()));
    if (!wasDouble && e->button() == Qt::LeftButton && Click)
        Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    setProperty("afterDouble", true);
    if (DblClick)
        DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    int code = keyCode(e->key());
    // The handler gets the code by reference: setting it to 0 cancels the move, and another code
    // moves as that key would.
    if (KeyDown)
        KeyDown(code, shiftMask(e->modifiers()));
    // Characters below 32, such as that of Enter, raise no KeyPress.
    if (!e->text().isEmpty() && e->text()[0].unicode() >= 32 && KeyPress) {
        int ascii = e->text()[0].unicode();
        KeyPress(ascii);
    }
    if (code == 0 || rows() <= fixedRows())
        return;
    // Read after the handlers, so the move starts from wherever they left the cursor.
    int r = row(), c = col();
    const int firstRow = fixedRows(), lastRow = rows() - 1;
    // One row less than fits, so that a row of the old page stays in view: with 8 visible, a page
    // is 7. The minimum of 1 keeps the key working in a very low grid.
    const int page = std::max(1, visibleRowCount() - 1);
    switch (code) {
    case 38: r = std::max(firstRow, r - 1); break;
    case 40: r = std::min(lastRow, r + 1); break;
    case 37: c = std::max(fixedCols(), c - 1); break;
    case 39: c = std::min(cols() - 1, c + 1); break;
    case 33: r = std::max(firstRow, r - page); break;
    case 34: r = std::min(lastRow, r + page); break;
    case 36: r = firstRow; break;
    case 35: r = lastRow; break;
    // Keys that move nothing go to the base class and return, skipping the cursor move below.
    default: QAbstractScrollArea::keyPressEvent(e); return;
    }
    if (selectionMode() == SelectionByRow)
        moveTo(r, fixedCols(), r, cols() - 1);
    else
        moveTo(r, c, r, c);
    if (r < topRow())
        setTopRow(r);
    else if (!rowIsVisible(r)) {
        // Scrolls down just far enough to put the row at the bottom, adding rows above it while
        // they fit. With rows of 255 and a view of 1000, going to row 5 gives top row 3.
        int top = r, used = rowHeight(r);
        while (top - 1 >= fixedRows() && used + rowHeight(top - 1) <= viewHeight())
            used += rowHeight(--top);
        setTopRow(top);
    }
}

void FlexGrid::keyReleaseEvent(QKeyEvent* e)
{
    // A held key sends repeated releases; skipping them leaves one KeyUp, for the real release.
    if (e->isAutoRepeat())
        return;
    int code = keyCode(e->key());
    if (KeyUp)
        KeyUp(code, shiftMask(e->modifiers()));
}

} // namespace ui
