#include "widgets/list/paged_load.h"

#include <QList>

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

// A list takes at most a page of one answer, however many rows the server sends, and pages on as
// after any full page; a list without pages takes every row.
TEST(PagedLoadTest, AnAnswerTakesAtMostAPage)
{
    const struct
    {
        int pageSize;
        int answered;
        int kept;
    } cases[] = {{20, 200000, 20}, {20, 20, 20}, {20, 7, 7}, {0, 5000, 5000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pageSize << " " << c.answered);
        PagedLoad paging(c.pageSize);
        ASSERT_EQ(paging.start(true), 1);
        QList<int> rows(c.answered, 1);
        paging.keepPage(rows);
        EXPECT_EQ(rows.size(), c.kept);
        paging.advance(int(rows.size()));
        EXPECT_EQ(paging.noMore, c.pageSize > 0 && c.kept < c.pageSize);
    }
}
