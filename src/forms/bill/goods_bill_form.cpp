#include "forms/bill/goods_bill_form.h"

#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "util/translate.h"

GoodsBillForm::GoodsBillForm(BillFormArgs args, QWidget *parent) : LinesBillForm(std::move(args), parent)
{
    setObjectName(QStringLiteral("GoodsBillForm"));
}

QCoro::Task<bool> GoodsBillForm::loadBillData(std::optional<qint64> billId, qint64 typeId, LoadBillArgs extra)
{
    const Alive alive = this->alive();
    const bool loaded = co_await LinesBillForm::loadBillData(billId, typeId, std::move(extra));
    if (!alive || !loaded)
        co_return loaded;
    if (!billId && bm().status == 0) {
        bm().readLostCache();
        headProvider().notifyListeners();
    }
    co_return true;
}

std::vector<DataColumnPtr> GoodsBillForm::lineColumns() const
{
    auto name = DataColumn::make(tt(QStringLiteral("品名")), QStringLiteral("name"), DataColumnType::text());
    name->width = 220;
    auto qty = DataColumn::make(tt(QStringLiteral("数量")), QStringLiteral("qty"), DataColumnType::doubleType(2));
    qty->width = 100;
    qty->showTotal = true;
    auto price = DataColumn::make(tt(QStringLiteral("单价")), QStringLiteral("cart_price"), DataColumnType::doubleType(2));
    price->width = 100;
    auto total = DataColumn::make(tt(QStringLiteral("金额")), QStringLiteral("cart_total"), DataColumnType::doubleType(2));
    total->width = 120;
    total->showTotal = true;
    return {name, qty, price, total};
}

QString GoodsBillForm::gridConfigKey() const { return QStringLiteral("goods_bill_form_%1").arg(args().typeId); }

QList<Json> GoodsBillForm::lineRecords() const
{
    QList<Json> records;
    for (const auto &goods : bm().goodsList) {
        for (const auto &sku : goods->itemList) {
            // "auto_id" and "sku_auto_id" lead printing back to the variant line.
            records.append(Json{{"auto_id", goods->autoId},
                                {"sku_auto_id", sku->autoId},
                                {"name", jsonOf(goods->name)},
                                {"qty", sku->qty},
                                {"cart_price", sku->cartPrice},
                                {"cart_total", sku->cartTotal}});
        }
    }
    return records;
}

void GoodsBillForm::dispose() { bm().clearCache(); }
