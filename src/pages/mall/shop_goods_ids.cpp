/*
 * Keeps a shop page's goods ids in order: merges newly picked ids without repeats, loads one page
 * of goods for them, and awaits the picker page's answer.
 */
#include "pages/mall/shop_goods_ids.h"

#include "model/mall_model.h"
#include "pages/mall/multi_select_goods_page.h"
#include "widgets/route/routes.h"

#include <QSet>

QList<qint64> prependGoodsIds(const QList<qint64> &ids, const QList<qint64> &list)
{
    // seen spans both lists: ids {3, 5} before list {5, 1, 3} give {3, 5, 1}.
    QList<qint64> out;
    QSet<qint64> seen;
    for (const QList<qint64> *part : {&ids, &list})
        for (qint64 id : *part)
            if (!seen.contains(id)) {
                seen.insert(id);
                out << id;
            }
    return out;
}

QCoro::Task<QList<RawGoodsData>> rawGoodsPage(QList<qint64> ids, int page, int pageSize)
{
    // Widened before multiplying, so a large page cannot overflow int; page 0 gives a negative
    // from and ends below.
    const qsizetype from = qsizetype(page - 1) * pageSize;
    if (ids.isEmpty() || from < 0 || from >= ids.size())
        co_return QList<RawGoodsData>{};
    const QList<qint64> slice = ids.mid(from, pageSize);
    const QList<RawGoodsData> goods = co_await MallModel::getRowGoodsList(slice);
    QList<RawGoodsData> rows;
    for (qint64 id : slice)
        for (const RawGoodsData &g : goods)
            if (g.id.get() == id) {
                rows << g;
                break;
            }
    co_return rows;
}

QCoro::Task<std::optional<QList<qint64>>> pickShopGoods()
{
    const QVariant answer = co_await Routes::inst().to(new MultiSelectGoodsPage());
    if (!answer.canConvert<QList<qint64>>())
        co_return std::nullopt;
    // An empty picked list still differs from nullopt.
    co_return answer.value<QList<qint64>>();
}
