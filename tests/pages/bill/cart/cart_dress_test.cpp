/*
 * Drives the colour and size entry page by taps and typed numbers and checks what it shows against
 * the SKU lines it leaves in the goods line. A test builds a line with line(), gives it stock,
 * opens the page on it, enters quantities through the editors of a colour or a size, then reads
 * labels by object name and SKU lines by key. The goods line is shared between test and page, so
 * both see the same entries. Bill type, cart state and stock list are set before the page opens,
 * except where a test changes the state of an open page and redraws it.
 */
#include "pages/bill/cart/cart_dress.h"

#include "pages/bill/cart/cart_entry_fixture.h"
#include "pages/bill/cart/cart_select_sku_head.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "pages/bill/cart/size_list_widget.h"
#include "util/seam_timer.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/route/dialog_registry.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QVariantAnimation>

namespace {

class CartDressTest : public CartEntryFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because it prepares the bill and the firm that the next two lines
        // adjust. Type 4 is the sale that tests get by default; tests on other bills overwrite it
        // before opening the page.
        CartEntryFixture::SetUp();
        Firm::data.tradeId = 1;
        bm.typeId = 4;
    }

    // The page works on the given line itself, not on a copy: tests read entries back from goods
    // and change its state while the page is open. The goods must therefore outlive the page.
    CartDress *open(CartGoods &goods)
    {
        page = show(new CartDress(goods, bm));
        return page;
    }
    // Blocks are addressed by position from 0, in the order of the line's colours, so block(0) is
    // colour 21 and sizeRow(1) in it is size 32.
    SizeListWidget *block(int color) const { return page->colorBlocks().at(color); }
    // Sizes are drawn again after each change: the editor is looked up anew each time.
    QtyEditor *sizeQty(int color, int size) const { return block(color)->sizeEditor(size); }
    // Tapping the number opens the input dialog, and answerInput() replaces its content and
    // confirms. The null check returns from this helper alone, and the calling test goes on after
    // the failure is recorded.
    void typeInto(QtyEditor *editor, const QString &text)
    {
        ASSERT_NE(editor, nullptr);
        tap(editor->textArea());
        answerInput(text);
    }
    void typeSize(int color, int size, const QString &text) { typeInto(sizeQty(color, size), text); }
    QString headText(int color) const
    {
        auto *text = block(color)->head()->findChild<SuperRichText *>(QStringLiteral("sizeListHeadText"));
        return text ? text->plainText() : QStringLiteral("<none>");
    }
    QString stockText(int color, int size) const
    {
        auto *label = shownChild<QLabel>(block(color)->sizeRow(size), QStringLiteral("sizeStock"));
        return label ? label->text() : QStringLiteral("<none>");
    }
    QString diffText(int color, int size) const
    {
        auto *diff = shownChild<SuperRichText>(block(color)->sizeRow(size), QStringLiteral("sizeDiff"));
        return diff ? diff->plainText() : QStringLiteral("<none>");
    }
    // The arguments run spec, colour, size, but in the key level 1 is the size and level 2 the
    // colour. skuOf(goods, 11, 21, 32) thus looks up {0: 11, 1: 32, 2: 21}. Null means that
    // nothing is entered for that combination.
    GoodsSku *skuOf(CartGoods &goods, qint64 specId, qint64 colorId, qint64 sizeId) const
    {
        SkuKey key{{0, specId}, {1, sizeId}, {2, colorId}};
        return goods.findSku(key);
    }
    static BillGoodsDataStock stock(qint64 spec, qint64 color, qint64 size, double qty)
    {
        BillGoodsDataStock s;
        s.specId = spec;
        s.colorId = color;
        s.sizeId = size;
        s.qty = qty;
        return s;
    }
    // Runs a fold or unfold to its end, as its 300 ms would.
    static void endFold(SizeListWidget *b)
    {
        // Moving the animation to its full duration applies the end height at once, so no test
        // waits in real time. Without an animation only the pending events run.
        if (QVariantAnimation *fold = b->foldAnimation())
            fold->setCurrentTime(fold->duration());
        QApplication::processEvents();
    }

    // Belongs to host, whose layout takes the page as a child. It dangles once host is deleted,
    // until the next open().
    CartDress *page = nullptr;
};

