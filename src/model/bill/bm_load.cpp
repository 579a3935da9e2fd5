/*
 * Fetches a saved bill from the server and turns the answer into the model's own state.
 * loadBillInfo requests and checks the bill, and only a complete one reaches fillFromBill, which
 * sets the header fields, hands the money entries to fillMoneyLines and builds goodsList through
 * goodsLineFromRow. loadBillExtraInfo belongs after it, since it reads the type, partner,
 * warehouse and lines set there to ask for address, account, stock and goods attributes. Both are
 * coroutines that the model may not outlive, so they test alive after a wait before touching
 * members again.
 */
#include "model/bill/bm.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_subject.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"

#include "entity/bill/bill_goods_attr_list_entity.h"
#include "model/bill/bm_support.h"
#include "network/api_request.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"

using namespace bm_support;

namespace {

// Every bill, row, detail and batch the server sends carries these; an answer without one is
// not a bill we can show, and it is refused before anything of the model changes.
bool isComplete(const BillInfoData &bill)
{
    // fillFromBill and goodsLineFromRow dereference these optionals without a test, so a field
    // they start to rely on has to be checked here too.
    if (!bill.typeId || !bill.id || !bill.date)
        return false;
    if (!strToTime(*bill.date).ok())
        return false;
    // A missing list counts as empty here, so a bill without rows, a row without details or a
    // detail without batches passes.
    for (const BillInfoDataRows &row : bill.rows.value_or(QList<BillInfoDataRows>{})) {
        if (!row.id || !row.goodsId || !row.defaultSpecId || !row.whseId)
            return false;
        for (const BillInfoDataRowsDetails &d : row.details.value_or(QList<BillInfoDataRowsDetails>{})) {
            if (!d.round)
                return false;
            for (const BillInfoDataRowsDetailsBatchs &b : d.batchs.value_or(QList<BillInfoDataRowsDetailsBatchs>{}))
                if (!b.id)
                    return false;
        }
    }
    return true;
}

// strToTime can succeed and still hold no time; both that and a failed parse give an invalid
// QDateTime. isComplete refuses just the failed parse, so a caller can still get an invalid date.
QDateTime readBillDate(const QString &text)
{
    const auto parsed = strToTime(text);
    return parsed.ok() && *parsed ? **parsed : QDateTime();
}

QCoro::Task<QList<BillGoodsAttrListData>> getGoodsAttrList(const QString &goodsIds)
{
    // No ids means no request: the caller gets an empty list at once.
    if (goodsIds.isEmpty())
        co_return QList<BillGoodsAttrListData>{};
    Json query{{"goods_id_list", jsonOf(goodsIds)}};
    co_return dataList(co_await apiRequest<BillGoodsAttrListEntity>(
        Method::POST, QStringLiteral("bill/goods/attr_list"), std::move(query)));
}

} // namespace

// Gives true once the bill is in the model. A failed request or an incomplete bill is told to the
// user and gives false with the earlier fields untouched, apart from isDeleted, which is reset
// before the request.
QCoro::Task<bool> BM::loadBillInfo(qint64 billId, qint64 type)
{
    // Taken before the first wait: the model can be destroyed while the request runs, and then no
    // member may be read or written.
    const Alive alive = m_life.watch();
    BillEdit edit(this);
    isDeleted = false;
    Json query{{"id", billId}, {"type_id", type}};
    const auto answer = co_await edit.wait(
        apiRequest<BillInfoEntity>(Method::GET, QStringLiteral("bill/info"), std::move(query), std::nullopt,
                                   {.failure = FailureShown::ByCaller, .limitTimeOut = false}));
    if (!alive)
        co_return false;
    if (!answer.ok) {
        const QString message = ttArgs(QStringLiteral("单据加载失败,%s"), {answer.msg.value_or(QString())});
        co_await edit.wait(uiTips(message));
        co_return false;
    }
    // An answer without a bill is refused as incomplete.
    const BillInfoData bill = dataRecord(answer).value_or(BillInfoData{});
    if (!isComplete(bill)) {
        const QString message = ttArgs(QStringLiteral("单据加载失败,%s"), {tt(QStringLiteral("单据数据不完整"))});
        co_await edit.wait(uiTips(message));
        co_return false;
    }
    fillFromBill(bill);
    // Copied after the fill, so both image lists start out equal.
    oldImageFiles = imageFiles;
    refreshTotal();
    co_return true;
}

