#pragma once

#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "network/http_fixture.h"
#include "support/scripted_ui_seam.h"
#include "util/json.h"
#include "util/time_utils.h"
#include "util/firm_config_scope.h"
#include "support/test_paths.h"

#include <QFile>

#include <memory>

// A stored server answer of the bill tests (tests/data/model/bill); nothing when it is missing.
inline Json readAnswer(const char *name)
{
    QFile f(testDataPath(QStringLiteral("/model/bill/")) + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        return Json();
    return Json::parse(f.readAll().toStdString());
}

// A logged-in firm with two decimals everywhere, ISO dates and a fixed clock, the real client
// against the stand-in and scripted dialogs.
class BillFixture : public HttpFixture
{
public:
    void SetUp() override
    {
        HttpFixture::SetUp();
        ui = std::make_unique<ScriptedUiSeam>();
        configScope = setUpBillFirm();
    }

    void TearDown() override
    {
        TimeUtils::setClock({});
        Firm::config.reset();
        Firm::data = FirmData{};
        Firm::billConfigList.clear();
        Firm::priceLevelList.clear();
        configScope.reset();
        ui.reset();
        HttpFixture::TearDown();
    }

    // The firm the bill tests run in: two decimals everywhere, dates as "yyyy-MM-dd", a user of
    // shop 1 who may place bills and see costs, no bill types, 4 March 2026 9:30, no lost bill.
    // The scope of the number and date settings is the caller's to keep.
    static std::unique_ptr<FirmConfigScope> setUpBillFirm()
    {
        FirmDataConfig cfg;
        cfg.batchGoodsFlow = 0;
        cfg.decimalQty = 2;
        cfg.decimalPrice = 2;
        cfg.decimalTotal = 2;
        cfg.decimalDiscount = 2;
        cfg.decimalEndZero = false;
        cfg.defaultSplId = 0;
        cfg.dateFormat = QStringLiteral("yyyy-MM-dd");
        cfg.timeFormat = QStringLiteral("HH:mm");
        Firm::config = cfg;
        FirmConfigValues values;
        values.decimalQty = values.decimalPrice = values.decimalTotal = values.decimalDiscount = 2;
        values.dateFormat = QStringLiteral("yyyy-MM-dd");
        values.timeFormat = QStringLiteral("HH:mm");
        auto scope = std::make_unique<FirmConfigScope>(values);

        FirmData data;
        data.userName = QStringLiteral("张三");
        data.shopId = 1;
        data.shopName = QStringLiteral("总店");
        data.placeBill = true;
        data.viewCostPrice = true;
        data.firmId = 88;
        Firm::data = data;
        Firm::billConfigList.clear();
        Firm::priceLevelList.clear();
        Firm::defaultWarehouse.reset();
        Firm::defaultCustomer.reset();
        Firm::defaultOwner.reset();
        TimeUtils::setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 30)); });
        Prefs::getInstance().remove(QStringLiteral("billLostCache"));
        return scope;
    }

    static BillConfigData billConfig(qint64 type, const QString &statusName, const QString &shortName = {})
    {
        BillConfigData c;
        c.typeId = type;
        c.statusName = statusName;
        if (!shortName.isEmpty())
            c.shortName = shortName;
        c.typeName = QStringLiteral("单据%1").arg(type);
        return c;
    }

    static WhseData whse(qint64 id, const QString &name)
    {
        WhseData w;
        w.id = id;
        w.name = name;
        return w;
    }

    // A goods line of one SKU with quantity and prices, already in the bill.
    static CartGoods &addLine(BM &bm, qint64 goodsId, const QString &name, double qty, double price,
                              std::optional<qint64> whseId = 1)
    {
        auto goods = std::make_shared<CartGoods>(&bm);
        goods->id = goodsId;
        goods->name = name;
        goods->whseId = whseId;
        goods->defaultSpecId = 10;
        auto sku = std::make_shared<GoodsSku>(goods.get());
        sku->skuIds = {{0, 10}, {1, 0}, {2, 0}};
        sku->price = price;
        sku->cartPrice = price;
        sku->setQty(qty);
        goods->itemList.append(sku);
        bm.goodsList.append(goods);
        return *goods;
    }

    static QString text(const Json &j) { return QString::fromStdString(writeJsonText(j)); }

    std::unique_ptr<ScriptedUiSeam> ui;
    std::unique_ptr<FirmConfigScope> configScope;
};
