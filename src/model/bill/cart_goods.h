#pragma once

#include "entity/bill/bill_goods_entity.h"
#include "entity/bill/bill_goods_stock_price_entity.h"
#include "entity/bill/tp_recent_goods_entity.h"
#include "entity/report/goods_stock_detail_entity.h"
#include "entity/report/goods_stock_distribute_entity.h"
#include "entity/report/stock_goods_batch_entity.h"
#include "util/enums.h"
#include "util/json.h"
#include "util/life_guard.h"
#include "util/pub_function.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

class BM;
class GoodsSku;
class GoodsBatch;

// SKU key dimensions: 0 variant, 1 size, 2 colour.
using SkuKey = LevelMap<qint64>;
using SkuNames = LevelMap<QString>;

// (The goods-data records above are also those of the bill's goods requests.)

// One goods line of a bill: one goods in one cart state and one grid, owning its SKU lines.
// Fields are public for the bill's readers and writers; the operations keep the line's own
// rules (counters, stock, the bill's totals) and are edits of the bill (BillEdit), told of by
// the bill's notifier. Setters just set.
class CartGoods : public std::enable_shared_from_this<CartGoods>
{
public:
    // A line of the bill; without `billAutoId` it takes the bill's next auto id (−1, −2, …).
    explicit CartGoods(BM *bm, std::optional<qint64> billAutoId = std::nullopt);
    ~CartGoods();
    CartGoods(const CartGoods &) = delete;
    CartGoods &operator=(const CartGoods &) = delete;

    BM *bm = nullptr;
    qint64 autoId = 0;
    std::optional<qint64> id; // goods id
    QString name;
    QString code;
    QString goodsComment;
    std::optional<QString> goodsDescription;
    QString photo;
    QString barcode;
    std::optional<qint64> unitId;
    QString unitName;
    QString dualName;
    qint64 unitType = 0; // 3: stock and cost are kept on the default variant only
    qint64 specCount = 0;
    qint64 sizeCount = 0;
    qint64 colorCount = 0;
    bool batchState = false;
    bool expState = false;
    bool snState = false;
    qint64 expDays = 0;
    qint64 warnDays = 0;
    double defPrice = 0;
    qint64 maxSkuId = 0;
    qint64 type = 0; // 1: service goods
    GoodsItemType itemType = GoodsItemType::SPEC;
    double qty = 0; // base units
    double specQty = 0;
    double stockQty = 0;
    // Whether stockQty is what the warehouse answered: a line read from a saved bill has no stock
    // figure until its stock came, nor has one whose stock request failed; nothing shows a figure
    // then.
    bool stockKnown = true;
    double diffQty = 0;
    double dualQty = 0;
    double discount = 1;
    double round = 0;
    double total = 0;
    double priceTotal = 0;
    double cartTotal = 0;
    QList<std::shared_ptr<GoodsSku>> itemList;
    qint64 defaultSpecId = 0;
    QString defaultSpecName;
    QString comment;
    std::optional<qint64> whseId;
    QString whseName;
    std::optional<qint64> whseExId;
    QString whseExName;
    std::optional<qint64> levelId;
    std::optional<qint64> promoteLimitId;
    std::optional<qint64> promoteSpecialId;
    std::optional<qint64> promoteReachId;
    bool newGoods = false;
    QList<BillGoodsDataSpec> specList;
    QList<BillGoodsDataStock> stockList;
    QList<BillGoodsDataColor> colorList;
    QList<BillGoodsDataSize> sizeList;
    QList<BillGoodsDataAttr> attrList;
    qint64 cartState = 0; // 0 normal, 1 gift, 2 exchange-in
    bool expand = false;  // the bill's second goods list
    bool sortAsc = true;
    qint64 maxSpecId = 0;
    qint64 maxColorId = 0;
    qint64 maxSizeId = 0;
    QList<StockGoodsBatchData> stockBatchList;
    double sumCustom1 = 0.0;
    double sumCustom2 = 0.0;
    double sumCustom3 = 0.0;

    // List and deal price texts ("***" where the user may not see costs).
    QString price() const;
    QString cartPrice() const;

    // The grid row of a SKU line, or of one batch of it.
    Json buildRowData(const GoodsSku &sku, const GoodsBatch *batch = nullptr) const;

    // The SKU line with that key (completed in place with the missing dimensions) in the line's
    // own cart state.
    GoodsSku *findSku(SkuKey &key) const;
    GoodsSku *findAddSku(SkuKey &key, const SkuNames &names);
    GoodsSku *addSku(const SkuKey &key, const SkuNames &names);
    // Removes the SKU line; the goods line leaves the bill when it was the last.
    void deleteSku(GoodsSku *sku);
    void setCartState(qint64 state);

    // Loads the stock batches of the line (of one SKU with idMap) in inputWhseId, else in the line's
    // warehouse (the bill's when the line has none).
    QCoro::Task<void> fillStockBatchList(std::optional<SkuKey> idMap = std::nullopt,
                                         std::optional<qint64> inputWhseId = std::nullopt);
    const StockGoodsBatchData *getBatchStock(const SkuKey &key, const QString &code,
                                             const std::optional<QString> &prodDate) const;
    void sortSkuList(const std::optional<QString> &sortType = std::nullopt);
    bool isDressGoods() const;
    double getSpecPrice(qint64 specId, std::optional<qint64> colorId = std::nullopt,
                        std::optional<qint64> sizeId = std::nullopt) const;
    // Phone: loads the goods data and opens the SKU sheet of the line.
    QCoro::Task<void> selectSku(bool isSecond);

