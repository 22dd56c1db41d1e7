// The keyed tree: keys, parents, errors of outside keys, tags, and the view following it.
#include "forms/TreeView.h"

#include "runtime/Error.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.number();
    }
    return 0;
}
} // namespace

TEST(TreeModel, KeyedNodesParentsAndErrors)
{
    TreeModel t;
    EXPECT_EQ(t.add("", "K_1", "Presentador: A", 1), 0);
    EXPECT_EQ(t.add("K_1", "K_2", "Declarante: B", 1), 1);
    EXPECT_EQ(t.add("K_2", "K_3", "Perceptor: C", 1), 2);
    EXPECT_EQ(t.add("K_2", "K_4", "Perceptor: D", 1), 3);
    EXPECT_EQ(errorOf([&] { t.add("K_9", "K_5", "x"); }), errTreeNoSuchNode);
    EXPECT_EQ(errorOf([&] { t.add("", "K_2", "x"); }), errTreeKeyNotUnique);
    EXPECT_EQ(errorOf([&] { t.add("k_1", "K_5", "x"); }), errTreeNoSuchNode);  // keys compare exactly
    ASSERT_EQ(t.count(), 4);  // a refused node leaves nothing behind
    EXPECT_EQ(t.node(1).children, (std::vector<int>{2, 3}));
    EXPECT_EQ(t.node(3).row, 1);
    EXPECT_EQ(t.node(3).parent, 1);
    EXPECT_EQ(t.roots(), std::vector<int>{0});
    t.setTag(2, rt::Variant(13.0));
    EXPECT_EQ(t.node(2).tag.toDouble(), 13.0);
    t.setSelected(3);
    EXPECT_EQ(t.selected(), 3);
    t.clear();
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(t.selected(), -1);
    EXPECT_EQ(t.find("K_1"), -1);
    EXPECT_EQ(t.add("", "K_1", "again"), 0);
}

TEST(TreeView, FollowsTheModelBothWays)
{
    TreeModel t;
    TreeView v(t);
    t.add("", "K_1", "Presentador: A", 1);
    t.setExpanded(0, true);
    t.add("K_1", "K_2", "Declarante: B", 1);
    t.setExpanded(1, true);
    t.add("K_2", "K_3", "Perceptor: C", 1);
    ASSERT_EQ(v.model()->rowCount({}), 1);
    const QModelIndex declarante = v.model()->index(0, 0, v.model()->index(0, 0, {}));
    EXPECT_EQ(declarante.data().toString(), "Declarante: B");
    EXPECT_EQ(v.model()->rowCount(declarante), 1);
    EXPECT_TRUE(v.isExpanded(v.indexOf(0)));
    EXPECT_EQ(v.indexOf(2).parent(), declarante);

    v.setCurrentIndex(v.indexOf(2));  // the user's choice reaches the model
    EXPECT_EQ(t.selected(), 2);
    t.setSelected(1);  // and the program's reaches the view
    EXPECT_EQ(v.currentIndex(), declarante);
    v.collapse(v.indexOf(0));
    EXPECT_FALSE(t.node(0).expanded);

    t.clear();
    EXPECT_EQ(v.model()->rowCount({}), 0);
}
