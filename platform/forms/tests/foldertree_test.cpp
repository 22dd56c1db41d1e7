// The folder tree: the folders it reads on the way to a folder, what it shows of changes on disk
// (nothing until the user closes and opens a folder again), and the chosen folder when the
// user closes a folder above it.
#include "forms/FolderTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ui;

namespace {
QStringList nombres(const FolderModel& m, const QModelIndex& carpeta)
{
    QStringList n;
    for (int r = 0; r < m.rowCount(carpeta); ++r)
        n << m.index(r, 0, carpeta).data().toString();
    return n;
}
} // namespace

TEST(FolderTree, ReadsOnTheWayAndShowsChangesOnlyWhenOpenedAgain)
{
    QTemporaryDir d;
    const QString raiz = d.path();
    for (const char* c : {"b/uno", "B2", ".oculta", "a"})
        ASSERT_TRUE(QDir().mkpath(raiz + "/" + c));
    FolderTree t;
    FolderModel& m = *t.folders();
    t.resize(300, 200);
    t.show();

    // The folders of the path are read on the way; hidden folders are there, in name order.
    EXPECT_TRUE(t.open(raiz + "/b/uno/"));
    EXPECT_EQ(t.currentFolder(), raiz + "/b/uno");
    const QModelIndex carpeta = m.folderIndex(raiz);
    EXPECT_EQ(m.path(carpeta), raiz);
    EXPECT_EQ(nombres(m, carpeta), (QStringList{".oculta", "a", "b", "B2"}));
    EXPECT_EQ(m.path(m.index(0, 0)), "/");
    EXPECT_TRUE(t.isExpanded(carpeta));
    // A folder not read yet may hold folders; an empty one read does not.
    const QModelIndex a = m.folderIndex(raiz + "/a");
    EXPECT_TRUE(m.hasChildren(a));
    m.fetchMore(a);
    EXPECT_FALSE(m.hasChildren(a));

    // Changes on disk: the tree holds what it read.
    ASSERT_TRUE(QDir().mkpath(raiz + "/aa"));
    ASSERT_TRUE(QDir(raiz + "/B2").removeRecursively());
    QCoreApplication::processEvents();
    EXPECT_EQ(nombres(m, carpeta), (QStringList{".oculta", "a", "b", "B2"}));

    // The user closes the folder that holds the chosen one: that folder is chosen, and opened
    // again it shows what is there now.
    t.collapse(carpeta);
    EXPECT_EQ(t.currentFolder(), raiz);
    t.expand(carpeta);
    QCoreApplication::processEvents();
    EXPECT_EQ(nombres(m, carpeta), (QStringList{".oculta", "a", "aa", "b"}));

    // A path whose end is not there: the deepest folder of it that is.
    EXPECT_FALSE(t.open(raiz + "/b/no/existe"));
    EXPECT_EQ(t.currentFolder(), raiz + "/b");
    EXPECT_EQ(m.path(QModelIndex()), "");
}
