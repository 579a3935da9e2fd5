#include "pages/home/block/block_list.h"

#include "model/model_fixture.h"
#include "pages/home/block/block_start.h"
#include "support/eventually.h"
#include "util/env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <qcoro/qcorotask.h>

namespace {

BlockData block(std::optional<qint64> id, std::optional<qint64> state = std::nullopt)
{
    BlockData b;
    b.id = id;
    b.state = state;
    b.title = QStringLiteral("栏目%1").arg(id.value_or(0));
    return b;
}

BlockData sorted(qint64 id, std::optional<qint64> sortId)
{
    BlockData b = block(id);
    b.sortId = sortId;
    return b;
}

QList<qint64> idsOf(const QList<BlockData> &blocks)
{
    QList<qint64> ids;
    for (const BlockData &b : blocks)
        ids << b.id.value_or(0);
    return ids;
}

// Per entry: the block class name, "plain" for a block without data of its own, or "space".
QStringList shape(const QList<BlockItem> &items)
{
    QStringList out;
    for (const BlockItem &item : items) {
        if (HomeBlockState *state = item.blockKey.currentState())
            out << QString::fromLatin1(state->metaObject()->className());
        else if (item.widget->objectName() == QLatin1String("homeBlockSpace"))
            out << QStringLiteral("space");
        else
            out << QStringLiteral("plain");
    }
    return out;
}

void dispose(QList<BlockItem> &items)
{
    for (BlockItem &item : items)
        delete item.widget;
    items.clear();
}

} // namespace

// The blocks' own requests reach the stand-in, which tells how often each block loaded: the
// staff sales (203) and the goods ranking (201) each ask their one path per load.
class BlockListTest : public ModelFixture
{
protected:
    static inline const QString kStaffSales = QStringLiteral("report/performance/list");
    static inline const QString kRanking = QStringLiteral("home/block/goods_rank");

    void SetUp() override
    {
        ModelFixture::SetUp();
        server.onJson("GET", kStaffSales, ok(Json::array()));
        server.onJson("GET", kRanking, ok(Json::array()));
    }
    void TearDown() override
    {
        ENV::desktopMode = true;
        ModelFixture::TearDown();
    }

    int asked(const QString &path) const { return int(server.requestsTo(path).size()); }
    // Every load asked so far has been answered.
    void settle(int staffSales, int ranking)
    {
        EXPECT_EVENTUALLY(asked(kStaffSales) == staffSales && asked(kRanking) == ranking);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(asked(kStaffSales), staffSales);
        EXPECT_EQ(asked(kRanking), ranking);
    }
};

TEST_F(BlockListTest, PicksTheBlockByIdAndLayout)
{
    struct Case
    {
        const char *name;
        bool desktop;
        QList<BlockData> blocks;
        QStringList shape;
    };
    const QList<Case> cases{
        {"desktop sales and often-used", true, {block(101), block(102)}, {"BlockSale", "space"}},
        {"phone sales and often-used", false, {block(101), block(102)}, {"space", "BlockOften"}},
        {"state 2 on the desktop", true, {block(201, 2), block(202, 1)}, {"BlockSaleTrend"}},
        {"state 2 on the phone", false, {block(201, 2)}, {"BlockGoodsRank"}},
        {"unknown ids",
         true,
         {block(107), block(200), block(213), block(501), block(std::nullopt)},
         {"space", "space", "space", "space", "space"}},
        {"guides load nothing", true, {block(105), block(106), block(500)}, {"plain", "plain", "BlockAd"}},
        {"nothing", true, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ENV::desktopMode = c.desktop;
        QList<BlockItem> items = buildBlockList(c.blocks);
        EXPECT_EQ(shape(items), c.shape);
        for (const BlockItem &item : items)
            if (item.widget->objectName() == QLatin1String("homeBlockSpace"))
                EXPECT_EQ(item.widget->maximumSize(), QSize(0, 0));
        dispose(items);
    }
}

TEST_F(BlockListTest, EveryBuildMakesNewKeysAndStates)
{
    const QList<BlockData> blocks{block(203), block(203), block(107)};
    QList<BlockItem> first = buildBlockList(blocks);
    ASSERT_EQ(first.size(), 3);
    // The same kind twice gives two blocks with states of their own.
    EXPECT_NE(first[0].blockKey, first[1].blockKey);
    EXPECT_NE(first[0].blockKey.currentState(), first[1].blockKey.currentState());
    // A space keeps its place and a key, but has no state to load.
    EXPECT_EQ(first[2].blockKey.currentState(), nullptr);

    QList<BlockItem> second = buildBlockList(blocks);
    QSet<quint64> ids;
    for (const auto *list : {&first, &second})
        for (const BlockItem &item : *list)
            ids.insert(item.blockKey.id());
    EXPECT_EQ(ids.size(), 6);

    // A key no longer reaches a block that went away.
    const HomeBlockKey key = first[0].blockKey;
    dispose(first);
    EXPECT_EQ(key.currentState(), nullptr);

    // A block loads only when its host asks.
    HomeBlockState *state = second[0].blockKey.currentState();
    ASSERT_NE(state, nullptr);
    settle(0, 0);
    state->loadData(); // not awaited, as a host does
    settle(1, 0);
    dispose(second);
}

// An empty space keeps its place and a key of its own, which no block holds; a block carries its
// key, whether it has a state or not.
TEST_F(BlockListTest, EverySpaceKeepsItsPlaceAndAKeyNoBlockHolds)
{
    ENV::desktopMode = false;
    QList<BlockItem> items = buildBlockList({block(101), block(102), block(105), block(106), block(std::nullopt)});
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].widget->objectName(), QStringLiteral("homeBlockSpace"));
    EXPECT_EQ(items[0].blockKey.widget(), nullptr);
    EXPECT_EQ(items[0].blockKey.currentState(), nullptr);
    EXPECT_EQ(items[4].blockKey.widget(), nullptr);
    QSet<quint64> ids;
    for (const BlockItem &item : items)
        ids.insert(item.blockKey.id());
    EXPECT_EQ(ids.size(), 5);
    EXPECT_EQ(items[1].blockKey.widget(), items[1].widget);
    // The start guide and the multi-device block carry their keys but have no state to load.
    EXPECT_NE(qobject_cast<BlockStart *>(items[2].widget), nullptr);
    EXPECT_EQ(items[2].blockKey.widget(), items[2].widget);
    EXPECT_EQ(items[2].blockKey.currentState(), nullptr);
    EXPECT_EQ(items[3].blockKey.widget(), items[3].widget);
    EXPECT_EQ(items[3].blockKey.currentState(), nullptr);
    EXPECT_NE(items[1].blockKey.currentState(), nullptr);
    dispose(items);
}

