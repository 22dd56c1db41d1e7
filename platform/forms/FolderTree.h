#pragma once
// The folder list of the file windows: the folders of the file system as a tree, from "/".
//
// A folder is listed when it is first opened (by the user, or on the way to the folder the
// program shows) and the tree then holds what it read: folders that appear or vanish on disk
// afterwards change nothing, so the rows never move under the pointer and the chosen folder
// stays chosen. A folder the user closes is forgotten and read again when opened again, which
// is how the user sees what changed on disk.
#include <QAbstractItemModel>
#include <QString>
#include <QTreeView>
#include <memory>
#include <vector>

namespace ui {

class FolderModel : public QAbstractItemModel {
public:
    explicit FolderModel(QObject* parent = nullptr);
    ~FolderModel() override;

    // The row of a folder, each folder above it listed on the way when it was not; the row of
    // the deepest folder of the path the tree holds when one below it is not there.
    QModelIndex folderIndex(const QString& path);
    // The whole path of a row ("/" for the top one); empty for no row.
    QString path(const QModelIndex& index) const;
    // Drops what was read of a folder's contents: they are read again when it is next opened.
    void forget(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Node;
    Node* node(const QModelIndex& index) const;
    QModelIndex indexOf(Node* n) const;
    std::unique_ptr<Node> m_root;
};

class FolderTree : public QTreeView {
public:
    explicit FolderTree(QWidget* parent = nullptr);
    FolderModel* folders() const { return m_model; }
    // Opens the folders down to `path` and makes it the chosen folder, in sight with its name
    // whole (once the tree is on screen, when it is not yet). False when no folder of the path
    // is there (the chosen folder is then the deepest one that is).
    bool open(const QString& path);
    // The chosen folder's whole path.
    QString currentFolder() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void bringIntoSight(const QModelIndex& index);
    FolderModel* m_model;
    bool m_sightPending = false;
};

} // namespace ui
