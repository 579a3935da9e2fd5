/*
 * Checks what happens to a bill just before it is saved and when a cart hands its lines over. The
 * first suite builds a bill per case, queues the user's answers, runs mobileCheckData and compares
 * the result with the tips, questions and toasts shown. The other two fill a CartModel and call
 * saveToBill, one to see which lines reach the bill, the other to see how a finished product is
 * priced from its raw materials. The three suites are driven by tables, so a new situation is
 * normally a new table entry.
 */
#include "bill_fixture.h"

#include "model/bill/cart_model.h"

#include <algorithm>
#include <functional>

namespace {

// A SKU line of goods "G<goods id>" coded "C<goods id>", variant "S", size "L", colour "红".
GoodsSku &addSku(BM &bm, qint64 goodsId, double qty, double cartPrice, qint64 state = 0)
{
    // Reuses the line of these goods if the bill has one, so two calls with the same id give one
    // goods line with two SKU lines.
    CartGoods *line = nullptr;
    for (const auto &g : bm.goodsList) {
        if (g->id == goodsId)
            line = g.get();
    }
    if (!line) {
        auto goods = std::make_shared<CartGoods>(&bm);
        goods->id = goodsId;
        goods->name = QStringLiteral("G%1").arg(goodsId);
        goods->code = QStringLiteral("C%1").arg(goodsId);
        bm.goodsList.append(goods);
        line = goods.get();
    }
    auto sku = std::make_shared<GoodsSku>(line);
    sku->skuIds = {{0, 10}, {1, 20}, {2, 30}};
    sku->skuNames = {{0, QStringLiteral("S")}, {1, QStringLiteral("L")}, {2, QStringLiteral("红")}};
    sku->cartState = state;
    sku->price = cartPrice;
    sku->cartPrice = cartPrice;
    sku->qty = qty;
    line->itemList.append(sku);
    return *sku;
}

// The failure is recorded without ending the test, and the first line is returned because a
// reference needs a target. The bill must therefore have at least one line.
CartGoods &lineOf(BM &bm, qint64 goodsId)
{
    for (const auto &g : bm.goodsList) {
        if (g->id == goodsId)
            return *g;
    }
    ADD_FAILURE() << "no line " << goodsId;
    return *bm.goodsList.first();
}

// Must stay above kChecks: the table uses it during its own initialization, and within a file such
// objects are initialized from top to bottom.
const QString kZeroTail = QStringLiteral("\n单价为 0，你可以放弃后点击单价进行修改，确定以 0 单价处理吗？");

struct CheckCase
{
    const char *name;
    qint64 type;
    std::function<void(BM &)> build;
    QList<bool> answers; // confirmations, in order
    bool result;
    QStringList tips;
    QStringList confirms;
    QString toast; // the last toast when not the checking one
};

void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

class MobileCheckTest : public BillFixture, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(MobileCheckTest, ChecksTheBillBeforeSaving)
{
    const CheckCase &c = GetParam();
    BM bm;
    bm.typeId = c.type;
    c.build(bm);
    // Queued before the check, which consumes them one by one as it asks its questions.
    for (bool a : c.answers)
        ui->answerConfirm(a);
    // The builders write to the SKU fields directly, so the totals are brought up to date first.
    // Otherwise the comparison at the end would start from stale figures.
    bm.refreshTotal();
    const double total = bm.cartTotal;
    const qsizetype lines = bm.goodsList.size();

