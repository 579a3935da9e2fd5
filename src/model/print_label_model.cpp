#include "model/print_label_model.h"

#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/goods_list_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QStringList>

namespace {
constexpr int kBuildingToastMs = 100000;

// What every label of a SKU line shares.
LabelGoods skuLabel(const CartGoods &goods, const GoodsSku &sku)
{
    LabelGoods label;
    label.id = goods.autoId;
    label.specId = sku.skuId(0).value_or(0);
    label.name = goods.name;
    label.code = goods.code;
    label.photo = goods.photo;
    label.unitName = goods.unitName;
    label.barcode = goods.barcode;
    label.comment = goods.goodsComment;
    label.attr = goods.attrList;
    label.description = goods.goodsDescription.value_or(QString());
    label.specName = sku.skuName(0);
    label.sizeName = sku.skuName(1);
    label.colorName = sku.skuName(2);
    label.price = sku.price;
    label.cartPrice = sku.cartPrice;
    label.cartTotal = sku.cartTotal;
    label.custom1 = sku.custom1;
    label.custom2 = sku.custom2;
    label.custom3 = sku.custom3;
    label.snList = sku.snList.join(u',');
    label.qty = sku.qty;
    return label;
}
} // namespace

QCoro::Task<QList<LabelGoods>> PrintLabelModel::buildGoodsLabelList(QList<std::shared_ptr<CartGoods>> lines)
{
    uiToast(tt(QStringLiteral("正在构建标签数据...")), kBuildingToastMs);

    // The labels are read from the lines before the prices are asked for: the lines may change
    // while the answer is on its way.
    QList<LabelGoods> labels;
    QList<qint64> goodsIds; // of each label
    QStringList askedIds;
    for (const auto &goods : lines) {
        if (!goods)
            continue;
        const qint64 goodsId = goods->id.value_or(0);
        if (goodsId > 0)
            askedIds << QString::number(goodsId);
        for (const auto &sku : goods->itemList) {
            if (sku->batchs.isEmpty()) {
                labels << skuLabel(*goods, *sku);
                goodsIds << goodsId;
                continue;
            }
            for (const auto &batch : sku->batchs) {
                LabelGoods label = skuLabel(*goods, *sku);
                label.qty = batch->qty;
                label.batchCode = batch->code;
                label.prodDate = batch->prodDateText();
                label.expDays = numToStr(double(goods->expDays), NumToStrOpts{.len = 0}) + tt(QStringLiteral("天"));
                label.expDate = goodsBatchExpDate(*batch);
                labels << label;
                goodsIds << goodsId;
            }
        }
    }

    const QList<BillGoodsPriceData> prices = co_await GoodsListModel::getGoodsPrice(askedIds.join(u','));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        for (const BillGoodsPriceData &price : prices)
            if (price.goodsId && *price.goodsId == goodsIds[i])
                labels[i].priceList << price;
    }
    uiDismissToasts();
    co_return labels;
}

QCoro::Task<QList<LabelGoods>> PrintLabelModel::buildGoodsLabel(qint64 goodsId)
{
    const std::optional<GoodsInfoData> found = co_await GoodsListModel::getGoodsInfo(goodsId);
    if (!found)
        co_return {};
    const GoodsInfoData &goods = *found;

    // A goods without colours or sizes still gets its labels: one nameless colour or size.
    QStringList colors;
    for (const GoodsInfoDataColor &color : goods.color)
        colors << color.name;
    if (colors.isEmpty())
        colors << QString();
    QStringList sizes;
    for (const GoodsInfoDataSize &size : goods.size)
        sizes << size.name;
    if (sizes.isEmpty())
        sizes << QString();

    QList<BillGoodsDataAttr> attrs;
    for (const GoodsInfoDataAttr &type : goods.attr) {
        for (const GoodsInfoDataAttrAttrList &value : type.attrList) {
            BillGoodsDataAttr attr;
            attr.id = value.id;
            attr.name = value.name;
            attr.typeId = type.typeId;
            attrs << attr;
        }
    }
    QList<BillGoodsPriceData> prices;
    for (const GoodsInfoDataPrice &entry : goods.price) {
        BillGoodsPriceData price;
        price.goodsId = goodsId;
        price.specId = entry.specId;
        price.priceLevelId = entry.priceLevelId;
        price.price = entry.price;
        prices << price;
    }

    const std::optional<qint64> defaultLevel =
        Firm::defaultPriceLevel ? Firm::defaultPriceLevel->id.optional() : std::nullopt;
    QList<LabelGoods> labels;
    for (const GoodsInfoDataSpec &spec : goods.spec) {
        double specPrice = 0;
        for (const GoodsInfoDataPrice &entry : goods.price) {
            if (defaultLevel && entry.priceLevelId == defaultLevel && entry.specId == spec.id.optional()) {
                specPrice = entry.price;
                break;
            }
        }
        for (const QString &color : std::as_const(colors)) {
            for (const QString &size : std::as_const(sizes)) {
                LabelGoods label;
                label.id = goodsId;
                label.specId = spec.id.optional().value_or(0);
                label.name = goods.name;
                label.code = goods.code;
                label.photo = goods.photo;
                label.unitName = goods.unitName;
                label.barcode = goods.barcode;
                label.comment = goods.comment;
                label.description = goods.description.value_or(QString());
                label.attr = attrs;
                label.priceList = prices;
                label.specName = spec.name;
                label.colorName = color;
                label.sizeName = size;
                label.qty = 1;
                label.price = specPrice;
                label.cartPrice = specPrice;
                label.cartTotal = specPrice;
                labels << label;
            }
        }
    }
    co_return labels;
}

// The bytes travel in the element's JSON as base64 text, so that an element written out and read
// back keeps them.
std::optional<QByteArray> labelImageBytes(const LabelTemplateDataFields &field)
{
    if (!field.imageBytes || !field.imageBytes->is_string())
        return std::nullopt;
    const std::string &text = field.imageBytes->get_ref<const std::string &>();
    if (text.empty())
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromRawData(text.data(), qsizetype(text.size())),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

void setLabelImageBytes(LabelTemplateDataFields &field, std::optional<QByteArray> bytes)
{
    if (!bytes || bytes->isEmpty()) {
        field.imageBytes.reset();
        return;
    }
    field.imageBytes = Json(bytes->toBase64().toStdString());
}