// A host's pass loads each block state once and passes over spaces, the start guide and the
// multi-device block; a rebuilt list has new states, a collapsed guide, and loads anew.
TEST_F(BlockListTest, AHostsPassLoadsOnlyTheBlockStates)
{
    const QList<BlockData> blocks{block(107), block(203), block(200), block(105),
                                  block(106), block(213), block(501), block(201)};
    QList<BlockItem> first = buildBlockList(blocks);
    QList<bool> hasState;
    for (const BlockItem &item : first)
        hasState << (item.blockKey.currentState() != nullptr);
    EXPECT_EQ(hasState, (QList<bool>{false, true, false, false, false, false, false, true}));
    settle(0, 0);
    loadBlockStates(first);
    settle(1, 1);
    auto *guide = qobject_cast<BlockStart *>(first[3].widget);
    ASSERT_NE(guide, nullptr);
    QTest::mouseClick(guide->picture(), Qt::LeftButton, {}, guide->picture()->rect().center());
    EXPECT_TRUE(guide->expanded());
    const QPointer<QWidget> oldState = first[1].widget;

    QList<BlockItem> second = buildBlockList(blocks);
    dispose(first);
    EXPECT_TRUE(oldState.isNull());
    EXPECT_FALSE(qobject_cast<BlockStart *>(second[3].widget)->expanded());
    settle(1, 1);
    loadBlockStates(second);
    loadBlockStates(second);
    settle(3, 3);
    // A block gone before the pass is passed over.
    delete second[7].widget;
    second[7].widget = nullptr;
    loadBlockStates(second);
    settle(4, 3);
    dispose(second);
}

// Both hosts show the blocks with a sort number, in ascending order; equal numbers keep the
// list's order; a list without any sort number shows nothing; of a list longer than a home holds
// the first ten show, however many the server lists.
TEST_F(BlockListTest, HostsShowTheSortedBlocksOnly)
{
    struct Case
    {
        const char *name;
        QList<BlockData> blocks;
        QList<qint64> shown;
    };
    QList<BlockData> many;
    QList<qint64> firstTen;
    for (qint64 i = 20000; i > 0; --i)
        many.append(sorted(i, i));
    for (qint64 i = 1; i <= kMaxHomeBlocks; ++i)
        firstTen.append(i);
    const QList<Case> cases{
        {"more than a home holds", many, firstTen},
        {"mixed", {sorted(203, 2), sorted(202, std::nullopt), sorted(201, 0), sorted(105, 1)}, {201, 105, 203}},
        {"equal numbers", {sorted(204, 1), sorted(205, 0), sorted(206, 1), sorted(207, 1)}, {205, 204, 206, 207}},
        {"negative first", {sorted(201, 3), sorted(202, -1)}, {202, 201}},
        {"no numbers", {sorted(201, std::nullopt), sorted(202, std::nullopt)}, {}},
        {"nothing", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(shownBlocks(c.blocks)), c.shown);
    }
    EXPECT_TRUE(blockSortsBefore(sorted(1, 5), sorted(2, std::nullopt)));
    EXPECT_FALSE(blockSortsBefore(sorted(1, std::nullopt), sorted(2, 5)));
    EXPECT_FALSE(blockSortsBefore(sorted(1, 5), sorted(2, 5)));
}