// Expects a bill that passed isComplete. The order matters: typeId steers fillMoneyLines and
// discount is read by goodsLineFromRow, so both are set before those calls.
void BM::fillFromBill(const BillInfoData &bill)
{
    typeId = *bill.typeId;
    id = *bill.id;
    status = bill.status.value_or(0);
    settle = bill.settle.value_or(0);
    source = bill.source.value_or(0);
    makerName = bill.makerName.value_or(QString());
    accountName = bill.accountName.value_or(QString());
    sendName = bill.sendName.value_or(QString());
    createTime = bill.createTime.value_or(QString());
    accountTime = bill.accountTime.value_or(QString());
    sendTime = bill.sendTime.value_or(QString());
    code = bill.code.value_or(QString());
    billDate = readBillDate(*bill.date);
    // A bill without a partner id leaves customer as it was; with one, the record is replaced
    // whole, so no field of an earlier partner remains.
    if (bill.tpId) {
        TpData tp;
        tp.id = bill.tpId;
        tp.name = bill.tpName;
        tp.tel = bill.tpTel;
        tp.levelId = bill.tpLevelId;
        tp.type = bill.tpType;
        tp.comment = bill.tpComment;
        customer = tp;
    }
    foreDebt = bill.foreDebt.value_or(0.0);
    selectAddr.id = bill.tpAddrId;
    m_warehouse.id = bill.whseId;
    m_warehouse.name = bill.whseName.value_or(QString());
    m_warehouse.address = bill.whseAddress.value_or(QString());
    m_warehouseEx.id = bill.whseExId;
    m_warehouseEx.name = bill.whseExName.value_or(QString());
    owner.id = bill.ownerId;
    owner.name = bill.ownerName.value_or(QString());
    shopName = bill.shopName.value_or(Firm::data.shopName);
    shopId = bill.shopId.value_or(Firm::data.shopId.optional().value_or(0));
    deliveryName = bill.deliveryName.value_or(QString());
    printCount = bill.printCount.value_or(0);
    otherWriteMoney = bill.otherWriteMoney.value_or(0.0);
    otherWriteId = bill.otherWriteId;
    if (bill.attachInfo) {
        imageFiles.clear();
        for (const QString &name : *bill.attachInfo) {
            ImgData img = ImgData::net(name);
            img.select = false;
            img.exName = QString();
            imageFiles.append(img);
        }
    }
    courierNo = bill.courierCode.value_or(QString());
    comment = bill.comment.value_or(QString());
    summary = bill.summary.value_or(QString());
    discount = bill.discount;
    writeOffList = bill.writeOff;
    invoice = bill.invoice;
    orderMoney = bill.orderMoney.value_or(0.0);

    fillMoneyLines(bill.subject.value_or(QList<BillInfoDataSubject>{}));

    promoteTips = bill.promoteTips.value_or(QString());
    goodsList.clear();
    for (const BillInfoDataRows &row : bill.rows.value_or(QList<BillInfoDataRows>{}))
        goodsList.append(goodsLineFromRow(row));
}

// Sorts the bill's money entries by code and type. Codes starting with 10 go to account() or
// cash() for type 0 and to expCash() for type 2; codes starting with 6 go to expenses(); anything
// else is skipped. cash() and expCash() are initialised first because their entries are looked up,
// not added, here.
void BM::fillMoneyLines(const QList<BillInfoDataSubject> &lines)
{
    cash().init();
    account().init();
    expCash().init();
    // Hands back a shared pointer to the stored entry, so writing through it changes the subject;
    // null means that no entry has the code.
    const auto firstWithCode = [](BillSubject &subject, const QString &code) -> std::shared_ptr<SubjectItem> {
        for (const auto &item : subject.itemList)
            if (item->code == code)
                return item;
        return nullptr;
    };
    for (const BillInfoDataSubject &line : lines) {
        if (line.code.startsWith(QStringLiteral("10"))) {
            if (line.type == 0) {
                // Account bills go through findAddItem; on other bills a code that cash() does not
                // hold is passed over.
                if (BT::isAccountBill(typeId)) {
                    SubjectItem *item =
                        account().findAddItem(line.code, line.type, std::nullopt, line.linkId, line.money, line.name);
                    item->comment = line.comment;
                } else if (auto item = firstWithCode(cash(), line.code)) {
                    item->money = line.money;
                    item->linkId = line.linkId;
                    item->isSelect = true;
                    item->type = line.type;
                    item->comment = line.comment;
                }
            } else if (line.type == 2) {
                if (auto item = firstWithCode(expCash(), line.code)) {
                    item->money = line.money;
                    item->isSelect = true;
                    item->type = line.type;
                    item->comment = line.comment;
                }
            }
        } else if (line.code.startsWith(u'6')) {
            if (auto item = firstWithCode(expenses(), line.code)) {
                item->money = line.money;
                item->linkId = line.linkId;
                item->type = line.type;
                item->comment = line.comment;
            } else {
                auto added = std::make_shared<SubjectItem>();
                added->name = line.name;
                added->code = line.code;
                added->money = line.money;
                added->type = line.type;
                added->comment = line.comment;
                expenses().itemList.append(added);
            }
            if (BT::isSaleBill(typeId) && line.code == QStringLiteral("640300"))
                autoBillRound = line.money;
        }
    }
    // Drops entries that carry money under a type other than the one kept, 0 for cash() and 2 for
    // expCash(). In cash(), type 2 with 50 goes while type 2 with 0 stays. This runs before
    // refreshMoney, so the dropped entries are gone when the money is recounted.
    cash().itemList.removeIf([](const auto &item) { return item->type != 0 && item->money != 0; });
    expCash().itemList.removeIf([](const auto &item) { return item->type != 2 && item->money != 0; });
    cash().refreshMoney();
    expenses().refreshMoney();
    account().refreshMoney();
    if (BT::isExpenseBill(typeId))
        expenses().sumMoney = std::abs(expenses().sumMoney);
}

