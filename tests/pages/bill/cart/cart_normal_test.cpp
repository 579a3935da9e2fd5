/*
 * Checks the CartNormal entry page by driving its widgets and reading the result back from the
 * goods line, the bill and the page. A test prepares the bill bm, the Firm settings and a goods
 * line from line(), calls open(), then taps buttons or answers the input dialog. Widgets are found
 * by object name and visibility, and looked up again after a change because the rows are redrawn.
 * One parameterised suite covers which rows are listed; the single tests cover quantities, prices,
 * price levels and serial numbers.
 */
#include "pages/bill/cart/cart_normal.h"

#include "pages/bill/cart/cart_entry_fixture.h"
#include "pages/bill/cart/cart_select_sku_head.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

namespace {

// findChildren searches the whole tree below the parent and also returns hidden widgets, so
// visibility decides which one counts. A null parent gives null, which lets calls be nested:
// visibleChild(row(1), ...) does not crash while row 1 is absent.
template <class W> W *visibleChild(QWidget *parent, const QString &name)
{
    if (!parent)
        return nullptr;
    for (W *w : parent->findChildren<W *>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

class CartNormalTest : public CartEntryFixture
{
protected:
    // The page is remembered for the lookups below, so a second open() points them at the new
    // page. It works on the goods passed in, and the tests read their results straight from that
    // object.
    CartNormal *open(CartGoods &goods, bool isSecond = false)
    {
        page = show(new CartNormal(isSecond, goods, bm));
        return page;
    }
    QWidget *row(int index) const { return visibleChild<QWidget>(page, QStringLiteral("normalRow%1").arg(index)); }
    // Rows are drawn again after each change; the new ones show once the events have run.
    QtyEditor *rowQty(int index) const
    {
        (void)QTest::qWaitFor([&] { return visibleChild<QtyEditor>(row(index), QStringLiteral("rowQty")) != nullptr; },
                              1000);
        // The wait calls row(index) again at each poll, because the row widget itself may be
        // replaced meanwhile. After one second without an editor the result is null, so a test
        // that expects no editor spends the full second.
        return visibleChild<QtyEditor>(row(index), QStringLiteral("rowQty"));
    }
    // Null after 300 ms means the page shows no group editor; a test expecting that spends the
    // whole wait.
    QtyEditor *groupEditor() const
    {
        (void)QTest::qWaitFor([&] { return visibleChild<QtyEditor>(page, QStringLiteral("groupEditor")) != nullptr; },
                              300);
        return visibleChild<QtyEditor>(page, QStringLiteral("groupEditor"));
    }
    QString headerText(const char *name) const
    {
        auto *label = visibleChild<QLabel>(page, QString::fromLatin1(name));
        // A missing or hidden label yields a text no header has, so the comparison fails with a
        // readable message instead of a null access.
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Types into the row's quantity dialog.
    void typeQty(int index, const QString &text)
    {
        // ASSERT_NE returns from this helper alone, not from the calling test, whose later checks
        // still run when the editor is missing.
        QtyEditor *editor = rowQty(index);
        ASSERT_NE(editor, nullptr);
        tap(editor->textArea());
        answerInput(text);
    }
    GoodsSku *skuOf(CartGoods &goods, qint64 specId, qint64 colorId = 0, qint64 sizeId = 0) const
    {
        // Level 0 is the spec, 1 the size and 2 the colour, while the parameters come as spec,
        // colour, size. An id of 0 stands for a dimension the goods do not have. The result is
        // null when the goods hold no line for the key.
        SkuKey key{{0, specId}, {1, sizeId}, {2, colorId}};
        return goods.findSku(key);
    }

    CartNormal *page = nullptr;
};

struct RowsCase
{
    const char *name;
    int specs, colors, sizes;
    qint64 unitType;
    // The count stated on the goods, which need not match the spec list: SpecCountBeyondList
    // states 3 with a single spec listed.
    qint64 specCount;
    qint64 billType;
    GoodsItemType type;
    // Parallel to rates, one entry per expected row from top to bottom. The row of the second unit
    // has id 0 and rate 0.
    QList<qint64> ids;
    QList<double> rates;
    int chipKey; // the head's one section, -1 for none
};

// GoogleTest finds this function through the namespace of the argument and prints the case name in
// failures, rather than the raw bytes of the struct.
void PrintTo(const RowsCase &c, std::ostream *os)
{
    *os << c.name;
}

class CartNormalRows : public CartNormalTest, public ::testing::WithParamInterface<RowsCase>
{
};

// Builds the goods from the case, opens the page and compares the rows, the chosen ids, the chip
// sections and the group editor. The page and the goods must agree on the item type.
TEST_P(CartNormalRows, RowsAndFirstChoiceFollowTheGoods)
{
    const RowsCase &c = GetParam();
    auto goods = line(c.specs, c.colors, c.sizes);
    goods->unitType = c.unitType;
    goods->specCount = c.specCount;
    goods->dualName = QStringLiteral("箱");
    // Index 1 has to exist, so each case with unit type 3 needs at least two specs.
    if (c.unitType == 3)
        goods->specList[1].unitRate = 12;
    bm.typeId = c.billType;
    open(*goods);

    EXPECT_EQ(page->itemType(), c.type);
    EXPECT_EQ(goods->itemType, c.type);
    QList<qint64> ids;
    QList<double> rates;
    for (const VSelectItem &r : page->rows()) {
        ids << r.id;
        rates << r.unitRate;
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(rates, c.rates);
    // The rows' own dimension is pointed at each row in turn; the others hold the first choice.
    if (c.type != GoodsItemType::SPEC)
        EXPECT_EQ(sku_level::id(page->selectIdMap(), 0), 11);
    if (c.colors > 0 && c.type != GoodsItemType::COLOR)
        EXPECT_EQ(sku_level::id(page->selectIdMap(), 2), 21);
    if (c.sizes > 0 && c.type != GoodsItemType::SIZE)
        EXPECT_EQ(sku_level::id(page->selectIdMap(), 1), 31);
    // The second unit is a row of its own below the spec's row, and takes its name from dualName
    // instead of a spec.
    if (c.unitType == 1) {
        EXPECT_EQ(page->rows().at(1).name, QStringLiteral("箱"));
        EXPECT_EQ(page->rows().at(0).name, QStringLiteral("规格1"));
    }
    for (int key : {0, 1, 2}) {
        SCOPED_TRACE(key);
        // Checks presence and absence at once: the section must be there exactly when its key is
        // chipKey. With -1 no key matches, so all three sections must be missing.
        EXPECT_EQ(visibleChild<QWidget>(page->head(), QStringLiteral("skuHeadChips%1").arg(key)) != nullptr,
                  key == c.chipKey);
    }
    // A packaging shows its rate and unit instead of its stock.
    if (c.unitType == 3 && c.ids.size() > 1) {
        QLabel *rate = nullptr;
        // The label is fetched inside the wait, as the row may still be drawing; the assert then
        // stops the test before a null label is read.
        EXPECT_EVENTUALLY((rate = visibleChild<QLabel>(row(1), QStringLiteral("rowStock"))));
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(rate->text(), QStringLiteral("12个"));
    }
    // One row has no group editor, only the "数量" header.
    EXPECT_EQ(groupEditor() == nullptr, c.ids.size() < 2);
}

// With one spec the rows are the sizes, or the colours when there are no sizes; with several specs
// they are the specs. A stated count of 3 also gives spec rows, although one spec is listed, so
// its colours move to the chips. Packagings depend on the bill type: type 10 lists 11 alone, type
// 4 lists 11 and 12 with rates 1 and 12.
INSTANTIATE_TEST_SUITE_P(
    Goods, CartNormalRows,
    ::testing::Values(
        RowsCase{"OneSpecThreeColours", 1, 3, 0, 0, 0, 4, GoodsItemType::COLOR, {21, 22, 23}, {1, 1, 1}, -1},
        RowsCase{
            "OneSpecTwoColoursFourSizes", 1, 2, 4, 0, 0, 4, GoodsItemType::SIZE, {31, 32, 33, 34}, {1, 1, 1, 1}, 2},
        RowsCase{"ThreeSpecsTwoColours", 3, 2, 0, 0, 0, 4, GoodsItemType::SPEC, {11, 12, 13}, {1, 1, 1}, 2},
        RowsCase{"PlainSpec", 1, 0, 0, 0, 0, 4, GoodsItemType::SPEC, {11}, {1}, -1},
        RowsCase{"SecondUnit", 1, 0, 0, 1, 0, 4, GoodsItemType::SPEC, {11, 0}, {1, 0}, -1},
        RowsCase{"PackagingsOnStockTake", 2, 0, 0, 3, 0, 10, GoodsItemType::SPEC, {11}, {1}, -1},
        RowsCase{"PackagingsOnSale", 2, 0, 0, 3, 0, 4, GoodsItemType::SPEC, {11, 12}, {1, 12}, -1},
        RowsCase{"SpecCountBeyondList", 1, 2, 0, 0, 3, 4, GoodsItemType::SPEC, {11}, {1}, 2}),
    [](const ::testing::TestParamInfo<RowsCase> &info) { return std::string(info.param.name); });

TEST_F(CartNormalTest, PlusAddsTheSkuLineAndZeroRemovesTheGoodsLine)
{
    bm.typeId = 4;
    auto goods = line(2);
    open(*goods);
    // Row 1 is spec 12, since rows count from 0 and spec ids from 11.
    tap(rowQty(1)->plusButton());
    ASSERT_NE(skuOf(*goods, 12), nullptr);
    EXPECT_EQ(skuOf(*goods, 12)->qty, 1);
    EXPECT_EQ(goods->qty, 1);
    // The editor may be gone between two polls while the row is redrawn, so each poll looks it up
    // again and reads a missing one as empty text.
    EXPECT_EVENTUALLY_EQ(rowQty(1) ? rowQty(1)->shownText() : QString(), QStringLiteral("1"));

    // Typing 0 removes the SKU line. As it was the last one, itemList is empty and the goods leave
    // the bill as well.
    typeQty(1, QStringLiteral("0"));
    EXPECT_EQ(skuOf(*goods, 12), nullptr);
    EXPECT_TRUE(goods->itemList.isEmpty());
    EXPECT_FALSE(bm.goodsList.contains(goods));
}

TEST_F(CartNormalTest, GroupMinusLowersRowsAboveZeroAndRemovesThoseReachingIt)
{
    bm.typeId = 4;
    auto goods = line(3);
    open(*goods);
    typeQty(0, QStringLiteral("3"));
    typeQty(2, QStringLiteral("1"));
    ASSERT_NE(groupEditor(), nullptr);
    EXPECT_TRUE(groupEditor()->minusButton()->isVisible());
    // The rows hold 3, 0 and 1. One step down gives 2 for spec 11, leaves spec 12 without a line
    // instead of going to -1, and removes spec 13 as it reaches 0.
    tap(groupEditor()->minusButton());

    ASSERT_NE(skuOf(*goods, 11), nullptr);
    EXPECT_EQ(skuOf(*goods, 11)->qty, 2);
    EXPECT_EQ(skuOf(*goods, 12), nullptr);
    EXPECT_EQ(skuOf(*goods, 13), nullptr);
    EXPECT_EQ(goods->itemList.size(), 1);

    // Typing on the group editor sets every row.
    tap(groupEditor()->textArea());
    answerInput(QStringLiteral("5"));
    for (qint64 id : {11, 12, 13}) {
        SCOPED_TRACE(id);
        ASSERT_NE(skuOf(*goods, id), nullptr);
        EXPECT_EQ(skuOf(*goods, id)->qty, 5);
    }
}

TEST_F(CartNormalTest, ExchangeInRowsCountBelowZero)
{
    bm.typeId = 4;
    auto goods = line(2);
    // State 2 is set before the page opens, so the headers and the missing group editor already
    // reflect it.
    goods->setCartState(2);
    open(*goods);
    EXPECT_EQ(headerText("priceHeader"), QStringLiteral("换入价"));
    EXPECT_EQ(headerText("qtyHeader"), QStringLiteral("换入数量\n（负数代表入库）"));
    EXPECT_EQ(groupEditor(), nullptr);

    // Plus raises the amount exchanged in, which is stored negated: one tap from nothing gives -1,
    // and typing 3 gives -3. The sign is applied by the page, not typed by the user.
    tap(rowQty(0)->plusButton());
    ASSERT_NE(skuOf(*goods, 11), nullptr);
    EXPECT_EQ(skuOf(*goods, 11)->qty, -1);
    EXPECT_EQ(skuOf(*goods, 11)->cartState, 2);

    typeQty(0, QStringLiteral("3"));
    EXPECT_EQ(skuOf(*goods, 11)->qty, -3);
    // Typed on a row that held nothing, the count is stored negative too.
    typeQty(1, QStringLiteral("2"));
    ASSERT_NE(skuOf(*goods, 12), nullptr);
    EXPECT_EQ(skuOf(*goods, 12)->qty, -2);
}

TEST_F(CartNormalTest, StockTakeKeepsACountedZeroUntilTheTextIsCleared)
{
    bm.typeId = 10;
    auto goods = line(1);
    // The stock entry carries the full key 11/0/0 of the row, so that the difference can be worked
    // out against 4.
    BillGoodsDataStock stock;
    stock.specId = 11;
    stock.colorId = 0;
    stock.sizeId = 0;
    stock.qty = 4;
    goods->stockList = {stock};
    open(*goods);
    EXPECT_EQ(headerText("priceHeader"), QStringLiteral("盘盈盘亏"));

    // On a stock take 0 is a counted result and not an empty row, so the SKU line stays. Counting
    // 0 against a stock of 4 shows a loss of 4.
    typeQty(0, QStringLiteral("0"));
    ASSERT_NE(skuOf(*goods, 11), nullptr);
    EXPECT_EQ(skuOf(*goods, 11)->qty, 0);
    EXPECT_EVENTUALLY_EQ(rowQty(0) ? rowQty(0)->shownText() : QString(), QStringLiteral("0"));
    auto *diff = visibleChild<SuperRichText>(row(0), QStringLiteral("rowDiff"));
    ASSERT_NE(diff, nullptr);
    EXPECT_EQ(diff->plainText(), QStringLiteral("亏：4"));

    // Clearing the text means not counted, and this is what removes the line.
    typeQty(0, QString());
    EXPECT_EQ(skuOf(*goods, 11), nullptr);
}

// Clearing the secondary unit keeps the default variant's line and its main quantity.
TEST_F(CartNormalTest, ClearingTheSecondUnitKeepsTheSkuLine)
{
    bm.typeId = 4;
    auto goods = line(1);
    goods->unitType = 1;
    goods->dualName = QStringLiteral("箱");
    open(*goods);
    typeQty(0, QStringLiteral("2"));
    // Row 1 has no SKU of its own. Its 3 goes into dualQty of the line for spec 11, beside the
    // main quantity 2 from row 0.
    typeQty(1, QStringLiteral("3"));
    ASSERT_NE(skuOf(*goods, 11), nullptr);
    EXPECT_EQ(skuOf(*goods, 11)->qty, 2);
    EXPECT_EQ(skuOf(*goods, 11)->dualQty, 3);
    EXPECT_EQ(skuOf(*goods, 11)->skuName(0), QStringLiteral("规格1"));

    typeQty(1, QStringLiteral("0"));
    ASSERT_NE(skuOf(*goods, 11), nullptr);
    EXPECT_EQ(skuOf(*goods, 11)->qty, 2);
    EXPECT_EQ(skuOf(*goods, 11)->dualQty, 0);
    EXPECT_EQ(page->rows().at(0).qty, 2);
    EXPECT_EQ(page->rows().at(1).qty, 0);
}

// Each case sets the bill type and two rights, then taps the price. The right to modify sale
// prices blocks type 4 but not type 5, and a purchase price the user may not see opens as an empty
// field instead of showing 10.
TEST_F(CartNormalTest, PriceEntryFollowsRightsAndMasking)
{
    struct Case
    {
        const char *name;
        qint64 type;
        bool viewCost;
        bool modifySale;
        bool opens;
        QString start;
        QString toast;
    };
    const Case cases[] = {
        {"masked purchase price opens empty", 1, false, true, true, QString(), QString()},
        {"visible purchase price", 1, true, true, true, QStringLiteral("10"), QString()},
        {"sale without the right", 4, true, false, false, QString(), QStringLiteral("你没有权限修改单价！")},
        {"sales return without the right", 5, true, false, true, QStringLiteral("10"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bm.typeId = c.type;
        Firm::data.viewCostPrice = c.viewCost;
        Firm::data.modifySalePrice = c.modifySale;
        bm.goodsList.clear();
        auto goods = line(1);
        // Each case needs a page built under its own rights. The pointer is nulled with the
        // delete, so it does not dangle until the next open().
        delete host;
        host = nullptr;
        open(*goods);
        // Cleared after opening, so that a toast found below comes from the tap.
        ui->toasts.clear();
        auto *price = visibleChild<ExIconButton>(row(0), QStringLiteral("rowPrice"));
        ASSERT_NE(price, nullptr);
        tap(price);
        QApplication::processEvents();
        if (!c.opens) {
            EXPECT_EQ(inputField(), nullptr);
            ASSERT_FALSE(ui->toasts.isEmpty());
            EXPECT_EQ(ui->toasts.last().message, c.toast);
            continue;
        }
        EXPECT_EVENTUALLY(inputField() != nullptr);
        ASSERT_NE(inputField(), nullptr);
        EXPECT_EQ(inputTitle()->text(), QStringLiteral("输入 规格1 单价"));
        EXPECT_EQ(inputField()->text(), c.start);
        answerInput(QStringLiteral("12.5"));
        // 12.5 is exact in binary, so plain equality is enough. The price is stored on the spec,
        // not just shown in the row.
        EXPECT_EQ(goods->specList.first().price, 12.5);
    }
}

TEST_F(CartNormalTest, PriceLevelMenuTakesTheTrackedPricesOfTheLevel)
{
    bm.typeId = 4;
    bm.customer.id = 7;
    bm.setWarehouse(whse(1, QStringLiteral("总仓")));
    const auto level = [](qint64 id, const char *name, const char *type) {
        PriceLevelData l;
        l.firmId = 88;
        l.id = id;
        l.name = QString::fromUtf8(name);
        l.sys = false;
        l.type = QString::fromUtf8(type);
        return l;
    };
    // The level of type "P" stands between the two of type "S", so the menu check shows that it is
    // filtered out by type and the others keep their order.
    Firm::priceLevelList = {level(1, "零售价", "S"), level(3, "进价", "P"), level(2, "批发价", "S")};
    server.onJson("GET", "base/price/track",
                  Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json::array({Json{{"specId", 11}, {"price", 8.5}}})}});
    auto goods = line(1);
    goods->levelId = 1;
    open(*goods);
    auto *menu = visibleChild<MenuButton>(page, QStringLiteral("priceHeader"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->items(), (QStringList{QStringLiteral("零售价"), QStringLiteral("批发价")}));
    EXPECT_EQ(menu->label(), QStringLiteral("零售价"));
    tap(menu);
    QWidget *entry = nullptr;
    // The entry is searched among all widgets of the application, as it need not be a child of the
    // page. The cast gives both returns the same type, which the lambda's deduced return type
    // requires.
    EXPECT_EVENTUALLY((entry = [] {
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == QStringLiteral("menuEntry") && w->isVisible() &&
                w->property("text").toString() == QStringLiteral("批发价"))
                return w;
        return static_cast<QWidget *>(nullptr);
    }()));
    ASSERT_NE(entry, nullptr);
    tap(entry);
    // The price changes once the server's answer is in, hence the wait. One request with level 2
    // shows that the newly picked level is asked for, not the old level 1.
    EXPECT_EVENTUALLY_EQ(page->rows().first().price, 8.5);
    EXPECT_EQ(goods->levelId, 2);
    const auto sent = server.requestsTo(QStringLiteral("base/price/track"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().query.queryItemValue(QStringLiteral("tp_level_id")), QStringLiteral("2"));
}

TEST_F(CartNormalTest, FixedPriceTypesShowNoEditIcon)
{
    // For these bill types a tap on the price must open no input at all.
    for (qint64 type : {8, 9, 19}) {
        SCOPED_TRACE(type);
        bm.typeId = type;
        bm.goodsList.clear();
        auto goods = line(1);
        delete host;
        host = nullptr;
        open(*goods);
        auto *price = visibleChild<ExIconButton>(row(0), QStringLiteral("rowPrice"));
        ASSERT_NE(price, nullptr);
        tap(price);
        QApplication::processEvents();
        EXPECT_EQ(inputField(), nullptr);
    }
}

TEST_F(CartNormalTest, SerialNumbersNeedAWarehouseAndSetTheQuantity)
{
    bm.typeId = 4;
    auto goods = line(1);
    goods->snState = true;
    open(*goods);
    auto *box = visibleChild<QWidget>(row(0), QStringLiteral("snBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(visibleChild<QLabel>(box, QStringLiteral("snText"))->text(), QStringLiteral("录入序列号"));
    EXPECT_EQ(rowQty(0), nullptr);
    // Without a warehouse the tap ends in a toast and no input page opens. The same box works once
    // the warehouse is set.
    tap(box);
    QApplication::processEvents();
    ASSERT_FALSE(ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("必须先选择仓库"));
    EXPECT_EQ(findShown<CartSnInputPage>(), nullptr);

    bm.setWarehouse(whse(1, QStringLiteral("总仓")));
    server.onJson("GET", "report/stock/goods_sn",
                  Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json::array({"SN1", "SN2"})}});
    tap(box);
    EXPECT_EVENTUALLY(findShown<CartSnInputPage>() != nullptr);
    auto *input = findShown<TextEditor>();
    ASSERT_NE(input, nullptr);
    // Return enters one code at a time. The quantity is never typed: it is 2 because two serial
    // numbers were entered.
    for (const char *code : {"SN1", "SN2"}) {
        QTest::keyClicks(input->field(), QString::fromLatin1(code));
        QTest::keyClick(input->field(), Qt::Key_Return);
        QApplication::processEvents();
    }
    auto *close = visibleChild<ExIconButton>(findShown<CartSnInputPage>(), QStringLiteral("snClose"));
    ASSERT_NE(close, nullptr);
    tap(close);
    EXPECT_EVENTUALLY(skuOf(*goods, 11) != nullptr);
    ASSERT_NE(skuOf(*goods, 11), nullptr);
    EXPECT_EQ(skuOf(*goods, 11)->qty, 2);
    EXPECT_EQ(skuOf(*goods, 11)->snList, (QStringList{QStringLiteral("SN1"), QStringLiteral("SN2")}));
}

TEST_F(CartNormalTest, Shot)
{
    bm.typeId = 4;
    Firm::data.modifySalePrice = true;
    auto goods = line(3, 2);
    BillGoodsDataStock stock;
    // With three specs the rows are specs, so row 1 is spec 12 with the first colour, 21, chosen.
    // The stock entry has to match that combination to appear there.
    stock.specId = 12;
    stock.colorId = 21;
    stock.sizeId = 0;
    stock.qty = 8;
    goods->stockList = {stock};
    open(*goods);
    typeQty(1, QStringLiteral("2"));
    QLabel *stockLine = nullptr;
    EXPECT_EVENTUALLY((stockLine = visibleChild<QLabel>(row(1), QStringLiteral("rowStock"))));
    ASSERT_NE(stockLine, nullptr);
    // The row still shows 8 after 2 was typed, so the stock shown is not reduced by the entered
    // quantity.
    EXPECT_EQ(stockLine->text(), QStringLiteral("库存：8"));
    saveShot(*host, QStringLiteral("cart_normal"));
}

} // namespace
