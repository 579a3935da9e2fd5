/*
 * Holds the editable state of one goods and moves it between the server's records and the fields a
 * page works on. A new goods starts with initGoodsInfo; an existing one needs loadGoodsInfo first
 * and loadGoodsOtherInfo after it, because the second reads the unit, specs and id the first
 * stored. Class and unit come from the shared firm defaults until the model has its own. Loaders
 * that write members after an await first check that the model still exists. The price and spec
 * requests at the end work from their arguments alone and are not sent without the right to modify
 * goods.
 */
#include "model/goods_info_model.h"

#include "model/attr_model.h"
#include "model/firm.h"
#include "model/unit_model.h"
#include "model/user_rights.h"
#include "network/api_request.h"
#include "services/tencent_cos.h"
#include "util/pub_function.h"
#include "util/ui_seam.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVariantMap>

namespace {

// A value without a name still takes its place as an empty text, so names A, none, B give "A,,B".
template <class T> QString joinedNames(const QList<T> &values)
{
    QStringList names;
    for (const T &v : values)
        names << v.name.value_or(QString());
    return names.join(QLatin1Char(','));
}

template <> QString joinedNames(const QList<SkuGroupDataSkuList> &values)
{
    QStringList names;
    for (const auto &v : values)
        names << v.name;
    return names.join(QLatin1Char(','));
}

// "A009" -> "A010", "A99" -> "A100", "ABC" -> "ABC1".
QString nextCode(const QString &code)
{
    // The pattern can match nothing: "A009" gives the run "009" starting at 1, while "ABC" gives
    // an empty run at 3, the end of the text.
    static const QRegularExpression trailingDigits(QStringLiteral("\\d*$"));
    const QRegularExpressionMatch m = trailingDigits.match(code);
    const QString run = m.captured(0);
    QString next;
    // Decimal addition on the digits themselves, so a run of any length carries correctly.
    int carry = 1;
    // The starting carry is the increment itself. For "009" the last digit gives 10, so 0 is
    // written and 1 carried; the next gives 1 and the first stays 0, making "010".
    for (qsizetype i = run.size() - 1; i >= 0; --i) {
        const int d = run.at(i).digitValue() + carry;
        carry = d / 10;
        next.prepend(QChar(u'0' + d % 10));
    }
    // A carry left over lengthens the run: "99" has become "00" and gets a 1 in front. With no
    // digits the loop never ran, and the carry alone supplies the appended 1.
    if (carry)
        next.prepend(QChar(u'0' + carry));
    return code.left(m.capturedStart(0)) + next;
}

} // namespace

GoodsInfoModel::GoodsInfoModel()
{
    // Both kinds get an entry from the start, under the ids used throughout this model: 2 for
    // colour, 1 for size.
    skuMap[2];
    skuMap[1];
}

// Returns a reference, not a copy. While no class has been set and the firm has a default, it
// refers to that shared default, so a write through it is seen by every reader of the default.
GoodsClassData &GoodsInfoModel::goodsClass()
{
    if (m_ownClass)
        return *m_ownClass;
    if (!Firm::defaultGoodsClass)
        m_ownClass.emplace(); // no firm default has loaded: the page edits a class of its own
    return m_ownClass ? *m_ownClass : *Firm::defaultGoodsClass;
}

void GoodsInfoModel::setGoodsClass(GoodsClassData goodsClass)
{
    m_ownClass = std::move(goodsClass);
}

// Follows the same rule as goodsClass: the model's own unit, else the shared firm default, else a
// new empty unit that the model keeps.
UnitData &GoodsInfoModel::selectUnit()
{
    if (m_ownUnit)
        return *m_ownUnit;
    if (!Firm::defaultUnit)
        m_ownUnit.emplace();
    return m_ownUnit ? *m_ownUnit : *Firm::defaultUnit;
}

void GoodsInfoModel::setSelectUnit(UnitData unit)
{
    m_ownUnit = std::move(unit);
}

QCoro::Task<void> GoodsInfoModel::initGoodsInfo(std::optional<qint64> goodsType)
{
    if (goodsType)
        goodsInfo.type = *goodsType;
    for (const AttrTypeData &type : Firm::attrTypeList)
        attrValueMap[type.id.value_or(0)] = {};
    // Dropping the own unit makes selectUnit fall back to the firm default, so the marks below are
    // set on that shared unit when there is one.
    m_ownUnit.reset();
    UnitData &unit = selectUnit();
    for (UnitDataSpecList &spec : unit.specList)
        if (spec.id.optional() == unit.defaultSpecId.optional())
            spec.select = true;
    if (!Firm::data.attrIdList.isEmpty()) {
        AttrModel::ListOptions options;
        options.idList = Firm::data.attrIdList;
        // The watch is taken before the await because the page may close and destroy the model
        // while the request runs; no member may be touched afterwards until it has been checked.
        const Alive alive = m_life.watch();
        const QList<AttrData> values = co_await AttrModel::getAttrList(options);
        if (!alive)
            co_return;
        // Only the first returned value is preselected, under its own type, even when the firm
        // lists several ids.
        if (!values.isEmpty())
            setGoodsAttr(values.first().typeId.value_or(0), {values.first()});
    }
    buildSkuTypeList();
}

