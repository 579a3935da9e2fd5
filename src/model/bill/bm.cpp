/*
 * Sorts bills by type number, holds the state of one bill and prepares it for a new entry.
 * newBillData sets the type first, loads subjects, partner, account and address as that type needs
 * them, and then calls clearData to empty the rest. The loading methods are coroutines that check
 * after a wait whether the bill still exists before they write to it. typeId and status steer most
 * branches, so they must be right before the other methods run.
 */
#include "model/bill/bm.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_subject.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"

#include "model/firm.h"
#include "model/user_rights.h"
#include "network/api_request.h"
#include "util/prefs.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <initializer_list>

namespace {

bool among(qint64 type, std::initializer_list<qint64> types)
{
    for (qint64 t : types)
        if (t == type)
            return true;
    return false;
}

// Read by the constructor and written by setShowCost, so the choice carries over to bills made
// later.
const QString kShowCostKey = QStringLiteral("showBillGoodsCost");

} // namespace

namespace BT {

// Covers 1 to 12 and 19 and shares no type with isFinanceBill. newBillData gives these types the
// firm's default warehouse.
bool isGoodsBill(qint64 type)
{
    return among(type, {4, 5, 1, 2, 8, 9, 10, 12, 7, 11, 19, 3, 6});
}
bool isMoneyBill(qint64 type)
{
    return among(type, {14, 13});
}
bool isExpenseBill(qint64 type)
{
    return among(type, {16, 15});
}
bool isAccountBill(qint64 type)
{
    return among(type, {17, 18});
}
bool isFinanceBill(qint64 type)
{
    return isMoneyBill(type) || isExpenseBill(type) || isAccountBill(type);
}
// Includes the return (5) and the order (6) beside the plain sale (4), so callers that need only
// one of them must also ask isReturnBill or isOrderBill.
bool isSaleBill(qint64 type)
{
    return among(type, {4, 5, 6});
}
bool isPurchaseBill(qint64 type)
{
    // Built like isSaleBill: 2 is the return and 3 the order.
    return among(type, {1, 2, 3});
}
bool isSaleOrPurchase(qint64 type)
{
    return among(type, {4, 5, 6, 1, 2, 3});
}
bool isOrderBill(qint64 type)
{
    return among(type, {3, 6});
}
bool isReturnBill(qint64 type)
{
    return among(type, {2, 5});
}
bool namesCartStates(qint64 type)
{
    return among(type, {4, 5, 1, 2});
}
bool isTradeBill(qint64 type)
{
    return among(type, {4, 5, 1, 2});
}
// The types for which refreshTpAccount asks the server for the partner's account; for others it
// returns at once.
bool hasPartnerAccount(qint64 type)
{
    return among(type, {13, 1, 2, 3, 14, 4, 5, 6});
}
// Follows the direction of the money, not of the goods: a purchase return (2) receives money,
// while a sale return (5) pays it.
bool isReceivingBill(qint64 type)
{
    return among(type, {14, 4, 2, 16, 6});
}
QString moneyWord(qint64 type)
{
    return isReceivingBill(type) ? tt(QStringLiteral("收款")) : tt(QStringLiteral("付款"));
}
// These are the types of isGoodsBill without the three sale types, for which showCost applies
// instead.
bool hidesCostPrices(qint64 type)
{
    return among(type, {1, 2, 8, 9, 10, 12, 7, 11, 3, 19});
}

// Type 11 has two sides and only its second one takes goods in. For the other types isSecond makes
// no difference.
bool inStockType(qint64 type, bool isSecond)
{
    if (among(type, {1, 5, 8, 10, 3, 19, 0, 12}))
        return true;
    return type == 11 && isSecond;
}

// The types of hasPartnerAccount plus 11, 15 and 16. newBillData loads the cash accounts for them.
bool allowPay(qint64 type)
{
    return among(type, {13, 1, 2, 3, 14, 4, 5, 6, 16, 15, 11});
}

// The first group depends on the firm's batch setting, and an unset value counts as off. Types 11
// and 12 ignore that setting: 11 goes by its side, and 12 is always true.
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

// Returns the configured step name as it stands. With the names "a,b,c", index 1 gives "b" and
// index 3 an empty string, where BS::getText would give its word for all states.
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

BM::BM() : m_notifier(std::make_unique<BillNotifier>())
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
    renewClientKey();
}

BM::~BM()
{
    // No longer open: its entry, when one is stored, may be offered to the next screen.
    adoptClientKey(QString());
}

