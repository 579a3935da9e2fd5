/*
 * Checks that an unsaved bill survives the loss of its screen by way of a store of entries in
 * Prefs. saveBillLostCache() writes a BM under its client key, the BM is destroyed, and a second
 * BM with the same typeId goes through readLostCache(), lostCacheOffered() and
 * restoreBillLostCache(). The order matters: the type picks the entries, and an entry whose bill
 * is still open elsewhere is not offered. The tests then compare the restored fields, or the JSON
 * of a second save, with what was written first. Prefs and Firm::billConfigList are shared state,
 * so loops over cases rewrite or remove the stored value before they go on.
 */
#include "bill_fixture.h"

#include "model/bill/lost_bills.h"
#include "util/prefs.h"

#include <functional>

namespace {

// Has to be the name LostBills stores under: several tests write raw or broken values straight to
// this key and expect readLostCache() to meet them.
const QString kKey = QStringLiteral("billLostCache");

// The raw stored object, without the per-entry reading of LostBills. Null means that no object is
// stored under the key, which differs from the empty object left after the last entry is
// discarded.
Json stored()
{
    return Prefs::getInstance().getObject(kKey).value_or(Json(nullptr));
}

// The one entry the store keeps; null when it keeps none or several.
Json onlyEntry()
{
    // Since several entries also give null, comparing this result with an expected entry fails
    // both when the entry was lost and when a second one was added beside it.
    const QList<Json> entries = LostBills::read();
    return entries.size() == 1 ? entries.first() : Json(nullptr);
}

// What the head reader takes back; the rest of the head is worked out again from the bill.
const char *const kReadHeadKeys[] = {
    "date",       "code",       "id",           "status",        "settle",         "source",          "discount",
    "sum_total",  "sum_qty",    "sum_spec_qty", "discount_tips", "discount_total", "sum_final_total", "order_money",
    "comment",    "bill_debt",  "fore_debt",    "delivery_name", "courier_no",     "promote_tips",    "owner_id",
    "owner_name", "maker_name", "create_time",  "account_time",  "send_time",      "shop_id",         "shop_name",
    "max_autoId", "invoice"};

// Gives the tests ready-made bills and the two halves of the round trip: leftBehind() plays the
// screen that goes away, restoreInto() the one that picks the bill up. Both work on the one shared
// store, so an entry stays there until a test removes it.
class BmCacheTest : public BillFixture
{
protected:
    // A new bill of `type` with three lines (auto ids -1, -2, -3): the first with a gift and a
    // normal SKU line, batches, serial numbers, custom texts and goods data the cache does not
    // keep; money of every subject, a zero cash item, pictures, both warehouses and a partner.
    static void fillBill(BM &bm, qint64 type)
    {
        // The configuration goes into a static list, so it outlives the bill and is still there
        // when a second BM of the same type is filled or restored.
        Firm::billConfigList.insert(type, billConfig(type, QStringLiteral("保存,审核")));
        bm.typeId = type;
        bm.code = QStringLiteral("XS-1");
        bm.comment = QStringLiteral("急件");
        bm.discount = 0.95;
        bm.deliveryName = QStringLiteral("顺丰");
        bm.courierNo = QStringLiteral("SF1");
        bm.promoteTips = QStringLiteral("满100减5");
        bm.owner.id = 5;
        bm.owner.name = QStringLiteral("李四");
        bm.invoice = 1;
        bm.foreDebt = 20;
        bm.source = 2;
        bm.shopId = 3;
        bm.shopName = QStringLiteral("分店");
        bm.billDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
        bm.customer.id = 7;
        bm.customer.name = QStringLiteral("客户甲");
        bm.customer.debt = 20.0;
        bm.selectAddr.id = 9;
        bm.selectAddr.address = QStringLiteral("路一号");
        bm.setWarehouse(whse(1, QStringLiteral("主仓")));
        bm.setWarehouseEx(whse(2, QStringLiteral("二仓")));

        // Constructing a line on the bill takes the bill's next auto id, counting down from -1, so
        // the order in which lines are built decides the ids the tests check later.
        auto first = std::make_shared<CartGoods>(&bm);
        first->id = 100;
        first->name = QStringLiteral("甲");
        first->unitName = QStringLiteral("个");
        first->unitId = 4;
        first->batchState = first->snState = true;
        first->expDays = 30;
        first->levelId = 2;
        first->promoteLimitId = 6;
        first->comment = QStringLiteral("行备注");
        first->whseId = 1;
        first->whseName = QStringLiteral("主仓");
        BillGoodsDataSpec spec;
        spec.id = 10;
        spec.price = 10;
        // specList and attrList are filled only to show that they are dropped: the restored line
        // must have both empty.
        first->specList = {spec};
        first->attrList = {BillGoodsDataAttr{}};
        auto normal = std::make_shared<GoodsSku>(first.get());
        normal->skuIds = {{0, 10}, {1, 0}, {2, 0}};
        normal->skuNames = {{0, QStringLiteral("大")}, {1, QString()}, {2, QString()}};
        normal->price = 10;
        normal->cartPrice = 9;
        // Agrees with the prices above: 10 × 0.9 = 9, the cart price.
        normal->setDiscount(0.9);
        normal->snList = {QStringLiteral("SN1"), QStringLiteral("SN2")};
        normal->custom1 = QStringLiteral("c1");
        normal->billCostPrice = 4.5;
        first->itemList.append(normal);
        // Two batches of 2 and 1 make 3 pieces on this SKU line. Each also gets its own
        // difference, so that a batch field beyond code, date and quantity takes part in the
        // comparison.
        for (const auto &[code, qty] : {std::pair{"B1", 2.0}, std::pair{"B2", 1.0}}) {
            GoodsBatch *batch =
                normal->findAddBatch(QString::fromLatin1(code), std::nullopt, QStringLiteral("2026-01-02"), qty);
            batch->diffQty = 0.5;
        }
        auto gift = std::make_shared<GoodsSku>(first.get());
        gift->skuIds = {{0, 11}, {1, 0}, {2, 0}};
        gift->price = 10;
        gift->setQty(1);
        first->itemList.append(gift);
        gift->setCartState(1);
        bm.goodsList.append(first);

        addLine(bm, 200, QStringLiteral("乙"), 2, 5);
        CartGoods &service = addLine(bm, 300, QStringLiteral("上门"), 1, 20);
        // A line for goods without an id. The entry has to carry an absent id as well as a set
        // one, so the line is told apart by its newGoods flag and name.
        service.id.reset();
        service.newGoods = true;
        service.type = 1;

        BillSubject &cash = bm.cash();
        cash.parCode = QStringLiteral("10");
        cash.findAddItem(QStringLiteral("100101"), 0, 50.0, std::nullopt, 30.0, QStringLiteral("现金"))->isSelect =
            true;
        // Amount zero and not selected, so the restored cash subject must come back with one item,
        // the 30 above, instead of two.
        cash.findAddItem(QStringLiteral("100102"), 0, 0.0, 8, 0.0, QStringLiteral("银行"));
        cash.refreshMoney();
        bm.expenses().findAddItem(QStringLiteral("600101"), 0, std::nullopt, std::nullopt, 8.0, QStringLiteral("运费"));
        bm.expenses().refreshMoney();
        bm.expCash().findAddItem(QStringLiteral("100101"), 2, std::nullopt, std::nullopt, 8.0, QStringLiteral("现金"));
        bm.expCash().refreshMoney();
        // The account subject is not written to the entry. It is filled here so that its absence
        // after the restore proves something.
        bm.account().findAddItem(QStringLiteral("220101"), 0, std::nullopt, std::nullopt, 5.0, QStringLiteral("往来"));
        bm.account().refreshMoney();

        ImgData bytes;
        bytes.source = ImgSource::bytes;
        // The explicit length is needed: the first byte is zero, and without the 3 the array would
        // end there and be empty. The bytes 0x00 and 0xff also show that the picture data is not
        // treated as text.
        bytes.bytes = QByteArray("\x00\xff\x10", 3);
        bytes.exName = QStringLiteral("png");
        bytes.select = true;
        bm.imageFiles = {ImgData::net(QStringLiteral("a.jpg")), bytes};
        // Comes last because the total is worked out from the lines and from subjects whose own
        // sums were refreshed before.
        bm.refreshTotal();
    }

