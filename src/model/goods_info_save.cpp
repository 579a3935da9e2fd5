// Checking and saving the goods being edited, and the quick creation of a goods from a barcode.
#include "model/firm.h"
#include "model/goods_info_model.h"
#include "model/unit_model.h"
#include "network/api_request.h"
#include "services/image_utils.h"
#include "services/tencent_cos.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QStringList>

#include <cmath>

namespace {

const QString kFolder = QStringLiteral("goods");
// submitVerify refuses this character in a goods code or name.
const QString kBar = QStringLiteral("┋");

// Options for questions about doubtful but permitted input: a repeated colour or size name, or
// opening stock without a purchase price. The buttons read "go back" and "continue", because
// confirming carries on with the input as it stands.
UiConfirmOptions backOrGoOn()
{
    UiConfirmOptions o;
    o.cancelTitle = tt(QStringLiteral("返回"));
    o.confirmTitle = tt(QStringLiteral("继续"));
    o.defOk = false;
    return o;
}

// The price grid's value for a variant and a level; none when the grid has no such cell.
std::optional<Json> priceCell(const Json &priceMap, const QString &specId, const QString &levelId)
{
    if (!priceMap.is_object())
        return std::nullopt;
    // Both levels of the grid are keyed by ids written as text. With {"7": {"3": 12.5}}, variant
    // "7" and level "3" give 12.5, while "7" and "4" give none.
    auto row = priceMap.find(specId.toStdString());
    if (row == priceMap.end() || !row->is_object())
        return std::nullopt;
    auto cell = row->find(levelId.toStdString());
    if (cell == row->end())
        return std::nullopt;
    return *cell;
}

// True when the variant has no prices at all: the grid is not an object, the row is missing or not
// an object, or the row has no cells. A row with a cell of 0 is not empty here.
bool priceRowEmpty(const Json &priceMap, const QString &specId)
{
    if (!priceMap.is_object())
        return true;
    auto row = priceMap.find(specId.toStdString());
    return row == priceMap.end() || !row->is_object() || row->empty();
}

// An absent id becomes an empty text rather than "0", so it cannot be mistaken for a record with
// id 0.
QString idKey(const std::optional<qint64> &id)
{
    return id ? QString::number(*id) : QString();
}

// What follows an accepted goods record: the firm's batch and serial-number switches it turned on.
void afterGoodsWritten(bool openBatch, bool openSn)
{
    // Without a loaded configuration there is nothing to update. The switches are only ever turned
    // on here: a goods saved without batches or serial numbers leaves the firm's setting as it
    // was.
    if (!Firm::config)
        return;
    if (openBatch)
        Firm::config->openBatch = true;
    if (openSn)
        Firm::config->openSn = true;
}

} // namespace

// Reads the model's fields before its only suspension and touches no member afterwards, so it can
// finish even if the editor has gone.
QCoro::Task<std::optional<Json>> GoodsInfoModel::checkDuplicate(std::optional<qint64> id)
{
    Json query{{"id", jsonOf(id)},
               {"name", jsonOf(nameCtrl.trimmed())},
               {"code", jsonOf(codeCtrl.trimmed())},
               {"barcode", jsonOf(barcodeCtrl.trimmed())}};
    auto a = co_await apiRequest<Json>(Method::GET, QStringLiteral("base/goods/duplicate_check"), std::move(query));
    if (!a.ok)
        co_return std::nullopt;
    // An accepted answer without a data object counts as "no clash". Callers must keep that empty
    // map apart from none, which means the check itself failed.
    co_return dataObject(a).value_or(Json::object());
}

