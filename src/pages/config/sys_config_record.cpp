/*
 * Turns the login state's settings into a plain value copy that can be edited, and that copy into
 * the record to send. fromLoginState() reads Firm::cfg(), the default records and the font scale
 * at one moment, so later edits touch neither of them. record() goes the other way and reduces
 * each default record to its id; the SKU names come in from outside because the copy doesn't hold
 * them. The free functions below are stateless conversions between stored values and what a list
 * or label shows.
 */
#include "pages/config/sys_config_record.h"

#include "model/firm.h"
#include "util/env.h"
#include "util/translate.h"

namespace {
// Accepts record types whose id is either a wrapper with isSet() or a plain value, and whose name
// is either optional or plain; the form is picked at compile time. An unset id leaves ref.id empty
// but the name is still taken, so a ref can have a name without an id.
template <class R> SysConfigRef refOf(const std::optional<R> &record)
{
    if (!record)
        return {};
    SysConfigRef ref;
    if constexpr (requires { record->id.isSet(); }) {
        if (record->id.isSet())
            ref.id = qint64(record->id);
    } else {
        ref.id = record->id;
    }
    if constexpr (requires { record->name.has_value(); })
        ref.name = record->name.value_or(QString());
    else
        ref.name = record->name;
    return ref;
}
} // namespace

SysConfigWork SysConfigWork::fromLoginState()
{
    const FirmDataConfig &c = Firm::cfg();
    SysConfigWork w;
    w.minusStock = c.permitMinusStock.isSet() ? qint64(c.permitMinusStock) : 0;
    w.batchGoodsFlow = c.batchGoodsFlow.isSet() ? qint64(c.batchGoodsFlow) : 0;
    w.customer = refOf(Firm::defaultCustomer);
    w.supplier = refOf(Firm::defaultSupplier);
    w.warehouse = refOf(Firm::defaultWarehouse);
    w.unit = refOf(Firm::defaultUnit);
    w.goodsClass = refOf(Firm::defaultGoodsClass);
    // An unset decimal count becomes 2, the same as the member defaults of SysConfigWork; a count
    // set to 0 stays 0.
    const auto count = [](const Required<qint64> &n) { return n.isSet() ? double(qint64(n)) : 2.0; };
    w.decimalQty = count(c.decimalQty);
    w.decimalTotal = count(c.decimalTotal);
    w.decimalPrice = count(c.decimalPrice);
    w.decimalDiscount = count(c.decimalDiscount);
    w.fontScale = ENV::fontScale;
    w.dualUnit = c.dualUnit;
    w.printBillControl = c.printBillControl;
    w.billRound = c.billRound;
    w.roundType = c.roundType;
    w.defaultCashCode = c.defaultCashCode;
    w.colorTypeOpen = c.colorTypeOpen;
    w.sizeTypeOpen = c.sizeTypeOpen;
    w.currency = c.currency;
    w.currencyStyle = c.currencyStyle;
    w.currencyPosition = c.currencyPosition;
    w.utc = c.utc;
    w.dateFormat = c.dateFormat;
    w.timeFormat = c.timeFormat;
    w.zeroPadding = c.zeroPadding;
    return w;
}

SysConfigData SysConfigWork::record(const std::array<QString, 3> &skuNames) const
{
    SysConfigData r;
    // Both the record and its id must be present, otherwise priceLevelId keeps the value it was
    // constructed with.
    if (Firm::defaultPriceLevel && Firm::defaultPriceLevel->id.isSet())
        r.priceLevelId = qint64(Firm::defaultPriceLevel->id);
    r.minusStock = minusStock;
    r.defaultWhseId = warehouse.id;
    r.defaultCustId = customer.id;
    r.defaultSplId = supplier.id;
    r.defaultUnitId = unit.id;
    r.defaultClassId = goodsClass.id;
    r.decimalQty = decimalQty;
    r.decimalTotal = decimalTotal;
    r.decimalPrice = decimalPrice;
    r.decimalDiscount = decimalDiscount;
    r.batchGoodsFlow = batchGoodsFlow;
    r.specTypeName = skuNames[0].trimmed();
    r.colorTypeName = skuNames[1].trimmed();
    r.sizeTypeName = skuNames[2].trimmed();
    r.dualUnit = dualUnit;
    r.printBillControl = printBillControl;
    r.billRound = billRound;
    r.roundType = roundType;
    r.defaultCashCode = defaultCashCode;
    r.colorTypeOpen = colorTypeOpen;
    r.sizeTypeOpen = sizeTypeOpen;
    r.currency = currency;
    r.currencyStyle = currencyStyle;
    r.currencyPosition = currencyPosition;
    r.utc = utc;
    r.dateFormat = dateFormat;
    r.timeFormat = timeFormat;
    r.zeroPadding = zeroPadding;
    return r;
}

std::array<QString, 3> loginSkuNames()
{
    const FirmDataConfig &c = Firm::cfg();
    const auto text = [](const Required<QString> &s) { return s.isSet() ? QString(s) : QString(); };
    return {text(c.specTypeName), text(c.colorTypeName), text(c.sizeTypeName)};
}

int billRoundEntry(qint64 value)
{
    // Negative values are mirrored behind entry 5: -1 gives 5 + 1 = 6 and -3 gives 8. The value
    // must lie in -3..5, as nothing is clamped here.
    return int(value >= 0 ? value : 5 - value);
}

qint64 billRoundValue(int entry)
{
    // Exact inverse of billRoundEntry() for entries 0..8: entry 7 gives 5 - 7 = -2.
    return entry <= 5 ? entry : 5 - entry;
}

QString utcText(double utc)
{
    // The shortest form drops a trailing ".0"; a positive offset carries its sign.
    QString number = utc == 0 ? QStringLiteral("0") : QString::number(utc, 'g', 15);
    if (utc > 0)
        number.prepend(QLatin1Char('+'));
    return QStringLiteral("UTC ") + number + tt(QStringLiteral("小时"));
}

QString currencySample(const QString &symbol, qint64 position)
{
    // Position 1 alone puts the symbol last; every other value takes the symbol-first form below.
    if (position == 1)
        return tt(QStringLiteral("示例")) + tt(QStringLiteral("：")) + QStringLiteral("1234") + symbol;
    return tt(QStringLiteral("示例")) + QLatin1Char(' ') + symbol + QStringLiteral("1234");
}