    // A bill of one line worth 100, cash 30 and a freight expense of 8 we advanced.
    static void fillSmallBill(BM &bm, qint64 type)
    {
        // No bill configuration is inserted and few fields are set, which keeps the sums easy to
        // follow: 2 × 50 = 100 in goods, 30 paid in cash, 8 in freight.
        bm.typeId = type;
        addLine(bm, 200, QStringLiteral("乙"), 2, 50);
        bm.cash().findAddItem(QStringLiteral("100101"), 0, std::nullopt, std::nullopt, 30.0, QStringLiteral("现金"));
        bm.cash().refreshMoney();
        bm.expenses().findAddItem(QStringLiteral("600101"), 0, std::nullopt, std::nullopt, 8.0, QStringLiteral("运费"));
        bm.expenses().refreshMoney();
        bm.refreshTotal();
    }

    // The stored cache read into a new bill of the type and loaded.
    static void restoreInto(BM &bm, qint64 type)
    {
        // The type must be set before reading, because readLostCache() takes only entries of the
        // bill's own type.
        bm.typeId = type;
        bm.readLostCache();
        // A failed ASSERT leaves this helper only, not the calling test, which then goes on with
        // an unrestored bill. Fatal assertions need a function returning void, so the helper hands
        // nothing back.
        ASSERT_TRUE(bm.lostCacheOffered());
        EXPECT_TRUE(bm.restoreBillLostCache());
    }

