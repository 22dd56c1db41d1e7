// The flex grid: rows and cells, sorting, visibility, and the order in which its change
// events are raised by code and by the user.
#include "forms/FlexGrid.h"
#include "forms/Twips.h"

#include "runtime/Error.h"

#include <QApplication>
#include <QMouseEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace ui;

namespace {

QStringList column(const FlexGridModel& g, int c)
{
    QStringList out;
    for (int r = 0; r < g.rows(); ++r)
        out << g.textMatrix(r, c);
    return out;
}

// Logs every event with the cursor and selection it sees.
struct EventLog {
    QStringList events;
    void attach(FlexGridModel& g)
    {
        g.RowColChange = [this, &g] { events << QString("RowColChange %1,%2").arg(g.row()).arg(g.col()); };
        g.SelChange = [this, &g] { events << QString("SelChange %1-%2").arg(g.rowSel()).arg(g.colSel()); };
    }
};

} // namespace

TEST(FlexGrid, ItemsAreAddedRemovedSortedAndCleared)
{
    FlexGridModel g;
    g.setCols(3);
    g.setTextMatrix(0, 1, "Código");
    g.addItem("x\t10\tdiez");
    g.addItem("x\t9\tnueve\textra");
    g.addItem("x\tB", 1);
    EXPECT_EQ(g.rows(), 5);
    EXPECT_EQ(column(g, 1), (QStringList{"Código", "B", "", "10", "9"}));
    EXPECT_EQ(g.textMatrix(4, 2), "nueve");  // cells beyond the columns are dropped

    g.removeItem(2);
    EXPECT_EQ(column(g, 1), (QStringList{"Código", "B", "10", "9"}));

    // Generic sort: numbers by value, ahead of texts; every non-fixed row when Row = RowSel.
    g.setCol(1);
    g.sort(1);
    EXPECT_EQ(column(g, 1), (QStringList{"Código", "9", "10", "B"}));
    g.sort(2);
    EXPECT_EQ(column(g, 1), (QStringList{"Código", "B", "10", "9"}));
    g.sort(7);
    EXPECT_EQ(column(g, 1), (QStringList{"Código", "10", "9", "B"}));
    EXPECT_EQ(g.textMatrix(1, 2), "diez");  // whole rows move

    g.setColWidth(2, 0);
    EXPECT_EQ(g.colWidth(2), 0);
    g.setColWidth(2, -1);
    EXPECT_EQ(g.colWidth(2), FlexGridModel::DefaultColWidth);

    g.clear();
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.textMatrix(0, 1), "");

    // The last non-fixed row stays; bad positions are errors.
    g.removeItem(1);
    g.removeItem(1);
    try {
        g.removeItem(1);
        FAIL();
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), errLastNonFixedRow);
    }
    EXPECT_THROW(g.setRow(7), rt::RuntimeError);
    EXPECT_THROW(g.removeItem(0), rt::RuntimeError);
}

TEST(FlexGrid, CodeChangesRaiseTheirEventsAtOnce)
{
    FlexGridModel g;
    g.setCols(4);
    for (int i = 0; i < 5; ++i)
        g.addItem("a\tb\tc\td");
    EventLog log;
    log.attach(g);

    // Row moves the cursor and makes it the whole selection: RowColChange, then SelChange.
    g.setRow(3);
    EXPECT_EQ(log.events, (QStringList{"RowColChange 3,1", "SelChange 3-1"}));
    log.events.clear();

    // Selecting a whole row as the grid controller and the list control do it.
    g.setCol(0);
    g.setRow(4);
    g.setColSel(g.cols() - 1);
    g.setRowSel(4);  // already 4: nothing changes, nothing is raised
    EXPECT_EQ(log.events, (QStringList{"RowColChange 3,0", "SelChange 3-0", "RowColChange 4,0", "SelChange 4-0",
                                       "SelChange 4-3"}));
    log.events.clear();

    // Row on the current row still collapses the selection; once collapsed, nothing changes.
    g.setRow(4);
    EXPECT_EQ(log.events, (QStringList{"SelChange 4-0"}));
    log.events.clear();
    g.setRow(4);
    g.setRowSel(4);
    EXPECT_TRUE(log.events.isEmpty());

    // A handler that moves the grid again sees its own events nested inside the outer call.
    g.RowColChange = [&] {
        log.events << QString("RowColChange %1 begin").arg(g.row());
        if (g.row() == 1)
            g.setRowSel(2);
        log.events << "RowColChange end";
    };
    g.setRow(1);
    EXPECT_EQ(log.events, (QStringList{"RowColChange 1 begin", "SelChange 2-0", "RowColChange end", "SelChange 2-0"}));
}