// Works in three stages. A blank name, a forbidden character or an overlong name ends the check at
// once. The field rules that follow each report their own problem and let the rest run, so one
// attempt can show several messages. Last come the server's duplicate check and the questions
// about repeated colours and sizes. The result is true only if no stage refused and the user
// agreed to each question asked.
QCoro::Task<bool> GoodsInfoModel::submitVerify(std::optional<qint64> id)
{
    if (nameCtrl.trimmed().isEmpty()) {
        uiToast(tt(QStringLiteral("货品名称不能为空！")));
        co_return false;
    }
    if (codeCtrl.contains(kBar) || nameCtrl.contains(kBar)) {
        uiToast(tt(QStringLiteral("货品编号或名称不能包含 | 字符!")));
        co_return false;
    }
    // The length is that of the text as typed, in UTF-16 units and including outer spaces: 200
    // passes, 201 is refused.
    if (nameCtrl.size() > 200) {
        uiToast(tt(QStringLiteral("货品名称太长，不能超过200个字符")));
        co_return false;
    }

    bool ok = true;
    // Records the refusal without leaving the method, so that later rules are still checked and
    // reported.
    auto refuse = [&ok](const QString &message) {
        uiToast(message);
        ok = false;
    };
    // A unit without a type counts as 0, which neither of the serial-number rules on unit types
    // below matches.
    const qint64 unitType = selectUnit().unitType.optional().value_or(0);
    if (snState && unitType == 3)
        refuse(tt(QStringLiteral("单位规格为多包装的货品不能开启序列号管理！")));
    if (snState && (batchState || expState))
        refuse(tt(QStringLiteral("序列号不能和批次保质期同时开启！")));
    if (snState && unitType == 1)
        refuse(tt(QStringLiteral("单位规格为主副单位的货品不能开启序列号管理！")));
    // The number of days matters only while expiry is on; 1 is the smallest accepted value.
    if (expState && strToInt(expDaysCtrl) < 1)
        refuse(tt(QStringLiteral("保质期天数输入不正确")));
    // One filled limit is enough. A lower limit of 5 with an upper limit of 3 is refused, while 5
    // with 0 passes the comparison. The size rules use the absolute value, so large negative
    // numbers are refused too; 99999999 itself still passes.
    if (stockWarn) {
        if (lowerLimitCtrl.trimmed().isEmpty() && upperLimitCtrl.trimmed().isEmpty())
            refuse(tt(QStringLiteral("开启了库存预警\n则请输入库存上下限数量")));
        // An upper limit of 0 means no limit.
        if (strToDouble(upperLimitCtrl) != 0 && strToInt(lowerLimitCtrl) > strToInt(upperLimitCtrl))
            refuse(tt(QStringLiteral("库存下限不能大于上限")));
        if (std::abs(strToDouble(upperLimitCtrl)) > 99999999)
            refuse(tt(QStringLiteral("库存上限输入过大，可以输入0，就代表不限制")));
        if (std::abs(strToDouble(lowerLimitCtrl)) > 99999999)
            refuse(tt(QStringLiteral("库存下限输入过大，可以输入0，就代表不限制")));
    }
    // Exactly 10 pictures pass. The dialog is left open while the remaining checks go on, so the
    // refusal has to be recorded here and not after it closes.
    if (detailImgList.size() > 10) {
        uiTips(ttArgs(QStringLiteral("商城图文详情的图片%s张，不能超过10张，可点击不需要的图片后删除，或上传拼接好的图片"),
                      {QString::number(detailImgList.size())})); // not awaited
        ok = false;
    }
    if (strToDouble(moqCtrl) > 999999999)
        refuse(tt(QStringLiteral("起订量输入过大，可以输入0，就代表不限制")));

    // Taken before the first suspension. The page owning this model can close while a request or a
    // question is pending, so after each co_await this local watch must be tested before any
    // member is used.
    const Alive alive = m_life.watch();
    const std::optional<Json> clash = co_await checkDuplicate(id);
    if (!alive)
        co_return false;
    // A check that could not be made blocks the save just as a refusal does. The clash question is
    // asked only while nothing has been refused, so a "yes" to it cannot overturn an earlier
    // refusal.
    if (!clash) {
        ok = false;
    } else if (ok && !clash->empty()) {
        const QString type = jsonMemberText(*clash, "type");
        const QString question = ttArgs(QStringLiteral("当前录入的%s与另外一个货品【%s】的%s重复，确认继续保存吗？"),
                                        {type, jsonMemberText(*clash, "name"), type});
        ok = co_await uiConfirm(question);
        if (!alive)
            co_return false;
    }

    // Colours first, then sizes: each member of a repeated pair asks once.
    const FirmDataConfig &cfg = Firm::cfg();
    static constexpr qint64 kSkuOrder[] = {2, 1};
    for (qint64 skuType : kSkuOrder) {
        const QList<SkuGroupDataSkuList> *values = skuMap.find(skuType);
        if (!values)
            continue;
        const QString typeName = (skuType == 2 ? cfg.colorTypeName : cfg.sizeTypeName).optional().value_or(QString());
        for (const SkuGroupDataSkuList &value : *values) {
            // Names are compared without outer spaces and without regard to case, so "Red" and "
            // red" both become "RED" and count as repeated. The id comparison below keeps an entry
            // from matching itself.
            const QString key = value.name.trimmed().toUpper();
            const bool repeated = std::any_of(values->cbegin(), values->cend(), [&](const SkuGroupDataSkuList &other) {
                return other.id != value.id && other.name.trimmed().toUpper() == key;
            });
            if (!repeated)
                continue;
            const QString question = ttArgs(QStringLiteral("所选【%s】中存在重复的【%s】，容易对后续使用造成混淆，确认继续保存吗？"),
                       {typeName, value.name});
            const bool goOn = co_await uiConfirm(question,
                backOrGoOn());
            if (!alive)
                co_return false;
            if (!goOn) {
                ok = false;
                // Ends the questions for this type only. After a "go back" on the colours,
                // repeated sizes are still asked about, but the result stays false.
                break;
            }
        }
    }
    co_return ok;
}

