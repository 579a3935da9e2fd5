#pragma once

#include "entity/base/customer_address_entity.h"
#include "entity/base/img_data.h"
#include "entity/base/owner_entity.h"
#include "entity/base/tp_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/bill/bill_goods_entity.h"
#include "entity/bill/bill_info_entity.h"
#include "entity/report/acnt_total_entity.h"
#include "entity/report/tp_acnt_bill_entity.h"
#include "util/json.h"
#include "util/life_guard.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class BillNotifier;
class CartGoods;
class GoodsSku;
class GoodsBatch;
class BillSubject;
class SubjectItem;

// Bill-type families and the questions every bill screen asks of a type.
namespace BT {
bool isGoodsBill(qint64 type);       // 4, 5, 1, 2, 8, 9, 10, 12, 7, 11, 19, 3, 6
bool isMoneyBill(qint64 type);       // 14, 13 (receipt, payment)
bool isExpenseBill(qint64 type);     // 16, 15 (income, expense)
bool isAccountBill(qint64 type);     // 17, 18
// 14, 13, 16, 15, 17, 18: the money, expense and account bills, which carry no goods lines
bool isFinanceBill(qint64 type);
bool isSaleBill(qint64 type);        // 4, 5, 6
bool isPurchaseBill(qint64 type);    // 1, 2, 3
bool isSaleOrPurchase(qint64 type);  // 4, 5, 6, 1, 2, 3: the types with a partner and money lines
bool isOrderBill(qint64 type);       // 3, 6
bool isReturnBill(qint64 type);      // 2, 5: the debt is stored negated
bool namesCartStates(qint64 type);   // 4, 5, 1, 2
bool isTradeBill(qint64 type);       // 4, 5, 1, 2: sales and purchases with their returns
bool hasPartnerAccount(qint64 type); // 13, 1, 2, 3, 14, 4, 5, 6
bool isReceivingBill(qint64 type);   // 14, 4, 2, 16, 6: money word "收款", else "付款"
bool hidesCostPrices(qint64 type);   // 1, 2, 8, 9, 10, 12, 7, 11, 3, 19
// The money word of the type, translated: "收款" on receiving bills, "付款" on the others.
QString moneyWord(qint64 type);

bool inStockType(qint64 type, bool isSecond);
bool allowPay(qint64 type);
// Reads the system setting "batch_goods_flow".
bool isSelectBatch(qint64 type, bool isSecond);
} // namespace BT

namespace BS {
// Item `index` of the type's configured "status_name" split on ","; empty when the type is not
// configured, the names are empty or there is no such item.
QString getActionName(qint64 type, int index);
} // namespace BS

// The result of the last save, shown by the after-save choices.
struct EffectBillData
{
    std::optional<qint64> id;
    QString code;
    QString tips;
    qint64 typeId = 0;
    qint64 status = 0;
    qint64 settle = 0;
    QString comment;
    QString summary;
    QString makerName;
    double qty = 0;
    double finalTotal = 0;
    QString warns;

    bool operator==(const EffectBillData &) const = default;
};

// The named arguments of BM::newBillData; every one may be left out.
struct NewBillArgs
{
    std::optional<OwnerData> owner;
    std::optional<qint64> shopId;
    std::optional<QString> shopName;
    std::optional<WhseData> whse;
    std::optional<qint64> tpId;
    std::optional<QString> newComment;
    std::optional<QDateTime> newDate;
    std::optional<qint64> tpAddrId;
};

// What a save whose answer was lost is known by, to find the bill it may have booked.
struct SaveIdentity
{
    QString clientKey;
    qint64 typeId = 0;
    qint64 billId = 0; // the bill's id when it was saved before (sent with PUT); 0 for a new bill
    std::optional<qint64> tpId;
    double finalTotal = 0;
    double qty = 0;
    qsizetype lineCount = 0;
    QString makerName;
    QDateTime sentAt; // when the save went out
};

