#pragma once

#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "support/scripted_ui_seam.h"
#include "util/env.h"
#include "util/firm_config_scope.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A logged-in firm with two decimals everywhere and the date format "yyyy-MM-dd", allowed to see
// costs; put back to nothing when it ends.
class BillFirmScope
{
public:
    BillFirmScope()
    {
        FirmDataConfig cfg;
        cfg.decimalQty = 2;
        cfg.decimalPrice = 2;
        cfg.decimalTotal = 2;
        cfg.decimalDiscount = 2;
        cfg.batchGoodsFlow = 0;
        cfg.openBatch = false;
        cfg.openSn = false;
        cfg.dateFormat = QStringLiteral("yyyy-MM-dd");
        Firm::config = cfg;
        Firm::data = FirmData{};
        Firm::data.viewCostPrice = true;
        Firm::data.tradeId = 0;
        Firm::attrTypeList.clear();
        Firm::priceLevelList.clear();
        ENV::desktopMode = true;
    }
    ~BillFirmScope()
    {
        Firm::config.reset();
        Firm::data = FirmData{};
        Firm::attrTypeList.clear();
        Firm::priceLevelList.clear();
        ENV::desktopMode = true;
    }
    BillFirmScope(const BillFirmScope &) = delete;
    BillFirmScope &operator=(const BillFirmScope &) = delete;

private:
    static FirmConfigValues configValues()
    {
        FirmConfigValues v = numberConfig(0, false, 2);
        v.dateFormat = QStringLiteral("yyyy-MM-dd");
        v.timeFormat = QStringLiteral("HH:mm");
        return v;
    }

    FirmConfigScope m_numbers{configValues()};
};

inline BillGoodsDataSpec makeSpec(qint64 id, double price, double unitRate = 1, std::optional<double> cost = {})
{
    BillGoodsDataSpec s;
    s.id = id;
    s.name = QStringLiteral("S%1").arg(id);
    s.price = price;
    s.unitRate = unitRate;
    s.costPrice = cost;
    return s;
}

// Builders of goods lines held by a bill of that firm.
class BillLinesTest : public ::testing::Test
{
protected:
    static BillGoodsDataSpec spec(qint64 id, double price, double unitRate = 1, std::optional<double> cost = {})
    {
        return makeSpec(id, price, unitRate, cost);
    }

    // A goods line of the bill with the given variants (goods id 100 + index unless given).
    std::shared_ptr<CartGoods> addLine(QList<BillGoodsDataSpec> specs = {}, std::optional<qint64> goodsId = {})
    {
        auto line = std::make_shared<CartGoods>(&bm);
        line->id = goodsId ? *goodsId : 100 + bm.goodsList.size();
        line->name = QStringLiteral("G%1").arg(*line->id);
        line->specList = std::move(specs);
        bm.goodsList.append(line);
        return line;
    }

    // A SKU line of the variant, with quantity set through its setter.
    static GoodsSku *addSku(CartGoods &line, qint64 specId, double qty = 0)
    {
        SkuKey key{{0, specId}};
        GoodsSku *sku = line.findAddSku(key, SkuNames{{0, QStringLiteral("S%1").arg(specId)}});
        sku->setQty(qty);
        return sku;
    }

    BillFirmScope firm;
    ScriptedUiSeam ui;
    BM bm;
};
