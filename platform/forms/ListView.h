#pragma once
// The report-view list of a window: column headers (caption, width in twips, alignment), rows
// of texts (the row's text and its sub-items), the sort state (key column, direction, sorted
// flag), the background colour and the view options. The list holds its rows itself, so
// engine code and tests work on it without a screen; a window binds it to a tree widget,
// which then shows every change.
#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class QTreeWidget;

namespace ui {

class ListView {
public:
    enum class Alignment { Left = 0, Right = 1, Centre = 2 };
    enum class SortOrder { Ascending = 0, Descending = 1 };
    struct Column {
        QString caption;
        int widthTwips = 0;
        Alignment alignment = Alignment::Left;
    };
    struct Options {
        bool reportView = false;
        bool fullRowSelect = false;
        bool gridLines = false;
        bool manualLabelEdit = false;
        bool singleSelect = false;
        bool hideSelection = true;
        bool operator==(const Options&) const = default;
    };

    ListView() = default;
    ListView(const ListView&) = delete;
    ListView& operator=(const ListView&) = delete;

    // Shows the list in `view` from now on (nullptr: no view).
    void bind(QTreeWidget* view);
    QTreeWidget* view() const;

    void setOptions(const Options& o);
    const Options& options() const { return m_options; }

    // Column headers.
    void clearColumns();
    void addColumn(const Column& c);
    int columnCount() const { return int(m_columns.size()); }
    const Column& column(int i) const { return m_columns.at(std::size_t(i)); }  // 0-based

    // Rows: cells[0] is the row's text, cells[k] its sub-item k.
    void clear();
    void addItem(const QStringList& cells);
    int count() const { return int(m_rows.size()); }
    const QStringList& row(int i) const { return m_rows.at(std::size_t(i)); }  // 0-based
    // The text of a cell (0-based row and column); empty past the row's cells.
    QString cell(int row, int column) const;

    // Sort state. sortBy puts the rows in the order of their keys (one per row, compared as
    // the program compares names: rt::foldCompare; equal keys keep their order) in the given direction and leaves the list sorted
    // by that column; the cells do not change. The view's header shows the column and the
    // direction while the rows are in that order: rows loaded or added afterwards come in the
    // order given, and the arrow goes (the sort state stays, for the next sort to go on from).
    int sortKey() const { return m_sortKey; }
    SortOrder sortOrder() const { return m_sortOrder; }
    bool sorted() const { return m_sorted; }
    void setSortOrder(SortOrder o) { m_sortOrder = o; }
    void sortBy(int column, SortOrder order, const std::vector<QString>& keys);

    void setBackground(const QColor& c);
    QColor background() const { return m_background; }

private:
    void showAll();
    void showStyle();
    void showColumns();
    void showRow(int i);
    void hideSortIndicator();

    QPointer<QTreeWidget> m_view;
    Options m_options;
    std::vector<Column> m_columns;
    std::vector<QStringList> m_rows;
    int m_sortKey = 0;
    SortOrder m_sortOrder = SortOrder::Ascending;
    bool m_sorted = false;
    QColor m_background = Qt::white;
};

} // namespace ui