// Rebuilds the list from the current configuration, colour before size. A type that is switched
// off is left out, and one without a configured name gets an empty label.
void GoodsInfoModel::buildSkuTypeList()
{
    skuTypeList.clear();
    const FirmDataConfig &cfg = Firm::cfg();
    if (cfg.colorTypeOpen)
        skuTypeList.append(SkuType{2, cfg.colorTypeName.optional().value_or(QString())});
    if (cfg.sizeTypeOpen)
        skuTypeList.append(SkuType{1, cfg.sizeTypeName.optional().value_or(QString())});
}

QCoro::Task<void> GoodsInfoModel::loadGoodsInfo(qint64 goodsId)
{
    Json params = Json{{"id", goodsId}};
    const Alive alive = m_life.watch();
    auto a = co_await apiRequest<GoodsInfoEntity>(Method::GET, QStringLiteral("base/goods/info"), std::move(params));
    if (!alive)
        co_return;
    const QList<GoodsInfoData> found = dataList(a);
    // With no row found the model keeps its previous contents entirely.
    if (found.isEmpty())
        co_return;
    goodsInfo = found.first();
    const GoodsInfoData &g = goodsInfo;
    nameCtrl = g.name.value_or(QString());
    codeCtrl = g.code.value_or(QString());
    barcodeCtrl = g.barcode.value_or(QString());
    commentCtrl = g.comment;
    descriptionCtrl = g.description.value_or(QString());
    price = g.defPrice.value_or(0);
    status = g.status.value_or(1);
    batchState = g.batchState.value_or(false);
    expState = g.expState.value_or(false);
    snState = g.snState.value_or(false);
    expDaysCtrl = toIntStr(g.expDays);
    warnDaysCtrl = toIntStr(g.warnDays);
    shelves = g.onShelves.value_or(false);
    stockWarn = g.stockWarn.value_or(false);
    lowerLimitCtrl = toIntStr(g.lowerLimit);
    upperLimitCtrl = toIntStr(g.upperLimit);
    shelvesTpNames = g.shelvesTpNames.value_or(QString());

    // The class is assembled from the goods record and set as the model's own, so later edits no
    // longer reach the firm default.
    GoodsClassData cls;
    cls.id = g.classId.value_or(0);
    cls.name = g.className.value_or(QString());
    cls.parId = g.classParId.value_or(0);
    setGoodsClass(std::move(cls));

    mainImg = ImgData::net(g.photo);
    videoData = VideoData{};
    videoData.source = ImgSource::net;
    videoData.path = g.video;
    videoData.videoKey = g.video;
    videoData.thumbnailPath = g.videoThumbnail;
    videoData.thumbnailKey = g.videoThumbnail;
    detailImgList.clear();
    // Removed keys belong to the photos listed before this load and must not carry over to the new
    // list.
    removedPhotoKeys.clear();
    for (const QString &name : g.photoList)
        detailImgList.append(ImgData::net(name));
    extraImgList.clear();
    for (const QString &name : g.extraPhotoList)
        extraImgList.append(ImgData::net(name));
    moqCtrl = roundToQty(g.moq);

    QList<SkuGroupDataSkuList> colors;
    for (const GoodsInfoDataColor &c : g.color) {
        SkuGroupDataSkuList v;
        v.id = c.id.optional();
        v.name = c.name;
        colors.append(v);
    }
    QList<SkuGroupDataSkuList> sizes;
    for (const GoodsInfoDataSize &s : g.size) {
        SkuGroupDataSkuList v;
        v.id = s.id.optional();
        v.name = s.name;
        sizes.append(v);
    }
    setGoodsSku(2, colors);
    setGoodsSku(1, sizes);

    // The goods' own attributes replace whatever was chosen before it loaded (such as the value
    // a new goods starts with), so the names shown and the values saved stay the same.
    attrMap.clear();
    // Clearing attrMap leaves the names alone, so they are blanked for each known type; otherwise
    // a type this goods has no values for would keep showing the earlier choice.
    for (const AttrTypeData &type : Firm::attrTypeList)
        attrNameMap[type.id.value_or(0)] = QString();
    for (const GoodsInfoDataAttr &entry : g.attr) {
        QList<AttrData> values;
        for (const GoodsInfoDataAttrAttrList &item : entry.attrList) {
            AttrData v;
            if (item.id)
                v.id = *item.id;
            v.name = item.name;
            v.typeId = entry.typeId;
            values.append(v);
        }
        setGoodsAttr(entry.typeId.value_or(0), values);
    }

    iniStockList.clear();
    for (const GoodsInfoDataIniStock &row : g.iniStock) {
        // Each row is copied by way of its JSON form, and a row that does not parse back is left
        // out of the list.
        auto copy = GoodsInfoDataIniStock::fromJson(row.toJson());
        if (copy.ok())
            iniStockList.append(std::move(copy).value());
    }
}

