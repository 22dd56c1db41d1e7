/*
 * Keeps a list's columns, rows, options and sort state in its own members and mirrors them into a
 * tree widget when one is bound. Changes go to the members first and then to the widget, if there
 * is one; bind replays what was stored earlier. Sorting reorders the stored rows and refills the
 * widget, whose own sorting stays off. Rows take their text alignment from the columns present
 * when they are shown, so columns are best added before rows.
 */
#include "ListView.h"

#include "Twips.h"

#include "runtime/Fold.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <numeric>

namespace ui {

namespace {
Qt::Alignment qtAlignment(ListView::Alignment a)
{
    switch (a) {
    case ListView::Alignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case ListView::Alignment::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

QTreeWidget* ListView::view() const { return m_view.data(); }

void ListView::bind(QTreeWidget* view)
{
    // A QPointer: it turns null when the widget is destroyed, and the tests of m_view then let the
    // list carry on without a screen.
    m_view = view;
    if (m_view) {
        m_view->setRootIsDecorated(false);
        m_view->setUniformRowHeights(true);
        // The widget must not reorder its items: item i has to stay row i of m_rows.
        m_view->setSortingEnabled(false);
        showAll();
    }
}

void ListView::setOptions(const Options& o)
{
    m_options = o;
    if (!m_view)
        return;
    m_view->setSelectionBehavior(o.fullRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    m_view->setSelectionMode(o.singleSelect ? QAbstractItemView::SingleSelection
                                            : QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(o.manualLabelEdit ? QAbstractItemView::NoEditTriggers
                                              : QAbstractItemView::SelectedClicked);
    showStyle();
    m_view->setHeaderHidden(!o.reportView);
}

void ListView::clearColumns()
{
    m_columns.clear();
    showColumns();
}

void ListView::addColumn(const Column& c)
{
    m_columns.push_back(c);
    showColumns();
}

void ListView::clear()
{
    m_rows.clear();
    // Removes the widget's items but not its header, just as m_columns is left alone here.
    if (m_view)
        m_view->clear();
    hideSortIndicator();
}

void ListView::addItem(const QStringList& cells)
{
    m_rows.push_back(cells);
    showRow(int(m_rows.size()) - 1);
    hideSortIndicator();
}

void ListView::hideSortIndicator()
{
    if (m_view && m_view->header()->isSortIndicatorShown())
        m_view->header()->setSortIndicatorShown(false);
}

QString ListView::cell(int row, int column) const
{
    // A row out of range throws std::out_of_range, while a column out of range gives an empty
    // text.
    const QStringList& r = m_rows.at(std::size_t(row));
    return column >= 0 && column < r.size() ? r.at(column) : QString();
}

void ListView::sortBy(int column, SortOrder order, const std::vector<QString>& keys)
{
    m_sortKey = column;
    m_sortOrder = order;
    m_sorted = true;
    // Sorts positions instead of rows, since keys are matched to rows by their original position.
    // Keys "b", "a", "b" give the order 1, 0, 2 ascending and 0, 2, 1 descending.
    std::vector<std::size_t> idx(m_rows.size());
    std::iota(idx.begin(), idx.end(), 0);
    auto key = [&](std::size_t i) -> const QString& {
        // Static because the lambda returns a reference; rows beyond the end of keys sort as if
        // their key were empty.
        static const QString empty;
        return i < keys.size() ? keys[i] : empty;
    };
    std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
        const int c = rt::foldCompare(key(a), key(b));
        // Descending flips the test rather than the finished order, which would also turn round
        // the rows with equal keys.
        return order == SortOrder::Ascending ? c < 0 : c > 0;
    });
    std::vector<QStringList> rows;
    rows.reserve(m_rows.size());
    // Each position occurs once in idx, so no row is moved from twice.
    for (std::size_t i : idx)
        rows.push_back(std::move(m_rows[i]));
    m_rows = std::move(rows);
    if (m_view) {
        m_view->clear();
        // Uses showRow, not addItem, which would store the rows a second time.
        for (int i = 0; i < count(); ++i)
            showRow(i);
        m_view->header()->setSortIndicatorShown(true);
        m_view->header()->setSortIndicator(column,
                                           order == SortOrder::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
}

void ListView::setBackground(const QColor& c)
{
    m_background = c;
    showStyle();
}

void ListView::showStyle()
{
    if (!m_view)
        return;
    // The background goes in the view's style sheet: a style sheet draws over the palette.
    QString hoja = QStringLiteral("QTreeView { background-color: %1; }").arg(m_background.name());
    if (m_options.gridLines)
        hoja += QStringLiteral(" QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }");
    m_view->setStyleSheet(hoja);
}

void ListView::showAll()
{
    setOptions(m_options);
    showColumns();
    m_view->clear();
    for (int i = 0; i < count(); ++i)
        showRow(i);
}

void ListView::showColumns()
{
    if (!m_view)
        return;
    // With no columns the widget still keeps one, whose header text is blanked below.
    m_view->setColumnCount(std::max(1, columnCount()));
    QTreeWidgetItem* h = m_view->headerItem();
    if (m_columns.empty())
        h->setText(0, QString());
    for (int i = 0; i < columnCount(); ++i) {
        h->setText(i, m_columns[std::size_t(i)].caption);
        h->setTextAlignment(i, qtAlignment(m_columns[std::size_t(i)].alignment));
        m_view->setColumnWidth(i, twips::toPixels(m_columns[std::size_t(i)].widthTwips));
    }
}

void ListView::showRow(int i)
{
    if (!m_view)
        return;
    auto* item = new QTreeWidgetItem(m_rows[std::size_t(i)]);
    // Stops at the shorter of the two: a row of two cells under five columns gets two alignments.
    for (int c = 0; c < columnCount() && c < item->columnCount(); ++c)
        item->setTextAlignment(c, qtAlignment(m_columns[std::size_t(c)].alignment));
    m_view->addTopLevelItem(item);
}

} // namespace ui