// What the server says of such a save.
struct SavedBillCheck
{
    enum class Verdict
    {
        Booked,    // the server holds the bill: `answer` is what the save would have answered
        NotBooked, // the server holds no bill of that key
        Unknown,   // neither the key nor the bill list decides
    };
    Verdict verdict = Verdict::Unknown;
    Json answer = Json::object();
};

// The in-memory bill behind every bill screen: head, goods lines, money lines, totals and
// attachments. A screen owns one and builds it as a new bill or fills it from a saved one.
// Not copyable: its lines keep a pointer back to it.
class BM
{
public:
    BM();
    ~BM();
    BM(const BM &) = delete;
    BM &operator=(const BM &) = delete;

    // Whether the bill still exists, for code outside it that awaits on its behalf (its lines,
    // its cart, helpers that take the bill).
    Alive alive() const { return m_life.watch(); }
    // Tells once per edit of the bill, its lines or its cart (see BillEdit); never after the
    // bill is gone.
    BillNotifier *notifier() const { return m_notifier.get(); }

    // --- head ------------------------------------------------------------------------------
    qint64 id = 0;     // server id; 0 for a bill never saved (and again after a save)
    qint64 status = 0; // 0 draft, 1 placed, 2 shipped
    qint64 settle = 0; // 0, 1, 2
    qint64 source = 0; // 2: an online-shop order
    QString code;
    qint64 typeId = 0;
    QString makerName;  // the logged-in user's name at construction
    QString createTime; // in the firm's date-time format
    QString accountTime;
    QString accountName;
    QString sendTime;
    QString sendName;
    qint64 printCount = 0;
    qint64 shopId = 0;
    QString shopName;
    EffectBillData effectBill;
    bool isSaved = false;
    bool isDeleted = false;
    QStringList cartStateNames; // names of the cart states 0, 1, 2
    bool expandTp = false;
    double otherWriteMoney = 0;
    std::optional<qint64> otherWriteId;
    QList<ImgData> imageFiles;
    QList<ImgData> oldImageFiles; // the attachments as loaded
    QDateTime billDate;
    TpData customer; // no id: no partner
    std::optional<AcntTotalData> tpAccount;
    QList<BillInfoDataWriteOff> writeOffList;
    QList<TpAcntBillData> writeOffBills;
    QList<CustomerAddressData> addressList;
    CustomerAddressData selectAddr;
    OwnerData owner;
    QString courierNo;
    QString deliveryName;
    std::optional<qint64> invoice;
    QString comment; // the bill comment as edited
    QString summary;
    double discount = 1;
    qint64 calcType = 0;
    double round = 0;
    double autoBillRound = 0;
    double discountTotal = 0;
    double sumQty = 0;
    double sumTotal = 0;
    double sumSpecQty = 0;
    double sumPriceTotal = 0;
    double cartTotal = 0;
    double finalTotal = 0;
    double foreDebt = 0;
    double orderMoney = 0;
    QList<qint64> orderIdList;
    double expandQty = 0;
    double expandTotal = 0;
    QString discountTips;
    QString promoteTips;
    qint64 forceProcess = 0; // 1 after confirming reply -11, 2 after accepting the cost of -12
    qint64 maxAutoId = 0;    // new goods lines take maxAutoId - 1
    QList<std::shared_ptr<CartGoods>> goodsList;
    QList<BillGoodsData> topGoodsList;
    QList<BillGoodsData> goodsDataList;
    // The key of this bill's saves: every save carries it (the "Idempotency-Key" header), so that
    // a server that has seen it answers with the bill it saved instead of booking a second one,
    // and the bill's entry in the lost-bill cache is kept under it. A new one is drawn for every
    // new or loaded bill (construction, newBillData, loadBillInfo, clearCache) and after every
    // save the server accepted; only a repeat of the same unanswered save sends it again.
    const QString &clientKey() const { return m_clientKey; }
    // The unsaved bills of this bill's type that the lost-bill cache keeps, newest first, each a
    // cache entry (LostBills): what the screens offer to load. Never this bill, nor another bill
    // open in the program, nor one whose save the server may hold and has not yet been asked about.
    QList<Json> lostCache;
    double sumCustom1 = 0.0;
    double sumCustom2 = 0.0;
    double sumCustom3 = 0.0;
    Json headJson = Json::object(); // head snapshot taken when the bill is reset or loaded

