/*
 * Prepares a bill's goods lines for saving by getting ids for goods, variants, colours and sizes
 * that were typed in by name. saveNewGoods goes over goodsList once: new goods are merged into a
 * list to create, existing ones are completed by completeSkuIds, and lines without SKU lines or,
 * for existing goods, without a unit are removed. Each goods to create then gets its unit, its
 * colours and sizes and at last its own record, because that record is sent with the ids of the
 * others. Ids are written back to the bill's own lines, since the list to create holds copies.
 */
#include "model/bill/bm.h"

#include "entity/base/goods_list_entity.h"
#include "entity/base/unit_entity.h"
#include "model/bill/bill_edit.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/sku_model.h"
#include "model/unit_model.h"
#include "model/user_rights.h"
#include "network/api_request.h"
#include "util/real_text.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QStringList>

#include <algorithm>
#include <exception>

namespace {

using LinePtr = std::shared_ptr<CartGoods>;

// New goods get their id only from the create request, so until then code and name together
// identify them.
bool sameGoods(const CartGoods &line, const QString &code, const QString &name)
{
    return line.code == code && line.name == name;
}

// Overwrites the dimension's value or appends the pair, so a dimension is not entered twice.
void setKey(SkuKey &key, int dimension, qint64 value)
{
    for (auto &[k, v] : key) {
        if (k == dimension) {
            v = value;
            return;
        }
    }
    key.append({dimension, value});
}

// The lines of the bill that name this goods as new.
QList<LinePtr> newLinesOf(const BM &bm, const QString &code, const QString &name)
{
    QList<LinePtr> lines;
    for (const auto &line : bm.goodsList) {
        if (line->newGoods && sameGoods(*line, code, name))
            lines.append(line);
    }
    return lines;
}

// Adds a new-goods line to the goods to create: a copy when its goods is not there yet, else its
// SKU lines the entry lacks (by variant, size and colour names in the entry's kind).
void collectNewGoods(QList<LinePtr> &toCreate, const CartGoods &line)
{
    const auto at = std::find_if(toCreate.cbegin(), toCreate.cend(),
                                 [&](const LinePtr &e) { return sameGoods(*e, line.code, line.name); });
    if (at == toCreate.cend()) {
        // Cloned, so that merging SKU lines of other bill lines into the entry does not change the
        // bill.
        toCreate.append(line.clone());
        return;
    }
    CartGoods &entry = **at;
    for (const auto &sku : line.itemList) {
        const bool held = std::any_of(entry.itemList.cbegin(), entry.itemList.cend(), [&](const auto &s) {
            return s->skuName(0) == sku->skuName(0) && s->skuName(1) == sku->skuName(1) &&
                   s->skuName(2) == sku->skuName(2) && s->cartState == entry.cartState;
        });
        if (held)
            continue;
        GoodsSku *added = entry.addSku(sku->skuIds, sku->skuNames);
        // The copied list points to the same batch objects as the bill's SKU line; they are not
        // cloned.
        added->batchs = sku->batchs;
        added->unitRate = sku->unitRate;
    }
    entry.refreshTotal();
}

// An id out of a plain answer map; none when it holds no integer id.
std::optional<qint64> idOf(const std::optional<Json> &map)
{
    if (!map || !map->is_object())
        return std::nullopt;
    // An id of 42 is returned, while the text "42" or a fraction such as 4.2 counts as none.
    const auto it = map->find("id");
    if (it == map->end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

// Existing goods: variants, colours and sizes typed in by name get their ids, one request per
// name; a refused request leaves the id unset. Nothing more is asked once the bill is gone.
QCoro::Task<void> completeSkuIds(LinePtr line, Alive bill)
{
    // line is passed by value, so the coroutine holds the goods across its waits; the copied list
    // keeps each SKU line alive as well.
    const QList<std::shared_ptr<GoodsSku>> skus = line->itemList;
    for (const auto &sku : skus) {
        if (sku->skuId(0).value_or(0) < 1) {
            const QString specName = sku->skuName(0);
            const std::optional<Json> spec =
                co_await UnitModel::appendSpec(specName, line->unitId.value_or(0), sku->unitRate);
            if (!bill)
                co_return;
            if (const std::optional<qint64> id = idOf(spec)) {
                // The id goes to each SKU line with this variant name, so later ones skip the
                // request: three lines named Box cost one request if it succeeds.
                for (const auto &s : line->itemList) {
                    if (s->skuName(0) == specName)
                        setKey(s->skuIds, 0, *id);
                }
            }
        }
        const std::pair<int, qint64> dims[] = {{2, 2}, {1, 1}}; // colour, size: dimension and type
        for (const auto &[dimension, skuType] : dims) {
            const QString skuName = sku->skuName(dimension);
            // An empty name means the SKU line has no such dimension, so there is nothing to look
            // up.
            if (sku->skuId(dimension).value_or(0) >= 1 || skuName.isEmpty())
                continue;
            const std::optional<SkuInfoData> info = co_await SkuModel::searchAddSkuName(skuType, skuName, line->id);
            if (!bill)
                co_return;
            if (!info || !info->id.isSet())
                continue;
            for (const auto &s : line->itemList) {
                if (s->skuName(dimension) == skuName)
                    setKey(s->skuIds, dimension, info->id.get());
            }
        }
    }
}

// Colours (dimension 2, type 2) or sizes (1, 1) of a goods to create: each distinct name once,
// its id given to the bill's lines of the goods that lack one. The ids found, in order; none once
// the bill is gone.
QCoro::Task<QList<qint64>> addSkuNames(LinePtr goods, QList<LinePtr> targets, int dimension, qint64 skuType, Alive bill)
{
    // Names are read from goods, the merged copy, while ids are written to targets, the bill's own
    // lines.
    QStringList names;
    for (const auto &sku : goods->itemList) {
        const QString name = sku->skuName(dimension);
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    QList<qint64> ids;
    for (const QString &name : names) {
        const std::optional<SkuInfoData> info = co_await SkuModel::searchAddSkuName(skuType, name);
        if (!bill)
            co_return QList<qint64>{};
        // A name without an id is left out of the result, and its SKU lines keep what they had.
        if (!info || !info->id.isSet())
            continue;
        const qint64 id = info->id.get();
        ids.append(id);
        for (const auto &line : targets) {
            for (const auto &sku : line->itemList) {
                if (sku->skuName(dimension) == name && sku->skuId(dimension).value_or(0) <= 0)
                    setKey(sku->skuIds, dimension, id);
            }
        }
    }
    co_return ids;
}

} // namespace

// True means that no new goods were found or that each one was created. False means a missing
// right, a stop, a refused goods or a model destroyed meanwhile. Goods created before a failure
// stay created and their lines are no longer new, so calling again does not send them twice.
QCoro::Task<bool> BM::saveNewGoods()
{
    const Alive alive = m_life.watch();
    BillEdit edit(this);
    UiProgressOptions options;
    options.message = tt(QStringLiteral("正在检查构建新商品资料..."));
    options.maximum = int(goodsList.size());
    UiProgress progress(options);
    bool result = true;
    // A stop ends everything at once: the dialog closes, the text is shown, the bill is not saved.
    std::optional<QString> stop;
    // New goods are goods written: without the right the bill stops before anything is sent.
    const bool makesGoods = std::any_of(goodsList.cbegin(), goodsList.cend(),
                                        [](const LinePtr &line) { return line->newGoods && !line->itemList.isEmpty(); });
    if (makesGoods && !UserRights::modifyGoods()) {
        progress.close();
        co_await edit.wait(uiTips(UserRights::noGoodsRightText()));
        co_return false;
    }
    try {
        QList<LinePtr> toCreate;
        QList<LinePtr> empty;
        // A copy, because goodsList can change during the waits of this loop.
        const QList<LinePtr> lines = goodsList;
        int step = 0;
        for (const LinePtr &line : lines) {
            progress.set(++step, tt(QStringLiteral("正在检查")) + line->name + QStringLiteral("..."));
            if (line->newGoods && !line->itemList.isEmpty()) {
                collectNewGoods(toCreate, *line);
            } else if (line->itemList.isEmpty() || !line->unitId) {
                // Also reached by new goods with no SKU lines. The line is just noted here and
                // removed once the loop is through; the shared pointer keeps it valid until then.
                empty.append(line);
            } else {
                co_await edit.wait(completeSkuIds(line, alive));
                if (!alive)
                    co_return false;
            }
        }
        for (const LinePtr &line : empty)
            deleteCartGoods(line.get());
        // Bills with existing goods alone end here; the loadGoodsDefaultInfo call at the end is
        // reached just when there were goods to create.
        if (toCreate.isEmpty()) {
            progress.close();
            co_return result;
        }

        // toCreate has at most one entry per line, so the count stays within the maximum taken
        // from goodsList.
        step = 0;
        for (const LinePtr &goods : toCreate) {
            progress.set(++step, tt(QStringLiteral("正在保存")) + goods->name + QStringLiteral("..."));
            // One SKU line without a batch is enough to stop goods that are kept by batch.
            const bool lacksBatch = std::any_of(goods->itemList.cbegin(), goods->itemList.cend(),
                                                [](const auto &sku) { return sku->batchs.isEmpty(); });
            if (goods->batchState && lacksBatch) {
                stop = ttArgs(QStringLiteral("新商品【%s】批次号不能为空，请输入后再保存。"), {goods->name});
                break;
            }

            // One SKU line per variant name and rate, smallest rate first.
            QList<std::shared_ptr<GoodsSku>> variants;
            // Lines that differ in colour or size alone collapse to one: Piece at 1 in red, Box at
            // 12 and Piece at 1 in blue give Piece and Box with rates 1 and 12.
            for (const auto &sku : goods->itemList) {
                const bool held = std::any_of(variants.cbegin(), variants.cend(), [&](const auto &v) {
                    return v->skuName(0) == sku->skuName(0) && v->unitRate == sku->unitRate;
                });
                if (!held)
                    variants.append(sku);
            }
            std::stable_sort(variants.begin(), variants.end(),
                             [](const auto &a, const auto &b) { return a->unitRate < b->unitRate; });
            QStringList specNames;
            QStringList unitRates;
            for (const auto &v : variants) {
                specNames << v->skuName(0);
                // Rates one for one with the names, so the server can pair them.
                unitRates << QString::fromStdString(realToText(v->unitRate));
            }
            const QString specText = specNames.join(u',');
            if (specText.trimmed().isEmpty()) {
                stop = ttArgs(QStringLiteral("新商品【%s】规格名称不能为空，请输入后再保存。"), {goods->name});
                break;
            }
            QString unitName = goods->unitName;
            // Falls back to the variant with the smallest rate. specNames has an element here,
            // since an empty list would have given an empty specText and stopped above.
            if (unitName.trimmed().isEmpty())
                unitName = specNames.first();
            if (unitName.trimmed().isEmpty()) {
                stop = ttArgs(QStringLiteral("新商品【%s】单位名称不能为空，请输入后再保存。"), {goods->name});
                break;
            }
            std::optional<UnitData> unit =
                co_await edit.wait(UnitModel::searchAddUnit(specText, unitName, goods->dualName, unitRates.join(u',')));
            if (!alive)
                co_return false;
            if (!unit) {
                stop = ttArgs(QStringLiteral("新商品【%s】单位规格添加失败，请删除后重新添加。"), {goods->name});
                break;
            }

            // Looked up after the wait, so the ids reach the lines the bill holds now. The shared
            // pointers keep these lines valid through the colour and size requests.
            const QList<LinePtr> targets = newLinesOf(*this, goods->code, goods->name);
            for (const LinePtr &line : targets) {
                line->unitId = unit->id.optional();
                line->unitType = unit->unitType.optional().value_or(0);
                if (!unit->specList.isEmpty()) {
                    line->defaultSpecId = unit->specList.first().id.optional().value_or(0);
                    line->defaultSpecName = unit->specList.first().name;
                }
            }
            for (UnitDataSpecList &entry : unit->specList) {
                if (entry.name.isEmpty() || !entry.id.isSet())
                    continue;
                for (const LinePtr &line : targets) {
                    for (const auto &sku : line->itemList) {
                        // Just a negative id is replaced, so a positive one stays. The entry also
                        // takes the SKU line's rate, which is what unit_rate sends below.
                        if (sku->skuName(0) == entry.name && sku->skuId(0).value_or(0) < 0) {
                            setKey(sku->skuIds, 0, entry.id.get());
                            entry.unitRate = sku->unitRate;
                        }
                    }
                }
            }
            // Colours and sizes are settled before the goods is sent, because color_list and
            // size_list carry their ids.
            const QList<qint64> colorIds = co_await edit.wait(addSkuNames(goods, targets, 2, 2, alive));
            if (!alive)
                co_return false;
            const QList<qint64> sizeIds = co_await edit.wait(addSkuNames(goods, targets, 1, 1, alive));
            if (!alive)
                co_return false;

            Json specData = Json::array();
            for (const UnitDataSpecList &entry : unit->specList) {
                // Variants not selected are left out of the request, though they may have given
                // ids to SKU lines above.
                if (!entry.select)
                    continue;
                Json e = Json::object();
                e["id"] = jsonOf(entry.id.optional());
                e["name"] = entry.name.toStdString();
                e["sort_id"] = jsonOf(entry.sortId);
                e["unit_rate"] = entry.unitRate;
                e["select"] = entry.select;
                specData.push_back(std::move(e));
            }
            Json body = Json::object();
            body["name"] = goods->name.toStdString();
            body["code"] = goods->code.toStdString();
            body["unit_id"] = jsonOf(unit->id.optional());
            body["class_id"] = jsonOf(Firm::cfg().defaultClassId.optional());
            body["price"] = goods->itemList.isEmpty() ? 0.0 : goods->itemList.first()->cartPrice;
            body["batch_state"] = goods->batchState;
            body["exp_state"] = goods->expState;
            body["exp_days"] = goods->expDays;
            body["sn_state"] = goods->snState;
            body["photo_list"] = Json::array();
            body["color_list"] = jsonOf(colorIds);
            body["size_list"] = jsonOf(sizeIds);
            body["comment"] = goods->goodsComment.toStdString();
            body["spec_data_list"] = std::move(specData);
            auto answer =
                co_await edit.wait(apiRequest<Json>(Method::POST, QStringLiteral("base/goods/info"), Json::object(),
                                                    std::move(body), {.failure = FailureShown::ByCaller}));
            if (!alive)
                co_return false;
            std::optional<qint64> goodsId;
            QString refusal;
            if (answer.ok) {
                // An accepted request with an unreadable reply may have created the goods, so the
                // text asks the user to refresh and check.
                auto read = GoodsListData::fromJson(dataObject(answer).value_or(Json::object()));
                if (read.ok() && read.value().id.isSet())
                    goodsId = read.value().id.get();
                else
                    refusal = ttArgs(QStringLiteral("新商品【%s】已提交，但无法读取服务器的回复，请刷新后核对。"),
                                     {goods->name});
            } else {
                refusal = answer.msg.value_or(QString());
            }
            if (!goodsId) {
                progress.close();
                co_await edit.wait(uiTips(refusal));
                // Ends the loop without a stop, so loadGoodsDefaultInfo still runs, as goods
                // before this one may have been created.
                result = false;
                break;
            }
            // Looked up again, as the bill's lines may have changed since. newLinesOf finds only
            // lines with newGoods still true, so the flag is cleared only now, together with
            // setting the id.
            for (const LinePtr &line : newLinesOf(*this, goods->code, goods->name)) {
                line->id = goodsId;
                line->newGoods = false;
            }
        }
    } catch (const std::exception &e) {
        // co_await is not allowed inside a handler, so the text is kept and shown after the try
        // block.
        stop = QString::fromUtf8(e.what());
    }
    if (stop) {
        progress.close();
        co_await edit.wait(uiTips(*stop));
        co_return false;
    }
    co_await edit.wait(Firm::loadGoodsDefaultInfo());
    progress.close();
    co_return result;
}