// Returns are stored with the opposite sign: 50 becomes -50 for types 2 and 5. typeId must
// therefore be set before this is called.
void BM::setBillDebt(double value)
{
    const BillEdit edit(this);
    m_billDebt = BT::isReturnBill(typeId) ? -value : value;
}

// The stored choice is kept for other types too, but has an effect on sale bills only.
bool BM::showCost() const
{
    return costVisible && BT::isSaleBill(typeId);
}

// Carries the head of this bill over to the next one: newBillData takes these values in place of
// the firm's defaults. Comment and address are not passed on.
NewBillArgs BM::nextBillArgs() const
{
    NewBillArgs args;
    args.owner = owner;
    args.shopId = shopId;
    args.shopName = shopName;
    args.whse = warehouse();
    args.tpId = customer.id;
    args.newDate = billDate;
    return args;
}

// A missing configuration counts as 0, which allows printing in any state. With another value a
// draft, status 0, cannot be printed.
bool BM::printAllowed() const
{
    const qint64 control = Firm::config ? Firm::config->printBillControl : 0;
    return control == 0 || status > 0;
}

void BM::setShowCost(bool value)
{
    const BillEdit edit(this);
    costVisible = value;
    Prefs::getInstance().putBool(kShowCostKey, value);
}

// The partner's own level comes first, and a level id of 0 counts as none. A result of 0 means
// that no level was found.
qint64 BM::tpLevelId() const
{
    if (customer.levelId && *customer.levelId != 0)
        return *customer.levelId;
    // A sale is never priced at the purchase price: the firm's default level unless that is one,
    // else the first wholesale or retail level; none when the firm has neither.
    if (BT::isSaleBill(typeId)) {
        const std::optional<PriceLevelData> &fallback = Firm::defaultPriceLevel;
        if (fallback && !UserRights::isCostLevel(*fallback))
            return fallback->id.optional().value_or(0);
        for (const PriceLevelData &level : Firm::priceLevelList) {
            const std::optional<QString> type = level.type.optional();
            if (type == QStringLiteral("S") || type == QStringLiteral("R"))
                return level.id.optional().value_or(0);
        }
        return 0;
    }
    // Other bills prefer the first cost level, then the first level of any kind.
    for (const PriceLevelData &level : Firm::priceLevelList)
        if (UserRights::isCostLevel(level))
            return level.id.optional().value_or(0);
    if (!Firm::priceLevelList.isEmpty())
        return Firm::priceLevelList.first().id.optional().value_or(0);
    return 0;
}

// Also moves the goods lines already on the bill to the new warehouse. Warehouses are compared by
// id, so passing the same id with another name changes nothing.
void BM::setWarehouse(const WhseData &whse)
{
    if (whse.id == m_warehouse.id)
        return;
    const BillEdit edit(this);
    m_warehouse = whse;
    for (const auto &goods : goodsList) {
        goods->whseId = whse.id;
        goods->whseName = whse.name;
    }
}

void BM::setWarehouseEx(const WhseData &whse)
{
    if (whse.id == m_warehouseEx.id)
        return;
    const BillEdit edit(this);
    m_warehouseEx = whse;
    for (const auto &goods : goodsList) {
        goods->whseExId = whse.id;
        goods->whseExName = whse.name;
    }
}

// Changes the head only: the goods lines keep their warehouses, unlike with setWarehouse and
// setWarehouseEx.
void BM::setHeadWarehouse(const WhseData &whse, bool second)
{
    const BillEdit edit(this);
    (second ? m_warehouseEx : m_warehouse) = whse;
}

