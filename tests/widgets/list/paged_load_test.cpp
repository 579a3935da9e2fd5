#include "widgets/list/paged_load.h"

#include <gtest/gtest.h>

// A list's loads as its owner runs them: the page asked, whether the answer is shown, and the
// reset that runs after it.
TEST(PagedLoadTest, OneLoadAtATimeWithTheLatestResetRunAfterIt)
{
    PagedLoad paging(30);
    ASSERT_EQ(paging.start(true), 1);
    EXPECT_TRUE(paging.loading);
    // A scroll to the end during the load asks nothing and is not remembered.
    EXPECT_EQ(paging.start(false), std::nullopt);
    EXPECT_FALSE(paging.resetWanted());
    EXPECT_TRUE(paging.arrived());
    paging.advance(30);
    EXPECT_FALSE(paging.noMore);
    EXPECT_FALSE(paging.takeReset());

    ASSERT_EQ(paging.start(false), 2);
    // Two resets during the load: one is remembered, and the answer they overtake is stale.
    EXPECT_EQ(paging.start(true), std::nullopt);
    EXPECT_EQ(paging.start(true), std::nullopt);
    EXPECT_FALSE(paging.arrived());
    EXPECT_FALSE(paging.loading);
    EXPECT_EQ(paging.pageNum, 2);
    EXPECT_TRUE(paging.takeReset());
    EXPECT_FALSE(paging.takeReset());
    ASSERT_EQ(paging.start(true), 1);
    EXPECT_TRUE(paging.arrived());
    paging.advance(29);
    EXPECT_TRUE(paging.noMore);
    EXPECT_EQ(paging.pageNum, 2);
}

TEST(PagedLoadTest, TheEndStopsScrollingButNotAReset)
{
    PagedLoad paging(20);
    ASSERT_EQ(paging.start(false), 1);
    ASSERT_TRUE(paging.arrived());
    paging.advance(0);
    EXPECT_TRUE(paging.noMore);
    EXPECT_EQ(paging.start(false), std::nullopt);
    EXPECT_FALSE(paging.loading);
    ASSERT_EQ(paging.start(true), 1);
    EXPECT_FALSE(paging.noMore);
}
