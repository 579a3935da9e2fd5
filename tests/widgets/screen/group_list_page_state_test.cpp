#include "widgets/screen/group_list_page_state.h"

#include "list_server.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {
const char *positionName(GroupPosition p)
{
    switch (p) {
    case GroupPosition::ALL:
        return "ALL";
    case GroupPosition::TOP:
        return "TOP";
    case GroupPosition::BOTTOM:
        return "BOTTOM";
    case GroupPosition::CENTER:
        return "CENTER";
    }
    return "?";
}

// Rows grouped per goods; the headers read "#goods", the rows "name@position".
class TestGroupPage : public GroupListPageState<TestRow>
{
public:
    QString filter = QStringLiteral("a");

protected:
    QWidget *title() override { return new QLabel(QStringLiteral("保质期预警")); }
    QWidget *listContainer(QWidget *groupedList) override
    {
        auto *body = new QWidget;
        auto *col = new QVBoxLayout(body);
        col->setContentsMargins(0, 0, 0, 0);
        col->addWidget(new QLabel(QStringLiteral("筛选")));
        // The stretch factor hands the spare height to the list and not to the label above it.
        col->addWidget(groupedList, 1);
        return body;
    }
    QCoro::Task<std::optional<QList<TestRow>>> loadPageData(int page) override
    {
        co_return co_await ListServerTest::fetchRows(filter, page, pageSize);
    }
    QWidget *buildGroupItem(const TestRow &row) override { return new QLabel(QStringLiteral("#%1").arg(row.goodsId)); }
    QWidget *buildListItem(const TestRow &row, GroupPosition position) override
    {
        auto *label = new QLabel(row.name + '@' + positionName(position));
        // Twenty rows of 30 pixels need 600, more than the page's 400, so a full first page can be
        // scrolled.
        label->setFixedHeight(30);
        return label;
    }
};
} // namespace

class GroupListPageTest : public ListServerTest
{
protected:
    void TearDown() override
    {
        // The page goes first, while the server and the toast hook it may still use are in place.
        page.reset();
        ListServerTest::TearDown();
    }
    TestGroupPage &open()
    {
        page = std::make_unique<TestGroupPage>();
        page->resize(360, 400);
        page->show();
        return *page;
    }
    bool settle()
    {
        // Waiting runs the event loop, which the load needs to go on. The item count is asked for
        // as well, so that an idle page whose first load has not begun does not count as settled.
        return QTest::qWaitFor([this] { return !page->loading && page->listProvider->itemCount.has_value(); }, 5000);
    }
    // Headers and rows as shown; empty separators left out.
    QStringList shown() const
    {
        QStringList out;
        for (QWidget *w : page->entryWidgets()) {
            // An entry may be the label itself or a box around it, so both are tried.
            const auto *label = qobject_cast<QLabel *>(w) ? qobject_cast<QLabel *>(w) : w->findChild<QLabel *>();
            if (label)
                out << label->text();
        }
        return out;
    }
    std::unique_ptr<TestGroupPage> page;
};

// Groups are runs of rows with one goods id, also across pages; the end line counts the rows.
TEST_F(GroupListPageTest, RunsOfOneGoodsFormGroupsAcrossPages)
{
    // Page 1: goods 1, 1, 2 ... (20 rows, the last two of goods 7); page 2: goods 7 then 8.
    rowsFor = [](const QString &, int page) { return page == 1 ? 20 : page == 2 ? 2 : 0; };
    // On page 1, index 3 to 17 give goods 6 to 20, one row each, and 18 and 19 give 7. Index 4 has
    // goods 7 too, but stands apart from them and so is a run of its own.
    goodsIdFor = [](int page, int i) -> qint64 {
        if (page == 1)
            return i < 2 ? 1 : i < 3 ? 2 : i < 18 ? 3 + i : 7;
        return i == 0 ? 7 : 8;
    };
    TestGroupPage &p = open();
    ASSERT_TRUE(settle());
    QStringList s = shown();
    ASSERT_GE(s.size(), 5);
    EXPECT_EQ(s.mid(0, 5), (QStringList{"#1", "a-1-0@TOP", "a-1-1@BOTTOM", "#2", "a-1-2@ALL"}));
    EXPECT_FALSE(p.noMore);
    EXPECT_EQ(p.endLine()->shownText(), QStringLiteral("全部共20条数据"));
    // The rows come in before the load ends, so a list with rows never made the empty picture.
    EXPECT_EQ(p.emptyPicture(), nullptr);

    QScrollBar *bar = p.scrollController->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->maximum() > 0; }, 5000)); // laid out
    bar->setValue(bar->maximum());
    // At the end, page 2 asked for and not in yet: the last row closes its group.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.loading; }, 5000));
    EXPECT_EQ(shown().last(), QStringLiteral("a-1-19@BOTTOM"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.listData.size() == 22 && !p.loading; }, 5000));
    s = shown();
    // Row a-1-19 closed its group before; now a-2-0 has goods 7 as well, so it turns from BOTTOM
    // to CENTER and no second "#7" header comes between the pages.
    EXPECT_EQ(s.mid(s.size() - 5), (QStringList{"a-1-18@TOP", "a-1-19@CENTER", "a-2-0@BOTTOM", "#8", "a-2-1@ALL"}));
    EXPECT_TRUE(p.noMore);
    EXPECT_EQ(p.endLine()->shownText(), QStringLiteral("全部共22条数据"));
}

TEST_F(GroupListPageTest, FullPageThenEmptyPageEndsWithTotal)
{
    // A first page that is exactly full cannot tell that it was the last, so only the empty second
    // answer sets noMore.
    rowsFor = [](const QString &, int page) { return page == 1 ? 20 : 0; };
    TestGroupPage &p = open();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(p.noMore);
    QScrollBar *bar = p.scrollController->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->maximum() > 0; }, 5000)); // laid out
    bar->setValue(bar->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() == 2 && !p.loading; }, 5000));
    EXPECT_TRUE(p.noMore);
    EXPECT_EQ(p.listData.size(), 20);
    EXPECT_EQ(p.endLine()->shownText(), QStringLiteral("全部共20条数据"));
}

TEST_F(GroupListPageTest, EmptyListShowsLoadingThenPicture)
{
    rowsFor = [](const QString &, int) { return 0; };
    delayMs = 150;
    TestGroupPage &p = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.loading; }, 2000));
    EXPECT_EQ(p.endLine()->shownText(), QStringLiteral("加载中..."));
    p.pullToRefresh(); // a pull during the load does nothing
    ASSERT_TRUE(settle());
    // Longer than one answer takes, so a second load wrongly kept from the pull would show up in
    // asked().
    QTest::qWait(delayMs + 50);
    EXPECT_EQ(asked().size(), 1);
    ASSERT_NE(p.emptyPicture(), nullptr);
    EXPECT_EQ(p.emptyPicture()->findChild<QLabel *>()->text(), QStringLiteral("没有数据"));
}

TEST_F(GroupListPageTest, ReloadDuringLoadEndsWithNewFilterRows)
{
    rowsFor = [](const QString &, int) { return 5; };
    delayMs = 150;
    TestGroupPage &p = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() == 1; }, 5000));
    p.filter = QStringLiteral("b");
    // The running request for "a" is not cut off. The reload waits for it, then asks with the
    // filter as it is by then, so both requests are seen but only the "b" rows stay.
    p.loadListData(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() == 2 && !p.loading; }, 5000));
    EXPECT_EQ(asked(), (QStringList{"a/1", "b/1"}));
    ASSERT_EQ(p.listData.size(), 5);
    EXPECT_TRUE(p.listData.first().name.startsWith("b-1-"));
}