// Builds one goods line with its SKU lines and batches from a row that passed isComplete; the
// caller appends it to goodsList. A missing colour or size count becomes 0, but a missing
// specCount or unit rate becomes 1.
std::shared_ptr<CartGoods> BM::goodsLineFromRow(const BillInfoDataRows &row)
{
    auto goods = std::make_shared<CartGoods>(this, *row.id);
    // The bill answer carries no stock: the line has none until it is asked for.
    goods->stockKnown = false;
    goods->id = *row.goodsId;
    goods->name = row.goodsName.value_or(QString());
    goods->code = row.goodsCode.value_or(QString());
    goods->photo = row.goodsPhoto.value_or(QString());
    goods->unitName = row.goodsUnitName.value_or(QString());
    goods->dualName = row.dualName.value_or(QString());
    goods->goodsComment = row.goodsComment.value_or(QString());
    goods->goodsDescription = row.goodsDescription.value_or(QString());
    goods->barcode = row.barcode.value_or(QString());
    goods->comment = row.comment.value_or(QString());
    goods->defaultSpecName = row.defaultSpecName.value_or(QString());
    goods->whseName = row.whseName.value_or(QString());
    goods->whseExName = row.whseExName.value_or(QString());
    goods->unitId = row.goodsUnitId;
    goods->unitType = row.goodsUnitType.value_or(0);
    goods->specCount = row.specCount.value_or(1);
    goods->sizeCount = row.sizeCount.value_or(0);
    goods->colorCount = row.colorCount.value_or(0);
    goods->batchState = row.batchState.value_or(false);
    goods->expState = row.expState.value_or(false);
    goods->snState = row.snState.value_or(false);
    goods->expand = row.expand.value_or(false);
    goods->expDays = row.expDays.value_or(0);
    goods->warnDays = row.warnDays.value_or(0);
    goods->levelId = row.levelId;
    goods->promoteReachId = row.promoteReachId;
    goods->promoteSpecialId = row.promoteSpecialId;
    goods->promoteLimitId = row.promoteLimitId;
    goods->qty = roundQty(row.qty);
    goods->dualQty = roundQty(row.dualQty);
    goods->discount = roundDiscount(row.discount);
    goods->round = roundTotal(row.round);
    goods->total = roundTotal(row.total);
    goods->cartTotal = roundTotal(row.cartTotal);
    goods->defaultSpecId = *row.defaultSpecId;
    goods->whseId = row.whseId;
    goods->whseExId = row.whseExId;
    goods->type = row.type;

    // A copy, because the two-unit case below changes and removes details while row is const.
    QList<BillInfoDataRowsDetails> details = row.details.value_or(QList<BillInfoDataRowsDetails>{});
    // Goods kept in two units send the secondary unit as a detail of rate 0: its quantity
    // becomes the secondary quantity of the base-unit detail.
    if (goods->unitType == 1 && details.size() > 1) {
        // A missing rate counts as 1, the base unit. From a detail of rate 1 with quantity 10 and
        // one of rate 0 with quantity 3, one detail remains with quantity 10 and secondary
        // quantity 3.
        const auto rateIs = [](const BillInfoDataRowsDetails &d, double rate) { return d.unitRate.value_or(1.0) == rate; };
        auto base = std::find_if(details.begin(), details.end(), [&](const auto &d) { return rateIs(d, 1.0); });
        auto dual = std::find_if(details.begin(), details.end(), [&](const auto &d) { return rateIs(d, 0.0); });
        if (base != details.end() && dual != details.end())
            base->dualQty = dual->qty;
        // Runs last, as removing elements invalidates the base and dual iterators.
        details.removeIf([&](const auto &d) { return rateIs(d, 0.0); });
    }

    for (const BillInfoDataRowsDetails &d : details) {
        auto sku = std::make_shared<GoodsSku>(goods.get(), d.id);
        // The keys are the dimensions that skuName and skuId take: 0 variant, 1 size, 2 colour. A
        // missing id is stored as 0.
        sku->skuIds = {{0, d.specId.value_or(0)}, {1, d.sizeId.value_or(0)}, {2, d.colorId.value_or(0)}};
        sku->skuNames = {{0, d.specName.value_or(QString())},
                         {1, d.sizeName.value_or(QString())},
                         {2, d.colorName.value_or(QString())}};
        sku->setQty(roundQty(d.qty));
        sku->setDualQty(roundQty(d.dualQty));
        sku->diffQty = roundQty(d.diffQty);
        sku->endQty = roundQty(d.endQty);
        sku->price = roundPrice(d.price);
        sku->cartPrice = roundPrice(d.cartPrice);
        sku->total = roundTotal(d.total);
        sku->round = roundTotal(d.round);
        sku->cartTotal = roundTotal(d.cartTotal);
        sku->billCostPrice = roundTo(d.billCostPrice.value_or(0.0), 4);
        // Taken before the cart state: gift and exchange-in lines keep their saved discount.
        sku->setDiscount(roundDiscount(d.discount));
        sku->unitRate = d.unitRate.value_or(1.0);
        sku->setCartState(d.cartState.value_or(0));
        sku->custom1 = d.custom1;
        sku->custom2 = d.custom2;
        sku->custom3 = d.custom3;
        sku->snList = d.snList ? d.snList->split(u',') : QStringList();
        const auto batchs = d.batchs.value_or(QList<BillInfoDataRowsDetailsBatchs>{});
        if (!batchs.isEmpty()) {
            for (const BillInfoDataRowsDetailsBatchs &b : batchs) {
                auto batch = std::make_shared<GoodsBatch>(sku.get(), *b.id);
                batch->setProdDate(b.prodDate.value_or(QString()));
                batch->setQty(b.qty.value_or(0.0));
                batch->diffQty = b.diffQty.value_or(0.0);
                batch->code = b.code.value_or(QString());
                batch->billCostPrice = b.billCostPrice;
                sku->batchs.append(batch);
            }
            // With batches the SKU quantity is their sum and replaces the detail's quantity set
            // above: batches of 4 and 6 give 10.
            sku->setQty(sku->sumBatchQty());
        }
        goods->itemList.append(sku);
    }

    // Goods with one variant and no colour or size get a variant list made from the row's default
    // variant, priced by the first SKU line and with the bill's discount. itemList is tested first
    // because first() needs an element.
    if (!goods->itemList.isEmpty() && goods->specCount == 1 && goods->colorCount <= 0 && goods->sizeCount <= 0 &&
        goods->colorList.isEmpty() && goods->sizeList.isEmpty()) {
        BillGoodsDataSpec spec;
        spec.id = *row.defaultSpecId;
        spec.name = row.defaultSpecName.value_or(QString());
        spec.price = goods->itemList.first()->price;
        spec.discount = discount;
        spec.unitRate = 1;
        goods->specList = {spec};
    }
    goods->sortSkuList(std::nullopt);
    return goods;
}