    // The warehouses: a record with another id replaces the current one and is copied onto
    // every goods line; one with the same id changes nothing.
    const WhseData &warehouse() const { return m_warehouse; }
    void setWarehouse(const WhseData &whse);
    const WhseData &warehouseEx() const { return m_warehouseEx; }
    void setWarehouseEx(const WhseData &whse);
    // The head's warehouse (second: the second one) alone; the lines keep their own.
    void setHeadWarehouse(const WhseData &whse, bool second);

    // The debt this bill creates; stored negated on returns (2, 5).
    double billDebt() const { return m_billDebt; }
    void setBillDebt(double value);

    // Costs are shown only when the stored choice is on and the bill is of the sales family;
    // the setter stores the choice under "showBillGoodsCost".
    bool costVisible = false;
    bool showCost() const;
    // Whether the bill may be printed: always once placed, a draft only without "print_bill_control".
    bool printAllowed() const;
    void setShowCost(bool value);

    // The partner's price level; without one, a sales bill (4, 5, 6) takes the firm's default
    // level unless it is of type "P", else the first level of type "S" or "R" (0 without one);
    // other bills take the first level of type "P", else the first level (0 without levels).
    qint64 tpLevelId() const;

    // --- new bill --------------------------------------------------------------------------
    QCoro::Task<void> newBillData(qint64 typeId, NewBillArgs args = {});
    // What the next bill of this kind keeps of this one: staff, shop, warehouse, partner and the
    // business date; no address and no comment, so the partner's default address is taken.
    NewBillArgs nextBillArgs() const;
    // Resets head values, totals and lines; keeps partner, address, warehouses, staff, shop,
    // date, maker and the partner's earlier debt.
    void clearData();
    QCoro::Task<void> refreshCustAddress(std::optional<qint64> addrId = std::nullopt);
    QCoro::Task<void> refreshTpAccount();
    QCoro::Task<void> refreshWriteOffBill(std::optional<QDateTime> startTime = std::nullopt,
                                          std::optional<QDateTime> endTime = std::nullopt);
    // The event published after this model's open bills were loaded anew: a screen listens
    // under its own bill's name, so that two bills on the stack never take each other's turn.
    // Its argument is true when the amounts written off are the saved bill's own (a saved bill's
    // list, or open bills its saved write-offs were found among): they are shown, not spread anew.
    QString writeOffEvent() const;

    // --- loading ---------------------------------------------------------------------------
    // True when the bill was read; a refused request shows "单据加载失败,%s". An answer without
    // the bill or one of the keys every bill, row, detail or batch must have is a failed load
    // and leaves the model as it was.
    QCoro::Task<bool> loadBillInfo(qint64 billId, qint64 type);
    QCoro::Task<void> loadBillExtraInfo();

    // --- saving ----------------------------------------------------------------------------
    // Checks, confirms and sends the bill with the status it is to have; true when the server
    // accepted it. When the answer is lost on the way (the connection closed after the bill was
    // sent, a time-out, a 5xx), the user is told that the outcome is being checked and the server
    // is asked (findSavedBill): a bill it holds is this save's result; one it does not hold fails
    // the save as a refusal would; when nothing decides, the user is told so and shown the bill
    // list, and a save again carries the same key.
    QCoro::Task<bool> saveBill(qint64 targetStatus, std::optional<QString> acName = std::nullopt);
    // Asks the server whether it holds the bill of a save whose answer was lost: by its client key
    // ("bill/info" with "client_key"), else, for a new bill, among the bills of the list of its
    // type, partner and maker made since it was sent, by total, quantity and line count (one
    // match only).
    static QCoro::Task<SavedBillCheck> findSavedBill(SaveIdentity identity);
    // What this bill's save is known by, as it was sent at `sentAt`.
    SaveIdentity saveIdentity(const QDateTime &sentAt) const;
    // The phone's way to place or ship: its checks, the save with the step's name, then the
    // partner's balances; false at the first step that fails (or when the bill went meanwhile).
    QCoro::Task<bool> mobileSave(qint64 targetStatus);