// Checks the goods, gathers the request from the model, then lets saveWithPictures run the write
// together with the picture uploads and deletions. None means the goods was not reported as saved,
// or the editor went before the end. Once the save is accepted, the model's picture bookkeeping
// moves on to the new state; after a failed one the pictures are restored.
QCoro::Task<std::optional<GoodsListData>> GoodsInfoModel::saveGoodsInfo(std::optional<qint64> id, Json priceMap,
                                                                         std::optional<Json> iniStockData)
{
    // submitVerify keeps a watch of its own, but its false does not tell a refusal from a closed
    // editor, so this method needs one too.
    const Alive alive = m_life.watch();
    const bool verified = co_await submitVerify(id);
    if (!alive)
        co_return std::nullopt;
    if (!verified)
        co_return std::nullopt;
    uiToast(tt(QStringLiteral("正在保存货品信息...")));

    Json colorList = Json::array(), stdColorList = Json::array();
    Json sizeList = Json::array(), stdSizeList = Json::array();
    // An entry can carry an id, a stdId or both, and each one present goes to its own list. These
    // lists are also what the limits below count.
    auto collect = [this](qint64 skuType, Json &ids, Json &stdIds) {
        if (const auto *values = skuMap.find(skuType))
            for (const SkuGroupDataSkuList &v : *values) {
                if (v.id)
                    ids.push_back(*v.id);
                if (v.stdId)
                    stdIds.push_back(*v.stdId);
            }
    };
    collect(1, sizeList, stdSizeList);
    collect(2, colorList, stdColorList);

    // Asks for a purchase price only where opening stock was entered. The level of type "P" holds
    // that price; a firm without such a level is not asked.
    if (!iniStockList.isEmpty()) {
        const auto purchase = std::find_if(Firm::priceLevelList.cbegin(), Firm::priceLevelList.cend(),
                                           [](const PriceLevelData &l) { return l.type.optional() == QStringLiteral("P"); });
        if (purchase != Firm::priceLevelList.cend()) {
            const QString levelId = idKey(purchase->id.optional());
            for (const GoodsInfoDataIniStock &row : iniStockList) {
                const QString specId = idKey(row.specId.optional());
                const auto cell = priceCell(priceMap, specId, levelId);
                // A missing row, a missing cell and a price of 0 are treated alike. The question
                // comes up once for each stock row concerned, and a single "go back" abandons the
                // save.
                if (priceRowEmpty(priceMap, specId) || !cell || dynamicToDouble(*cell) == 0) {
                    const bool goOn = co_await uiConfirm(
                        tt(QStringLiteral("输入了期初库存，但没有输入进货价，建议输入进货价再保存")), backOrGoOn());
                    if (!alive)
                        co_return std::nullopt;
                    if (!goOn)
                        co_return std::nullopt;
                }
            }
        }
    }

    const FirmDataConfig &cfg = Firm::cfg();
    // Both lists together may hold 100 entries: 60 ids with 40 standard ids pass, one more is
    // refused. The same limit applies to the sizes below. These tests must stay ahead of building
    // the body, which moves the lists away.
    if (colorList.size() + stdColorList.size() > 100) {
        uiToast(ttArgs(QStringLiteral("货品选择的%s太多，请减少后保存。"), {cfg.colorTypeName.optional().value_or(QString())}));
        co_return std::nullopt;
    }
    if (sizeList.size() + stdSizeList.size() > 100) {
        uiToast(ttArgs(QStringLiteral("货品选择的%s太多，请减少后保存。"), {cfg.sizeTypeName.optional().value_or(QString())}));
        co_return std::nullopt;
    }
    // The values of all attribute types go into one flat list, so the limit of 500 is for the
    // goods as a whole and not for each type.
    Json attrList = Json::array();
    for (const auto &[typeId, values] : attrMap)
        for (const AttrData &v : values)
            attrList.push_back(v.toJson());
    if (attrList.size() > 500) {
        uiToast(tt(QStringLiteral("货品选择的辅助属性明细太多，请减少后保存。")));
        co_return std::nullopt;
    }

    // Object names are settled before the record is written; the new objects are stored before it,
    // the replaced ones deleted after it. Settling them rewrites the pictures' names, so a save
    // that did not go through puts the pictures back as they were: the next save then names and
    // deletes the same files again.
    const ImgData mainBefore = mainImg;
    const VideoData videoBefore = videoData;
    const QList<ImgData> extraBefore = extraImgList;
    const QList<ImgData> detailBefore = detailImgList;
    const QList<GoodsSkuImageData> skuBefore = skuImageList;
    // The calls below add to these two, and saveWithPictures receives both at the end. Nothing
    // suspends between here and that call, so the names collected match the body built from them.
    QStringList deleteList;
    UploadMap uploadMap;
    ImageUtils::getCosData(deleteList, mainImg, kFolder, uploadMap);
    ImageUtils::getCosVideoData(deleteList, uploadMap, videoData);
    const QStringList extraKeys = ImageUtils::getCosListData(deleteList, kFolder, extraImgList, uploadMap);
    const QStringList detailKeys = ImageUtils::getCosListData(deleteList, kFolder, detailImgList, uploadMap);
    // A picked SKU picture stays on its entry until the save is accepted, so that a save the
    // server refused uploads it again next time.
    Json skuImages = Json::array();
    // Names the SKU images use after this save. Compared with the stored names, they show what to
    // delete: with a and b stored and a and c sent, b goes. Once the save is accepted, this list
    // becomes the stored one.
    QStringList sentSkuImages;
    for (GoodsSkuImageData &entry : skuImageList) {
        if (entry.imgData) {
            ImageUtils::getCosData(deleteList, *entry.imgData, kFolder, uploadMap);
            entry.image = entry.imgData->fileKey;
        }
        if (!entry.image.isEmpty())
            sentSkuImages << entry.image;
        // The picked picture is removed from a copy, so the request carries just the name while
        // the entry in the model keeps the picture.
        GoodsSkuImageData sent = entry;
        sent.imgData.reset();
        skuImages.push_back(sent.toJson());
    }
    // Pictures of SKU images the goods no longer has, and detail images removed since the load.
    for (const QString &name : std::as_const(m_storedSkuImages))
        if (!sentSkuImages.contains(name))
            deleteList << name;
    deleteList << removedPhotoKeys;
    // A name can arrive both from a replaced picture and from the removed ones; it should be
    // listed for deletion once.
    deleteList.removeDuplicates();
    // A new goods (a copy, or the next goods of a series) may hold stored names of another goods
    // it started from; those objects are that goods', so a new goods deletes nothing.
    if (!id)
        deleteList.clear();

    // The goods' own price follows the grid cell of the unit's default variant at the firm's
    // default price level. If the grid has no such cell, the price already in the model is sent.
    const UnitData &unit = selectUnit();
    if (const auto cell = priceCell(priceMap, idKey(unit.defaultSpecId.optional()),
                                    idKey(cfg.defaultPriceLevelId.optional())))
        price = dynamicToDouble(*cell);

    // The unit may list more variants than this goods uses; only the selected ones are sent.
    Json specDataList = Json::array();
    for (const UnitDataSpecList &spec : unit.specList)
        if (spec.select)
            specDataList.push_back(spec.toJson());

    const GoodsClassData &cls = goodsClass();
    // Takes a snapshot of the model, so edits made in the page while the save is running do not
    // enter this request. With stock warning off, both limits go out as null, whatever text is
    // left in their fields.
    Json body{{"id", jsonOf(id)},
              {"name", jsonOf(nameCtrl.trimmed())},
              {"code", jsonOf(codeCtrl.trimmed())},
              {"unit_id", jsonOf(unit.id.optional())},
              {"class_id", jsonOf(cls.id.optional())},
              {"class_par_id", jsonOf(cls.parId)},
              {"price", price},
              {"barcode", jsonOf(barcodeCtrl.trimmed())},
              {"photo", jsonOf(mainImg.fileKey)},
              {"comment", jsonOf(commentCtrl.trimmed())},
              {"description", jsonOf(descriptionCtrl.trimmed())},
              {"attr_list", std::move(attrList)},
              {"photo_list", jsonOf(detailKeys)},
              {"extra_photo_list", jsonOf(extraKeys)},
              {"price_list", priceMap},
              {"spec_data_list", std::move(specDataList)},
              {"color_list", std::move(colorList)},
              {"size_list", std::move(sizeList)},
              {"std_color_list", std::move(stdColorList)},
              {"std_size_list", std::move(stdSizeList)},
              {"status", status},
              {"batch_state", batchState},
              {"exp_state", expState},
              {"sn_state", snState},
              {"exp_days", strToInt(expDaysCtrl)},
              {"warn_days", strToInt(warnDaysCtrl)},
              {"stock_warn", stockWarn},
              {"upper_limit", stockWarn ? Json(strToInt(upperLimitCtrl)) : Json(nullptr)},
              {"lower_limit", stockWarn ? Json(strToInt(lowerLimitCtrl)) : Json(nullptr)},
              {"shelves", shelves},
              {"moq", strToDouble(moqCtrl)},
              {"video", jsonOf(videoData.videoKey)},
              {"video_thumbnail", jsonOf(videoData.thumbnailKey)},
              {"type", goodsInfo.type},
              {"sku_image_list", std::move(skuImages)},
              {"ini_stock", iniStockData ? *iniStockData : Json(nullptr)}};

    // Copied because the write may finish after the editor has gone, when the model's own fields
    // can no longer be read.
    const bool openBatch = batchState;
    const bool openSn = snState;
    std::optional<ApiAnswer<Json>> written;
    // Captures this method's locals by reference, which holds because the method awaits the save
    // before leaving. It moves the body into the request, so it can be run only once.
    auto write = [&]() -> QCoro::Task<bool> {
        written = co_await apiRequest<Json>(id ? Method::PUT : Method::POST, QStringLiteral("base/goods/info"),
                                            Json::object(), std::move(body), {.failure = FailureShown::ByCaller});
        // An accepted record turns on what it uses, also when the editor went meanwhile.
        if (written->ok)
            afterGoodsWritten(openBatch, openSn);
        else if (alive)
            uiTips(written->msg.value_or(QString())); // not awaited
        co_return written->ok;
    };
    // Suspends until the whole save is over. From here to the alive test, only locals may be used.
    const ImageUtils::PictureSave stored =
        co_await ImageUtils::saveWithPictures(write, std::move(deleteList), std::move(uploadMap));
    // The editor went meanwhile: nothing of it is touched.
    if (!alive)
        co_return std::nullopt;
    if (!stored.saved()) {
        mainImg = mainBefore;
        videoData = videoBefore;
        extraImgList = extraBefore;
        detailImgList = detailBefore;
        skuImageList = skuBefore;
        co_return std::nullopt;
    }
    const ApiAnswer<Json> &a = *written;

    uiDismissToasts();
    // An unreadable row must not be returned as none, since that would look like a failed save. An
    // edited goods then comes back with at least its id; a new one comes back as a default record.
    GoodsListData saved;
    if (auto read = GoodsListData::fromJson(dataObject(a).value_or(Json::object())); read.ok()) {
        saved = std::move(read).value();
    } else {
        // The goods is saved; only its row could not be read.
        qWarning().noquote() << "saved goods not readable:" << read.error().message;
        if (id)
            saved.id = *id;
    }
    // The entries now name their stored pictures, and a picked picture left on them would be
    // uploaded again by the next save.
    for (GoodsSkuImageData &entry : skuImageList)
        entry.imgData.reset();
    // These names went into the deletion list of this save, so the next one must start without
    // them.
    removedPhotoKeys.clear();
    m_storedSkuImages = sentSkuImages;
    co_return saved;
}