namespace {

TpData blankPartner()
{
    TpData tp;
    tp.name = QString();
    tp.debt = 0.0;
    return tp;
}

// The first partner with that id, or none (the client has shown a failure).
QCoro::Task<std::optional<TpData>> loadTp(qint64 tpId)
{
    // Built before the co_await: GCC 12 cannot keep a braced list of literals in a coroutine frame.
    Json query{{"page", 1}, {"page_size", 1}, {"id", tpId}};
    const QList<TpData> found =
        dataList(co_await apiRequest<TpEntity>(Method::GET, QStringLiteral("base/tp/list"), std::move(query)));
    if (found.isEmpty())
        co_return std::nullopt;
    co_return found.first();
}

QCoro::Task<std::optional<AcntTotalData>> loadAccountTotal(qint64 tpId)
{
    Json query{{"tp_id", tpId}};
    co_return dataRecord(
        co_await apiRequest<AcntTotalEntity>(Method::GET, QStringLiteral("report/account/total"), std::move(query)));
}

// The end time comes before the start time here, the reverse of refreshWriteOffBill. Both have the
// same type, so the compiler will not notice a swap. A missing time is left out of the query.
QCoro::Task<QList<TpAcntBillData>> loadAccountBill(qint64 tpId, bool cashOrPay, std::optional<QDateTime> endTime,
                                                   std::optional<QDateTime> startTime)
{
    Json query{{"tp_id", tpId}, {"cash_or_pay", cashOrPay}};
    if (startTime)
        query["start_time"] = queryTime(*startTime);
    if (endTime)
        query["end_time"] = queryTime(*endTime);
    co_return dataList(
        co_await apiRequest<TpAcntBillEntity>(Method::GET, QStringLiteral("report/account/bill"), std::move(query)));
}

QCoro::Task<QList<CustomerAddressData>> loadAddressList(std::optional<qint64> tpId)
{
    // Without a partner the result is an empty list and no request is sent.
    if (!tpId)
        co_return QList<CustomerAddressData>{};
    Json query{{"tp_id", *tpId}};
    co_return dataList(co_await apiRequest<CustomerAddressEntity>(Method::GET, QStringLiteral("base/customer/address"),
                                                                  std::move(query)));
}

} // namespace

// Turns this object into a new draft of the given type, and may run again on an object already in
// use. Each wait is followed by a check of alive, because the bill can be destroyed while a
// request is running.
QCoro::Task<void> BM::newBillData(qint64 type, NewBillArgs args)
{
    const Alive alive = m_life.watch();
    BillEdit edit(this);
    isSaved = false;
    isDeleted = false;
    // Type and status come before the loading below: refreshTpAccount reads both, and fills the
    // earlier debt only while status is 0.
    typeId = type;
    status = 0;
    renewClientKey();
    billDate = args.newDate.value_or(TimeUtils::now());

    if (BT::namesCartStates(type)) {
        const auto cfg = Firm::billConfigList.constFind(type);
        const QString shortName = cfg != Firm::billConfigList.cend() ? cfg->shortName.value_or(QString()) : QString();
        cartStateNames = {shortName, tt(QStringLiteral("赠送"))};
        // Type 4 ends up with three names; 1, 2 and 5 have two.
        if (type == 4)
            cartStateNames << tt(QStringLiteral("退换入库"));
    }

    // An account list that is already there is reused; clearData only resets its amounts. expCash
    // is derived from this list, so it is rebuilt right after the load.
    if (BT::allowPay(type) && cash().itemList.isEmpty()) {
        co_await edit.wait(cash().loadSubjectList(QStringLiteral("10")));
        if (!alive)
            co_return;
        if (BT::isSaleBill(type) || BT::isPurchaseBill(type))
            rebuildExpCash();
    }
    if (BT::isExpenseBill(type) && expenses().itemList.isEmpty()) {
        // Both parent codes begin with a prefix, 60 or 64, that BillSubject::refreshMoney counts
        // towards the bill total.
        co_await edit.wait(expenses().loadSubjectList(type == 16 ? QStringLiteral("6003") : QStringLiteral("6403")));
        if (!alive)
            co_return;
    }

    if (!args.whse) {
        if (BT::isGoodsBill(type)) {
            // Sets the fields directly, without passing them on to the goods lines; clearData
            // empties the goods list further down.
            const WhseData def = Firm::defaultWarehouse.value_or(WhseData{});
            m_warehouse.id = def.id;
            m_warehouse.name = def.name;
            m_warehouse.address = def.address;
        } else {
            setWarehouse(WhseData{});
        }
        setWarehouseEx(WhseData{});
    } else {
        setWarehouse(*args.whse);
    }
    // Both sides of type 11 start with the same warehouse, so this must follow the choice of the
    // first one.
    if (type == 11) {
        m_warehouseEx.id = m_warehouse.id;
        m_warehouseEx.name = m_warehouse.name;
    }

    if (!args.tpId) {
        const std::optional<qint64> defCust = Firm::cfg().defaultCustId;
        // With no partner given, purchases look up the default supplier and sales the default
        // customer. Other types, and sales without a default customer id, start with a blank
        // partner.
        if (BT::isPurchaseBill(type)) {
            const std::optional<qint64> splId = Firm::cfg().defaultSplId.optional();
            std::optional<TpData> tp;
            if (splId)
                tp = co_await edit.wait(loadTp(*splId));
            if (!alive)
                co_return;
            if (tp) {
                customer = *tp;
                co_await edit.wait(refreshTpAccount());
                if (!alive)
                    co_return;
            }
        } else if (!BT::isSaleBill(type) || !defCust) {
            customer = blankPartner();
        } else {
            bool set = false;
            // An admin gets the default customer already held in Firm; other users load it by id.
            if (Firm::data.admin) {
                if (Firm::defaultCustomer) {
                    customer = *Firm::defaultCustomer;
                    set = true;
                }
            } else {
                const std::optional<TpData> tp = co_await edit.wait(loadTp(*defCust));
                if (!alive)
                    co_return;
                if (tp) {
                    customer = *tp;
                    set = true;
                }
            }
            if (set) {
                co_await edit.wait(refreshTpAccount());
                if (!alive)
                    co_return;
                // Passes the address selected so far. If the customer's list does not contain it,
                // refreshCustAddress takes the first entry.
                co_await edit.wait(refreshCustAddress(selectAddr.id));
                if (!alive)
                    co_return;
            }
        }
    } else {
        const std::optional<TpData> tp = co_await edit.wait(loadTp(*args.tpId));
        if (!alive)
            co_return;
        if (tp) {
            customer = *tp;
            co_await edit.wait(refreshTpAccount());
            if (!alive)
                co_return;
            if (BT::isSaleBill(type)) {
                co_await edit.wait(refreshCustAddress(args.tpAddrId));
                if (!alive)
                    co_return;
            }
        }
    }

    owner = args.owner ? *args.owner : Firm::defaultOwner.value_or(OwnerData{});
    // A shop name counts only together with a shop id.
    if (!args.shopId) {
        shopId = Firm::data.shopId.optional().value_or(0);
        shopName = Firm::data.shopName;
    } else {
        shopId = *args.shopId;
        shopName = args.shopName.value_or(QString());
    }
    makerName = Firm::data.userName;

    // Must come before the comment and the delivery name are filled in, because it empties both.
    clearData();

    if (args.newComment)
        comment = *args.newComment;
    if (type == 4 || type == 5)
        deliveryName = Prefs::getInstance().getString(QStringLiteral("deliveryName")).value_or(QString());
}