    // --- the bill document ----------------------------------------------------------------
    // The request body of "bill/info" for the given target status and attachment names.
    Json billDocument(qint64 targetStatus, const QStringList &attachInfo) const;
    // The head record (printing, lost-bill cache, head snapshot); empty without a type.
    Json billHeadToJson() const;
    // The money list: the non-zero items of _cash, _expenses, expCash, then account.
    QList<Json> moneyList() const;
    QString buildBillSummary(const QList<Json> &moneyItems) const;
    // The "640300" item of the expenses on receipts and payments (13, 14); else 0.
    double getPreferential() const;
    // The partner's total debt written in the head record.
    double totalDebt() const;

    // The money subjects, created empty on first use (defined with BillSubject).
    BillSubject &cash() const;
    BillSubject &expenses() const;
    BillSubject &expCash() const;
    BillSubject &account() const;
    // The accounts that pay a goods bill's fees: one of type 2 per cash account, by name and code.
    void rebuildExpCash();

    // --- goods lines, SKU lines, batches, totals and cart ------------------------------------
    // Goods offered for picking, asked by page; the named values of the goods list request.
    struct SelectGoodsArgs
    {
        std::optional<QString> q;
        std::optional<QString> barcode;
        std::optional<qint64> classId;
        std::optional<qint64> goodsType;
        std::optional<qint64> sortType;
        std::optional<bool> sortAsc;
        bool expand = false;
    };
    // Empty, after a centred toast and without a request, when the partner or the warehouse in
    // use is missing.
    QCoro::Task<QList<BillGoodsData>> loadSelectGoodsList(qint64 page, qint64 pageSize, SelectGoodsArgs args);
    QCoro::Task<QList<BillGoodsData>> loadSelectGoodsList(qint64 page, qint64 pageSize);
    // The goods' bill data for a warehouse, from the cache or the server; an empty record
    // (without goods id) when it cannot be had.
    QCoro::Task<BillGoodsData> loadGoodsInfo(qint64 goodsId, std::optional<qint64> whseId);
    // A new line of the goods for this bill, filled but not yet in the bill; none when the goods
    // data cannot be had.
    QCoro::Task<std::shared_ptr<CartGoods>> newCartGoods(bool expand, qint64 goodsId);
    void fillCardGoods(const BillGoodsData &data, CartGoods &line, bool expand);
    QCoro::Task<std::shared_ptr<CartGoods>> findAddGoods(bool expand, qint64 autoId, qint64 goodsId);
    // Replaces the line with the same auto id in place, else appends (desktop) or puts it first.
    void addCartGoods(const std::shared_ptr<CartGoods> &line);
    int getCartGoodsCount(bool expand) const;
    QCoro::Task<QList<struct TpRecentGoodsData>> loadTpRecentGoods(QString skipGoodsIds, bool asc,
                                                                   std::optional<QString> sortField = std::nullopt);
    QCoro::Task<void> loadTopGoodsList();
    static QCoro::Task<QList<struct GoodsStockDistributeData>>
    loadBillGoodsStockList(qint64 goodsId, std::optional<qint64> specId = std::nullopt);
    static QCoro::Task<QList<struct GoodsStockDetailData>> loadBillGoodsStockDetail(qint64 goodsId,
                                                                                    std::optional<qint64> whseId);
    // The stock and cost of the entries ("whse_id", "goods_id", "spec_id", "stock_spec_id",
    // "color_id", "size_id"); none when the request failed.
    QCoro::Task<std::optional<QList<struct BillGoodsStockPriceData>>> getBillGoodsStockInfo(Json goodsList);
    QCoro::Task<void> refreshBillGoodsStock(bool expand);