struct StartCase
{
    const char *name;
    int colors, sizes;
    // The state expected when the page opens; the test does not set it.
    bool expanded;
};

// GoogleTest finds this overload by the argument's namespace and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const StartCase &c, std::ostream *os)
{
    *os << c.name;
}

class CartDressStart : public CartDressTest, public ::testing::WithParamInterface<StartCase>
{
};

// The number of rows alone does not decide the start state: 4 colours of 10 sizes make 40 rows and
// start open, while 5 colours of 3 make 15 and start folded. With 5 colours, 2 sizes still start
// open.
TEST_P(CartDressStart, ManyColoursOfManySizesStartFolded)
{
    const StartCase &c = GetParam();
    auto goods = line(1, c.colors, c.sizes);
    open(*goods);
    EXPECT_EQ(goods->itemType, GoodsItemType::COLOR);
    // Each size takes 50 and the list 10 more, so 3 sizes give 160.
    EXPECT_EQ(page->sizeListHeight(), c.sizes * 50 + 10);
    // One variant: no chips.
    EXPECT_EQ(page->specChips(), nullptr);
    // The single variant is selected even though there is no chip to choose it with; entries need
    // its id at level 0 of the key.
    EXPECT_EQ(sku_level::id(page->selectIdMap(), 0), 11);
    ASSERT_EQ(page->colorBlocks().size(), c.colors);
    for (int i = 0; i < c.colors; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(block(i)->color().expanded, c.expanded);
        EXPECT_EQ(block(i)->color().sizes.size(), c.sizes);
        EXPECT_EQ(block(i)->body()->height(), c.expanded ? page->sizeListHeight() : SizeListWidget::kFoldedHeight);
        // A folded block may have no editor at all, so the pointer is tested before its
        // visibility. Either case counts as not shown.
        EXPECT_EQ(sizeQty(i, 0) != nullptr && sizeQty(i, 0)->isVisible(), c.expanded);
    }
}

INSTANTIATE_TEST_SUITE_P(Grid, CartDressStart,
                         ::testing::Values(StartCase{"FourColoursTenSizes", 4, 10, true},
                                           StartCase{"FiveColoursThreeSizes", 5, 3, false},
                                           StartCase{"FiveColoursTwoSizes", 5, 2, true}),
                         [](const ::testing::TestParamInfo<StartCase> &info) { return std::string(info.param.name); });

TEST_F(CartDressTest, SizesEnteredGiveTheColourTotalAndHands)
{
    auto goods = line(1, 2, 3);
    // Colour 21 sums 4 + 1 = 5 in its head. The 9 belongs to the other colour and the 50 to spec
    // 12, which is not the selected one, so neither may show up there.
    goods->stockList = {stock(11, 21, 31, 4), stock(11, 21, 32, 1), stock(11, 22, 31, 9), stock(12, 21, 31, 50)};
    open(*goods);
    EXPECT_EQ(headText(0), QStringLiteral("颜色1\n库存：5"));
    EXPECT_EQ(stockText(0, 0), QStringLiteral("库存：4"));

    tap(sizeQty(0, 0)->plusButton());
    typeSize(0, 1, QStringLiteral("2"));
    typeSize(0, 2, QStringLiteral("2"));
    EXPECT_EQ(page->colors().at(0).qty, 5);
    // Hands are the colour total divided by its number of sizes and rounded: (1 + 2 + 2) / 3 =
    // 1.67 gives 2.
    EXPECT_EQ(page->colors().at(0).hands, 2);
    EXPECT_EQ(block(0)->colorEditor()->shownText(), QStringLiteral("5"));
    EXPECT_EQ(goods->qty, 5);
    ASSERT_NE(skuOf(*goods, 11, 21, 32), nullptr);
    EXPECT_EQ(skuOf(*goods, 11, 21, 32)->qty, 2);
    EXPECT_EQ(skuOf(*goods, 11, 21, 32)->skuName(1), QStringLiteral("尺码2"));
    EXPECT_EQ(skuOf(*goods, 11, 21, 32)->skuName(2), QStringLiteral("颜色1"));
    // The other colour is untouched.
    EXPECT_EQ(page->colors().at(1).qty, 0);
    EXPECT_EQ(block(1)->colorEditor()->shownText(), QStringLiteral("录入"));

    // A quantity above the stock is marked on a sale; the sizes within it are not.
    EXPECT_EQ(block(0)->sizeEditor(1)->shownStyle().color, QColor::fromRgba(0xFFFF9800));
    EXPECT_EQ(
        shownChild<QLabel>(block(0)->sizeRow(1), QStringLiteral("sizeStock"))->palette().color(QPalette::WindowText),
        QColor::fromRgba(0xFFFF9800));
    EXPECT_NE(block(0)->sizeEditor(0)->shownStyle().color, QColor::fromRgba(0xFFFF9800));
}