QCoro::Task<void> GoodsInfoModel::loadGoodsOtherInfo()
{
    const Alive alive = m_life.watch();
    QList<SpecData> specs = co_await UnitModel::specList(goodsInfo.unitId.optional().value_or(0));
    if (!alive)
        co_return;
    // The goods' own name and rate override those of the unit's spec with the same id. Specs the
    // goods lacks keep the unit's values, and they stay in the list unselected.
    for (const GoodsInfoDataSpec &own : goodsInfo.spec)
        for (SpecData &spec : specs)
            if (spec.id == own.id) {
                spec.name = own.name;
                spec.unitRate = own.unitRate;
            }

    UnitData unit;
    unit.id = goodsInfo.unitId;
    unit.name = goodsInfo.unitName;
    unit.dualName = goodsInfo.dualName;
    unit.unitType = goodsInfo.unitType;
    unit.defaultSpecId = goodsInfo.unitDefaultSpecId;
    QStringList names;
    const QString unitName = goodsInfo.unitName.value_or(QString());
    for (const SpecData &spec : specs) {
        UnitDataSpecList row;
        row.id = spec.id;
        row.name = spec.name;
        row.unitRate = spec.unitRate;
        row.select = std::any_of(goodsInfo.spec.cbegin(), goodsInfo.spec.cend(),
                                 [&spec](const GoodsInfoDataSpec &own) { return own.id == spec.id; });
        unit.specList.append(row);
        // A spec with rate 1 is shown by name only; others add their size in the base unit, so
        // "box" with rate 12 and unit name "pc" reads "box(12pc)".
        names << (spec.unitRate == 1
                      ? spec.name
                      : spec.name + QLatin1Char('(') + numToStr(spec.unitRate) + unitName + QLatin1Char(')'));
    }
    if (!goodsInfo.dualName.isEmpty())
        names << goodsInfo.dualName;
    unit.specNames = names.join(QLatin1Char(','));
    // The unit is set before the image request, so it is already usable while the images load.
    setSelectUnit(std::move(unit));

    if (goodsInfo.id) {
        QList<GoodsSkuImageData> images = co_await loadGoodsSkuImage(*goodsInfo.id);
        // Every await needs its own check, since the model can go away during this second request
        // too.
        if (!alive)
            co_return;
        skuImageList = std::move(images);
        // Remembers which image keys the server held at load time, apart from skuImageList;
        // entries without an image are skipped.
        m_storedSkuImages.clear();
        for (const GoodsSkuImageData &entry : skuImageList)
            if (!entry.image.isEmpty())
                m_storedSkuImages << entry.image;
    }
}

void GoodsInfoModel::setGoodsSku(qint64 skuType, QList<SkuGroupDataSkuList> values)
{
    // The names must be joined before the move on the next line, which takes the list's contents
    // away. Setting both here keeps the shown names and the stored values in step.
    skuNameMap[skuType] = joinedNames(values);
    skuMap[skuType] = std::move(values);
}

void GoodsInfoModel::setGoodsAttr(qint64 typeId, QList<AttrData> values)
{
    attrNameMap[typeId] = joinedNames(values);
    attrMap[typeId] = std::move(values);
}

bool GoodsInfoModel::emptySize() const
{
    // A missing entry and an empty list both count as no sizes.
    const auto *sizes = skuMap.find(1);
    return !sizes || sizes->isEmpty();
}

bool GoodsInfoModel::emptyColor() const
{
    const auto *colors = skuMap.find(2);
    return !colors || colors->isEmpty();
}

QList<Json> GoodsInfoModel::specMapList() const
{
    QList<Json> out;
    for (const GoodsInfoDataSpec &spec : goodsInfo.spec)
        out.append(spec.toJson());
    return out;
}