    // Reloads the line's goods data for its warehouse and fills the line again.
    QCoro::Task<void> loadAndFillInfo();
    // Stores stock answers on the line when it belongs to that grid.
    // answer: none when the request failed (the stock is then not known).
    void updateStockInfo(const std::optional<QList<BillGoodsStockPriceData>> &answer, bool isSecond);

    // Recomputes the SKU lines and the line's totals.
    void refreshTotal();
    // Spreads a target deal total over the SKU lines.
    void updateTotal(double target, bool calcPrice = false);

    qsizetype indexOfSku(const GoodsSku *sku) const;
    // Purchase-side bills hide prices from users without the cost-price right.
    bool costsHidden() const;

    // --- lost-bill cache and readers ----------------------------------------------------------
    // A line of the bill read from its cached form, with its own auto id (the bill's counter is
    // untouched unless the id is missing); none when the value is not an object.
    static std::shared_ptr<CartGoods> fromJson(BM *bm, const Json &json);

    // --- line figures, lookups, stock --------------------------------------------------------
    // Lookups give the first match in list order, or none. By ids, and by names (completed with
    // "" for the missing dimensions), only SKU lines of the line's current cart state count.
    GoodsSku *findSkuFromId(qint64 colorId, qint64 sizeId, qint64 specId) const;
    GoodsSku *findSkuFromAutoId(qint64 skuAutoId) const;
    GoodsSku *findSkuByName(SkuNames names) const;
    // A variant, size or colour by name ignoring letter case, else a new one with the next
    // client-made id (-1, -2, ...). An empty name gives the only variant of goods the firm
    // already has, and none otherwise; a size or colour needs a name.
    std::optional<BillGoodsDataSpec> findAddSpec(const QString &specName);
    std::optional<BillGoodsDataSize> findAddSize(const std::optional<QString> &sizeName);
    std::optional<BillGoodsDataColor> findAddColor(const std::optional<QString> &colorName);
    // Takes the SKU line out of the list and nothing else: the goods line stays even when empty.
    void removeSku(GoodsSku *sku);
    // Deletes the SKU line of those ids in the current cart state; the goods line leaves the
    // bill when it was the last.
    void deleteSkuMap(SkuKey ids);

    // Whether the goods comes in several SKUs (units, colours, sizes, tracking).
    bool isMultiSpec() const;
    // Whether entering the goods on a bill of that type needs the SKU sheet.
    bool needSelectSku(qint64 billTypeId, bool isSecond) const;
    // The firm's name of a SKU dimension (0 variant, 1 size, 2 colour); "" for another.
    static QString getSkuTypeName(int dimension);
    // Cost of the SKU lines in base units, and per base unit of the line's quantity.
    double costTotal() const;
    double costPrice() const;
    bool hasCartState(qint64 state) const;
    // Base-unit quantity of the SKU lines in that cart state, not rounded.
    double stateQty(qint64 state) const;
    // ARGB of the line's cart state; none for normal lines of a bill that is no longer a draft.
    std::optional<quint32> stateColor() const;

    // Asks the stock again after a warehouse of the line changed: for that SKU line, or for
    // every SKU the goods has, in both warehouses of the line.
    QCoro::Task<void> refreshStock(GoodsSku *sku = nullptr);
    // Stock of one SKU summed over the line's stock records (every warehouse they hold).
    double getGoodsSkuStock(SkuKey ids) const;
    double getGoodsSkuDualStock(SkuKey ids) const;

    // --- partner, prices, allocation, phone checks -------------------------------------------
    // Takes the tracked prices of the price level for the line's variants and SKU lines (gift lines
    // keep theirs, exchange-in lines keep their discount); the totals are left to the caller.
    QCoro::Task<void> setsPriceType(qint64 levelId);
    // One variant's price, on the SKU lines of the present kind (not gifts) that match the given
    // non-zero colour and size.
    void updateGoodsCartPrice(double price, qint64 specId, std::optional<qint64> colorId = std::nullopt,
                              std::optional<qint64> sizeId = std::nullopt);
    // One price typed for the whole line; a cost adjustment (12) changes only the deal prices.
    void updateGoodsPrice(const QString &text);
    // One discount typed for the whole line (empty: 1), taken by its normal SKU lines.
    void setGoodsDiscount(const QString &text);
    // The discount of the SKU line of those ids in the line's present kind; 1 without one.
    double getGoodsSkuDiscount(qint64 specId, std::optional<qint64> colorId = std::nullopt,
                               std::optional<qint64> sizeId = std::nullopt) const;

    // --- imports, new goods, copies ----------------------------------------------------------
    // A copy in the same bill under the bill's next auto id: goods data, switches, warehouses and
    // SKU lines, but no quantities, totals, discount, line kind or promotions.
    std::shared_ptr<CartGoods> clone() const;

private:
    LifeGuard m_life;
    // Counts the stock batch requests: only the latest one's answer is kept.
    quint64 m_batchAsked = 0;
};

// What the phone SKU sheet is opened with.
struct CartSheetArgs
{
    bool isSecond = false;
    CartGoods *goods = nullptr;
    BM *bm = nullptr;
};
Q_DECLARE_METATYPE(CartSheetArgs)
