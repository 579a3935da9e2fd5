#pragma once

#include "entity/bill/bill_goods_entity.h"
#include "model/bill/cart_goods.h"

#include <QString>

#include <optional>

// The records that carry a SKU choice between the desktop pickers and the goods bill form. They
// live only in memory: nothing here is sent to the server or stored.

// A row of the SKU picker, and what the picker hands to its caller. An id the row does not have
// stays absent, apart from an id of 0 until nullId() says otherwise.
struct FormGoodsItem
{
    std::optional<qint64> specId;
    QString specName;
    std::optional<qint64> colorId;
    QString colorName;
    std::optional<qint64> sizeId;
    QString sizeName;
    double qty = 0;       // in the item's unit
    double price = 0;     // the bill's unit price
    double costPrice = 0; // from the stock records, else the package's own
    double stockQty = 0;  // in the warehouse the picker shows, in the item's unit
    double stockDualQty = 0;
    double stockOrderQty = 0;
    double unitRate = 1; // base units per item unit

    // Which entries replace this item's own when cloning; an entry left out keeps this item's.
    struct CloneWith
    {
        std::optional<BillGoodsDataSpec> spec;
        std::optional<BillGoodsDataColor> color;
        std::optional<BillGoodsDataSize> size;
    };

    // The SKU key of the item; an absent id is 0 there.
    SkuKey idMap() const;
    SkuNames nameMap() const;
    // A new item of the same SKU, or of the given package, colour and size; its numbers start over.
    FormGoodsItem clone(const CloneWith &with = {}) const;
    // Turns every id of 0 into an absent one.
    void nullId();
};

// An item of the colour-and-size picker, or a batch row of the batch picker.
struct BillGoodsItem
{
    SkuKey idMap{{0, 0}, {1, 0}, {2, 0}};
    SkuNames nameMap{{0, QString()}, {1, QString()}, {2, QString()}};
    // Absent: the SKU has no SKU line and nothing was entered.
    std::optional<double> qty;
    double price = 0;
    double costPrice = 0;
    double stockQty = 0;
    double unitRate = 1;
    QString batchCode;
    QString prodDate; // in the batch picker's date format
    QString expDate;  // production date plus the shelf life, in that format
    bool expired = false;
    qint64 whseId = 0; // the batch picker always sets it
    QString whseName;
};

// The stock of one SKU as the SKU pickers show it.
struct RetStockInfo
{
    double qty = 0;
    double dualQty = 0;
    double orderQty = 0;
    double price = 0; // cost price
};
