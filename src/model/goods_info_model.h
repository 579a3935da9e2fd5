#pragma once

#include "entity/base/attr_entity.h"
#include "entity/base/combo_goods_detail_entity.h"
#include "entity/base/goods_class_entity.h"
#include "entity/base/goods_info_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/goods_sku_image_entity.h"
#include "entity/base/img_data.h"
#include "entity/base/sku_group_entity.h"
#include "entity/base/unit_entity.h"
#include "entity/bill/bill_goods_entity.h"
#include "util/enums.h"
#include "util/json.h"
#include "util/life_guard.h"
#include "util/video_data.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

// A SKU type the goods editor offers: 1 size, 2 colour.
struct SkuType
{
    qint64 id = 0;
    QString name;
    bool operator==(const SkuType &) const = default;
};

// A map keyed by ids that keeps the order in which keys were first entered.
template <class V> class IdOrderedMap
{
public:
    V &operator[](qint64 key)
    {
        for (auto &entry : m_items)
            if (entry.first == key)
                return entry.second;
        m_items.append({key, V{}});
        return m_items.last().second;
    }
    const V *find(qint64 key) const
    {
        for (const auto &entry : m_items)
            if (entry.first == key)
                return &entry.second;
        return nullptr;
    }
    bool contains(qint64 key) const { return find(key) != nullptr; }
    void clear() { m_items.clear(); }
    qsizetype size() const { return m_items.size(); }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    QList<std::pair<qint64, V>> m_items;
};

// Everything being edited for one goods, owned by one editor page. The page binds its inputs to
// the public fields and changes them directly; the operations load and save the goods.
class GoodsInfoModel
{
public:
    GoodsInfoModel();

    ImgData mainImg;              // sent as "photo"
    QList<ImgData> extraImgList;  // further main pictures of the online shop
    QList<ImgData> detailImgList; // picture-and-text detail images of the online shop
    VideoData videoData;
    QList<SkuType> skuTypeList;
    IdOrderedMap<QList<SkuGroupDataSkuList>> skuMap; // 2 chosen colours, 1 chosen sizes
    IdOrderedMap<QString> skuNameMap;
    IdOrderedMap<QList<AttrData>> attrValueMap; // values the pickers loaded, per attribute type
    IdOrderedMap<QList<AttrData>> attrMap;      // chosen values, per attribute type
    IdOrderedMap<QString> attrNameMap;
    qint64 status = 1; // 1 enabled, anything else disabled
    bool batchState = false;
    bool expState = false;
    QString expDaysCtrl;
    QString warnDaysCtrl = QStringLiteral("0");
    bool snState = false;
    bool stockWarn = false;
    QString upperLimitCtrl;
    QString lowerLimitCtrl;
    QList<GoodsInfoDataIniStock> iniStockList;
    bool shelves = false;
    QString shelvesTpNames;
    QList<GoodsSkuImageData> skuImageList;
    // Stored names of detail images removed since the goods was loaded or last saved.
    QStringList removedPhotoKeys;
    QString nameCtrl;
    QString codeCtrl;
    QString barcodeCtrl;
    QString commentCtrl;
    QString descriptionCtrl;
    QString moqCtrl = QStringLiteral("0");
    double price = 0;
    GoodsInfoData goodsInfo; // as loaded; its type: 0 ordinary goods, 1 service goods

    // The goods class and the unit. Until a goods is loaded (or the page sets its own) these are
    // the firm's default records themselves, so a variant marked on the default unit stays marked
    // for the next new goods.
    GoodsClassData &goodsClass();
    void setGoodsClass(GoodsClassData goodsClass);
    UnitData &selectUnit();
    void setSelectUnit(UnitData unit);

    // --- State and loading ------------------------------------------------------------------
    QCoro::Task<void> initGoodsInfo(std::optional<qint64> goodsType = std::nullopt);
    // The colour and size types the firm uses (the detail page rebuilds them too).
    void buildSkuTypeList();
    QCoro::Task<void> loadGoodsInfo(qint64 goodsId);
    QCoro::Task<void> loadGoodsOtherInfo();
    void setGoodsSku(qint64 skuType, QList<SkuGroupDataSkuList> values);
    void setGoodsAttr(qint64 typeId, QList<AttrData> values);
    bool emptySize() const;
    bool emptyColor() const;
    QList<Json> specMapList() const;
    // Drops the picture from the detail images. A stored one is deleted only once a save that no
    // longer names it has been accepted: until then the stored goods still shows it.
    void removePhoto(const ImgData &img);
    // Opens "UnitInfoPage" with {"action": "ADD" or "EDIT", "unit": UnitData or nothing}; the
    // unit it closes with, as a one-element list, or an empty list.
    QCoro::Task<QList<UnitData>> specAction(std::optional<UnitData> unit, InfoAction action);
    // Readies the model for the next new goods after a save.
    void clearNewGoodsInfo();

    // --- Checks and saving ------------------------------------------------------------------
    // priceMap: variant id text -> (price level id text -> price). iniStockData: "variant,colour,size"
    // -> (warehouse id text -> quantity), or none. The saved goods, or none.
    QCoro::Task<std::optional<GoodsListData>> saveGoodsInfo(std::optional<qint64> id, Json priceMap,
                                                            std::optional<Json> iniStockData = std::nullopt);
    QCoro::Task<bool> submitVerify(std::optional<qint64> id);
    // The clash the server found ("type", "name"), an empty map for none, none after a failure.
    QCoro::Task<std::optional<Json>> checkDuplicate(std::optional<qint64> id);

    // --- Without an editor ------------------------------------------------------------------
    static QCoro::Task<QList<GoodsSkuImageData>> loadGoodsSkuImage(qint64 goodsId);
    static QCoro::Task<QList<ComboGoodsDetailData>> loadComboDetail(qint64 comboId);
    // Stores price 0 for the variant at the level (after the user agreed to a zero cost price);
    // no specId sends null. False when refused, before sending for a missing goods right.
    static QCoro::Task<bool> postGoodsPrice(qint64 goodsId, qint64 levelId, std::optional<qint64> specId);
    static QCoro::Task<bool> updateGoodsSpec(qint64 goodsId, qint64 specId, QString specName, double unitRate);
    static QCoro::Task<bool> appendSku(qint64 goodsId, qint64 specId, QString specName, double unitRate);
    static QCoro::Task<std::optional<qint64>> saveSimpleGoods(QString barcode, QString code, QString description,
                                                              QString name, QString photo, double price,
                                                              qint64 priceLevelId, UnitData unit);
    // Creates a goods from a barcode the list does not know; the picture is uploaded once the
    // server has accepted the goods.
    static QCoro::Task<std::optional<BillGoodsData>> postBarCodeGoods(QString barcode, QString description,
                                                                      QString name, ImgData image, double price,
                                                                      qint64 priceLevelId, QString unitName);

private:
    // Stored pictures of the SKU images as last loaded or saved; those the next save no longer
    // names are deleted once it is accepted.
    QStringList m_storedSkuImages;
    std::optional<GoodsClassData> m_ownClass;
    std::optional<UnitData> m_ownUnit;
    LifeGuard m_life;
};