    // Removing and finding lines; removals recompute the totals.
    void deleteCartGoods(CartGoods *line);
    void deleteCartGoodsFromAutoId(qint64 autoId);
    GoodsSku *findSkuFromId(qint64 goodsAutoId, qint64 skuAutoId) const;
    void deleteAllGoods();
    void clearCache();
    // Keeps an unsaved new draft with goods as its own entry of the lost-bill cache
    // ("billLostCache"), beside the entries of other bills; a saved or empty bill writes nothing.
    void saveBillLostCache();

    // Totals: every line, the bill's sums, the automatic rounding of sales, the final total and
    // the debt.
    void refreshTotal();
    void appendAutoBillRound(int n);
    void cancelAutoBillRound();
    // The preferential of receipts and payments, as the "640300" expense item.
    void setPreferential(double amount);
    // Whole-bill discount, preferential spread and target deal total.
    void setBillDiscount(double rate);
    void setBillRound(qint64 calcType, double round, double cartTotal);
    void setGoodsRound(double amount);
    void setBillCartTotal(double target);
    void restoreGoodsPrice();

    // --- lost-bill cache and readers ----------------------------------------------------------
    // Reads the head record back (billHeadToJson's keys that are read); the type is kept. A key
    // that is missing or holds another kind of value leaves its field as it is.
    void billHeadFromJson(const Json &head);
    // Take a subject as the bill's cash or expenses and carry its effect into the final total
    // and the debt.
    void setCash(const BillSubject &subject);
    void setExpenses(const BillSubject &subject);
    // Loads the offered entry of that client key (none: the newest) into the bill, which takes
    // over its key. The entry stays in the store until the bill is saved or discarded; the entry
    // of what the bill held before goes, as the user gave that up. False without such an entry.
    bool restoreBillLostCache(const QString &clientKey = QString());
    // lostCache from the stored "billLostCache"; empty when nothing readable is stored.
    void readLostCache();
    // Whether entries read by readLostCache wait for checkSentLostBills.
    bool hasSentLostBills() const { return !m_sentLostBills.isEmpty(); }
    // Asks the server about the entries whose save went out unanswered: one the server holds is
    // removed from the store, the others are offered. True when lostCache changed.
    QCoro::Task<bool> checkSentLostBills();
    // A draft goods bill is offered the cache kept from a bill of its own type.
    bool lostCacheOffered() const;
    // The client key of the offered entry the user picks: the only one at once, else one of a
    // list of them, newest first (time, partner and total); none when nothing is offered or the
    // list was dismissed.
    QCoro::Task<std::optional<QString>> chooseLostBill();
    // The user declined the offered entry of that key: it is removed, in memory and in the store.
    void discardLostCache(const QString &clientKey);
    // The user gave this bill up: its own entry is removed from the store.
    void discardOwnLostBill();

    // --- line figures, lookups, stock --------------------------------------------------------
    // Base-unit quantity of the goods over all its lines.
    double getGoodsSumCartQty(qint64 goodsId) const;

