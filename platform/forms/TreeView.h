#pragma once
// The keyed tree: nodes reached by a unique key, each with a text, a picture number, an
// expanded flag and a tag, added at the top level or as the last child of the node of a
// given key. An unknown parent key (35601) and a key already taken (35602) are run-time
// errors, so a caller that adds nodes from outside data traps them as any other failure.
//
// TreeModel holds the nodes and the selection without a screen; TreeView is the widget over
// it, which follows every change of the model and hands the user's selection back to it.
#include "runtime/Variant.h"

#include <QHash>
#include <QIcon>
#include <QMap>
#include <QString>
#include <QTreeView>
#include <functional>
#include <vector>

namespace ui {

enum TreeError : int {
    errTreeNoSuchNode = 35601,    // element not found
    errTreeKeyNotUnique = 35602,  // key is not unique in collection
};

class TreeModel {
public:
    struct Node {
        QString key;
        QString text;
        int image = 0;
        bool expanded = false;
        rt::Variant tag;
        int parent = -1;  // -1 at the top level
        int row = 0;      // position among its parent's children
        std::vector<int> children;
    };

    TreeModel() = default;
    TreeModel(const TreeModel&) = delete;
    TreeModel& operator=(const TreeModel&) = delete;

    // Adds a node at the top level when `relative` is empty, else as the last child of the
    // node keyed `relative`; returns its index (0-based, in the order of addition).
    int add(const QString& relative, const QString& key, const QString& text, int image = 0);
    // Removes every node; the selection goes with them.
    void clear();

    int count() const { return int(m_nodes.size()); }
    const Node& node(int index) const { return m_nodes.at(std::size_t(index)); }
    // The node of the key (compared exactly), -1 when none has it.
    int find(const QString& key) const { return m_keys.value(key, -1); }
    const std::vector<int>& roots() const { return m_roots; }

    void setExpanded(int index, bool expanded);
    void setTag(int index, const rt::Variant& tag);
    void setText(int index, const QString& text);

    // The selected node, -1 when none is.
    int selected() const { return m_selected; }
    void setSelected(int index);

    // What a view needs to follow the model: a node about to go under `parent` (-1 the top)
    // at `row`, the node added, every node about to go and gone, a node's data or selection
    // changed.
    struct Observer {
        std::function<void(int parent, int row)> beforeAdd;
        std::function<void(int index)> added;
        std::function<void()> beforeClear;
        std::function<void()> cleared;
        std::function<void(int index)> changed;
        std::function<void(int index)> selectionChanged;
    };
    Observer observer;

private:
    std::vector<Node> m_nodes;
    std::vector<int> m_roots;
    QHash<QString, int> m_keys;
    int m_selected = -1;
};

class TreeView : public QTreeView {
    Q_OBJECT
public:
    // The view shows `model`, which must outlive it.
    explicit TreeView(TreeModel& model, QWidget* parent = nullptr);
    ~TreeView() override;

    TreeModel& tree() const { return m_tree; }
    // The picture shown for a node's picture number (an image list's entry).
    void setImage(int number, const QIcon& icon);
    QIcon image(int number) const { return m_images.value(number); }
    // The view's index of a node.
    QModelIndex indexOf(int node) const;

private:
    class ItemModel;
    TreeModel& m_tree;
    ItemModel* m_items;
    QMap<int, QIcon> m_images;
    bool m_syncing = false;
};

} // namespace ui
