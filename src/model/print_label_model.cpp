/*
 * Turns goods into printable labels and fills a label template's elements with their data. Labels
 * come from a bill's lines or from one goods record, and both ways end in the same LabelGoods, so
 * the filling step works alike for either. loadTemplate() picks the design; buildPrintData() then
 * writes a label's values into the template's own elements and copies those into the label's
 * printFields. Binding goes mostly through toMap(), whose keys the elements name, while attributes
 * and price levels are looked up in the label's lists. Where a list may change during a network
 * wait, its data is read beforehand or the indexes are checked again afterwards.
 */
#include "model/print_label_model.h"

#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/goods_list_model.h"
#include "model/user_rights.h"
#include "network/api_request.h"
#include "services/image_utils.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/session.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QBuffer>
#include <QImageReader>
#include <QStringList>

namespace {
// 100 seconds, so that the toast stays up during a slow price request; buildGoodsLabelList() takes
// it down itself when the labels are ready.
constexpr int kBuildingToastMs = 100000;
const QString kTemplateKey = QStringLiteral("LabelTemplateId");
const QString kTemplatePath = QStringLiteral("other/template/label/list");

// What every label of a SKU line shares.
LabelGoods skuLabel(const CartGoods &goods, const GoodsSku &sku)
{
    LabelGoods label;
    // This is the bill line's own id, not the goods id, so prices cannot be matched by it;
    // buildGoodsLabelList() keeps the goods ids separately for that.
    label.id = goods.autoId;
    // Position 0 of a SKU is the package, 1 the size and 2 the colour. A SKU without a package id
    // gets 0.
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
    // The amounts above stay in the label as real numbers; the flag makes toMap() write "***" in
    // their place.
    label.costMasked = goods.costsHidden();
    return label;
}
} // namespace