TEST_F(CartDressTest, AQuantityAboveTheStockIsMarkedWhereGoodsLeaveTheStock)
{
    const QColor warn = QColor::fromRgba(0xFFFF9800);
    for (const auto &[type, marked] :
         {std::pair{4, true}, std::pair{6, true}, std::pair{9, true}, std::pair{1, false}, std::pair{5, false}}) {
        SCOPED_TRACE(type);
        bm.typeId = type;
        // Each round needs a fresh bill and page: line() appends to the bill, and show() puts a
        // new window in host without deleting the former one. The pointer is cleared because
        // TearDown() deletes host as well.
        bm.goodsList.clear();
        delete host;
        host = nullptr;
        auto goods = line(1, 1, 2);
        // Size 31 goes one above its stock, 2 against 1. Size 32 lands exactly on it, 5 against 5,
        // and must stay unmarked on each bill type.
        goods->stockList = {stock(11, 21, 31, 1), stock(11, 21, 32, 5)};
        open(*goods);
        typeSize(0, 0, QStringLiteral("2"));
        typeSize(0, 1, QStringLiteral("5"));
        // The label is searched for at each call, since a change draws the size rows again and a
        // kept pointer would be stale.
        const auto stockColor = [this](int size) {
            return shownChild<QLabel>(block(0)->sizeRow(size), QStringLiteral("sizeStock"))
                ->palette()
                .color(QPalette::WindowText);
        };
        EXPECT_EQ(sizeQty(0, 0)->shownStyle().color == warn, marked);
        EXPECT_EQ(stockColor(0) == warn, marked);
        // At the stock it is not above it.
        EXPECT_NE(sizeQty(0, 1)->shownStyle().color, warn);
        EXPECT_NE(stockColor(1), warn);
    }
}

// The editor of a colour shows the total but takes a value per size. With 2 + 2 + 2 it shows 6 and
// its hands are 2; typing 5 raises each size by 5 - 2 = 3, which gives 5 each and a total of 15.
TEST_F(CartDressTest, AValueTypedOnAColourIsAQuantityPerSize)
{
    auto goods = line(1, 1, 3);
    open(*goods);
    for (int i = 0; i < 3; ++i)
        typeSize(0, i, QStringLiteral("2"));
    EXPECT_EQ(block(0)->colorEditor()->shownText(), QStringLiteral("6"));
    typeInto(block(0)->colorEditor(), QStringLiteral("5"));
    EXPECT_EQ(page->colors().at(0).qty, 15);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(skuOf(*goods, 11, 21, 31 + i), nullptr);
        EXPECT_EQ(skuOf(*goods, 11, 21, 31 + i)->qty, 5);
        EXPECT_EQ(sizeQty(0, i)->shownText(), QStringLiteral("5"));
    }
    EXPECT_EQ(goods->qty, 15);
}

