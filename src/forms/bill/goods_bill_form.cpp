#include "forms/bill/goods_bill_form.h"

#include "forms/bill/common/bill_footer_info_widgets.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "util/translate.h"

GoodsBillForm::GoodsBillForm(BillFormArgs args, QWidget *parent) : LinesBillForm(std::move(args), parent)
{
    setObjectName(QStringLiteral("GoodsBillForm"));
}

GoodsBillForm::~GoodsBillForm() = default;

QCoro::Task<void> GoodsBillForm::initData()
{
    co_await LinesBillForm::initData();
}

QWidget *GoodsBillForm::billBody()
{
    return LinesBillForm::billBody();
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

QList<QWidget *> GoodsBillForm::billHeaders()
{
    const qint64 type = bm().typeId;
    QList<QWidget *> heads;
    if (QList<qint64>{14, 4, 5, 6}.contains(type))
        heads << partnerPicker(true, true);
    else if (QList<qint64>{13, 1, 2, 3}.contains(type))
        heads << partnerPicker(false, true);
    heads << new ComboWarehouse(bm(), headProvider(), [this](const WhseData &whse) { applyWarehouse(whse, false); });
    if (type == 7 || type == 11)
        heads << new ComboWarehouseEx(bm(), headProvider(),
                                      [this](const WhseData &whse) { applyWarehouse(whse, true); });
    heads << new ComboOwner(bm(), headProvider()) << new ComboShop(bm(), headProvider())
          << new BillCommentEditor(bm(), headProvider());
    return heads;
}

// Attachments first and the other information last, each under its switch.
QList<QWidget *> GoodsBillForm::billFooter()
{
    const qint64 type = bm().typeId;
    const bool send = configFlag(type, &BillConfigData::showSend);
    const bool shipped = type >= 1 && type <= 6;
    QList<QWidget *> footer;
    footer << attachWidget();
    if (send && type >= 4 && type <= 6)
        footer << new CustomerAddressWidget(bm(), footerProvider());
    if (send && shipped)
        footer << new BillCourierWidget(bm(), footerProvider()) << new BillDeliveryWidget(bm(), footerProvider());
    if (shipped && configFlag(type, &BillConfigData::showPay))
        footer << new BillInvoiceWidget(bm(), footerProvider());
    footer << otherInfoWidget();
    footer.removeAll(nullptr);
    return footer;
}

std::vector<DataColumnPtr> GoodsBillForm::lineColumns() const
{
    auto name = DataColumn::make(tt(QStringLiteral("品名")), QStringLiteral("name"), DataColumnType::text());
    name->width = 220;
    auto qty = DataColumn::make(tt(QStringLiteral("数量")), QStringLiteral("qty"), DataColumnType::doubleType(2));
    qty->width = 100;
    qty->showTotal = true;
    auto price =
        DataColumn::make(tt(QStringLiteral("单价")), QStringLiteral("cart_price"), DataColumnType::doubleType(2));
    price->width = 100;
    auto total =
        DataColumn::make(tt(QStringLiteral("金额")), QStringLiteral("cart_total"), DataColumnType::doubleType(2));
    total->width = 120;
    total->showTotal = true;
    return {name, qty, price, total};
}

QString GoodsBillForm::gridConfigKey() const
{
    return QStringLiteral("goods_bill_form_%1").arg(args().typeId);
}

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

void GoodsBillForm::dispose()
{
    bm().clearCache();
}
