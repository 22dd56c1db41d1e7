#include "TreeView.h"

#include "runtime/Error.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>

namespace ui {

int TreeModel::add(const QString& relative, const QString& key, const QString& text, int image)
{
    int parent = -1;
    if (!relative.isEmpty()) {
        parent = find(relative);
        if (parent < 0)
            rt::throwError(errTreeNoSuchNode, QStringLiteral("No se encontró el elemento '%1'.").arg(relative));
    }
    if (!key.isEmpty() && m_keys.contains(key))
        rt::throwError(errTreeKeyNotUnique, QStringLiteral("La clave '%1' ya existe en el árbol.").arg(key));
    std::vector<int>& siblings = parent < 0 ? m_roots : m_nodes[std::size_t(parent)].children;
    const int row = int(siblings.size());
    if (observer.beforeAdd)
        observer.beforeAdd(parent, row);
    const int index = count();
    Node n;
    n.key = key;
    n.text = text;
    n.image = image;
    n.parent = parent;
    n.row = row;
    m_nodes.push_back(std::move(n));
    (parent < 0 ? m_roots : m_nodes[std::size_t(parent)].children).push_back(index);
    if (!key.isEmpty())
        m_keys.insert(key, index);
    if (observer.added)
        observer.added(index);
    return index;
}

void TreeModel::clear()
{
    if (observer.beforeClear)
        observer.beforeClear();
    m_nodes.clear();
    m_nodes.shrink_to_fit();
    m_roots.clear();
    m_keys.clear();
    m_keys.squeeze();
    m_selected = -1;
    if (observer.cleared)
        observer.cleared();
}

void TreeModel::setExpanded(int index, bool expanded)
{
    m_nodes.at(std::size_t(index)).expanded = expanded;
    if (observer.changed)
        observer.changed(index);
}

void TreeModel::setTag(int index, const rt::Variant& tag) { m_nodes.at(std::size_t(index)).tag = tag; }

void TreeModel::setText(int index, const QString& text)
{
    m_nodes.at(std::size_t(index)).text = text;
    if (observer.changed)
        observer.changed(index);
}

void TreeModel::setSelected(int index)
{
    if (index < -1 || index >= count())
        rt::throwError(rt::errInvalidCall);
    if (index == m_selected)
        return;
    m_selected = index;
    if (observer.selectionChanged)
        observer.selectionChanged(index);
}

// The tree's nodes as the item model of the view: the internal id of an index is the node's
// number in the tree.
class TreeView::ItemModel : public QAbstractItemModel {
public:
    ItemModel(TreeView& view) : QAbstractItemModel(&view), m_view(view) {}

    QModelIndex indexOf(int node) const
    {
        if (node < 0 || node >= tree().count())
            return {};
        return createIndex(tree().node(node).row, 0, quintptr(node));
    }
    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (column != 0 || row < 0)
            return {};
        const std::vector<int>& list = parent.isValid() ? tree().node(int(parent.internalId())).children : tree().roots();
        return row < int(list.size()) ? createIndex(row, 0, quintptr(list[std::size_t(row)])) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        return child.isValid() ? indexOf(tree().node(int(child.internalId())).parent) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        if (!parent.isValid())
            return int(tree().roots().size());
        return parent.column() == 0 ? int(tree().node(int(parent.internalId())).children.size()) : 0;
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const TreeModel::Node& n = tree().node(int(index.internalId()));
        if (role == Qt::DisplayRole)
            return n.text;
        if (role == Qt::DecorationRole && n.image)
            return m_view.image(n.image);
        return {};
    }

    void beginAdd(int parent, int row) { beginInsertRows(indexOf(parent), row, row); }
    void endAdd() { endInsertRows(); }
    void beginClear() { beginResetModel(); }
    void endClear() { endResetModel(); }
    void refresh(int node)
    {
        const QModelIndex i = indexOf(node);
        emit dataChanged(i, i);
    }

private:
    TreeModel& tree() const { return m_view.m_tree; }
    TreeView& m_view;
};

TreeView::TreeView(TreeModel& model, QWidget* parent)
    : QTreeView(parent), m_tree(model), m_items(new ItemModel(*this))
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setModel(m_items);
    m_tree.observer.beforeAdd = [this](int p, int row) { m_items->beginAdd(p, row); };
    m_tree.observer.added = [this](int node) {
        m_items->endAdd();
        if (m_tree.node(node).expanded)
            setExpanded(indexOf(node), true);
    };
    m_tree.observer.beforeClear = [this] { m_items->beginClear(); };
    m_tree.observer.cleared = [this] { m_items->endClear(); };
    m_tree.observer.changed = [this](int node) {
        m_items->refresh(node);
        if (!m_syncing)
            setExpanded(indexOf(node), m_tree.node(node).expanded);
    };
    m_tree.observer.selectionChanged = [this](int node) {
        if (m_syncing)
            return;
        m_syncing = true;
        if (node < 0)
            selectionModel()->clearSelection();
        else
            selectionModel()->setCurrentIndex(indexOf(node), QItemSelectionModel::ClearAndSelect);
        m_syncing = false;
    };
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (m_syncing)
            return;
        m_syncing = true;
        rt::ignoreErrors([&] { m_tree.setSelected(current.isValid() ? int(current.internalId()) : -1); });
        m_syncing = false;
    });
    // The user's folding is kept in the nodes.
    const auto plegar = [this](const QModelIndex& i, bool abierto) {
        if (m_syncing || !i.isValid())
            return;
        m_syncing = true;
        rt::ignoreErrors([&] { m_tree.setExpanded(int(i.internalId()), abierto); });
        m_syncing = false;
    };
    connect(this, &QTreeView::expanded, this, [plegar](const QModelIndex& i) { plegar(i, true); });
    connect(this, &QTreeView::collapsed, this, [plegar](const QModelIndex& i) { plegar(i, false); });
}

TreeView::~TreeView() { m_tree.observer = {}; }

void TreeView::setImage(int number, const QIcon& icon) { m_images.insert(number, icon); }

QModelIndex TreeView::indexOf(int node) const { return m_items->indexOf(node); }

} // namespace ui
