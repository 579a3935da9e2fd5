#pragma once

#include "model/bill/cart_goods.h"
#include "util/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class GoodsBatch;

// One SKU line of a goods line: one variant, size and colour in one cart state, owning its batches
// and serial numbers. Fields are public for the bill's readers and writers (loading assigns
// them as saved); edits go through the setters, which keep the stock-take differences and the
// cart state of the goods line current.
class GoodsSku
{
public:
    // Without `detailId` it takes the goods line's next SKU id (−1, −2, …).
    explicit GoodsSku(CartGoods *goods, std::optional<qint64> detailId = std::nullopt);
    ~GoodsSku();
    GoodsSku(const GoodsSku &) = delete;
    GoodsSku &operator=(const GoodsSku &) = delete;

    CartGoods *goods = nullptr;
    qint64 autoId = 0;
    qint64 maxBatchId = 0;
    SkuKey skuIds{{0, 0}, {1, 0}, {2, 0}};
    SkuNames skuNames{{0, QString()}, {1, QString()}, {2, QString()}};
    double unitRate = 1;
    double qty = 0;
    double dualQty = 0;
    double diffQty = 0;
    double diffDualQty = 0;
    double stockQty = 0;
    double stockDualQty = 0;
    double endQty = 0;
    qint64 cartState = 0;
    double price = 0;
    double total = 0;
    double cartPrice = 0;
    double billCostPrice = 0; // per base unit
    double discount = 1;
    double round = 0;
    double cartTotal = 0;
    QStringList snList;
    QList<std::shared_ptr<GoodsBatch>> batchs;
    QString custom1;
    QString custom2;
    QString custom3;
    Json calcValues = Json::object();

    // The id of a key dimension, none when the key lacks it.
    std::optional<qint64> skuId(int dimension) const;
    QString skuName(int dimension) const;

    // Stock takes (10) keep the difference against the book stock.
    void setQty(double value);
    void setDualQty(double value);
    // Gift and exchange-in lines keep their discount.
    void setDiscount(double value);
    // The goods line takes the state once all its SKU lines agree.
    void setCartState(qint64 value);

    void updateCostAndStockQty();
    GoodsBatch *findBatchFromId(qint64 batchId) const;
    GoodsBatch *findAddBatch(const QString &code, const std::optional<QString> &format = std::nullopt,
                             const std::optional<QString> &prodDate = std::nullopt,
                             std::optional<double> qty = std::nullopt);
    GoodsBatch *findPostBatchFromId(const QString &code, const QString &prodDate, std::optional<qint64> batchId,
                                    const std::optional<QString> &format);
    // Removes the batch of that id; the SKU line leaves its goods line when it was the last. An id
    // the line does not hold changes nothing.
    void removeBatchById(qint64 batchId);
    double sumBatchQty() const;

    // Sets the deal amount and derives the deal price (and the list price with calcPrice).
    void updateTotal(bool calcPrice, double target);

    // --- lost-bill cache and readers ----------------------------------------------------------
    // A SKU line of the goods line read from its cached form (not added to the goods line);
    // stored stock-take differences win over those the setters compute. None when the value is
    // not an object.
    static std::shared_ptr<GoodsSku> fromJson(CartGoods *goods, const Json &json);

    // --- line figures, lookups, stock --------------------------------------------------------
    // Removes every batch of that code whose production date, written in the batch's format,
    // is `date`.
    void removeBatchCode(const QString &code, const QString &date);
    // Also re-sums the quantity from the batches left; the SKU line leaves its goods line when
    // none is left (and the goods line its bill when it was the last SKU line).
    void removeBatch(const QString &code, const QString &date);
    // Serials typed or pasted as text; the quantity follows their number.
    void updateSnListStr(const QString &text);
    // Cost in the SKU line's own unit count at the per-base-unit cost prices.
    double costTotal() const;
    // ARGB of the cart state; none for normal lines of a bill that is no longer a draft.
    std::optional<quint32> stateColor() const;

    // --- imports, new goods, copies ----------------------------------------------------------
    // A copy with this line's auto id, owned by the same goods line but not among its SKU lines;
    // its batches belong to the copy.
    std::shared_ptr<GoodsSku> clone() const;

    bool isStockTake() const;
};
