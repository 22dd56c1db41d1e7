/*
 * Shows the file system's folders as a tree read piece by piece, with one folder chosen. The model
 * keeps nodes whose addresses travel inside its indexes; a node's children are read from disk when
 * fetchMore first reaches it, because the view asks or because folderIndex walks down a path. open
 * turns a path into an index that way, expands the folders above it, chooses it and scrolls to it,
 * putting the scrolling off while the tree is hidden. Closing a folder destroys the nodes below
 * it, so neither node pointers nor plain indexes from there may be kept past that.
 */
#include "FolderTree.h"

#include "runtime/Folders.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace ui {

// Held through unique_ptr so that a node's address stays the same when its parent's vector grows:
// model indexes carry that address.
struct FolderModel::Node {
    QString name;
    QString path;
    Node* parent = nullptr;
    int row = 0;
    bool listed = false;
    std::vector<std::unique_ptr<Node>> children;

    Node* add(const QString& p_name)
    {
        auto n = std::make_unique<Node>();
        n->name = p_name;
        n->path = rt::folders::join(path, p_name);
        n->parent = this;
        // The row is the position in the parent's vector. It stays right because children are only
        // appended or cleared together; removing a single one would need the later rows
        // renumbered.
        n->row = int(children.size());
        children.push_back(std::move(n));
        return children.back().get();
    }
};

FolderModel::FolderModel(QObject* parent) : QAbstractItemModel(parent), m_root(std::make_unique<Node>())
{
    // The invisible root holds the one top folder.
    m_root->listed = true;
    m_root->add(QStringLiteral("/"));
}

FolderModel::~FolderModel() = default;

FolderModel::Node* FolderModel::node(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : m_root.get();
}

QModelIndex FolderModel::indexOf(Node* n) const
{
    // The hidden root has to come out as the invalid index, which is how Qt names the parent of
    // top-level rows; node() does the reverse.
    return n == m_root.get() ? QModelIndex() : createIndex(n->row, 0, n);
}

QModelIndex FolderModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* p = node(parent);
    if (column != 0 || row < 0 || row >= int(p->children.size()))
        return {};
    return createIndex(row, 0, p->children[std::size_t(row)].get());
}

QModelIndex FolderModel::parent(const QModelIndex& child) const
{
    const Node* n = child.isValid() ? node(child) : nullptr;
    return n ? indexOf(n->parent) : QModelIndex();
}

int FolderModel::rowCount(const QModelIndex& parent) const
{
    return parent.column() > 0 ? 0 : int(node(parent)->children.size());
}

int FolderModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FolderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node* n = node(index);
    switch (role) {
    case Qt::DisplayRole:
        return n->name;
    case Qt::ToolTipRole:
        return n->path;
    case Qt::DecorationRole:
        return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    default:
        return {};
    }
}

bool FolderModel::hasChildren(const QModelIndex& parent) const
{
    // A folder not read yet may hold folders; once read, it does when it did.
    const Node* n = node(parent);
    return !n->listed || !n->children.empty();
}

bool FolderModel::canFetchMore(const QModelIndex& parent) const { return !node(parent)->listed; }

void FolderModel::fetchMore(const QModelIndex& parent)
{
    Node* n = node(parent);
    if (n->listed)
        return;
    // Set before the result is known, so an empty or unreadable folder is not asked for again and
    // hasChildren stops offering to open it.
    n->listed = true;
    const QStringList names = QDir(n->path).entryList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                      QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty())
        return;
    // Qt takes the last row inclusively: three names are announced as rows 0 to 2. An empty list
    // would give -1, hence the return above.
    beginInsertRows(parent, 0, int(names.size()) - 1);
    for (const QString& name : names)
        n->add(name);
    endInsertRows();
}

