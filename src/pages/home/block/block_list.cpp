/*
 * Turns the block records of a home page into widgets. One table links each id to its layouts and
 * its maker; hosts filter and order the records with shownBlocks, have them built by
 * buildBlockList and then start the requests with loadBlockStates. Building and loading are
 * separate steps, and the key stored beside each widget is what connects them. The chooser's
 * answer goes the other way, as a list of ids to be saved.
 */
#include "pages/home/block/block_list.h"

#include "model/firm.h"
#include "pages/home/block/block_ad.h"
#include "pages/home/block/block_customer_birthday.h"
#include "pages/home/block/block_customer_debt.h"
#include "pages/home/block/block_customer_lost.h"
#include "pages/home/block/block_customer_trend.h"
#include "pages/home/block/block_feature.h"
#include "pages/home/block/block_goods_exp_warn.h"
#include "pages/home/block/block_goods_rank.h"
#include "pages/home/block/block_goods_stock_warn.h"
#include "pages/home/block/block_help.h"
#include "pages/home/block/block_money_account.h"
#include "pages/home/block/block_multi_device.h"
#include "pages/home/block/block_my_performance.h"
#include "pages/home/block/block_often.h"
#include "pages/home/block/block_owner_sale.h"
#include "pages/home/block/block_sale.h"
#include "pages/home/block/block_sale_trend.h"
#include "pages/home/block/block_start.h"
#include "pages/home/block/block_stock_ratio.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "util/env.h"

#include <algorithm>

namespace {

// Each instantiation is a plain function with the BlockMaker signature, which is what lets a class
// stand in the table. The kind and record are ignored, and the widget is made without a parent, so
// whoever receives it owns it.
template <class Block> QWidget *makeBlock(const BlockKind &, const BlockData &)
{
    return new Block;
}

// Stands in for a block that cannot be shown, so that its record still has an entry in the list.
QWidget *makeSpace()
{
    auto *space = new QWidget;
    space->setObjectName(QStringLiteral("homeBlockSpace"));
    space->setFixedSize(0, 0);
    return space;
}

} // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. A new kind needs its line here; without one its id gives an empty space.
const QList<BlockKind> &blockKinds()
{
    static const QList<BlockKind> kinds{
        {101, QStringLiteral("BlockSale"), BlockLayouts::DesktopOnly, makeBlock<BlockSale>},
        {102, QStringLiteral("BlockOften"), BlockLayouts::PhoneOnly, makeBlock<BlockOften>},
        {103, QStringLiteral("BlockFeature"), BlockLayouts::Both, makeBlock<BlockFeature>},
        {104, QStringLiteral("BlockHelp"), BlockLayouts::Both, makeBlock<BlockHelp>},
        {105, QStringLiteral("BlockStart"), BlockLayouts::Both, makeBlock<BlockStart>},
        {106, QStringLiteral("BlockMultiDevice"), BlockLayouts::Both, makeBlock<BlockMultiDevice>},
        {201, QStringLiteral("BlockGoodsRank"), BlockLayouts::Both, makeBlock<BlockGoodsRank>},
        {202, QStringLiteral("BlockSaleTrend"), BlockLayouts::Both, makeBlock<BlockSaleTrend>},
        {203, QStringLiteral("BlockOwnerSale"), BlockLayouts::Both, makeBlock<BlockOwnerSale>},
        {204, QStringLiteral("BlockStockRatio"), BlockLayouts::Both, makeBlock<BlockStockRatio>},
        {205, QStringLiteral("BlockGoodsStockWarn"), BlockLayouts::Both, makeBlock<BlockGoodsStockWarn>},
        {206, QStringLiteral("BlockGoodsExpWarn"), BlockLayouts::Both, makeBlock<BlockGoodsExpWarn>},
        {207, QStringLiteral("BlockCustomerDebt"), BlockLayouts::Both, makeBlock<BlockCustomerDebt>},
        {208, QStringLiteral("BlockCustomerTrend"), BlockLayouts::Both, makeBlock<BlockCustomerTrend>},
        {209, QStringLiteral("BlockCustomerLost"), BlockLayouts::Both, makeBlock<BlockCustomerLost>},
        {210, QStringLiteral("BlockCustomerBirthday"), BlockLayouts::Both, makeBlock<BlockCustomerBirthday>},
        {211, QStringLiteral("BlockMoneyAccount"), BlockLayouts::Both, makeBlock<BlockMoneyAccount>},
        {212, QStringLiteral("BlockMyPerformance"), BlockLayouts::Both, makeBlock<BlockMyPerformance>},
        {500, QStringLiteral("BlockAd"), BlockLayouts::Both, makeBlock<BlockAd>},
    };
    return kinds;
}