// Makes new items instead of sharing those of cash(), so amounts entered in one list do not appear
// in the other. Only name and code are copied, and the payer type is 2.
void BM::rebuildExpCash()
{
    auto &items = expCash().itemList;
    items.clear();
    for (const auto &cashItem : cash().itemList) {
        auto item = std::make_shared<SubjectItem>();
        item->name = cashItem->name;
        item->code = cashItem->code;
        item->type = 2;
        items.append(item);
    }
}

// Empties the contents of the bill but itself leaves type, partner, warehouses, owner, shop and
// bill date alone. newBillData relies on this, since it sets them beforehand.
void BM::clearData()
{
    const BillEdit edit(this);
    imageFiles.clear();
    summary.clear();
    comment.clear();
    discount = 1;
    sumQty = 0;
    sumTotal = 0;
    autoBillRound = 0;
    discountTotal = 0;
    cartTotal = 0;
    finalTotal = 0;
    sumSpecQty = 0;
    discountTips.clear();
    setBillDebt(0);
    orderMoney = 0;
    courierNo.clear();
    deliveryName.clear();
    calcType = 0;
    cash().init();
    expCash().init();
    expenses().init();
    account().init();
    goodsList.clear();
    id = 0;
    status = 0;
    settle = 0;
    source = 0;
    accountTime.clear();
    accountName.clear();
    createTime = timeToDateTime(TimeUtils::now());
    code.clear();
    promoteTips.clear();
    sendTime.clear();
    sendName.clear();
    // Taken after the head fields above are reset, otherwise the snapshot would hold values of the
    // previous bill.
    headJson = billHeadToJson();
    oldImageFiles.clear();
    writeOffList.clear();
    refreshTotal();
}

QCoro::Task<void> BM::refreshCustAddress(std::optional<qint64> addrId)
{
    const Alive alive = m_life.watch();
    BillEdit edit(this);
    QList<CustomerAddressData> addresses = co_await edit.wait(loadAddressList(customer.id));
    if (!alive)
        co_return;
    addressList = std::move(addresses);
    if (addressList.isEmpty()) {
        selectAddr = CustomerAddressData{};
        co_return;
    }
    qsizetype index = -1;
    for (qsizetype i = 0; i < addressList.size(); ++i) {
        const auto &a = addressList.at(i);
        // A given id is the only thing compared; the default flag matters only when no id is
        // given.
        if (addrId ? a.id == addrId : a.defAddress.value_or(false)) {
            index = i;
            break;
        }
    }
    // No match (-1) and a match at 0 both give the first address. With a default at position 2 and
    // no id given, the entry at 2 is selected.
    selectAddr = addressList.at(index < 1 ? 0 : index);
}

