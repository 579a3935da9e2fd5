/*
 * Tests a list that shows part of a vector it shares with its owner, cut down by a filter or a
 * range. Indexes given to the list count the shown items, while each change lands in the owner's
 * vector, so most tests compare both sides. Methods ending in FromOriginal act on hidden items as
 * well, and the others leave those alone, apart from sort, which reorders everything.
 */
#include "widgets/grid/data_grid/helper/filtered_list.h"

#include <gtest/gtest.h>

namespace {
using Item = std::shared_ptr<int>;
// Items holding 0 to n-1, so before any change a value equals its index in the owner's vector.
std::shared_ptr<std::vector<Item>> items(int n)
{
    auto v = std::make_shared<std::vector<Item>>();
    for (int i = 0; i < n; ++i)
        v->push_back(std::make_shared<int>(i));
    return v;
}
std::vector<int> values(const std::vector<Item> &v)
{
    std::vector<int> out;
    for (const Item &i : v)
        out.push_back(*i);
    return out;
}
// The filter used in most tests. Zero passes, negative numbers do not.
bool even(const Item &i)
{
    return *i % 2 == 0 && *i >= 0;
}
} // namespace

TEST(FilteredList, WithoutFilterBehavesAsAPlainListOnTheOwnersList)
{
    auto owner = items(3);
    FilteredList<Item> list(owner);
    list.insert(list.length(), std::make_shared<int>(10));
    list.insert(0, std::make_shared<int>(-1));
    EXPECT_EQ(values(*owner), (std::vector<int>{-1, 0, 1, 2, 10}));
    // Index 1 holds the 0, because -1 was put in front of it. The removed item is returned.
    EXPECT_EQ(*list.removeAt(1), 0);
    EXPECT_EQ(values(*owner), (std::vector<int>{-1, 1, 2, 10}));
}

TEST(FilteredList, InsertUnderAFilterGoesBeforeTheShownItemOrAfterTheLastShown)
{
    auto owner = items(6); // shown: 0 2 4
    FilteredList<Item> list(owner);
    list.setFilter(even);
    // Shown index 1 is the 2, at index 2 of the owner. The new item goes right before it and so
    // after the hidden 1.
    list.insert(1, std::make_shared<int>(100));
    EXPECT_EQ(values(*owner), (std::vector<int>{0, 1, 100, 2, 3, 4, 5}));
    // The length is now 4 and no shown item has that index. The new item goes right after the last
    // shown one, the 4, and not to the owner's end behind the hidden 5.
    list.insert(list.length(), std::make_shared<int>(200));
    EXPECT_EQ(values(*owner), (std::vector<int>{0, 1, 100, 2, 3, 4, 200, 5}));
    EXPECT_EQ(values(list.toVector()), (std::vector<int>{0, 100, 2, 4, 200}));
}

TEST(FilteredList, FilterHidingEverythingInsertsAtTheFrontAndAddAppends)
{
    auto owner = items(3);
    FilteredList<Item> list(owner);
    list.setFilter([](const Item &) { return false; });
    // With nothing shown there is no neighbour to go by, so the item goes to the owner's front.
    // The filter hides it too, and the length stays 0.
    list.insert(0, std::make_shared<int>(-7));
    EXPECT_EQ(*owner->front(), -7);
    EXPECT_EQ(list.length(), 0);
    list.setFilter(even);
    list.add(std::make_shared<int>(8));
    // add goes to the owner's end even when the filter hides the item, so 9 is last in the owner
    // but not among the shown ones.
    list.add(std::make_shared<int>(9));
    EXPECT_EQ(*owner->back(), 9);
    EXPECT_EQ(values(list.toVector()), (std::vector<int>{0, 2, 8}));
}

TEST(FilteredList, ClearKeepsHiddenItemsClearFromOriginalDoesNot)
{
    auto owner = items(5);
    FilteredList<Item> list(owner);
    list.setFilter(even);
    list.clear();
    EXPECT_EQ(values(*owner), (std::vector<int>{1, 3}));
    list.clearFromOriginal();
    EXPECT_TRUE(owner->empty());
}

TEST(FilteredList, SortUnderAFilterReordersHiddenItemsToo)
{
    auto owner = items(5);
    FilteredList<Item> list(owner);
    list.setFilter(even);
    // Largest first. The owner's whole vector is sorted, hidden 1 and 3 included.
    list.sort([](const Item &a, const Item &b) { return *a > *b; });
    EXPECT_EQ(values(*owner), (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(values(list.toVector()), (std::vector<int>{4, 2, 0}));
}

TEST(FilteredList, RangeShowsASliceAndMapsInsertsAfterIt)
{
    auto owner = items(100);
    FilteredList<Item> list(owner);
    FilteredListRange r;
    // The end is not part of the range: 40 to 80 shows 40 items, the last being 79.
    r.setRange(40, 80);
    list.setFilterRange(r);
    EXPECT_EQ(list.length(), 40);
    EXPECT_EQ(*list[0], 40);
    EXPECT_EQ(*list[39], 79);
    // One past the last shown item maps to owner index 80, right behind the slice.
    list.insert(40, std::make_shared<int>(-1));
    EXPECT_EQ(*(*owner)[80], -1);

    // A range wholly past the end shows nothing, and a start below zero is cut to 0, so -5 to 3
    // shows three items.
    r.setRange(150, 160);
    list.setFilterRange(r);
    EXPECT_EQ(list.length(), 0);
    r.setRange(-5, 3);
    list.setFilterRange(r);
    EXPECT_EQ(list.length(), 3);
    EXPECT_EQ(*list[0], 0);
}

TEST(FilteredList, RemoveWhereTouchesShownItemsOnlyFromOriginalTouchesAll)
{
    auto owner = items(6);
    FilteredList<Item> list(owner);
    list.setFilter(even);
    // 1 and 3 meet the condition as well but are hidden, so they stay until
    // removeWhereFromOriginal takes them.
    list.removeWhere([](const Item &i) { return *i < 4; });
    EXPECT_EQ(values(*owner), (std::vector<int>{1, 3, 4, 5}));
    list.removeWhereFromOriginal([](const Item &i) { return *i < 4; });
    EXPECT_EQ(values(*owner), (std::vector<int>{4, 5}));
    EXPECT_FALSE(list.remove((*owner)[1])); // 5 is hidden
    EXPECT_TRUE(list.removeFromOriginal((*owner)[1]));
}
