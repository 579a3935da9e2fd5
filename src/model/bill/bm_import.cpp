/*
 * Merges rows of other bills into this one: each row with a quantity finds or makes a goods line,
 * and each of its details then finds or makes a SKU and, if it names one, a batch to add its
 * quantity to. The caller can follow every imported detail through refreshCallBack. The first
 * failure stops the run, keeps what was already imported and is reported at the end.
 * prepareImportGoodsList leaves the bill alone and just posts a list of entries, returning the
 * goods data of the answer.
 */
#include "model/bill/bm.h"

#include "entity/bill/bill_import_entity.h"
#include "entity/bill/bill_import_goods_entity.h"
#include "model/bill/bill_edit.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "network/api_request.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <algorithm>
#include <exception>

namespace {

// The SKU line of the goods line that an imported detail adds to: same key, kind, discount and
// deal price.
GoodsSku *findImportSku(const CartGoods &line, const SkuKey &key, qint64 cartState, double discount, double price)
{
    // All four must agree exactly, so a detail at another price gets a SKU of its own: pieces at
    // 9.5 are not added to a SKU at 10. The pointer returned is owned by the line.
    for (const auto &sku : line.itemList) {
        if (compareMap(sku->skuIds, key) && sku->cartState == cartState && sku->discount == discount &&
            sku->cartPrice == price)
            return sku.get();
    }
    return nullptr;
}

} // namespace

QCoro::Task<void> BM::importGoods(QList<BillImportData> records,
                                  std::function<void(CartGoods &, GoodsSku &, GoodsBatch *, bool)> refreshCallBack)
{
    const Alive alive = m_life.watch();
    BillEdit edit(this);
    int rowCount = 0;
    for (const BillImportData &record : records)
        rowCount += int(record.row.size());
    UiProgressOptions options;
    options.message = tt(QStringLiteral("开始引入")) + QStringLiteral("...");
    options.maximum = rowCount;
    UiProgress progress(options);

    // Kept outside the try block because C++ allows no co_await in a catch handler; the message is
    // shown after it, once the progress display is closed.
    std::optional<QString> failure;
    try {
        int counted = 0;
        for (const BillImportData &record : records) {
            const qint64 recordType = record.typeId.optional().value_or(0);
            const bool picked = std::any_of(record.row.cbegin(), record.row.cend(),
                                            [](const BillImportDataRow &r) { return r.orderQty != 0; });
            if (BT::isOrderBill(recordType) && picked && record.id.isSet()) {
                // An order's deposit counts once per bill, however often its lines are imported.
                const qint64 orderId = record.id.get();
                if (!orderIdList.contains(orderId)) {
                    orderMoney += record.cashMoney;
                    orderIdList.append(orderId);
                }
            }
            for (const BillImportDataRow &row : record.row) {
                // Counted before the test for quantity 0, as the maximum includes such rows;
                // otherwise the bar would stop short.
                ++counted;
                progress.set(counted, tt(QStringLiteral("正在引入")) + QStringLiteral(" ") + row.goodsName +
                                          QStringLiteral(" ..."));
                if (row.orderQty == 0)
                    continue;
                const qint64 goodsId = row.goodsId.optional().value_or(0);
                std::shared_ptr<CartGoods> line;
                for (const auto &held : goodsList) {
                    if (held->id == goodsId) {
                        line = held;
                        break;
                    }
                }
                bool lineIsNew = false;
                if (!line) {
                    line = co_await edit.wait(newCartGoods(false, goodsId));
                    if (!alive)
                        co_return;
                    if (!line) {
                        failure = ttArgs(QStringLiteral("货品【%s】的资料无法读取，引入已中止"), {row.goodsName});
                        break;
                    }
                    // Appended directly, so new lines keep the order of the rows; addCartGoods
                    // would put each in front outside desktop mode.
                    goodsList.append(line);
                    lineIsNew = true;
                }
                if (line->type == 0)
                    line->type = 3;
                line->comment = row.comment;

                for (const BillImportDataRowDetail &detail : row.detail) {
                    if (detail.orderQty == 0)
                        continue;
                    const qint64 cartState = detail.cartState.optional().value_or(0);
                    const SkuKey key{{0, detail.specId.optional().value_or(0)},
                                     {2, detail.colorId.value_or(0)},
                                     {1, detail.sizeId.value_or(0)}};
                    const SkuNames names{{0, detail.specName}, {2, detail.colorName}, {1, detail.sizeName}};
                    bool isNew = lineIsNew;
                    GoodsSku *sku = findImportSku(*line, key, cartState, detail.discount, detail.price);
                    if (!sku) {
                        sku = line->addSku(key, names);
                        isNew = true;
                    }
                    GoodsBatch *batch = nullptr;
                    if (!detail.batchCode.isEmpty() || !detail.prodDate.isEmpty()) {
                        // A date that cannot be read becomes an empty text and does not stop the
                        // import.
                        const QString date = timeStrToDate(detail.prodDate).valueOr(QString());
                        const qsizetype before = sku->batchs.size();
                        batch = sku->findAddBatch(detail.batchCode, std::nullopt, date);
                        // The growth of the list shows whether findAddBatch made a batch.
                        if (sku->batchs.size() > before)
                            isNew = true;
                        // Quantities add up: a batch holding 5 and a detail of 3 give 8. A detail
                        // without batch code and date adds to the SKU itself in the same way.
                        batch->setQty(batch->qty + detail.orderQty);
                    } else {
                        sku->setQty(sku->qty + detail.orderQty);
                    }
                    sku->cartPrice = detail.price;
                    sku->setCartState(cartState);
                    if (cartState == 0)
                        sku->setDiscount(detail.discount);
                    // Added up like the quantities, while price and custom fields are overwritten.
                    sku->round += detail.round;
                    if (!detail.snList.isEmpty())
                        sku->snList.append(detail.snList.split(u','));
                    sku->custom1 = detail.custom1;
                    sku->custom2 = detail.custom2;
                    sku->custom3 = detail.custom3;
                    // The goods line is new only for the first detail that lands in it.
                    lineIsNew = false;
                    // batch is null for a detail without batch data. isNew is true if the line,
                    // the SKU or the batch was made for this detail, so two like details without
                    // batch data for one new SKU report true and then false.
                    if (refreshCallBack)
                        refreshCallBack(*line, *sku, batch, isNew);
                }
            }
            // The break on a failed load leaves just the row loop; this one stops the remaining
            // records too.
            if (failure)
                break;
        }
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    progress.close();
    if (failure)
        co_await edit.wait(uiTips(*failure));
}

QCoro::Task<QList<BillImportGoodsData>> BM::prepareImportGoodsList(QList<Json> importList)
{
    Json list = Json::array();
    for (Json &entry : importList)
        list.push_back(std::move(entry));
    Json body = Json::object();
    body["import_list"] = std::move(list);
    auto answer = co_await apiRequest<BillImportGoodsEntity>(Method::POST, QStringLiteral("bill/goods/excel_import"),
                                                             Json::object(), std::move(body));
    co_return dataList(answer);
}
