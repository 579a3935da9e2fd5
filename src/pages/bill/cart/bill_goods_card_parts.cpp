/*
 * Builds the texts of the goods card and decides two things for it: the profit sign and whether
 * the detail grid is shown. Each function computes its result afresh from the goods line and,
 * where the bill matters, from its type and status, so nothing is cached and the calls need no
 * order. Bill-type settings come from the firm's shared configuration list. An empty string tells
 * the caller that there is nothing to show.
 */
#include "pages/bill/cart/bill_goods_card_parts.h"

#include "model/base_field.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/firm.h"
#include "util/pub_function.h"
#include "util/translate.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace BillGoodsCardText {

namespace {

const QString kMark = QStringLiteral("┋");

bool showsMultiStock(const BM &bm)
{
    const auto it = Firm::billConfigList.constFind(bm.typeId);
    // A bill type without a configuration entry counts as single-warehouse.
    return it != Firm::billConfigList.constEnd() && it->multiStock;
}

QString warehouseName(const CartGoods &goods, bool finished)
{
    return finished ? goods.whseExName : goods.whseName;
}

} // namespace

QString title(const CartGoods &goods)
{
    return BaseField::codeBeforeName() ? goods.code + goods.name : goods.name + goods.code;
}

QString stockFigure(const CartGoods &goods)
{
    QtyOpts opts;
    opts.def = QStringLiteral("0");
    // NaN and infinity are caught before rounding and read as "0".
    return std::isfinite(goods.stockQty) ? roundToQty(goods.stockQty, opts) : opts.def;
}

QString stockLine(const CartGoods &goods, const BM &bm, bool finished)
{
    if (goods.type == 1)
        return {};
    const bool draft = bm.status == 0;
    const bool transfer = bm.typeId == 7;
    // A stock that was not loaded has no figure to show.
    const QString stock = goods.stockKnown ? tt(QStringLiteral("余")) + QStringLiteral(" ") + kMark +
                                                 stockFigure(goods) + kMark + QStringLiteral(" ") + goods.unitName
                                           : QString();
    // With multi-stock the warehouse name stays on saved bills too, and only the stock figure is
    // limited to drafts. Without it the whole line is for drafts. A multi-stock draft transfer
    // from A to B with 5 in stock reads "A余 ┋5┋ 个 → B".
    QString text = warehouseName(goods, finished);
    if (showsMultiStock(bm)) {
        if (draft)
            text += stock;
        if (transfer)
            text += QStringLiteral(" → ") + goods.whseExName;
        return text;
    }
    if (!draft)
        return {};
    text += stock;
    if (transfer)
        text += QStringLiteral("→ ") + goods.whseExName;
    return text;
}

QString qtyLine(const CartGoods &goods, const BM &bm)
{
    const auto it = Firm::billConfigList.constFind(bm.typeId);
    // Without a configured short name the line simply starts with the colon.
    const QString shortName = it != Firm::billConfigList.constEnd() ? it->shortName.value_or(QString()) : QString();
    return shortName + QStringLiteral(":") + kMark + roundToQty(goods.stateQty(0)) + kMark + goods.unitName;
}

QString giftLine(const CartGoods &goods)
{
    if (!goods.hasCartState(1))
        return {};
    return tt(QStringLiteral("赠送")) + QStringLiteral(":") + roundToQty(goods.stateQty(1)) + goods.unitName;
}

QString exchangeLine(const CartGoods &goods)
{
    if (!goods.hasCartState(2))
        return {};
    // Exchange-in quantities are kept below zero, so -3 is shown as 3.
    return tt(QStringLiteral("换入")) + QStringLiteral(":") + roundToQty(std::abs(goods.stateQty(2))) + goods.unitName;
}

QString execLine(const CartGoods &goods, const BM &bm)
{
    static const QList<qint64> kTypes{4, 5, 6, 1, 2, 3};
    // Written as a negated comparison so that a NaN difference hides the line as well as zero and
    // negative ones.
    if (!kTypes.contains(bm.typeId) || bm.status == 0 || !(goods.diffQty > 0))
        return {};
    const QString word = bm.typeId == 3 ? tt(QStringLiteral("到货")) : tt(QStringLiteral("发货"));
    return word + QStringLiteral(":") + roundToQty(goods.diffQty) + goods.unitName;
}

QString priceLine(const CartGoods &goods, const BM &bm)
{
    const QString word = bm.typeId == 12 ? tt(QStringLiteral("新价")) : tt(QStringLiteral("单价"));
    return word + QStringLiteral(":") + kMark + goods.cartPrice() + kMark;
}

QString stockTakeLine(const CartGoods &goods)
{
    // A difference of exactly zero takes the gain word.
    const QString word = goods.diffQty >= 0 ? tt(QStringLiteral("盘盈")) : tt(QStringLiteral("盘亏"));
    QtyOpts opts;
    opts.sign = true;
    return word + QStringLiteral(" ") + kMark + roundToQty(goods.diffQty, opts) + kMark;
}

QString discountText(const CartGoods &goods)
{
    QStringList parts;
    if (goods.promoteLimitId)
        parts << tt(QStringLiteral("限时折扣"));
    // A discount of 1 means full price and adds no part.
    if (goods.discount != 1)
        parts << tt(QStringLiteral("折扣")) + QStringLiteral(":") + roundToDiscount(goods.discount);
    if (goods.promoteSpecialId)
        parts << tt(QStringLiteral("特价"));
    if (goods.promoteReachId)
        parts << tt(QStringLiteral("满减"));
    if (goods.round != 0)
        parts << tt(QStringLiteral("优惠")) + QStringLiteral(":") + roundToTotal(goods.round);
    return parts.join(QStringLiteral(","));
}

double profit(const CartGoods &goods, qint64 billType)
{
    const double margin = goods.cartTotal - goods.costTotal();
    // Type 5 flips the sign: an amount of 100 with a cost of 70 gives 30 on other bills and -30
    // here.
    return billType == 5 ? -margin : margin;
}

bool showsDetailGrid(const CartGoods &goods)
{
    // The larger of list size and stated count decides, so a list with fewer entries than its
    // count still opens the grid. A single variant is not enough, while one colour or one size is.
    // The grid picks its variant, colour and size columns by the same thresholds, so change both
    // together.
    return std::max<qint64>(goods.specList.size(), goods.specCount) >= 2 ||
           std::max<qint64>(goods.colorList.size(), goods.colorCount) >= 1 ||
           std::max<qint64>(goods.sizeList.size(), goods.sizeCount) >= 1 || goods.itemList.size() > 1 ||
           goods.batchState || goods.expState || goods.snState || goods.unitType == 1 || goods.unitType == 2;
}

} // namespace BillGoodsCardText
