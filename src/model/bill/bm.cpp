#include "model/bill/bm.h"

#include "model/firm.h"
#include "util/prefs.h"
#include "util/time_utils.h"
#include "util/translate.h"

#include <initializer_list>

namespace {

bool among(qint64 type, std::initializer_list<qint64> types)
{
    for (qint64 t : types)
        if (t == type)
            return true;
    return false;
}

const QString kShowCostKey = QStringLiteral("showBillGoodsCost");

} // namespace

namespace BT {

bool isGoodsBill(qint64 type) { return among(type, {4, 5, 1, 2, 8, 9, 10, 12, 7, 11, 19, 3, 6}); }
bool isMoneyBill(qint64 type) { return among(type, {14, 13}); }
bool isExpenseBill(qint64 type) { return among(type, {16, 15}); }
bool isAccountBill(qint64 type) { return among(type, {17, 18}); }
bool isSaleBill(qint64 type) { return among(type, {4, 5, 6}); }
bool isPurchaseBill(qint64 type) { return among(type, {1, 2, 3}); }
bool isOrderBill(qint64 type) { return among(type, {3, 6}); }
bool isReturnBill(qint64 type) { return among(type, {2, 5}); }
bool namesCartStates(qint64 type) { return among(type, {4, 5, 1, 2}); }
bool hasPartnerAccount(qint64 type) { return among(type, {13, 1, 2, 3, 14, 4, 5, 6}); }
bool isReceivingBill(qint64 type) { return among(type, {14, 4, 2, 16, 6}); }
bool hidesCostPrices(qint64 type) { return among(type, {1, 2, 8, 9, 10, 12, 7, 11, 3, 19}); }

bool inStockType(qint64 type, bool isSecond)
{
    if (among(type, {1, 5, 8, 10, 3, 19, 0, 12}))
        return true;
    return type == 11 && isSecond;
}

bool allowPay(qint64 type) { return among(type, {13, 1, 2, 3, 14, 4, 5, 6, 16, 15, 11}); }

bool isSelectBatch(qint64 type, bool isSecond)
{
    if (among(type, {4, 2, 9, 7, 6}))
        return Firm::cfg().batchGoodsFlow.optional().value_or(0) == 1;
    if (type == 11)
        return isSecond;
    return type == 12;
}

} // namespace BT

namespace BS {

QString getActionName(qint64 type, int index)
{
    const auto it = Firm::billConfigList.constFind(type);
    if (it == Firm::billConfigList.cend() || it->statusName.isEmpty())
        return {};
    const QStringList names = it->statusName.split(u',');
    if (index < 0 || index >= names.size())
        return {};
    return names.at(index);
}

} // namespace BS

BM::BM()
{
    makerName = Firm::data.userName;
    createTime = timeToDateTime(TimeUtils::now());
    shopId = Firm::data.shopId.optional().value_or(0);
    shopName = Firm::data.shopName;
    cartStateNames = {tt(QStringLiteral("销售")), tt(QStringLiteral("赠送"))};
    costVisible = Prefs::getInstance().getBool(kShowCostKey);
    billDate = TimeUtils::now();
    customer.name = QString();
    customer.debt = 0.0;
}

BM::~BM() = default;

void BM::setBillDebt(double value) { m_billDebt = BT::isReturnBill(typeId) ? -value : value; }

bool BM::showCost() const { return costVisible && BT::isSaleBill(typeId); }

void BM::setShowCost(bool value)
{
    costVisible = value;
    Prefs::getInstance().putBool(kShowCostKey, value);
}

qint64 BM::tpLevelId() const
{
    if (customer.levelId && *customer.levelId != 0)
        return *customer.levelId;
    for (const PriceLevelData &level : Firm::priceLevelList)
        if (level.type.optional() == QStringLiteral("P"))
            return level.id.optional().value_or(0);
    if (!Firm::priceLevelList.isEmpty())
        return Firm::priceLevelList.first().id.optional().value_or(0);
    return 0;
}