// Loads the partner's account, and for types 13 and 14 the bills to write off as well. Without a
// partner id, or for a type without a partner account, the present values stay.
QCoro::Task<void> BM::refreshTpAccount()
{
    const Alive alive = m_life.watch();
    if (!customer.id || !BT::hasPartnerAccount(typeId))
        co_return;
    BillEdit edit(this);
    std::optional<AcntTotalData> account = co_await edit.wait(loadAccountTotal(*customer.id));
    if (!alive)
        co_return;
    tpAccount = std::move(account);
    // Only a draft takes the current debt; a bill with another status keeps the foreDebt it has.
    // headJson is updated along with it: a billDebt() of 200 and an earlier debt of 50 give a
    // total_debt of 250.
    if (status == 0) {
        foreDebt = tpAccount ? tpAccount->debt : 0.0;
        headJson["fore_debt"] = foreDebt;
        headJson["total_debt"] = billDebt() + foreDebt;
    }
    if (BT::isMoneyBill(typeId))
        co_await edit.wait(refreshWriteOffBill());
}

// Fills writeOffBills and then tells listeners. refreshTpAccount calls it without times, so no
// time limit is sent.
QCoro::Task<void> BM::refreshWriteOffBill(std::optional<QDateTime> startTime, std::optional<QDateTime> endTime)
{
    const Alive alive = m_life.watch();
    if (!customer.id) {
        uiToast(tt(QStringLiteral("请先选择客户")));
        co_return;
    }
    BillEdit edit(this);
    uiDismissToasts();
    // This toast is given a long time, so both ways out after the wait have to dismiss it.
    uiToast(tt(QStringLiteral("正在加载待核销单据信息...")), 100000);
    bool saved = status != 0;
    // Outside the draft state the rows come from the bill's own writeOffList, without a request.
    // They carry no open amount and are not selected.
    if (status != 0) {
        writeOffBills.clear();
        for (const BillInfoDataWriteOff &w : writeOffList) {
            TpAcntBillData b;
            b.code = w.code;
            b.finalTotal = w.finalTotal;
            b.date = w.date;
            b.id = w.id;
            b.settle = w.settle;
            b.typeId = w.typeId;
            b.shopName = w.shopName;
            b.cashMoney = w.cashMoney;
            b.writeMoney = w.writeMoney;
            b.unTotal = 0;
            b.select = false;
            writeOffBills.append(b);
        }
    } else {
        QList<TpAcntBillData> bills =
            co_await edit.wait(loadAccountBill(*customer.id, typeId != 14, endTime, startTime));
        if (!alive) {
            // The waiting toast must not outlive the bill it was shown for.
            uiDismissToasts();
            co_return;
        }
        writeOffBills = std::move(bills);
        // Puts the amounts already entered on the draft back onto the freshly loaded bills, since
        // the new list has just replaced the old one.
        for (const BillInfoDataWriteOff &w : writeOffList) {
            for (TpAcntBillData &b : writeOffBills) {
                // The id must be present, as two empty optionals would compare equal and match
                // unrelated rows.
                if (w.writeBillId && b.id.optional() == w.writeBillId) {
                    b.writeMoney = w.writeMoney;
                    // With a finalTotal of 500, cashMoney 200 and writeMoney 300, nothing is left
                    // open and the bill is selected. With writeMoney 100, 200 stay open and it is
                    // not.
                    b.unTotal = b.finalTotal - b.cashMoney - b.writeMoney;
                    b.select = b.unTotal <= 0;
                    saved = true;
                    break;
                }
            }
        }
    }
    uiDismissToasts();
    // Published once writeOffBills is complete, so listeners can read it at once. The second event
    // concerns this bill only and says whether stored write-offs were applied.
    StateNotify::inst().publish(QStringLiteral("refreshWriteOffBill"));
    StateNotify::inst().publish(writeOffEvent(), saved);
}

// Adds the object's address in hex, which keeps bills that are open at the same time apart. A
// listener has to ask the same BM object for the name.
QString BM::writeOffEvent() const
{
    return QStringLiteral("refreshWriteOffBill:%1").arg(quintptr(this), 0, 16);
}