// Writes a goods with a single price: the default variant of the unit at the given level. For
// variant 7 and level 3 the list is {"7": {"3": price as text}}, while the "price" member carries
// the same amount as a number.
QCoro::Task<std::optional<qint64>> GoodsInfoModel::saveSimpleGoods(QString barcode, QString code, QString description,
                                                                   QString name, QString photo, double price,
                                                                   qint64 priceLevelId, UnitData unit)
{
    // Without a default class, both class members are sent as null.
    const std::optional<GoodsClassData> cls = Firm::defaultGoodsClass;
    Json levelPrice{{QString::number(priceLevelId).toStdString(), numToStr(price).toStdString()}};
    Json priceList{{idKey(unit.defaultSpecId.optional()).toStdString(), std::move(levelPrice)}};
    Json body{{"name", jsonOf(name)},
              {"code", jsonOf(code)},
              {"spec_name", ""},
              {"unit_id", jsonOf(unit.id.optional())},
              {"class_id", cls ? jsonOf(cls->id.optional()) : Json(nullptr)},
              {"class_par_id", cls ? jsonOf(cls->parId) : Json(nullptr)},
              {"price", price},
              {"barcode", jsonOf(barcode)},
              {"comment", ""},
              {"description", jsonOf(description)},
              {"photo", jsonOf(photo)},
              {"price_list", std::move(priceList)}};
    auto a = co_await apiRequest<Json>(Method::POST, QStringLiteral("base/goods/info"), Json::object(), std::move(body),
                                       {.failure = FailureShown::ByCaller});
    if (!a.ok) {
        uiTips(a.msg.value_or(QString())); // not awaited
        co_return std::nullopt;
    }
    // Only an answer whose code is exactly 0 carries the new goods.
    if (!a.data || !a.data->is_object() || a.data->value("retCode", Json()) != Json(0))
        co_return std::nullopt;
    const std::optional<Json> data = dataObject(a);
    if (!data)
        co_return std::nullopt;
    // The id must be a JSON integer; one sent as text or as a fraction gives none.
    auto idIt = data->find("id");
    if (idIt == data->end() || !idIt->is_number_integer())
        co_return std::nullopt;
    co_return idIt->get<qint64>();
}