    // The entry a bill filled by `fill` leaves behind when its screen is gone.
    static Json leftBehind(const std::function<void(BM &)> &fill)
    {
        // The bill lives only inside this function. Its end is what frees the entry to be offered,
        // since a bill still open is never offered to another screen.
        BM bm;
        fill(bm);
        bm.saveBillLostCache();
        const QString key = bm.clientKey();
        // Looked up by key, because the store may already hold entries of other bills. Null comes
        // back when the save wrote nothing for this bill.
        for (const Json &entry : LostBills::read())
            if (LostBills::keyOf(entry) == key)
                return entry;
        return Json(nullptr);
    }
};

// Makes the full round trip and saves once more. Fields are checked directly where the restore
// changes or drops something; the rest is covered by comparing the JSON of the first and the
// second save.
TEST_F(BmCacheTest, ACachedNewBillComesBackEqualInEveryKeyItKeeps)
{
    // Held by pointer so that the bill can be destroyed in the middle of the test; the values
    // needed afterwards are copied out before that.
    auto bm = std::make_unique<BM>();
    fillBill(*bm, 4);
    bm->saveBillLostCache();
    const Json written = onlyEntry();
    ASSERT_TRUE(written.is_object());
    EXPECT_FALSE(written.contains("account"));
    EXPECT_EQ(LostBills::keyOf(written), bm->clientKey());
    EXPECT_EQ(LostBills::typeOf(written), 4);
    EXPECT_FALSE(LostBills::sentOf(written));
    const QList<ImgData> images = bm->imageFiles;
    const double finalTotal = bm->finalTotal;
    // The screen that kept it is gone.
    bm.reset();

    BM restored;
    // What the user had begun on the new bill gives way to the cached bill; it had a copy of
    // its own, which goes with it.
    addLine(restored, 900, QStringLiteral("旧"), 1, 99);
    restored.typeId = 4;
    restored.refreshTotal();
    restored.saveBillLostCache();
    // The kept bill and the one just begun on this screen. After the restore a single entry must
    // be left, so the begun bill's own copy has been removed.
    ASSERT_EQ(LostBills::read().size(), 2);
    restoreInto(restored, 4);

    // The restored bill goes on under the key of the kept one, which stays stored until it is
    // saved or discarded.
    EXPECT_EQ(restored.clientKey(), LostBills::keyOf(written));
    // The same text as before the restore: reading and restoring did not rewrite the entry, not
    // even where the restored bill lacks parts of it.
    EXPECT_EQ(text(onlyEntry()), text(written));
    EXPECT_TRUE(restored.lostCache.isEmpty());
    EXPECT_FALSE(restored.lostCacheOffered());
    EXPECT_EQ(restored.imageFiles, images);
    EXPECT_DOUBLE_EQ(restored.finalTotal, finalTotal);
    // 30 is the cash paid. The debt follows from the restored total and cash, although the account
    // subject of 5 is gone.
    EXPECT_DOUBLE_EQ(restored.billDebt(), finalTotal - 30);
    ASSERT_EQ(restored.goodsList.size(), 3);
    EXPECT_EQ(restored.goodsList[2]->autoId, -3);
    // The counter runs downwards, so the "max" id is the lowest one handed out. Were it not
    // restored, a new line could take an id that a restored line already has.
    EXPECT_EQ(restored.maxAutoId, -3);

    // Not kept, so not brought back: the account subject, zero items, parent codes and the
    // goods data of the lines, which the form loads again.
    EXPECT_TRUE(restored.account().itemList.isEmpty());
    ASSERT_EQ(restored.cash().itemList.size(), 1);
    EXPECT_EQ(restored.cash().itemList.first()->code, QStringLiteral("100101"));
    EXPECT_TRUE(restored.cash().parCode.isEmpty());
    const CartGoods &line = *restored.goodsList.first();
    EXPECT_TRUE(line.specList.isEmpty());
    EXPECT_TRUE(line.attrList.isEmpty());
    EXPECT_EQ(line.specCount, 1);

    restored.saveBillLostCache();
    Json again = onlyEntry();
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(LostBills::keyOf(again), LostBills::keyOf(written));
    // Only these head keys are compared, so a field added to the head reader is covered here only
    // once its key is in the list. at() throws on an absent key, which makes a key dropped by the
    // writer show up too.
    for (const char *key : kReadHeadKeys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(text(again.at("bill").at(key)), text(written.at("bill").at(key)));
    }
    // Copies, because the loop below erases keys and the written entry is still needed for the
    // later comparisons.
    Json goods = written.at("goods");
    Json goodsAgain = again.at("goods");
    // The price texts are worked out from the goods data, which is not kept.
    for (Json *list : {&goods, &goodsAgain})
        for (Json &l : *list)
            l.erase("price");
    EXPECT_EQ(text(goodsAgain), text(goods));
    for (const char *key :
         {"customer", "select_addr", "warehouse", "warehouse_ex", "expenses", "cash", "exp_cash", "image_files"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(text(again.at(key)), text(written.at(key)));
    }
    // Building one more line takes the next id after -3, which shows that the counter itself works
    // on, not just that its value was copied.
    EXPECT_EQ(CartGoods(&restored).autoId, -4);
}

// The sign is 1 for types 4 and 1 and -1 for types 5 and 2. With a final total of 108 and 30 in
// cash, the debt would be 78 for the first two and -78 for the others.
TEST_F(BmCacheTest, TheDebtIsTheRestoredFinalTotalLessCashNegatedOnReturns)
{
    const struct
    {
        qint64 type;
        double sign;
    } cases[] = {{4, 1}, {5, -1}, {1, 1}, {2, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // Each case leaves its entry behind, so the store is emptied first and only the entry of
        // the current type can be offered.
        Prefs::getInstance().remove(kKey);
        double finalTotal = 0;
        double debt = 0;
        // The total and the debt are copied out through the captured references while the bill
        // exists; the entry returned is not needed.
        leftBehind([&](BM &bm) {
            fillSmallBill(bm, c.type);
            finalTotal = bm.finalTotal;
            debt = bm.billDebt();
        });
        BM restored;
        restoreInto(restored, c.type);
        EXPECT_DOUBLE_EQ(restored.finalTotal, finalTotal);
        EXPECT_DOUBLE_EQ(restored.billDebt(), c.sign * (finalTotal - 30));
        // Compares with the debt of the first bill as well, so the restored figure must match both
        // the formula and what the user saw before.
        EXPECT_DOUBLE_EQ(restored.billDebt(), debt);
    }
}

// The stored differences are chosen so that they disagree with plain arithmetic. 5 counted less 3
// in stock is 2, but 1.5 is stored; 2 less 1 in the dual unit is 1, but 0.25 is stored. A restore
// that let the setters recalculate them would fail.
TEST_F(BmCacheTest, StoredStockTakeDifferencesAndSerialsWinOverTheSetters)
{
    Json cache = leftBehind([](BM &bm) {
        bm.typeId = 10;
        CartGoods &line = addLine(bm, 200, QStringLiteral("乙"), 0, 5);
        GoodsSku &sku = *line.itemList.first();
        sku.stockQty = 3;
        sku.stockDualQty = 1;
        GoodsBatch *batch = sku.findAddBatch(QStringLiteral("B1"), std::nullopt, QStringLiteral("2026-01-02"), 5.0);
        batch->diffQty = 0.5;
        sku.setDualQty(2);
        // Assigned after findAddBatch() and setDualQty(), so that no later setter call can replace
        // the chosen differences before the bill is saved.
        sku.diffQty = 1.5;
        sku.stockQty = 3;
        sku.diffDualQty = 0.25;
        sku.snList = {QStringLiteral("A1"), QStringLiteral("A2")};
    });
    // Serial numbers typed as numbers come back as their text.
    cache["goods"][0]["item_list"][0]["sn_list"].push_back(123);
    // The edited entry still carries the client key and type it was saved with, which is all the
    // store needs to offer it to a bill of type 10.
    LostBills::put(cache);

    BM restored;
    restoreInto(restored, 10);
    ASSERT_EQ(restored.goodsList.size(), 1);
    ASSERT_EQ(restored.goodsList.first()->itemList.size(), 1);
    const GoodsSku &back = *restored.goodsList.first()->itemList.first();
    // The line was added with quantity 0, so the 5 comes from its batch.
    EXPECT_DOUBLE_EQ(back.qty, 5);
    EXPECT_DOUBLE_EQ(back.diffQty, 1.5);
    EXPECT_DOUBLE_EQ(back.stockQty, 3);
    EXPECT_DOUBLE_EQ(back.dualQty, 2);
    EXPECT_DOUBLE_EQ(back.diffDualQty, 0.25);
    EXPECT_EQ(back.snList, (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("123")}));
    ASSERT_EQ(back.batchs.size(), 1);
    EXPECT_EQ(back.batchs.first()->code, QStringLiteral("B1"));
    EXPECT_DOUBLE_EQ(back.batchs.first()->qty, 5);
    EXPECT_DOUBLE_EQ(back.batchs.first()->diffQty, 0.5);
    EXPECT_EQ(back.batchs.first()->prodDateText(), QStringLiteral("2026-01-02"));
    EXPECT_EQ(back.batchs.first()->id, -1);
}

// With 12 of the unit 个 in it, the variant 箱 is shown as 箱(12个). The entry keeps that extended
// name, so a restore that added the rate once more would give 箱(12个)(12个).
TEST_F(BmCacheTest, AVariantNameWithItsRateIsNotExtendedAgain)
{
    Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("保存")));
    leftBehind([](BM &bm) {
        bm.typeId = 1;
        CartGoods &line = addLine(bm, 200, QStringLiteral("乙"), 2, 60);
        line.unitName = QStringLiteral("个");
        GoodsSku &sku = *line.itemList.first();
        sku.unitRate = 12;
        sku.skuNames = {{0, QStringLiteral("箱")}, {1, QString()}, {2, QString()}};
    });

