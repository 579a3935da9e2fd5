#include "pages/home/block/block_list.h"

#include "util/env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>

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

// Per entry: the block class name, "state" for a block without data of its own, or "space".
QStringList shape(const QList<BlockItem> &items)
{
    QStringList out;
    for (const BlockItem &item : items) {
        if (auto *state = qobject_cast<FrameBlock *>(item.blockKey.currentState()))
            out << state->kind().className;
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

class BlockListTest : public ::testing::Test
{
protected:
    void TearDown() override { ENV::desktopMode = true; }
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
        {"unknown ids", true, {block(107), block(200), block(213), block(501), block(std::nullopt)},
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
    auto *state = qobject_cast<FrameBlock *>(second[0].blockKey.currentState());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->loadCount(), 0);
    QCoro::waitFor(state->loadData());
    EXPECT_EQ(state->loadCount(), 1);
    dispose(second);
}
