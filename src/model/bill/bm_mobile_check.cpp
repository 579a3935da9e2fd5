// The phone bill page's checks over the whole bill before it places or ships it.
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"

#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QSet>
#include <QStringList>

namespace {

// Variant, colour and size as the messages name a SKU line: "variant/colour" + "size".
QString skuPath(const GoodsSku &sku)
{
    return sku.skuName(0) + QStringLiteral("/") + sku.skuName(2) + sku.skuName(1);
}

// Numbers are compared as exact text; an empty list has no duplicate.
bool hasDuplicate(const QStringList &numbers)
{
    QSet<QString> seen;
    for (const QString &n : numbers) {
        if (seen.contains(n))
            return true;
        seen.insert(n);
    }
    return false;
}

// The checking toast goes before any message of the check.
QCoro::Task<void> tell(QString message)
{
    uiDismissToasts();
    co_await uiTips(std::move(message));
}

QCoro::Task<bool> ask(QString message)
{
    uiDismissToasts();
    const bool yes = co_await uiConfirm(std::move(message));
    co_return yes;
}

} // namespace

// Walks the SKU lines and stops with false at the first failure, which is told to the user. A
// price below cost is asked about on the spot, while zero prices are collected and asked about
// once at the end. True means each check passed or was confirmed.
QCoro::Task<bool> BM::mobileCheckData()
{
    const Alive alive = m_life.watch();
    uiToast(tt(QStringLiteral("正在检查单据数据...")), 100000);
    // Copied once, so the checks after a wait do not read the member again.
    const qint64 type = typeId;
    QStringList zeroPriced;
    // Held here: a line must stay valid while a confirmation is open.
    const QList<std::shared_ptr<CartGoods>> lines = goodsList;
    for (const auto &line : lines) {
        // The list is copied too, so a change to itemList during a confirmation cannot break the
        // loop.
        const QList<std::shared_ptr<GoodsSku>> skus = line->itemList;
        for (const auto &sku : skus) {
            // Fails just when both quantities are zero, so a line with only a secondary quantity
            // passes; types 10 and 12 may have neither.
            if (type != 10 && type != 12 && sku->qty == 0 && sku->dualQty == 0) {
                const QString text = line->name + QStringLiteral("/") + skuPath(*sku) + tt(QStringLiteral("没有输入数量"));
                co_await tell(text);
                co_return false;
            }
            if (sku->cartPrice == 0 && sku->unitRate != 0 && sku->cartState != 1 && type != 19)
                zeroPriced << line->code + line->name + QStringLiteral("/") + skuPath(*sku);
            if (line->snState && !BT::isOrderBill(type) && type != 12) {
                // The counts must be equal: quantity 3 needs three numbers, and a quantity of 2.5
                // cannot match.
                if (double(sku->snList.size()) != sku->qty) {
                    const QString text =
                        ttArgs(QStringLiteral("%s 序列号个数和货品数量不一致，输入序列号调整"), QStringList{line->name});
                    co_await tell(text);
                    co_return false;
                }
                if (hasDuplicate(sku->snList)) {
                    const QString text = ttArgs(QStringLiteral("%s 存在重复的序列号，请修改调整"), QStringList{line->name});
                    co_await tell(text);
                    co_return false;
                }
            }
            if (type == 12 && sku->cartPrice == 0) {
                uiDismissToasts();
                uiToast(tt(QStringLiteral("成本调整单调整的价格不能为零")));
                co_return false;
            }
            // billCostPrice is scaled by the unit rate before the comparison: cost 2.5 at rate 12
            // gives 30, so a price of 28 asks and 30 does not.
            if (BT::isSaleBill(type) && sku->cartState == 0 && sku->cartPrice < sku->billCostPrice * sku->unitRate) {
                const QString text = ttArgs(QStringLiteral("%s/%s 售价 %s，低于成本价，确认继续吗？"),
                                            {line->name, sku->skuName(0), roundToPrice(sku->cartPrice)});
                const bool goOn = co_await ask(text);
                if (!alive)
                    co_return false;
                if (!goOn)
                    co_return false;
            }
        }
    }
    if (!zeroPriced.isEmpty()) {
        // Lists at most ten lines; with 13 the text names ten and adds the count 13.
        const QString listed = zeroPriced.mid(0, 10).join(QStringLiteral(","));
        const QString text =
            zeroPriced.size() > 10
                ? ttArgs(QStringLiteral("%s等%s个\n单价为 0，你可以放弃后点击单价进行修改，确定以 0 单价处理吗？"),
                         {listed, QString::number(zeroPriced.size())})
                : ttArgs(QStringLiteral("%s\n单价为 0，你可以放弃后点击单价进行修改，确定以 0 单价处理吗？"), {listed});
        const bool zeroOk = co_await ask(text);
        // No alive test is needed after this wait, since only locals are used from here.
        if (!zeroOk)
            co_return false;
    }
    co_return true;
}