QCoro::Task<QList<LabelGoods>> PrintLabelModel::buildGoodsLabelList(QList<std::shared_ptr<CartGoods>> lines)
{
    uiToast(tt(QStringLiteral("正在构建标签数据...")), kBuildingToastMs);

    // The labels are read from the lines before the prices are asked for: the lines may change
    // while the answer is on its way.
    QList<LabelGoods> labels;
    // Runs parallel to labels: whoever appends to one must append to the other, or labels after
    // that point get the prices of another goods.
    QList<qint64> goodsIds; // of each label
    QStringList askedIds;
    for (const auto &goods : lines) {
        if (!goods)
            continue;
        // A line without a goods id counts as 0. It is left out of the price request but still
        // gets its labels.
        const qint64 goodsId = goods->id.value_or(0);
        if (goodsId > 0)
            askedIds << QString::number(goodsId);
        for (const auto &sku : goods->itemList) {
            // Batches replace the SKU's own label instead of adding to it: a SKU of 5 pieces in
            // batches of 2 and 3 gives two labels with qty 2 and 3, and none with 5.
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
    // Matching goes by goods id alone, so a label receives the prices of all packages and levels
    // of its goods; fieldText() picks the fitting one later. Answer entries without a goods id are
    // passed over.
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

    // The attribute groups are flattened into the form bill lines use. Each value carries its
    // group's type id, by which fieldText() collects the values of one group again.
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
    // Prices are reshaped into the bill's price type too, so fieldText() can search either kind of
    // label. The list covers all packages and is the same on every label of this goods.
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
        // Stays 0 when the firm has no default price level or the package has no price at that
        // level; otherwise the first matching entry counts.
        double specPrice = 0;
        for (const GoodsInfoDataPrice &entry : goods.price) {
            if (defaultLevel && entry.priceLevelId == defaultLevel && entry.specId == spec.id.optional()) {
                specPrice = entry.price;
                break;
            }
        }
        // Two packages, three colours and no sizes give 2 x 3 x 1 = 6 labels. Packages get no
        // nameless entry as colours and sizes do, so a goods without packages yields an empty
        // list.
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
                // With a quantity of 1, the deal price and the amount both equal the package
                // price.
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
    // fromRawData() does not copy, so the string in the field must stay untouched until decoding
    // is done. Text that is not clean base64 counts as no picture instead of being decoded in
    // part.
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromRawData(text.data(), qsizetype(text.size())),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

void setLabelImageBytes(LabelTemplateDataFields &field, std::optional<QByteArray> bytes)
{
    // Clearing matters when one element is reused for label after label: without it, a label whose
    // picture failed to load would show the one before it.
    if (!bytes || bytes->isEmpty()) {
        field.imageBytes.reset();
        return;
    }
    field.imageBytes = Json(bytes->toBase64().toStdString());
}

// Template elements refer to these keys by name in their entity. If a key is renamed, a "field"
// element bound to it keeps its old value, a "barcode" element falls back to the goods' barcode
// and a "qrcode" element leaves that part out.
Json LabelGoods::toMap() const
{
    return Json{{"id", id},
                {"spec_id", specId},
                {"name", jsonOf(name)},
                {"code", jsonOf(code)},
                {"photo", jsonOf(photo)},
                {"attr", jsonOf(attr)},
                {"unit_name", jsonOf(unitName)},
                {"barcode", jsonOf(barcode)},
                {"batch_code", jsonOf(batchCode)},
                {"prod_date", jsonOf(prodDate)},
                {"exp_days", jsonOf(expDays)},
                {"exp_date", jsonOf(expDate)},
                {"comment", jsonOf(comment)},
                {"spec_name", jsonOf(specName)},
                {"color_name", jsonOf(colorName)},
                {"size_name", jsonOf(sizeName)},
                {"price", costMasked ? Json("***") : jsonOf(price)},
                {"cart_price", costMasked ? Json("***") : jsonOf(cartPrice)},
                {"qty", qty},
                {"cart_total", costMasked ? Json("***") : jsonOf(cartTotal)},
                {"sn_list", jsonOf(snList)},
                {"price_list", jsonOf(priceList)},
                {"custom1", jsonOf(custom1)},
                {"custom2", jsonOf(custom2)},
                {"custom3", jsonOf(custom3)},
                {"description", jsonOf(description)}};
}

QCoro::Task<std::optional<LabelTemplateData>> PrintLabelModel::loadTemplate()
{
    Json query = Json::object();
    // With nothing remembered, no id is sent and the first entry of the answer is taken.
    if (const std::optional<qint64> remembered = Prefs::getInstance().getInt(kTemplateKey))
        query["id"] = *remembered;
    QList<LabelTemplateData> found =
        dataList(co_await apiRequest<LabelTemplateEntity>(Method::GET, kTemplatePath, query));
    // The remembered template may have been deleted meanwhile: the firm's first one then.
    if (found.isEmpty())
        found = dataList(co_await apiRequest<LabelTemplateEntity>(Method::GET, kTemplatePath));
    if (found.isEmpty()) {
        uiToast(tt(QStringLiteral("标签模板加载失败！，请在上部更多模板选择其他模板")));
        co_return std::nullopt;
    }
    LabelTemplateData first = found.first();
    // Remembering the id here also replaces that of a deleted template, so the next call finds
    // this one at the first request.
    if (first.id)
        Prefs::getInstance().putInt(kTemplateKey, *first.id);
    // Reached on success only; the failure toast above has to stay on screen.
    uiDismissToasts();
    co_return first;
}

namespace {

// The text of an element bound to a map key; a key that is no member counts as none.
const QString kMasked = QStringLiteral("***");

QString mapText(const Json &map, const QString &key)
{
    const auto it = map.find(key.toStdString());
    return it == map.end() ? QString() : numToStr(NumArg(*it));
}

// canRead() is a quick look at whether the data appears to be a supported image format. It does
// not decode the whole picture, so data damaged further on can still pass.
bool isPicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).canRead();
}

bool isMapKey(const Json &map, const std::optional<QString> &key)
{
    return key && map.contains(key->toStdString());
}

// The text a "field" element shows on label; none leaves the element's value as it is.
std::optional<QString> fieldText(const LabelTemplateDataFields &field, const LabelGoods &label, const Json &map)
{
    // "attr" must be handled before the map lookup at the end: it is a map key as well, but there
    // it holds the whole attribute list and not the names of one type.
    const QString entity = field.entity.value_or(QString());
    if (entity == u"attr") {
        if (label.attr.isEmpty())
            return field.title;
        // exValue holds the attribute type's id. With "3" and two values of type 3 named A and B,
        // the element shows its title followed by "A,B"; with no value of that type, just the
        // title.
        const qint64 typeId = strToInt(field.exValue.value_or(QString()));
        QStringList names;
        for (const BillGoodsDataAttr &attr : label.attr)
            if (attr.typeId == typeId)
                names << attr.name;
        return field.title + names.join(u',');
    }
    if (entity == u"priceType") {
        if (label.priceList.isEmpty())
            return field.title;
        // Here exValue holds the id of the price level to show.
        const qint64 levelId = strToInt(field.exValue.value_or(QString()));
        // A purchase level's price is a cost.
        if (!UserRights::viewCostPrice())
            for (const PriceLevelData &level : Firm::priceLevelList)
                if (level.id.optional() == levelId && UserRights::isCostLevel(level))
                    return field.title + kMasked;
        // A label with prices but none for this package and level shows the title followed by a
        // formatted 0.
        double price = 0;
        for (const BillGoodsPriceData &entry : label.priceList) {
            if (entry.specId == label.specId && entry.priceLevelId == levelId) {
                price = entry.price;
                break;
            }
        }
        const std::optional<FirmConfigValues> &config = session().config;
        return field.title + numToStr(price, {.len = config ? config->decimalPrice : std::nullopt});
    }
    if (isMapKey(map, field.entity))
        return field.title + mapText(map, entity);
    return std::nullopt;
}

// Joins the values of a comma-separated key list, each followed by a space: "code,barcode" with
// the values A1 and 690 gives "A1 690 ". Names that are no map key are skipped.
QString qrText(const QString &entity, const Json &map)
{
    QString text;
    for (const QString &key : entity.split(u','))
        if (map.contains(key.toStdString()))
            text += mapText(map, key) + u' ';
    return text;
}

} // namespace

QCoro::Task<void> PrintLabelModel::buildPrintData(std::shared_ptr<QList<LabelGoods>> labels,
                                                  std::shared_ptr<LabelTemplateData> tmpl)
{
    // Both lists are held by shared pointer for the whole run, so they outlive a screen that
    // closes while a picture loads.
    if (!labels || !tmpl)
        co_return;
    // Indexes are checked at every step: the lists are the screen's and may change while a
    // picture is on its way.
    for (qsizetype i = 0; i < labels->size(); ++i) {
        (*labels)[i].printFields.clear();
        // Built once per label, before any picture is awaited, so all elements of the label are
        // filled from the same values.
        const Json map = (*labels)[i].toMap();
        for (qsizetype e = 0; e < tmpl->fields.size(); ++e) {
            // The template's element is filled in place and copied into printFields at the end of
            // the step. This reference must not be used after the co_await below, since the list
            // may have been reallocated by then.
            LabelTemplateDataFields &field = tmpl->fields[e];
            const QString type = field.type.value_or(QString());
            if (type == u"field") {
                if (const std::optional<QString> text = fieldText(field, (*labels)[i], map))
                    field.value = *text;
            } else if (type == u"barcode") {
                field.value = isMapKey(map, field.entity) ? mapText(map, *field.entity)
                                                          : (*labels)[i].barcode.value_or(QString());
            } else if (type == u"qrcode") {
                // A code without an entity keeps its own value, which makes it a fixed text on
                // every label.
                if (field.entity && !field.entity->isEmpty())
                    field.value = qrText(*field.entity, map);
            } else if (type == u"image") {
                // Only "photo" takes the goods' picture; any other image element loads the source
                // already in its value, the same for every label.
                if (field.exValue == u"photo")
                    field.value = (*labels)[i].photo.value_or(QString());
                const QString source = field.value;
                std::optional<QByteArray> bytes;
                // A blank source loads nothing, and the empty result then clears the bytes left in
                // the element by the previous label.
                if (!source.trimmed().isEmpty())
                    bytes = co_await ImageUtils::getNetImageBytes(source);
                // If either list became too short during the wait, the whole build ends here and
                // the remaining labels are not filled.
                if (i >= labels->size() || e >= tmpl->fields.size())
                    co_return;
                // Bytes that are no picture count as none: the label is drawn without it.
                if (bytes && !isPicture(*bytes))
                    bytes.reset();
                setLabelImageBytes(tmpl->fields[e], std::move(bytes));
            }
            (*labels)[i].printFields << std::make_shared<LabelTemplateDataFields>(tmpl->fields[e]);
        }
    }
}