    EXPECT_EQ(QCoro::waitFor(bm.mobileCheckData()), c.result);
    EXPECT_EQ(ui->tips, c.tips);
    EXPECT_EQ(ui->confirms, c.confirms);
    ASSERT_FALSE(ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.first().message, QStringLiteral("正在检查单据数据..."));
    EXPECT_EQ(ui->toasts.first().durationMs, 100000);
    // An empty expectation means that no further toast followed, so the last one is still the
    // checking message.
    EXPECT_EQ(ui->toasts.last().message, c.toast.isEmpty() ? QStringLiteral("正在检查单据数据...") : c.toast);
    // The check only reads the bill.
    EXPECT_EQ(bm.goodsList.size(), lines);
    EXPECT_EQ(bm.cartTotal, total);
}

const CheckCase kChecks[] = {
    {"SaleWithoutQuantityNamesTheSkuLine",
     4,
     [](BM &bm) {
         addSku(bm, 1, 1, 5);
         // Goods 2 and 3 both lack a quantity, but just G2 is named: the check stops at the first
         // one it finds.
         addSku(bm, 2, 0, 5);
         addSku(bm, 3, 0, 5);
     },
     {},
     false,
     {QStringLiteral("G2/S/红L没有输入数量")},
     {},
     {}},
    {"SecondaryQuantityIsAQuantity", 4, [](BM &bm) { addSku(bm, 1, 0, 5).dualQty = 2; }, {}, true, {}, {}, {}},
    {"StockTakeWithoutQuantityPasses", 10, [](BM &bm) { addSku(bm, 1, 0, 5); }, {}, true, {}, {}, {}},
    {"CostAdjustmentWithoutQuantityPasses", 12, [](BM &bm) { addSku(bm, 1, 0, 5); }, {}, true, {}, {}, {}},
    {"CostAdjustmentRefusesAZeroPrice",
     12,
     [](BM &bm) { addSku(bm, 1, 2, 0); },
     {},
     false,
     {},
     {},
     QStringLiteral("成本调整单调整的价格不能为零")},
    {"SerialCountMustMatchTheQuantity",
     1,
     [](BM &bm) {
         // One serial number for a quantity of 2.
         addSku(bm, 1, 2, 5).snList = {QStringLiteral("A1")};
         lineOf(bm, 1).snState = true;
     },
     {},
     false,
     {QStringLiteral("G1 序列号个数和货品数量不一致，输入序列号调整")},
     {},
     {}},
    {"SerialNumbersMustDiffer",
     1,
     [](BM &bm) {
         // Two serial numbers for a quantity of 2, so the count is right and the duplicate is what
         // gets reported.
         addSku(bm, 1, 2, 5).snList = {QStringLiteral("A1"), QStringLiteral("A1")};
         lineOf(bm, 1).snState = true;
     },
     {},
     false,
     {QStringLiteral("G1 存在重复的序列号，请修改调整")},
     {},
     {}},
    {"PurchaseOrderSkipsSerialNumbers",
     3,
     [](BM &bm) {
         // Serial numbers are switched on and none is entered. On type 1 a wrong count is refused,
         // on type 3 it is let through.
         addSku(bm, 1, 2, 5);
         lineOf(bm, 1).snState = true;
     },
     {},
     true,
     {},
     {},
     {}},
    {"BelowCostDeclinedStops",
     4,
     [](BM &bm) {
         GoodsSku &s = addSku(bm, 1, 2, 8.5);
         // The cost is scaled by the unit rate: 5 × 2 = 10 lies above the price of 8.5, whereas 5
         // alone would not lead to a question.
         s.billCostPrice = 5;
         s.unitRate = 2;
     },
     {false},
     false,
     {},
     {QStringLiteral("G1/S 售价 8.5，低于成本价，确认继续吗？")},
     {}},
    {"BelowCostConfirmedGoesOn",
     4,
     [](BM &bm) {
         addSku(bm, 1, 2, 8.5).billCostPrice = 9;
         // Adds a second question. The below-cost question for goods 1 comes first and the
         // zero-price question for goods 2 follows, so two answers are queued.
         addSku(bm, 2, 2, 0);
     },
     {true, true},
     true,
     {},
     {QStringLiteral("G1/S 售价 8.5，低于成本价，确认继续吗？"), QStringLiteral("C2G2/S/红L") + kZeroTail},
     {}},
    {"GiftAtZeroIsNeitherZeroPricedNorBelowCost",
     4,
     [](BM &bm) {
         addSku(bm, 1, 2, 5);
         // The last argument makes this SKU line a gift. With price 0 and cost 9 it would
         // otherwise raise questions, but gifts are left out of both checks.
         addSku(bm, 1, 2, 0, 1).billCostPrice = 9;
     },
     {},
     true,
     {},
     {},
     {}},
    {"PurchaseBelowCostIsNotAsked", 1, [](BM &bm) { addSku(bm, 1, 2, 1).billCostPrice = 9; }, {}, true, {}, {}, {}},
    {"ZeroPriceDeclined",
     4,
     [](BM &bm) { addSku(bm, 1, 2, 0); },
     {false},
     false,
     {},
     {QStringLiteral("C1G1/S/红L") + kZeroTail},
     {}},
    {"ZeroPriceWithoutUnitRateIsNotAsked", 4, [](BM &bm) { addSku(bm, 1, 2, 0).unitRate = 0; }, {}, true, {}, {}, {}},
    {"ZeroPriceIsFineOnType19", 19, [](BM &bm) { addSku(bm, 1, 2, 0); }, {}, true, {}, {}, {}},
    {"TenZeroPricesListedWithoutCount",
     4,
     [](BM &bm) {
         for (qint64 i = 1; i <= 10; ++i)
             addSku(bm, i, 1, 0);
     },
     {true},
     true,
     {},
     {[] {
         QStringList notes;
         // The placeholder %1 occurs twice and one arg() call fills both, so 3 gives C3G3/S/红L.
         for (int i = 1; i <= 10; ++i)
             notes << QStringLiteral("C%1G%1/S/红L").arg(i);
         return notes.join(QStringLiteral(",")) + kZeroTail;
     }()},
     {}},
    {"ElevenZeroPricesListTenAndCount",
     4,
     [](BM &bm) {
         // One more than the list shows. Ten names are written out, and the suffix gives the full
         // count of 11, not the one left over.
         for (qint64 i = 1; i <= 11; ++i)
             addSku(bm, i, 1, 0);
     },
     {true},
     true,
     {},
     {[] {
         QStringList notes;
         for (int i = 1; i <= 10; ++i)
             notes << QStringLiteral("C%1G%1/S/红L").arg(i);
         return notes.join(QStringLiteral(",")) + QStringLiteral("等11个") + kZeroTail;
     }()},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Bills, MobileCheckTest, ::testing::ValuesIn(kChecks),
                         [](const auto &info) { return std::string(info.param.name); });

// A cart line of the goods with one SKU line per quantity (variants 10, 11, ...) at `price`.
std::shared_ptr<CartGoods> cartLine(BM &bm, qint64 goodsId, bool expand, QList<double> qtys, double price = 5)
{
    auto line = std::make_shared<CartGoods>(&bm);
    line->id = goodsId;
    line->name = QStringLiteral("G%1").arg(goodsId);
    line->expand = expand;
    // Counts up per SKU line so that each has its own variant: quantities {0, 3} give variants 10
    // and 11. An empty list gives a goods line without SKU lines.
    qint64 spec = 10;
    for (double q : qtys) {
        auto sku = std::make_shared<GoodsSku>(line.get());
        sku->skuIds = {{0, spec++}, {1, 0}, {2, 0}};
        sku->price = price;
        sku->cartPrice = price;
        sku->setQty(q);
        line->itemList.append(sku);
    }
    return line;
}

QList<qint64> billGoodsIds(const BM &bm)
{
    QList<qint64> ids;
    for (const auto &g : bm.goodsList)
        ids << g->id.value_or(0);
    // Sorted because these tests are about which lines arrive, not about their order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

struct HandOverCase
{
    const char *name;
    qint64 type;
    QList<qint64> handedOver;
};

void PrintTo(const HandOverCase &c, std::ostream *os)
{
    *os << c.name;
}

class CartHandOverTest : public BillFixture, public ::testing::WithParamInterface<HandOverCase>
{
};

TEST_P(CartHandOverTest, HandsOverLinesWithSkuLinesAndQuantities)
{
    BM bm;
    bm.typeId = GetParam().type;
    CartModel cart(&bm, false);
    cart.goodsList = {cartLine(bm, 1, false, {0, 0}), cartLine(bm, 2, false, {}), cartLine(bm, 3, false, {0, 3})};
    cart.saveToBill();
    EXPECT_EQ(billGoodsIds(bm), GetParam().handedOver);
    ASSERT_EQ(ui->toasts.size(), 1);
    EXPECT_EQ(ui->toasts[0].message, QStringLiteral("正在保存货品信息..."));
    // The saving toast must be taken down again by the hand-over itself.
    EXPECT_EQ(ui->toastsDismissed, 1);
}

const HandOverCase kHandOvers[] = {
    {"StockTakeTakesZeroQuantities", 10, {1, 3}},
    {"SaleTakesOnlyLinesWithAQuantity", 4, {3}},
};

INSTANTIATE_TEST_SUITE_P(Carts, CartHandOverTest, ::testing::ValuesIn(kHandOvers),
                         [](const auto &info) { return std::string(info.param.name); });

struct AssemblyCase
{
    const char *name;
    QList<double> rawTotals;       // deal amounts of the raw-material lines (quantity 1 each)
    QList<QList<double>> finished; // SKU quantities of the finished-goods lines
    double price;                  // of the first finished SKU line afterwards
    double total;
};

void PrintTo(const AssemblyCase &c, std::ostream *os)
{
    *os << c.name;
}

class AssemblyHandOverTest : public BillFixture, public ::testing::WithParamInterface<AssemblyCase>
{
};

TEST_P(AssemblyHandOverTest, OneFinishedSkuLineCostsItsRawMaterials)
{
    const AssemblyCase &c = GetParam();
    BM bm;
    bm.typeId = 11;
    qint64 id = 1;
    // With a quantity of 1 the price is also the amount of the line, so {60, 40} puts raw
    // materials worth 100 into the bill.
    for (double t : c.rawTotals)
        bm.goodsList.append(cartLine(bm, id++, false, {1}, t));
    // Needed before the hand-over, since the finished product is priced from the raw materials'
    // total.
    bm.refreshTotal();
    CartModel cart(&bm, true);
    for (const QList<double> &qtys : c.finished)
        cart.goodsList.append(cartLine(bm, 100 + id++, true, qtys, 3));
    cart.saveToBill();
    const GoodsSku &sku = *cart.goodsList.first()->itemList.first();
    EXPECT_DOUBLE_EQ(sku.price, c.price);
    EXPECT_DOUBLE_EQ(sku.cartPrice, c.price);
    EXPECT_DOUBLE_EQ(sku.cartTotal, c.total);
    // Holds for each case because the finished lines of a case are alike: two lines of 12 give 24.
    EXPECT_DOUBLE_EQ(bm.expandTotal, c.total * c.finished.size());
}

// With one finished SKU line, 100 spread over 4 pieces gives a price of 25. A raw total of 0, a
// second SKU line or a second finished line leaves the price at 3, and 3 × 4 = 12.
const AssemblyCase kAssemblies[] = {
    {"PricedFromTheRawMaterials", {60, 40}, {{4}}, 25, 100},
    {"RawMaterialsOfNothingKeepThePrice", {0}, {{4}}, 3, 12},
    {"SeveralSkuLinesKeepTheirPrices", {60, 40}, {{4, 0}}, 3, 12},
    {"SeveralFinishedLinesKeepTheirPrices", {60, 40}, {{4}, {4}}, 3, 12},
};

INSTANTIATE_TEST_SUITE_P(Assemblies, AssemblyHandOverTest, ::testing::ValuesIn(kAssemblies),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