void GoodsInfoModel::removePhoto(const ImgData &img)
{
    const qsizetype at = detailImgList.indexOf(img);
    if (at < 0)
        return;
    // A picked picture's key is only the name it would have got: nothing is stored under it.
    if (img.source == ImgSource::net && !img.fileKey.isEmpty() && !removedPhotoKeys.contains(img.fileKey))
        removedPhotoKeys << img.fileKey;
    // The removal comes last because img may refer to an element of this very list, and its key is
    // read above.
    detailImgList.removeAt(at);
}

QCoro::Task<QList<UnitData>> GoodsInfoModel::specAction(std::optional<UnitData> unit, InfoAction action)
{
    QVariantMap arguments{{QStringLiteral("action"), enumName(action)}};
    arguments.insert(QStringLiteral("unit"), unit ? QVariant::fromValue(*unit) : QVariant());
    const QVariant closed = co_await uiOpenRoute(QStringLiteral("UnitInfoPage"), arguments);
    // Only a page closed with a unit gives a one-element list; closing it with anything else, or
    // with nothing, gives an empty one.
    if (closed.metaType() == QMetaType::fromType<UnitData>())
        co_return QList<UnitData>{closed.value<UnitData>()};
    co_return QList<UnitData>{};
}

// Prepares the fields for entering another goods after one is done: the code moves on to the next
// number, an empty code stays empty, and name, barcode and pictures are cleared. Fields not named
// here, such as class, unit and price, keep their values.
void GoodsInfoModel::clearNewGoodsInfo()
{
    if (!codeCtrl.isEmpty())
        codeCtrl = nextCode(codeCtrl);
    nameCtrl.clear();
    barcodeCtrl.clear();
    detailImgList.clear();
    mainImg.path = QString();
    mainImg.fileKey.clear();
    mainImg.source = ImgSource::file;
    mainImg.bytes.reset();
    goodsInfo.type = 0;
}

QCoro::Task<QList<GoodsSkuImageData>> GoodsInfoModel::loadGoodsSkuImage(qint64 goodsId)
{
    Json params = Json{{"goods_id", goodsId}};
    auto a = co_await apiRequest<GoodsSkuImageEntity>(Method::GET, QStringLiteral("base/goods/sku/image"),
                                                      std::move(params));
    co_return dataList(a);
}

QCoro::Task<QList<ComboGoodsDetailData>> GoodsInfoModel::loadComboDetail(qint64 comboId)
{
    Json params = Json{{"combo_id", comboId}};
    auto a = co_await apiRequest<ComboGoodsDetailEntity>(Method::GET, QStringLiteral("base/goods/combo/detail"),
                                                         std::move(params));
    co_return dataList(a);
}

QCoro::Task<bool> GoodsInfoModel::postGoodsPrice(qint64 goodsId, qint64 levelId, std::optional<qint64> specId)
{
    // False therefore means either that the user lacks the right, in which case nothing was sent,
    // or that the request failed.
    if (!UserRights::mayModifyGoods())
        co_return false;
    // The price is fixed at 0.0 here, so the caller chooses only the goods, level and spec.
    Json payload = Json{{"goods_id", goodsId}, {"spec_id", jsonOf(specId)}, {"level_id", levelId}, {"price", 0.0}};
    auto a = co_await apiRequest<Json>(Method::POST, QStringLiteral("base/goods/level/price"), Json::object(),
                                       std::move(payload));
    co_return a.ok;
}

QCoro::Task<bool> GoodsInfoModel::updateGoodsSpec(qint64 goodsId, qint64 specId, QString specName, double unitRate)
{
    if (!UserRights::mayModifyGoods())
        co_return false;
    Json payload =
        Json{{"goods_id", goodsId}, {"spec_id", specId}, {"spec_name", jsonOf(specName)}, {"unit_rate", unitRate}};
    auto a =
        co_await apiRequest<Json>(Method::PUT, QStringLiteral("base/goods/spec"), Json::object(), std::move(payload));
    co_return a.ok;
}

QCoro::Task<bool> GoodsInfoModel::appendSku(qint64 goodsId, qint64 specId, QString specName, double unitRate)
{
    if (!UserRights::mayModifyGoods())
        co_return false;
    // The spec travels under the sku keys, with type_id 0 in place of the colour and size ids 2
    // and 1.
    Json payload = Json{{"type_id", 0},
                        {"goods_id", goodsId},
                        {"sku_id", specId},
                        {"sku_name", jsonOf(specName)},
                        {"unit_rate", unitRate}};
    auto a = co_await apiRequest<Json>(Method::POST, QStringLiteral("base/goods/append_sku"), Json::object(),
                                       std::move(payload));
    co_return a.ok;
}