TEST(FlexGrid, TopRowAndVisibilityFollowTheViewHeight)
{
    FlexGridModel g;
    for (int i = 0; i < 20; ++i)
        g.addItem(QString("\t%1").arg(i));
    g.setRowHeight(-1, 200);
    g.setViewHeight(1000);  // five data rows
    int scrolls = 0;
    g.Scroll = [&] { ++scrolls; };
    EXPECT_TRUE(g.rowIsVisible(0));
    EXPECT_TRUE(g.rowIsVisible(5));
    EXPECT_FALSE(g.rowIsVisible(6));
    g.setTopRow(10);
    EXPECT_EQ(g.topRow(), 10);
    EXPECT_FALSE(g.rowIsVisible(9));
    EXPECT_TRUE(g.rowIsVisible(14));
    g.setTopRow(30 - 9);  // no further than showing the last row at the bottom
    EXPECT_EQ(g.topRow(), g.rows() - 5);
    EXPECT_EQ(scrolls, 2);
    EXPECT_EQ(g.visibleRowCount(), 5);
}

TEST(FlexGrid, UserClickAndKeysRaiseEventsInOrder)
{
    FlexGrid grid;
    grid.setCols(3);
    for (int i = 0; i < 6; ++i)
        grid.addItem(QString("%1\tfila %1\tx").arg(i));
    grid.setSelectionMode(FlexGridModel::SelectionByRow);
    grid.resize(400, 300);
    grid.show();
    QStringList log;
    grid.RowColChange = [&] { log << QString("RowColChange %1").arg(grid.row()); };
    grid.SelChange = [&] { log << QString("SelChange %1-%2").arg(grid.rowSel()).arg(grid.colSel()); };
    grid.MouseDown = [&](int b, int, int, int) { log << QString("MouseDown %1").arg(b); };
    grid.MouseUp = [&](int b, int, int, int) { log << QString("MouseUp %1").arg(b); };
    grid.Click = [&] { log << "Click"; };
    grid.DblClick = [&] { log << "DblClick"; };
    grid.KeyDown = [&](int& k, int) { log << QString("KeyDown %1").arg(k); };
    grid.KeyUp = [&](int& k, int) { log << QString("KeyUp %1").arg(k); };

    const QPoint p = grid.cellRect(3, 1).center();
    const QPointF global = grid.viewport()->mapToGlobal(QPointF(p));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(p), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &press);
    QApplication::sendEvent(grid.viewport(), &release);
    QApplication::sendEvent(grid.viewport(), &dbl);
    QApplication::sendEvent(grid.viewport(), &release);
    EXPECT_EQ(log, (QStringList{"MouseDown 1", "RowColChange 3", "SelChange 3-2", "MouseUp 1", "Click", "DblClick",
                                "MouseUp 1"}));
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 1);  // a row-selecting grid starts the selection at the first free column

    log.clear();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&grid, &down);
    QApplication::sendEvent(&grid, &up);
    EXPECT_EQ(log, (QStringList{"KeyDown 40", "RowColChange 4", "SelChange 4-2", "KeyUp 40"}));
}