    BM restored;
    restoreInto(restored, 1);
    const GoodsSku &back = *restored.goodsList.first()->itemList.first();
    EXPECT_EQ(back.skuName(0), QStringLiteral("箱(12个)"));
    // Writing the restored line out again must not extend the name either, or each autosave after
    // a restore would make it longer.
    EXPECT_EQ(goodsSkuToJson(back)["spec_name"], "箱(12个)");
}

// Four bills that must not be written: without lines, with a line that has no SKU lines, already
// saved, and with a status other than 0. The last two have a line like that of the stored bill, so
// only the flag or the status keeps them out.
TEST_F(BmCacheTest, ABillThatMustNotBeCachedLeavesTheStoredCacheAsItWas)
{
    const struct
    {
        const char *name;
        std::function<void(BM &)> make;
    } cases[] = {
        {"NoLines", [](BM &) {}},
        {"LinesWithoutSkuLines", [](BM &bm) { addLine(bm, 200, QStringLiteral("乙"), 1, 5).itemList.clear(); }},
        {"Saved",
         [](BM &bm) {
             addLine(bm, 200, QStringLiteral("乙"), 1, 5);
             bm.isSaved = true;
         }},
        {"Placed",
         [](BM &bm) {
             addLine(bm, 200, QStringLiteral("乙"), 1, 5);
             bm.status = 1;
         }},
    };
    // An entry of another type is put in the store first. A case that wrote its own entry would
    // make two, one that cleared the store would leave none, and onlyEntry() gives null for both,
    // so either error shows.
    const Json previous = leftBehind([](BM &bm) {
        bm.typeId = 1;
        addLine(bm, 200, QStringLiteral("乙"), 1, 5);
    });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BM bm;
        bm.typeId = 4;
        // Runs after the type is set and may set the status or the saved flag, so it has to come
        // before the save.
        c.make(bm);
        bm.saveBillLostCache();
        EXPECT_EQ(text(onlyEntry()), text(previous));
    }
}