// Needs a loaded bill. The requests run one after another, each followed by an alive test, and a
// failed test ends the method with the later steps not started.
QCoro::Task<void> BM::loadBillExtraInfo()
{
    const Alive alive = m_life.watch();
    BillEdit edit(this);
    if (BT::isSaleBill(typeId) && selectAddr.id) {
        co_await edit.wait(refreshCustAddress(selectAddr.id));
        if (!alive)
            co_return;
    }
    if (customer.id && (BT::hasPartnerAccount(typeId) || BT::isExpenseBill(typeId))) {
        co_await edit.wait(refreshTpAccount());
        if (!alive)
            co_return;
    }
    // Stock is asked for just while status is 0 and a warehouse is set; type 11 runs the refresh a
    // second time with true.
    if (BT::isGoodsBill(typeId) && m_warehouse.id && status == 0) {
        co_await edit.wait(refreshBillGoodsStock(false));
        if (!alive)
            co_return;
        if (typeId == 11) {
            co_await edit.wait(refreshBillGoodsStock(true));
            if (!alive)
                co_return;
        }
    }
    QStringList ids;
    // With no lines the joined text is empty, and getGoodsAttrList then sends nothing.
    for (const auto &goods : goodsList)
        ids << (goods->id ? QString::number(*goods->id) : QString());
    const QList<BillGoodsAttrListData> attrs = co_await edit.wait(getGoodsAttrList(ids.join(u',')));
    if (!alive)
        co_return;
    // Lines are matched by goods id, so two lines of the same goods both get its attributes. The
    // old list is cleared first, so a repeated load does not double them.
    for (const auto &goods : goodsList) {
        goods->attrList.clear();
        for (const BillGoodsAttrListData &a : attrs) {
            if (a.goodsId != goods->id)
                continue;
            BillGoodsDataAttr attr;
            attr.id = a.id;
            attr.name = a.name;
            attr.typeId = a.typeId;
            goods->attrList.append(attr);
        }
    }
}