// The parameters are taken by value because the coroutine still uses them after it has suspended,
// when the caller's arguments may be gone. The barcode also serves as the goods code.
QCoro::Task<std::optional<BillGoodsData>> GoodsInfoModel::postBarCodeGoods(QString barcode, QString description,
                                                                           QString name, ImgData image, double price,
                                                                           qint64 priceLevelId, QString unitName)
{
    // The picture gets its object name now; it is stored before the goods that names it.
    QString photo = image.path.value_or(QString());
    QStringList deleteList;
    UploadMap uploadMap;
    // Only a picked file with a path gets an object name and an upload. Otherwise the path is sent
    // as the photo unchanged, or an empty text if there is none.
    if (image.source == ImgSource::file && image.path && !image.path->isEmpty()) {
        ImageUtils::getCosData(deleteList, image, kFolder, uploadMap);
        photo = image.fileKey;
    }

    std::optional<UnitData> unit;
    const QString trimmedUnit = unitName.trimmed();
    // A blank unit name skips the search. That case, and a search that yields nothing, fall back
    // to the firm's default unit.
    if (!trimmedUnit.isEmpty())
        unit = co_await UnitModel::searchAddUnit(trimmedUnit, trimmedUnit, QString(), QString());
    if (!unit)
        unit = Firm::defaultUnit;
    if (!unit) {
        qWarning() << "no unit for a new goods: the firm's default unit has not loaded";
        co_return std::nullopt;
    }

    std::optional<qint64> id;
    // The callback can report only success or failure, so the new id is passed out through the
    // captured variable.
    auto write = [&]() -> QCoro::Task<bool> {
        id = co_await saveSimpleGoods(barcode, barcode, description, name, photo, price, priceLevelId, *unit);
        co_return id.has_value();
    };
    if (!(co_await ImageUtils::saveWithPictures(write, std::move(deleteList), std::move(uploadMap))).saved())
        co_return std::nullopt;

    // The bill line is put together from the input and the unit, without reading the new goods
    // back from the server.
    BillGoodsData goods;
    goods.id = *id;
    goods.name = name;
    goods.price = price;
    goods.defPrice = price;
    goods.barcode = barcode;
    goods.code = barcode;
    goods.unitId = unit->id.optional();
    goods.unitName = unit->name;
    goods.unitType = unit->unitType.optional().value_or(0);
    goods.photo = photo;
    goods.classId = Firm::defaultGoodsClass ? Firm::defaultGoodsClass->id.optional() : std::nullopt;
    goods.defaultSpecId = unit->defaultSpecId;
    // Every variant of the unit gets a row, selected or not, and all rows start with the same
    // price.
    for (const UnitDataSpecList &spec : unit->specList) {
        if (spec.id == unit->defaultSpecId)
            goods.defaultSpecName = spec.name;
        BillGoodsDataSpec row;
        row.id = spec.id;
        row.name = spec.name;
        row.price = price;
        row.discount = 1;
        row.unitRate = spec.unitRate;
        goods.spec.append(row);
    }
    co_return goods;
}