    // --- partner, prices, allocation, phone checks -------------------------------------------
    // A new partner (nothing when it has the id of the present one): sales and purchase bills with
    // lines offer to re-price them for the partner's level; sales bills reload the delivery
    // address and take the partner's staff member; every bill reloads the partner's account.
    QCoro::Task<void> changeTp(TpData tp);
    // No partner: an empty one (name "", debt 0) and no account figures.
    void clearTp();
    // Re-prices every goods line for the price level from the tracked prices, with a progress box
    // that is closed on every way out; then the totals.
    QCoro::Task<void> refreshCartGoodsPrice(qint64 levelId);
    // The deal amount of the service goods of one goods list; 0 on bills without goods.
    double getServiceTotal(bool expand = false) const;
    // Assembly service fee: the finished goods' service amount minus the raw materials'.
    struct ServiceFee
    {
        double amount = 0;
        QString label; // "服务费收款", or "服务费付款" for a negative amount
    };
    // Books the service fee on `line`, the cash item its screen keeps across redraws. A line that
    // is none or no longer an item of the cash group is chosen anew: the first item with an
    // amount, else the one of the stored "defaultServiceCashCode", else the first. None when the
    // fee is 0: nothing is chosen then, and a kept line goes back to 0, so that no payment stays
    // on the bill for a fee that is gone.
    std::optional<ServiceFee> bookServiceFee(std::weak_ptr<SubjectItem> &line);
    // Spreads the received or paid amount (with the preferential) over the open bills' write-offs.
    void autoAllocWriteTotal();
    // The phone's checks before placing or shipping a goods bill; false once the user was told
    // why not or declined a confirmation. Changes nothing.
    QCoro::Task<bool> mobileCheckData();

    // --- actions on saved bills --------------------------------------------------------------
    // Requests that only tell the server of a change of a saved bill; true when it was accepted
    // (a refusal has been shown by the client's toast).
    static QCoro::Task<bool> updateBillCode(qint64 billId, QString code);
    // Gives the bill a typed number, at once (before the first wait). A saved bill sends it and
    // waits for the answer; a refused number goes back to the one the bill had. False when the
    // server refused it.
    QCoro::Task<bool> changeCode(QString number);
    static QCoro::Task<bool> modifyTpAddress(qint64 billId, qint64 addrId);
    static QCoro::Task<bool> updateInvoice(qint64 billId, qint64 invoiceState);
    // Stores the invoice state; a placed or shipped bill with an id also sends a changed state,
    // without waiting for the answer.
    void setInvoice(qint64 invoiceState);
    // The order a goods line of this bill came from; none when the server knows none.
    static QCoro::Task<std::optional<qint64>> getBillOrder(qint64 billId, qint64 goodsId);
    // The bills that executed the order for one goods, in the server's order.
    static QCoro::Task<QList<struct ExecBillData>> getOrderExecBill(qint64 orderId, qint64 goodsId);
    // The executed bill of this order to open: the only one at once, else the one the user picks;
    // none without goods id, without bills or when the choice is dismissed.
    QCoro::Task<std::optional<qint64>> selectOrderExecBill(std::optional<qint64> goodsId);
    // The number of the receipt that wrote the bill off; empty when none.
    static QCoro::Task<QString> getWriteOffBillCode(qint64 billId);
    // Turns the placed or shipped bill back into a draft on the server and in the model; true
    // when it is a draft now.
    QCoro::Task<bool> rollbackBill(qint64 billId);
    // Whether an order has force-ended lines (true for a bill without lines).
    bool hasForceEnd() const;
    static QCoro::Task<bool> forceEnd(QList<qint64> billIds);
    static QCoro::Task<bool> restoreEnd(qint64 billId);
    // Logs a print of the bill; nothing is sent, and false, without a bill id.
    static QCoro::Task<bool> postBillActionLog(QString actionName, std::optional<qint64> billId);
    // Whether the head (the comment) may still be edited.
    bool editBeforeSend() const;