// Typing on a colour adds the difference between the typed value and the hands to each size, so
// uneven sizes keep their distance. Sizes 2 and 3 have hands 5 / 2 = 2.5, rounded to 3; typing 5
// adds 2 and gives 4 and 5. On an exchange-in the hands are -2.5, rounded to -3, and the typed 5
// counts as -5; each size moves by -2, from -2 and -3 to -4 and -5.
TEST_F(CartDressTest, HandsRoundHalvesAwayFromZeroAndTypingMovesEverySizeAlike)
{
    struct Case
    {
        const char *name;
        // State 2 is the exchange-in, whose quantities are held as negative numbers although
        // positive ones are typed. State 0 is the ordinary sale.
        qint64 state;
        QList<int> sizes;
        double hands;
        QList<double> afterFive; // every size after 5 is typed on the colour
    };
    const Case cases[] = {
        {"two and three", 0, {2, 3}, 3, {4, 5}},
        {"one, two, two", 0, {1, 2, 2}, 2, {4, 5, 5}},
        {"exchange-in two and three", 2, {2, 3}, -3, {-4, -5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bm.goodsList.clear();
        delete host;
        host = nullptr;
        auto goods = line(1, 1, int(c.sizes.size()));
        goods->setCartState(c.state);
        open(*goods);
        for (int i = 0; i < c.sizes.size(); ++i)
            typeSize(0, i, QString::number(c.sizes.at(i)));
        EXPECT_EQ(page->colors().at(0).hands, c.hands);
        typeInto(block(0)->colorEditor(), QStringLiteral("5"));
        for (int i = 0; i < c.sizes.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(skuOf(*goods, 11, 21, 31 + i), nullptr);
            EXPECT_EQ(skuOf(*goods, 11, 21, 31 + i)->qty, c.afterFive.at(i));
        }
    }
}

// The colour's minus takes one off each size that holds something. Sizes 2, 0 and 1 become 1, 0
// and 0: the empty one is not driven to -1, and the one reaching zero loses its SKU line.
TEST_F(CartDressTest, ColourMinusKeepsSizesAtZeroAndRemovesThoseReachingIt)
{
    auto goods = line(1, 2, 3);
    open(*goods);
    typeSize(0, 0, QStringLiteral("2"));
    typeSize(0, 2, QStringLiteral("1"));
    typeSize(1, 0, QStringLiteral("3"));
    tap(block(0)->colorEditor()->minusButton());
    ASSERT_NE(skuOf(*goods, 11, 21, 31), nullptr);
    EXPECT_EQ(skuOf(*goods, 11, 21, 31)->qty, 1);
    EXPECT_EQ(skuOf(*goods, 11, 21, 32), nullptr);
    EXPECT_EQ(skuOf(*goods, 11, 21, 33), nullptr);
    // What is left is size 31 of both colours: 1 on the first and the untouched 3 on the second.
    EXPECT_EQ(goods->itemList.size(), 2);
    EXPECT_EQ(sizeQty(0, 1)->shownText(), QStringLiteral("输入"));
    EXPECT_EQ(sizeQty(0, 2)->shownText(), QStringLiteral("输入"));

    // "−" on a size with nothing entered leaves it without a SKU line.
    tap(sizeQty(0, 1)->minusButton());
    EXPECT_EQ(skuOf(*goods, 11, 21, 32), nullptr);
    EXPECT_EQ(goods->itemList.size(), 2);
    // Removing SKU lines does not take the goods line off the bill while other sizes still hold
    // quantities.
    EXPECT_TRUE(bm.goodsList.contains(goods));
}

// On a sale a zero means nothing entered, so the SKU line goes and the placeholder returns. On a
// stock take, type 10, a zero is a finding of its own and its line must stay, or the shortage
// would be lost.
TEST_F(CartDressTest, ZeroRemovesTheSkuLineOnASaleAndIsCountedOnAStockTake)
{
    for (qint64 type : {4, 10}) {
        SCOPED_TRACE(type);
        bm.typeId = type;
        bm.goodsList.clear();
        delete host;
        host = nullptr;
        auto goods = line(1, 1, 2);
        goods->stockList = {stock(11, 21, 31, 4)};
        open(*goods);
        // This entry keeps the goods line from running empty when the other size goes to zero. It
        // has no stock record, so on the stock take its 1 is a surplus of 1 - 0 = +1.
        typeSize(0, 1, QStringLiteral("1"));
        typeSize(0, 0, QStringLiteral("2"));
        typeSize(0, 0, QStringLiteral("0"));
        if (type == 4) {
            EXPECT_EQ(skuOf(*goods, 11, 21, 31), nullptr);
            EXPECT_EQ(sizeQty(0, 0)->shownText(), QStringLiteral("输入"));
            EXPECT_EQ(diffText(0, 0), QStringLiteral("<none>"));
            EXPECT_EQ(headText(0), QStringLiteral("颜色1\n库存：4"));
            continue;
        }
        ASSERT_NE(skuOf(*goods, 11, 21, 31), nullptr);
        EXPECT_EQ(skuOf(*goods, 11, 21, 31)->qty, 0);
        EXPECT_EQ(sizeQty(0, 0)->shownText(), QStringLiteral("0"));
        // Difference is counted minus stock: 0 - 4 = -4. The counted figure in the head is the sum
        // over the sizes, 0 + 1 = 1.
        EXPECT_EQ(diffText(0, 0), QStringLiteral("亏：-4"));
        EXPECT_EQ(diffText(0, 1), QStringLiteral("盈：+1"));
        EXPECT_EQ(headText(0), QStringLiteral("颜色1\n库存：4\n实盘：1"));
        // Nothing counted shows as "--".
        typeSize(0, 1, QStringLiteral("0"));
        // Both sizes now hold a counted zero and keep their lines; the dashes in the head come
        // from the total of 0, not from missing lines.
        ASSERT_NE(skuOf(*goods, 11, 21, 32), nullptr);
        EXPECT_EQ(skuOf(*goods, 11, 21, 32)->qty, 0);
        EXPECT_EQ(headText(0), QStringLiteral("颜色1\n库存：4\n实盘：--"));
    }
}

// Here an uncounted size differs from one counted as zero. If minus created a line of 0, the size
// would be reported as short by its whole stock of 4.
TEST_F(CartDressTest, AStockTakeMinusOnAnUncountedSizeCountsNothing)
{
    bm.typeId = 10;
    auto goods = line(1, 1, 2);
    goods->stockList = {stock(11, 21, 31, 4), stock(11, 21, 32, 6)};
    open(*goods);
    tap(sizeQty(0, 0)->minusButton());
    EXPECT_TRUE(goods->itemList.isEmpty());
    EXPECT_EQ(sizeQty(0, 0)->shownText(), QStringLiteral("输入"));
    // An uncounted size has its difference label, but with no text: the stock of 6 is not shown as
    // missing.
    EXPECT_EQ(diffText(0, 1), QStringLiteral(""));
}

// Taken-in goods are stored below zero, so plus leads from 0 to -1 and minus back towards 0, where
// the line is removed and further taps change nothing.
TEST_F(CartDressTest, ExchangeInAndGiftLines)
{
    auto goods = line(1, 1, 2);
    goods->setCartState(2);
    open(*goods);
    tap(sizeQty(0, 0)->plusButton());
    ASSERT_NE(skuOf(*goods, 11, 21, 31), nullptr);
    EXPECT_EQ(skuOf(*goods, 11, 21, 31)->qty, -1);
    EXPECT_EQ(skuOf(*goods, 11, 21, 31)->cartState, 2);
    // "−" may not take it above zero.
    tap(sizeQty(0, 0)->minusButton());
    EXPECT_EQ(skuOf(*goods, 11, 21, 31), nullptr);
    tap(sizeQty(0, 0)->minusButton());
    EXPECT_EQ(skuOf(*goods, 11, 21, 31), nullptr);
    // What is typed is the count taken in, whatever the size held.
    typeSize(0, 0, QStringLiteral("2"));
    typeSize(0, 0, QStringLiteral("3"));
    EXPECT_EQ(skuOf(*goods, 11, 21, 31)->qty, -3);
    typeSize(0, 1, QStringLiteral("3"));
    typeInto(block(0)->colorEditor(), QStringLiteral("4"));
    // Both sizes stood at -3, so the hands were -3 and the typed 4, taken as -4, moves each by -1.
    EXPECT_EQ(skuOf(*goods, 11, 21, 31)->qty, -4);
    ASSERT_NE(skuOf(*goods, 11, 21, 32), nullptr);
    EXPECT_EQ(skuOf(*goods, 11, 21, 32)->qty, -4);

    // A gift's SKU lines take a deal price of 0.
    goods->setCartState(1);
    page->refresh();
    tap(sizeQty(0, 1)->plusButton());
    ASSERT_NE(skuOf(*goods, 11, 21, 32), nullptr);
    // The gift starts from nothing: 1, not the -4 of the exchange-in plus one. The lookup follows
    // the current state of the goods line.
    EXPECT_EQ(skuOf(*goods, 11, 21, 32)->qty, 1);
    EXPECT_EQ(skuOf(*goods, 11, 21, 32)->cartPrice, 0);
}

TEST_F(CartDressTest, SpecChipsCountTheirQuantitiesAndSwitchTheGrid)
{
    auto goods = line(2, 2, 2);
    goods->stockList = {stock(11, 21, 31, 3), stock(12, 21, 31, 7), stock(12, 22, 32, 2)};
    open(*goods);
    ASSERT_NE(page->specChips(), nullptr);
    typeSize(0, 0, QStringLiteral("150"));
    const auto badge = [this](qint64 spec) {
        auto *label = shownChild<QLabel>(page->specChips(), QStringLiteral("dressSpecBadge%1").arg(spec));
        return label ? label->text() : QStringLiteral("<none>");
    };
    EXPECT_EQ(badge(11), QStringLiteral("99+"));
    EXPECT_EQ(badge(12), QStringLiteral("<none>"));

    tap(shownChild<QWidget>(page->specChips(), QStringLiteral("dressSpecChip12")));
    EXPECT_EQ(page->selectSpec().id, 12);
    EXPECT_EQ(sku_level::id(page->selectIdMap(), 0), 12);
    // The same grid position now stands for another SKU, 12/21/31 instead of 11/21/31, so neither
    // the 150 nor its stock of 3 may carry over.
    EXPECT_EQ(sizeQty(0, 0)->shownText(), QStringLiteral("输入"));
    EXPECT_EQ(stockText(0, 0), QStringLiteral("库存：7"));
    EXPECT_EQ(headText(1), QStringLiteral("颜色2\n库存：2"));
    typeSize(1, 1, QStringLiteral("5"));
    ASSERT_NE(skuOf(*goods, 12, 22, 32), nullptr);
    EXPECT_EQ(skuOf(*goods, 12, 22, 32)->qty, 5);
    EXPECT_EQ(badge(12), QStringLiteral("5"));
    EXPECT_EQ(badge(11), QStringLiteral("99+"));
    // The total of the goods line spans both variants, 150 + 5, whereas the grid shows the
    // selected one.
    EXPECT_EQ(goods->qty, 155);

    tap(shownChild<QWidget>(page->specChips(), QStringLiteral("dressSpecChip11")));
    EXPECT_EQ(sizeQty(0, 0)->shownText(), QStringLiteral("150"));
    EXPECT_EQ(stockText(0, 0), QStringLiteral("库存：3"));
    // The 5 on the second colour belongs to spec 12; back on spec 11 the colour figures are worked
    // out anew and give 0.
    EXPECT_EQ(page->colors().at(1).qty, 0);
}

TEST_F(CartDressTest, HeadTapFoldsAndLongPressFoldsEveryColour)
{
    // With the manual clock the long press below passes by advancing the time, not by waiting.
    ManualClock::install();
    auto goods = line(1, 5, 3);
    open(*goods);
    SizeListWidget *first = block(0);
    EXPECT_EQ(first->head()->toolTip(), QStringLiteral("小提示：点下箭头可展开，长按全开"));
    // A folded colour's "+" unfolds it and enters nothing.
    tap(first->colorEditor()->plusButton());
    EXPECT_TRUE(first->color().expanded);
    EXPECT_TRUE(goods->itemList.isEmpty());
    ASSERT_NE(first->foldAnimation(), nullptr);
    EXPECT_EQ(first->foldAnimation()->duration(), SizeListWidget::kFoldMs);
    // Halfway through, the height must lie strictly between the folded and the full one, which
    // shows that the block slides and does not jump.
    first->foldAnimation()->setCurrentTime(SizeListWidget::kFoldMs / 2);
    EXPECT_GT(first->body()->height(), SizeListWidget::kFoldedHeight);
    EXPECT_LT(first->body()->height(), page->sizeListHeight());
    endFold(first);
    EXPECT_EQ(first->body()->height(), page->sizeListHeight());
    // Unfolded, "+" adds one to every size.
    tap(first->colorEditor()->plusButton());
    EXPECT_EQ(goods->qty, 3);

    tap(first->head());
    EXPECT_FALSE(first->color().expanded);
    endFold(first);
    EXPECT_EQ(first->body()->height(), SizeListWidget::kFoldedHeight);
    EXPECT_FALSE(sizeQty(0, 0)->isVisible());

    // The clock moves on between press and release, so the hold time is over while the button is
    // still down. Releasing earlier would make it a tap, which folds a single colour.
    const auto longPress = [](QWidget *w) {
        QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
        ManualClock::advance(ExIconButton::kLongPressMs);
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    };
    // On a folded colour it unfolds every colour, on an unfolded one it folds them all.
    longPress(block(2)->head());
    // All five colours were folded before the press on the third, so each of them must have
    // changed, not just the one pressed.
    for (SizeListWidget *b : page->colorBlocks()) {
        EXPECT_TRUE(b->color().expanded);
        endFold(b);
        EXPECT_EQ(b->body()->height(), page->sizeListHeight());
    }
    // The sizes unfolded show what was entered while they were folded.
    EXPECT_EQ(sizeQty(0, 0)->shownText(), QStringLiteral("1"));
    saveShot(*host, QStringLiteral("cart_dress_unfolded"));
    longPress(block(1)->head());
    for (SizeListWidget *b : page->colorBlocks()) {
        EXPECT_FALSE(b->color().expanded);
        endFold(b);
        EXPECT_EQ(b->body()->height(), SizeListWidget::kFoldedHeight);
    }
    saveShot(*host, QStringLiteral("cart_dress_folded"));
    ManualClock::uninstall();
}

TEST_F(CartDressTest, StockTakeShot)
{
    bm.typeId = 10;
    auto goods = line(2, 2, 3);
    goods->stockList = {stock(11, 21, 31, 4), stock(11, 21, 32, 2), stock(11, 22, 33, 5)};
    open(*goods);
    // The three sizes cover the three outcomes: 6 against 4 is a surplus of 2, 0 against 2 a
    // shortage of 2, and 5 against 5 no difference.
    typeSize(0, 0, QStringLiteral("6"));
    typeSize(0, 1, QStringLiteral("0"));
    typeSize(1, 2, QStringLiteral("5"));
    EXPECT_EQ(diffText(0, 0), QStringLiteral("盈：+2"));
    EXPECT_EQ(diffText(0, 1), QStringLiteral("亏：-2"));
    EXPECT_EQ(diffText(1, 2), QStringLiteral(""));
    // An exact count and an uncounted size both have an empty difference; the number in the editor
    // tells them apart.
    EXPECT_EQ(sizeQty(1, 2)->shownText(), QStringLiteral("5"));
    saveShot(*host, QStringLiteral("cart_dress_stock_take"));
}

// The entry sheet opens the page for colour-size goods; a purchase without the cost right shows
// its prices masked.
TEST_F(CartDressTest, TheSheetHostsThePageWithMaskedPrices)
{
    CartSheetPage::install();
    // Routes are opened through the dialog registry, and an unknown name ends with an empty value.
    // Name and arguments are taken by value because a coroutine keeps its parameters in its own
    // frame, whereas references could dangle after it suspends.
    uiSeam().openRoute = [](QString name, QVariant arguments) -> QCoro::Task<QVariant> {
        if (NamedDialogBuilder dialog = DialogRegistry::find(name))
            co_return co_await dialog(arguments);
        co_return QVariant();
    };
    bm.typeId = 1;
    bm.customer.id = 7;
    // Together with type 1, the purchase, this hides the price and the total but not the quantity.
    Firm::data.viewCostPrice = false;
    auto goods = line(2, 3, 3);
    goods->stockList = {stock(11, 21, 31, 4)};
    // The sheet gets plain pointers to the goods and the bill, so both must live until the route
    // has closed and the task is done.
    auto task =
        uiOpenRoute(QStringLiteral("CartSheetPage"), QVariant::fromValue(CartSheetArgs{false, goods.get(), &bm}));
    CartSheetPage *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = findShown<CartSheetPage>()));
    ASSERT_NE(sheet, nullptr);
    // The cast also checks the choice of page: for goods with colours and sizes the sheet must
    // host this one.
    auto *dress = qobject_cast<CartDress *>(sheet->entryPage());
    ASSERT_NE(dress, nullptr);
    QtyEditor *editor = dress->colorBlocks().at(0)->sizeEditor(0);
    ASSERT_NE(editor, nullptr);
    tap(editor->plusButton());
    // The first tap redraws the sizes, so the editor is fetched again instead of reusing the
    // pointer.
    tap(dress->colorBlocks().at(0)->sizeEditor(0)->plusButton());
    const auto cell = [sheet](const char *name) {
        auto *label = shownChild<QLabel>(sheet, QString::fromLatin1(name) + QStringLiteral("Value"));
        return label ? label->text() : QStringLiteral("<none>");
    };
    EXPECT_EVENTUALLY_EQ(cell("qtyCell"), QStringLiteral("2"));
    EXPECT_EQ(cell("priceCell"), QStringLiteral("***"));
    EXPECT_EQ(cell("totalCell"), QStringLiteral("***"));
    QApplication::processEvents();
    saveShot(*window, QStringLiteral("cart_dress_sheet_masked"));

    // The line's kind chosen on the sheet: the page shows the gift's own quantities, in its colour.
    tap(shownChild<QWidget>(sheet, QStringLiteral("cartState1")));
    EXPECT_EQ(goods->cartState, 1);
    // The 2 entered for state 0 is kept but not shown under the gift, so the editor is back at its
    // placeholder.
    EXPECT_EQ(dress->colorBlocks().at(0)->sizeEditor(0)->shownText(), QStringLiteral("输入"));
    EXPECT_EQ(dress->colorBlocks().at(0)->head()->glyphColor(), QColor::fromRgba(0xFF59B21E));
    tap(dress->colorBlocks().at(0)->sizeEditor(0)->plusButton());
    // Quantities are held per state: the tap gives the gift 1 and leaves the 2 sold as they were.
    EXPECT_EQ(goods->stateQty(1), 1);
    EXPECT_EQ(goods->stateQty(0), 2);
    for (auto *route : DialogRoute::openRoutes())
        route->close();
    // Closing the route lets the waiting coroutine finish. This is awaited before the goods go out
    // of scope and the dialog is taken out of the registry.
    EXPECT_EVENTUALLY(task.isReady());
    DialogRegistry::remove(QStringLiteral("CartSheetPage"));
}

} // namespace