std::optional<BlockKind> shownBlockKind(qint64 id)
{
    for (const BlockKind &kind : blockKinds()) {
        if (kind.id != id)
            continue;
        // An id that is known but hidden in this layout ends the search with the same answer as an
        // unknown one: 101 gives nothing on the phone, 102 nothing on the desktop.
        if ((kind.layouts == BlockLayouts::DesktopOnly && !ENV::desktopMode) ||
            (kind.layouts == BlockLayouts::PhoneOnly && ENV::desktopMode))
            return std::nullopt;
        return kind;
    }
    return std::nullopt;
}

QList<BlockItem> buildBlockList(const QList<BlockData> &blocks)
{
    QList<BlockItem> items;
    for (const BlockData &block : blocks) {
        BlockItem item;
        // Skipped before anything is made, so the result can be shorter than the input; an index
        // into the records is then not an index into the items.
        if (ENV::desktopMode && block.state == 2)
            continue;
        // A record without an id is no kind at all: it keeps an empty space, as an unknown id does.
        const std::optional<BlockKind> kind = block.id ? shownBlockKind(*block.id) : std::nullopt;
        if (kind && kind->make) {
            item.widget = kind->make(*kind, block);
            // Only widgets from the table are attached. The key of an empty space stays without a
            // widget, and loadBlockStates passes over it.
            item.blockKey.attach(item.widget);
        } else {
            item.widget = makeSpace();
        }
        items.append(std::move(item));
    }
    return items;
}

// Two blocks without a number compare as equal in both directions, which the sort needs for a
// consistent order. For example, 5 comes before 7, and 7 before a block without a number.
bool blockSortsBefore(const BlockData &a, const BlockData &b)
{
    if (!a.sortId || !b.sortId)
        return a.sortId.has_value() && !b.sortId.has_value();
    return *a.sortId < *b.sortId;
}

QList<BlockData> shownBlocks(const QList<BlockData> &blocks)
{
    QList<BlockData> shown;
    for (const BlockData &block : blocks)
        if (block.sortId)
            shown.append(block);
    // Sorting comes before the cut, so the blocks with the lowest numbers stay, not those listed
    // first. The numbers 3, none, 1, 3 become 1, 3, 3, with the two threes in their original
    // order.
    std::stable_sort(shown.begin(), shown.end(), blockSortsBefore);
    if (shown.size() > kMaxHomeBlocks)
        shown.resize(kMaxHomeBlocks);
    return shown;
}

void loadBlockStates(const QList<BlockItem> &items)
{
    for (const BlockItem &item : items)
        if (HomeBlockState *state = item.blockKey.currentState())
            state->hostLoad();
}

// The list is taken by value because a coroutine can outlive its caller's argument; a reference
// could dangle after the wait.
QCoro::Task<bool> saveChosenBlocks(QList<BlockData> chosen)
{
    if (chosen.size() > kMaxHomeBlocks) {
        uiToast(tt(QStringLiteral("首页最多设置10个栏目")));
        co_return false;
    }
    QList<qint64> ids;
    // A record without an id is sent as 0, so the ids keep the length and order of the choice.
    for (const BlockData &block : chosen)
        ids.append(block.id.value_or(0));
    co_await Firm::saveBlockList(ids);
    // True means that the save was attempted, not that it succeeded; the result of the call is not
    // looked at here.
    co_return true;
}
