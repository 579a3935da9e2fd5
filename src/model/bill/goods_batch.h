#pragma once

#include "util/json.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class GoodsSku;

// One batch (code and production date) of a SKU line. Its amounts are the SKU line's figures
// taken in proportion to the batch's quantity.
class GoodsBatch
{
public:
    // Without `batchId` it takes the SKU line's next batch id (−1, −2, …); without `fmt` the
    // production date is written in the firm's date format.
    explicit GoodsBatch(GoodsSku *sku, std::optional<qint64> batchId = std::nullopt,
                        std::optional<QString> fmt = std::nullopt);
    GoodsBatch(const GoodsBatch &) = delete;
    GoodsBatch &operator=(const GoodsBatch &) = delete;

    GoodsSku *sku = nullptr;
    qint64 id = 0;
    QString fmt;
    QString code;
    double qty = 0;
    double billCostPrice = 0; // per base unit
    double diffQty = 0;
    double stockQty = 0;
    std::optional<QDateTime> prodDate;

    // Stock takes keep the difference; the SKU line's quantity, or book stock, is re-summed.
    void setQty(double value);
    void setStockQty(double value);
    // A text read in the batch's format; an empty or unreadable text gives none.
    void setProdDate(const QString &text);
    // The production date in the batch's format, empty without one.
    QString prodDateText() const;

    // --- lost-bill cache and readers ----------------------------------------------------------
    // A batch of the SKU line read from its cached form (not added to the SKU line); none when
    // the value is not an object.
    static std::shared_ptr<GoodsBatch> fromJson(GoodsSku *sku, const Json &json);

    // --- line figures, lookups, stock --------------------------------------------------------
    // Whether the shelf life of the goods line has run out since the production date.
    bool isExpire() const;

    // --- imports, new goods, copies ----------------------------------------------------------
    // A copy with this batch's id for the same SKU line, not among its batches.
    std::shared_ptr<GoodsBatch> clone() const;

    double round() const;
    double total() const;
    double cartTotal() const;
};