    // --- imports, new goods, copies ----------------------------------------------------------
    // Copies the picked rows of other bills (an executed order, re-ordered lines) into this bill,
    // adding to the lines, SKU lines and batches it already has; totals are left to the caller.
    // The callback gets each imported detail's goods line, SKU line, batch (none without batch
    // data) and whether one of them was new.
    QCoro::Task<void>
    importGoods(QList<struct BillImportData> records,
                std::function<void(CartGoods &, GoodsSku &, GoodsBatch *, bool)> refreshCallBack = {});
    // The goods the firm already has among workbook rows ({"code", "name", "whse_id"}); empty
    // when none are found or the request failed.
    QCoro::Task<QList<struct BillImportGoodsData>> prepareImportGoodsList(QList<Json> importList);
    // Creates on the server the goods that lines name as new, completes the variants, colours
    // and sizes of existing goods and drops empty lines; false when the bill must not be saved.
    QCoro::Task<bool> saveNewGoods();

private:
    void fillFromBill(const BillInfoData &bill);
    void fillMoneyLines(const QList<BillInfoDataSubject> &lines);
    std::shared_ptr<CartGoods> goodsLineFromRow(const BillInfoDataRows &row);
    // The first failed check's message, or none.
    std::optional<QString> checkBill(qint64 targetStatus) const;
    // The confirmations and the settling before sending; false when the user declined.
    QCoro::Task<bool> confirmBill(qint64 targetStatus, std::optional<QString> acName);
    void applySaveResult(qint64 targetStatus, const Json &answer);
    // A new client key, for a new bill or after an accepted save; or the key of a restored bill.
    void renewClientKey();
    void adoptClientKey(const QString &key);
    // This bill's entry of the lost-bill cache as saveBillLostCache writes it.
    Json lostBillEntry() const;

    QString m_clientKey;
    // A save of this bill went out and its outcome is not known yet: kept with its cache entry, so
    // that the server is asked before the bill is offered back after a restart.
    bool m_unsettledSave = false;
    // When the first sending of that save went out: the bills the server made since then are
    // the ones that may be it. Kept over a save again and in the cache entry, which every
    // autosave rewrites with a later time.
    QDateTime m_sentAt;
    // Entries read whose save went out unanswered, kept back until the server was asked.
    QList<Json> m_sentLostBills;

    WhseData m_warehouse;
    WhseData m_warehouseEx;
    double m_billDebt = 0;
    // Money lines, created empty on first use: cash and bank accounts, income and expense
    // subjects, cash paying the expenses of a goods bill, account lines of account bills.
    mutable std::shared_ptr<BillSubject> m_cash;
    mutable std::shared_ptr<BillSubject> m_expenses;
    mutable std::shared_ptr<BillSubject> m_expCash;
    mutable std::shared_ptr<BillSubject> m_account;
    std::unique_ptr<BillNotifier> m_notifier;
    LifeGuard m_life;
};

// The writers of the bill document's line and money objects, keys in the document's order.
Json cartGoodsToJson(const CartGoods &goods);
Json goodsSkuToJson(const GoodsSku &sku);
Json goodsBatchToJson(const GoodsBatch &batch);
Json subjectItemToJson(const SubjectItem &item);
Json billSubjectToJson(const BillSubject &subject);
// Production date plus the goods line's shelf life, in the batch's date format; empty without a
// production date.
QString goodsBatchExpDate(const GoodsBatch &batch);

namespace BS {
// The shown name of a status step of the type: "全部" beyond the configured steps, "商城订单"
// for the draft step of an online-shop order, "完成" for the shipping step of an order; in
// Chinese a configured or "完成" name takes the prefix "已".
QString getText(qint64 type, qint64 source, int index);
// The status choices of bill filters; the index is the filter value (3: all).
QStringList stateList();
// ARGB text colour of a state label.
quint32 stateColor(qint64 status, qint64 source);
// ARGB background of the state flag on a bill head; none for drafts and unknown states.
std::optional<quint32> backColor(qint64 status, qint64 source);
} // namespace BS

namespace BT {
// The title of the bill's warehouse field; `isSecond` for the second warehouse.
QString stockTypeName(qint64 type, bool isSecond = false);
} // namespace BT

// A picture as the lost-bill cache keeps it: its bytes as a list of byte values, since the
// cache is stored as text.
Json lostCacheImageJson(const ImgData &img);
// A picture read from the cache; none when it cannot be read.
std::optional<ImgData> lostCacheImageFromJson(const Json &json);

// Handed by name to the screens that may not be included by the one that owns the bill.
Q_DECLARE_METATYPE(BM *)