// Covers an absent key, text that does not parse, JSON of another kind and a value that is not
// text. The list case holds a well-formed bill of the right type, and still counts as nothing
// because the top level is not an object.
TEST_F(BmCacheTest, AStoredTextThatIsNoObjectReadsAsNoCache)
{
    const struct
    {
        const char *name;
        std::function<void()> store;
    } cases[] = {
        {"Missing", [] { Prefs::getInstance().remove(kKey); }},
        {"Empty", [] { Prefs::getInstance().putString(kKey, QString()); }},
        {"Unparsable", [] { Prefs::getInstance().putString(kKey, QStringLiteral("{\"bill\":")); }},
        {"AList", [] { Prefs::getInstance().putString(kKey, QStringLiteral("[{\"bill\":{\"type_id\":4}}]")); }},
        {"ANumberText", [] { Prefs::getInstance().putString(kKey, QStringLiteral("4")); }},
        {"NotAText", [] { Prefs::getInstance().putInt(kKey, 4); }},
        {"EmptyObject", [] { Prefs::getInstance().putString(kKey, QStringLiteral("{}")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        BM bm;
        bm.typeId = 4;
        // A leftover offer of the matching type is planted first. An empty list afterwards proves
        // that reading replaces the earlier offers even when nothing can be read.
        bm.lostCache = {Json{{"client_key", "k"}, {"type_id", 4}, {"bill", Json{{"type_id", 4}}}}};
        bm.readLostCache();
        EXPECT_TRUE(bm.lostCache.isEmpty());
        EXPECT_FALSE(bm.lostCacheOffered());
    }
}

// A cache of an earlier version (one bill, its keys at the top) is read as one entry of its type.
TEST_F(BmCacheTest, TheCacheIsOfferedOnlyToADraftGoodsBillOfItsType)
{
    // Has neither a client key nor a type at the top, so the type must be taken from the head and
    // a key must be made when it is read.
    const Json sales = Json{{"bill", Json{{"type_id", 4}}}};
    const struct
    {
        const char *name;
        qint64 type;
        qint64 status;
        Json cache;
        bool offered;
    } cases[] = {
        {"SameType", 4, 0, sales, true},
        {"OtherGoodsType", 1, 0, sales, false},
        {"PlacedBill", 4, 1, sales, false},
        {"MoneyBill", 13, 0, Json{{"bill", Json{{"type_id", 13}}}}, false},
        {"WithoutHead", 4, 0, Json{{"goods", Json::array({1})}}, false},
        {"TypeAsText", 4, 0, Json{{"bill", Json{{"type_id", "4"}}}}, false},
        {"TypeNineteen", 19, 0, Json{{"bill", Json{{"type_id", 19}}}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole stored value, so the entry of the case before does not have to be
        // removed.
        Prefs::getInstance().putObject(kKey, c.cache);
        BM bm;
        bm.typeId = c.type;
        bm.status = c.status;
        bm.readLostCache();
        EXPECT_EQ(bm.lostCacheOffered(), c.offered);
        // Reading or not offering it keeps it stored for a bill of its own type, as one entry
        // under a key of its own from now on.
        const Json entry = onlyEntry();
        // Without a head there is no entry to look at. This also guards the lookup below:
        // operator[] on a const Json needs the key to exist.
        if (!c.cache.contains("bill")) {
            EXPECT_TRUE(entry.is_null());
            continue;
        }
        ASSERT_TRUE(entry.is_object());
        EXPECT_EQ(entry["bill"], c.cache["bill"]);
        EXPECT_FALSE(LostBills::keyOf(entry).isEmpty());
        // Compares two separate reads. A key made afresh at each read would differ here, and
        // discarding an offer by its key would then miss the stored entry.
        EXPECT_EQ(LostBills::keyOf(onlyEntry()), LostBills::keyOf(entry)) << "the key stays";
    }

    BM bm;
    bm.typeId = 4;
    Prefs::getInstance().putObject(kKey, sales);
    bm.readLostCache();
    ASSERT_EQ(bm.lostCache.size(), 1);
    bm.discardLostCache(LostBills::keyOf(bm.lostCache.first()));
    EXPECT_TRUE(bm.lostCache.isEmpty());
    // Discarding the last entry leaves an empty object under the key; the key itself is not
    // removed.
    EXPECT_EQ(stored(), Json::object());
    EXPECT_EQ(Prefs::getInstance().getString(kKey), QStringLiteral("{}"));
}

// Every open bill keeps an entry of its own: a crash loses none of them. A screen is offered the
// kept bills of its own type, newest first, never a bill open in another screen; "放弃" and a
// save take away only the entry they belong to.
TEST_F(BmCacheTest, EveryOpenBillKeepsItsOwnEntryAndEachScreenIsOfferedThoseOfItsType)
{
    // The comment serves as a label by which the lists of offered bills can be told apart and
    // their order checked.
    const auto fill = [](BM &bm, qint64 type, const QString &comment) {
        bm.typeId = type;
        bm.comment = comment;
        addLine(bm, 200, QStringLiteral("乙"), 1, 5);
    };
    auto sale = std::make_unique<BM>();
    auto purchase = std::make_unique<BM>();
    fill(*sale, 4, QStringLiteral("销售一"));
    fill(*purchase, 1, QStringLiteral("采购"));
    sale->saveBillLostCache();
    purchase->saveBillLostCache();
    sale->saveBillLostCache();
    // Three saves but two entries: the second save of the sale replaced its own entry.
    ASSERT_EQ(LostBills::read().size(), 2);

    // Both still open: neither is offered to another screen.
    BM third;
    third.typeId = 4;
    third.readLostCache();
    EXPECT_TRUE(third.lostCache.isEmpty());

    const QString saleKey = sale->clientKey();
    const QString purchaseKey = purchase->clientKey();
    // Destroying both bills is what makes their entries available. The same third screen, offered
    // nothing a moment ago, finds the sale when it reads again.
    sale.reset();
    purchase.reset();
    leftBehind([&](BM &bm) { fill(bm, 4, QStringLiteral("销售二")); });

    const auto comments = [](const BM &bm) {
        QStringList out;
        // The offers are listed in the order they are held, so comparing the result also checks
        // that the newest comes first.
        for (const Json &entry : bm.lostCache)
            out << QString::fromStdString(entry["bill"]["comment"].get<std::string>());
        return out;
    };
    third.readLostCache();
    EXPECT_EQ(comments(third), (QStringList{QStringLiteral("销售二"), QStringLiteral("销售一")}));
    BM buying;
    buying.typeId = 1;
    buying.readLostCache();
    EXPECT_EQ(comments(buying), QStringList{QStringLiteral("采购")});

    // Declining one sale removes that one only.
    third.discardLostCache(saleKey);
    EXPECT_EQ(comments(third), QStringList{QStringLiteral("销售二")});
    // Three entries less the declined one: the second sale and the purchase.
    EXPECT_EQ(LostBills::read().size(), 2);
    // Giving up the restored purchase removes its entry.
    ASSERT_TRUE(buying.restoreBillLostCache());
    EXPECT_EQ(buying.clientKey(), purchaseKey);
    // Works by the bill's own client key, which since the restore is that of the kept purchase.
    // That is why the key is checked just before.
    buying.discardOwnLostBill();
    EXPECT_EQ(LostBills::read().size(), 1);

    // The store keeps the newest twenty.
    for (int i = 0; i < LostBills::kMaxEntries + 2; ++i)
        leftBehind([&](BM &bm) { fill(bm, 8, QString::number(i)); });
    // With kMaxEntries at 20, the loop leaves 22 bills numbered 0 to 21 on top of the sale still
    // stored, 23 in all. The newest 20 stay, 2 to 21, and the first one read is 21, which is
    // kMaxEntries + 1.
    const QList<Json> kept = LostBills::read();
    ASSERT_EQ(kept.size(), LostBills::kMaxEntries);
    EXPECT_EQ(kept.first()["bill"]["comment"], QString::number(LostBills::kMaxEntries + 1).toStdString());
}

// An entry whose save went out unanswered (the program ended while it waited) is offered only when
// the server, asked by its key, has no bill of it; one the server has goes from the store. A server
// without the key path is asked for the bills made since the save first went out, not since the
// entry's last autosave.
TEST_F(BmCacheTest, AKeptBillWhoseSaveWentOutIsOfferedOnlyWhenTheServerHasNoBillOfItsKey)
{
    // Gives the same answer to every request for bill/info, whatever it asks. The entry passed in
    // is not needed for these cases.
    const auto answerByKey = [](Json answer) {
        return [answer](StandinServer &s, const Json &) { s.onJson("GET", QStringLiteral("bill/info"), answer); };
    };
    const struct
    {
        const char *name;
        std::function<void(StandinServer &, const Json &entry)> serve;
        bool offered;
        bool stillSent; // asked again after the next start
    } cases[] = {
        {"ServerHasIt", answerByKey(Json{{"retCode", 0}, {"data", Json{{"id", 77}, {"client_key", "KEY"}}}}), false,
         false},
        {"ServerHasNone", answerByKey(Json{{"retCode", 0}, {"data", nullptr}}), true, false},
        // Nothing decides (no key path, no bill list here): offered, and a save of it sends its key.
        {"ServerCannotSay", answerByKey(Json{{"retCode", -1}, {"msg", "参数错误"}}), true, true},
        // No key path; the bill was booked when the save went out, ten minutes before the last
        // autosave: the list is asked from before then and holds it.
        {"NoKeyPathTheListHoldsTheBillMadeWhenItWentOut",
         [](StandinServer &s, const Json &entry) {
             // One second after the save went out, so about 599 seconds ago: after sent_at, yet
             // long before the entry was last written.
             const QDateTime booked =
                 QDateTime::fromString(QString::fromStdString(entry["sent_at"].get<std::string>()), Qt::ISODateWithMs)
                     .addSecs(1);
             // The handler plays a server that rejects the client_key query but answers other
             // bill/info requests with the details of bill 78. It runs only after this lambda has
             // returned, so what such handlers need is captured by value.
             s.on("GET", QStringLiteral("bill/info"), [](const StandinServer::Request &r) {
                 if (r.query.hasQueryItem("client_key"))
                     return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "参数错误"}});
                 return StandinServer::Reply::json(
                     Json{{"retCode", 0},
                          {"data", Json{{"id", 78}, {"type_id", 4}, {"rows", Json::array({Json{{"id", 1}}})}}}});
             });
             const Json head = entry["bill"];
             // Total, quantity and maker are copied from the entry's own head, so the row
             // describes the very bill that was kept.
             const Json row{{"id", 78},
                            {"type_id", 4},
                            {"final_total", head["sum_final_total"]},
                            {"qty", head["sum_qty"]},
                            {"maker_name", head["maker_name"]}};
             s.on("GET", QStringLiteral("bill/list"), [booked, row](const StandinServer::Request &r) {
                 // The query text has no zone and is read as local time, while booked is in UTC;
                 // QDateTime compares the two as moments. Asking from the last autosave would give
                 // a start later than booked, hence an empty list, and the bill would wrongly be
                 // offered.
                 const QDateTime since =
                     QDateTime::fromString(r.query.queryItemValue("min_create_time", QUrl::FullyDecoded),
                                           QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
                 Json rows = Json::array();
                 if (since.isValid() && since <= booked)
                     rows.push_back(row);
                 return StandinServer::Reply::json(Json{{"retCode", 0}, {"data", rows}});
             });
         },
         false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::getInstance().remove(kKey);
        Json entry = leftBehind([](BM &bm) {
            bm.typeId = 4;
            addLine(bm, 200, QStringLiteral("乙"), 1, 5);
        });
        entry["client_key"] = "KEY";
        entry["sent"] = true;
        // Ten minutes back, in UTC with milliseconds, so that the moment of the first sending and
        // that of the last write are clearly apart.
        entry["sent_at"] = QDateTime::currentDateTimeUtc().addSecs(-600).toString(Qt::ISODateWithMs).toStdString();
        // The entry's key was changed above, so the copy saved under the first key has to go, or
        // the store would hold the same bill twice.
        Prefs::getInstance().remove(kKey);
        LostBills::put(entry);
        // The loop takes no handler off the server again. The only case that serves a bill list
        // stands last, so the case that relies on there being none runs before it.
        c.serve(server, entry);
        // Requests of the case before must not be counted in the check of asked below.
        server.clearRequests();

        BM bm;
        bm.typeId = 4;
        bm.readLostCache();
        EXPECT_TRUE(bm.lostCache.isEmpty()) << "not offered before the server was asked";
        ASSERT_TRUE(bm.hasSentLostBills());
        // Runs the event loop until the check is finished. The result says whether there is now
        // something to offer and must agree with lostCacheOffered().
        EXPECT_EQ(QCoro::waitFor(bm.checkSentLostBills()), c.offered);
        EXPECT_EQ(bm.lostCacheOffered(), c.offered);
        const auto asked = server.requestsTo(QStringLiteral("bill/info"));
        // At least one, not exactly one, because a server that rejects the key may be asked again
        // in another way. The first request must be the one by key.
        ASSERT_GE(asked.size(), 1);
        EXPECT_EQ(asked[0].query.queryItemValue("client_key"), QStringLiteral("KEY"));
        // A bill found on the server is removed from the store; one that is offered stays there
        // until it is saved or discarded.
        EXPECT_EQ(LostBills::read().size(), c.offered ? 1 : 0);
        if (!c.offered)
            continue;
        ASSERT_TRUE(bm.restoreBillLostCache());
        EXPECT_EQ(bm.clientKey(), QStringLiteral("KEY"));
        bm.saveBillLostCache();
        // A clear "no such bill" settles the earlier save, so the mark is gone from the next
        // autosave. Without a clear answer the mark must stay, or the next start would offer the
        // bill without asking.
        EXPECT_EQ(LostBills::sentOf(onlyEntry()), c.stillSent);
        // A save still unsettled keeps the moment it first went out.
        EXPECT_EQ(onlyEntry().contains("sent_at"), c.stillSent);
        if (c.stillSent)
            EXPECT_EQ(onlyEntry()["sent_at"], entry["sent_at"]);
    }
}

// The entry is put straight into lostCache, past the store and its checks. The bill is given
// values beforehand, so the test can tell a field that keeps its value from one that is reset.
TEST_F(BmCacheTest, AMalformedCacheRestoresWhatCanBeRead)
{
    BM bm;
    bm.typeId = 4;
    bm.code = QStringLiteral("原");
    bm.owner.id = 5;
    bm.setWarehouse(whse(1, QStringLiteral("主仓")));
    bm.setWarehouseEx(whse(2, QStringLiteral("二仓")));
    bm.lostCache << Json::parse(R"({
        "client_key": "K", "type_id": 4,
        "bill": {"type_id": 4, "code": 5, "id": "9", "comment": "留", "max_autoId": -2, "date": "某天",
                 "owner_id": null, "sum_total": "100"},
        "customer": 7,
        "warehouse": "主仓",
        "warehouse_ex": {},
        "cash": [1],
        "expenses": {"sum_money": "8", "item_list": [3, {"code": "600101", "money": 8, "type": "0"}]},
        "goods": [5, {"name": "G", "auto_id": "x", "item_list": [{"qty": "3"}, null, {"qty": 2, "auto_id": -5,
                  "spec_id": "10", "batchs": [{"qty": 2, "code": 1, "prod_date": 3}]}]}],
        "image_files": [{"source": 9, "file_key": "", "select": false},
                        {"source": 1, "path": "a.jpg", "file_key": "a.jpg", "bytes": [1, 300], "select": false},
                        {"source": 1, "path": "b.jpg", "file_key": "b.jpg", "bytes": null, "ex_name": null,
                         "select": true}]
    })");

    EXPECT_TRUE(bm.restoreBillLostCache());
    EXPECT_EQ(bm.comment, QStringLiteral("留"));
    // A number where text is expected leaves the old code in place. The owner id behaves
    // differently: an explicit null clears the 5 set before.
    EXPECT_EQ(bm.code, QStringLiteral("原"));
    EXPECT_EQ(bm.id, 0);
    // The entry says -2, and the goods line without a usable id then takes -3, which moves the
    // counter on.
    EXPECT_EQ(bm.maxAutoId, -3);
    EXPECT_FALSE(bm.owner.id.has_value());
    // An unreadable date falls back to the current time. The comparison is exact, so it relies on
    // TimeUtils::now() giving the same moment for both calls.
    EXPECT_EQ(bm.billDate, TimeUtils::now());
    EXPECT_DOUBLE_EQ(bm.sumTotal, 0);
    // Neither a text nor an empty object counts as a warehouse, so both warehouses set before the
    // restore stay.
    EXPECT_EQ(bm.warehouse().id, 1);
    EXPECT_EQ(bm.warehouseEx().id, 2);
    EXPECT_FALSE(bm.customer.id.has_value());
    EXPECT_DOUBLE_EQ(bm.expenses().sumMoney, 0);
    ASSERT_EQ(bm.expenses().itemList.size(), 1);
    EXPECT_EQ(bm.expenses().itemList.first()->type, 0);
    EXPECT_DOUBLE_EQ(bm.expenses().itemList.first()->money, 8);
    // The 8 comes from the expense item: the stored sum was text and reads as 0, but the item's
    // money is a number and still counts in the total.
    EXPECT_DOUBLE_EQ(bm.finalTotal, 8);

    ASSERT_EQ(bm.goodsList.size(), 1);
    const CartGoods &line = *bm.goodsList.first();
    EXPECT_EQ(line.name, QStringLiteral("G"));
    EXPECT_EQ(line.autoId, -3); // no id of its own: the bill's next one
    // Three list elements, of which the null is skipped. The first has no id and gets -1 although
    // the bill's counter stands at -3, so SKU lines are not numbered by that counter.
    ASSERT_EQ(line.itemList.size(), 2);
    EXPECT_EQ(line.itemList[0]->autoId, -1);
    // The quantity "3" is text and reads as 0; it is not converted.
    EXPECT_DOUBLE_EQ(line.itemList[0]->qty, 0);
    EXPECT_EQ(line.itemList[1]->autoId, -5);
    EXPECT_EQ(line.itemList[1]->skuId(0), 0);
    ASSERT_EQ(line.itemList[1]->batchs.size(), 1);
    EXPECT_DOUBLE_EQ(line.itemList[1]->qty, 2);
    EXPECT_FALSE(line.itemList[1]->batchs.first()->prodDate.has_value());

    // One of three is left. The first has source 9, and the second lists 300 among its bytes, more
    // than the 255 a byte can hold. Null bytes, as in the third, do no harm.
    ASSERT_EQ(bm.imageFiles.size(), 1);
    EXPECT_EQ(bm.imageFiles.first().path, QStringLiteral("b.jpg"));
    EXPECT_EQ(bm.clientKey(), QStringLiteral("K"));
    // Null here, not an empty object, shows that the key was never written.
    EXPECT_EQ(stored(), Json(nullptr)) << "restoring writes nothing";
}

// Fills as much of the bill as possible before clearing it, so that each emptied field had
// something to lose. The stored entry must not change, because closing a form is not the same as
// giving up the bill.
TEST_F(BmCacheTest, ClosingTheFormEmptiesTheBillButKeepsTheStoredCache)
{
    BM bm;
    fillBill(bm, 4);
    bm.saveBillLostCache();
    const Json written = stored();
    const QString key = bm.clientKey();
    // Set only after the save above, since a bill marked as saved is not written to the store.
    bm.isSaved = true;
    bm.oldImageFiles = bm.imageFiles;
    bm.writeOffBills = {TpAcntBillData{}};
    bm.tpAccount = AcntTotalData{};

    bm.clearCache();
    EXPECT_FALSE(bm.isSaved);
    EXPECT_EQ(bm.headJson, Json::object());
    EXPECT_TRUE(bm.goodsList.isEmpty());
    EXPECT_TRUE(bm.imageFiles.isEmpty());
    EXPECT_TRUE(bm.oldImageFiles.isEmpty());
    EXPECT_TRUE(bm.writeOffBills.isEmpty());
    EXPECT_TRUE(bm.cash().itemList.isEmpty());
    EXPECT_TRUE(bm.expenses().itemList.isEmpty());
    EXPECT_FALSE(bm.warehouse().id.has_value());
    EXPECT_FALSE(bm.warehouseEx().id.has_value());
    EXPECT_FALSE(bm.owner.id.has_value());
    EXPECT_FALSE(bm.customer.id.has_value());
    EXPECT_EQ(bm.customer.name, QString());
    EXPECT_EQ(bm.customer.debt, 0.0);
    EXPECT_FALSE(bm.selectAddr.id.has_value());
    EXPECT_FALSE(bm.tpAccount.has_value());
    EXPECT_EQ(bm.maxAutoId, 0);
    EXPECT_EQ(stored(), written);
    // What the screen holds next is another bill, and the closed one may be offered again.
    EXPECT_NE(bm.clientKey(), key);
    BM next;
    next.typeId = 4;
    next.readLostCache();
    // Offered although bm still exists: after clearCache() it no longer holds the key of that
    // entry, so the bill does not count as open.
    EXPECT_EQ(next.lostCache.size(), 1);
}

} // namespace