void FolderModel::forget(const QModelIndex& index)
{
    Node* n = node(index);
    if (!index.isValid() || !n->listed)
        return;
    if (!n->children.empty()) {
        beginRemoveRows(index, 0, int(n->children.size()) - 1);
        n->children.clear();
        // Set before endRemoveRows because the view may call hasChildren from there: a folder
        // still marked as listed, with no children left, would appear to have nothing to open.
        n->listed = false;
        endRemoveRows();
    }
    // Matters for a folder that was read and found empty: no rows go, but it can be read again.
    n->listed = false;
}

QModelIndex FolderModel::folderIndex(const QString& path)
{
    Node* n = m_root->children.front().get();
    // A relative path is resolved from the current directory and ".." is folded away:
    // "/home/x/../ana" gives "home" and "ana". "/" gives no parts, so the result is the top
    // folder.
    const QStringList parts = QDir::cleanPath(QDir(path).absolutePath()).split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        fetchMore(indexOf(n));
        const auto child = std::find_if(n->children.begin(), n->children.end(),
                                       [&](const std::unique_ptr<Node>& c) { return c->name == part; });
        if (child == n->children.end())
            break;
        n = child->get();
    }
    return indexOf(n);
}

QString FolderModel::path(const QModelIndex& index) const
{
    return index.isValid() ? node(index)->path : QString();
}

FolderTree::FolderTree(QWidget* parent) : QTreeView(parent), m_model(new FolderModel(this))
{
    setModel(m_model);
    setUniformRowHeights(true);
    header()->hide();
    // Each folder's name whole: the column is as wide as the names shown, the tree scrolls
    // sideways when they are wider than it.
    header()->setStretchLastSection(false);
    // Always there, so that the view keeps its height whatever the names.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QTreeView::expanded, this, [this] { resizeColumnToContents(0); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& closed) {
        // A chosen folder inside the one closed would be chosen out of sight: the closed one is.
        for (QModelIndex i = currentIndex().parent(); i.isValid(); i = i.parent())
            if (i == closed) {
                // The choice moves before forget runs, while the nodes inside the closed folder
                // still exist.
                setCurrentIndex(closed);
                break;
            }
        m_model->forget(closed);
        resizeColumnToContents(0);
    });
}

bool FolderTree::open(const QString& path)
{
    const QModelIndex i = m_model->folderIndex(path);
    // Starts at the parent, so the chosen folder itself is not expanded by this call.
    for (QModelIndex p = i.parent(); p.isValid(); p = p.parent())
        expand(p);
    setCurrentIndex(i);
    bringIntoSight(i);
    // folderIndex stops at the deepest folder found, so the two paths differ when a part was
    // missing.
    return m_model->path(i) == QDir::cleanPath(QDir(path).absolutePath());
}

QString FolderTree::currentFolder() const { return m_model->path(currentIndex()); }

void FolderTree::showEvent(QShowEvent* e)
{
    QTreeView::showEvent(e);
    if (m_sightPending)
        // Once the window's layout has given the tree its size.
        QTimer::singleShot(0, this, [this] {
            // Tested again because a call to open between the show event and this timer may
            // already have done the scrolling.
            if (m_sightPending)
                bringIntoSight(currentIndex());
        });
}

void FolderTree::bringIntoSight(const QModelIndex& index)
{
    m_sightPending = !isVisible();
    if (m_sightPending || !index.isValid())
        return;
    resizeColumnToContents(0);
    scrollTo(index);
    // Sideways too, so that the folder's name is in sight, with the branch before it.
    const QRect r = visualRect(index);
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const int end = r.left() + icon + fontMetrics().horizontalAdvance(index.data().toString()) + 12;
    QScrollBar* sideways = horizontalScrollBar();
    const int width = viewport()->width();
    // The smaller shift wins, so the start of a long name is preferred to its end. With
    // indentation 20, width 200, left 40 and end 260, the shifts are 20 and 60: it scrolls by 20
    // and the branch stays in sight. With end 210 it scrolls by just 10.
    if (end > width || r.left() < 0)
        sideways->setValue(sideways->value() + std::min(r.left() - indentation(), end - width));
}

} // namespace ui
