#pragma once

#include "entity/other/sys_config_entity.h"

#include <QString>

#include <array>
#include <optional>

// A default record as the configuration page shows and sends it.
struct SysConfigRef
{
    std::optional<qint64> id;
    QString name;
    bool operator==(const SysConfigRef &) const = default;
};

// The configuration page's working copy of the firm-wide settings and of the machine's font
// scale. Everything here changes only the copy; the save sends it.
struct SysConfigWork
{
    qint64 minusStock = 0;
    qint64 batchGoodsFlow = 0;
    SysConfigRef customer, supplier, warehouse, unit, goodsClass;
    double decimalQty = 2, decimalTotal = 2, decimalPrice = 2, decimalDiscount = 2;
    double fontScale = 1.0;
    bool dualUnit = false;
    qint64 printBillControl = 0;
    qint64 billRound = 0;
    qint64 roundType = 0;
    QString defaultCashCode;
    bool colorTypeOpen = true;
    bool sizeTypeOpen = true;
    QString currency;
    qint64 currencyStyle = 0;
    qint64 currencyPosition = 0;
    double utc = 8;
    QString dateFormat;
    QString timeFormat;
    bool zeroPadding = false;

    // The copy as the login state holds the settings now (Firm::cfg(), its default records) and
    // the app-wide font scale.
    static SysConfigWork fromLoginState();

    // The record to send: the price level is the login state's current default (null without
    // one), the three SKU level names are trimmed here, the rest is the copy.
    SysConfigData record(const std::array<QString, 3> &skuNames) const;
};

// The three SKU level names of the login state's configuration, first level first.
std::array<QString, 3> loginSkuNames();

// "bill_round" against the entries of its list: 0..5 are entries 0..5; -1..-3 are entries 6..8.
int billRoundEntry(qint64 value);
qint64 billRoundValue(int entry);

// "UTC +8小时", "UTC +5.5小时", "UTC -3小时", "UTC 0小时".
QString utcText(double utc);

// The sample under the symbol position: "示例 ¥1234" with the symbol before, "示例：1234¥" after.
QString currencySample(const QString &symbol, qint64 position);
