/*
 * Drives a CartBatchIn page over a cart line of batch goods and checks that each action reaches
 * both the cart model and the drawn texts. A test builds its line with batchLine, shows it with
 * open, and then finds widgets by object name through part, because the rows are replaced after a
 * change. Results are read back from the SKU's batches and from the line's quantity and total. The
 * stock take cases reuse the same fixture with another bill type, and the last test opens the
 * whole cart sheet to watch its bar as well.
 */
#include "pages/bill/cart/cart_batch_in.h"

#include "pages/bill/cart/cart_batch_input.h"
#include "pages/bill/cart/cart_entry_fixture.h"
#include "pages/bill/cart/cart_select_sku_head.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "support/test_paths.h"
#include "util/seam_timer.h"
#include "widgets/button/dashed_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/text/super_rich_text.h"

#include <QAbstractButton>

namespace {

class CartBatchInTest : public CartEntryFixture
{
protected:
    void SetUp() override
    {
        CartEntryFixture::SetUp();
        TimeUtils::init();
        bm.typeId = 1;
        // The page asks for stock batches when it opens, so an empty answer has to be in place
        // before a test calls open. It leaves just the batches that batchLine has put on the line.
        server.onJson("GET", "report/stock/goods_batch", ok(Json::array()));
    }

    // A batch goods line of `variantCount` variants, already holding batches of these quantities on its
    // first variant (codes P1, P2, ...).
    std::shared_ptr<CartGoods> batchLine(QList<double> quantities, int variantCount = 1, bool shelfLife = false)
    {
        // With no quantities the line gets no SKU at all, so sku() returns null until a batch is
        // added.
        auto goods = line(variantCount);
        goods->batchState = true;
        goods->expState = shelfLife;
        goods->expDays = shelfLife ? 30 : 0;
        if (!quantities.isEmpty()) {
            // Level 0 carries the variant, 11 for the first and 12 for the second; levels 1 and 2
            // stay 0. The key in sku() must match this one, or the tests would look at another
            // SKU.
            SkuKey key{{0, 11}, {1, 0}, {2, 0}};
            GoodsSku *sku = goods->findAddSku(key, {{0, QStringLiteral("规格1")}, {1, QString()}, {2, QString()}});
            // Codes and dates count from 1, so the first batch is P1 with 2026-02-01. The date
            // pattern has room for one digit, which limits a shelf-life line to nine batches.
            for (int i = 0; i < quantities.size(); ++i)
                sku->findAddBatch(QStringLiteral("P%1").arg(i + 1), std::nullopt,
                                  shelfLife ? QStringLiteral("2026-02-0%1").arg(i + 1) : QString(), quantities.at(i));
            // The SKU takes the sum of its batches before the line is totalled. Quantities 1, 0.5
            // and 3 give 4.5, and a test that takes one off then expects 3.5.
            sku->setQty(sku->sumBatchQty());
            goods->refreshTotal();
        }
        return goods;
    }
    // The line must already be owned by a shared_ptr, as the ones from batchLine are, because
    // shared_from_this needs an owner. Set up the bill type, rights and batch figures before this
    // call so that the first drawing uses them.
    CartBatchIn *open(CartGoods &goods)
    {
        // The page follows the line until the window goes at the end of the test, also when the
        // test has let go of the line (an answer may still arrive and redraw it).
        kept << goods.shared_from_this();
        page = show(new CartBatchIn(goods, bm));
        return page;
    }
    // Null when the first variant has no SKU, which is the case for a line built without batches
    // and after the last batch was removed by typing 0.
    GoodsSku *sku(CartGoods &goods) const
    {
        SkuKey key{{0, 11}, {1, 0}, {2, 0}};
        return goods.findSku(key);
    }
    // Rows are drawn again after each change; the new ones show once the events have run.
    template <class W> W *part(const QString &name, const QString &rowName = {}) const
    {
        // The row is looked up again on each poll, since a redraw may replace it together with its
        // children. Passing a row name limits the search to that row, as the rows use the same
        // object names for their parts. After a second without a match the result is null, so
        // callers check it.
        const auto find = [&]() -> W * {
            QWidget *parent = rowName.isEmpty() ? page : shownChild<QWidget>(page, rowName);
            return shownChild<W>(parent, name);
        };
        (void)QTest::qWaitFor([&] { return find() != nullptr; }, 1000);
        return find();
    }
    // The index is the drawn position and not a fixed batch. With batches 2 and 3, removing row 0
    // moves the 3 up, and the next rowQty(0) addresses it.
    QtyEditor *rowQty(int index) const { return part<QtyEditor>(QStringLiteral("rowQty"), rowName(index)); }
    static QString rowName(int index) { return QStringLiteral("batchRow%1").arg(index); }
    QString headerCount() const
    {
        // A missing label yields a text that no expected count equals, so the comparison fails
        // with a readable value instead of dereferencing null.
        auto *label = part<QLabel>(QStringLiteral("batchCount"));
        return label ? label->text() : QStringLiteral("<none>");
    }
    QList<double> batchQuantities(CartGoods &goods) const
    {
        // A missing SKU and a SKU without batches both give an empty list. Tests that need to tell
        // the two apart check sku() itself.
        QList<double> out;
        if (GoodsSku *s = sku(goods))
            for (const auto &b : s->batchs)
                out << b->qty;
        return out;
    }
    void typeOn(QtyEditor *editor, const QString &text)
    {
        // ASSERT leaves just this helper, and the calling test carries on after it.
        ASSERT_NE(editor, nullptr);
        tap(editor->textArea());
        answerInput(text);
    }
    static ConfirmDialog *confirmDialog() { return findShown<ConfirmDialog>(); }
    void shot(const QString &name) { host->grab().save(artefactPath(name + QStringLiteral(".png"))); }

    // Set by open, or by the test itself when the page comes up inside the cart sheet. part
    // searches from here, so it has to be set first.
    CartBatchIn *page = nullptr;
    QList<std::shared_ptr<CartGoods>> kept;
};

// One batch for each branch of a row's minus button: 3 steps down to 2, 0.5 is refused because it
// would become -0.5, and 1 would reach 0 and therefore asks before deleting.
TEST_F(CartBatchInTest, MinusAsksAtOneRefusesBelowZeroAndStepsOtherwise)
{
    auto goods = batchLine({1, 0.5, 3});
    open(*goods);
    EXPECT_EQ(headerCount(), QStringLiteral("共3个批次"));
    shot(QStringLiteral("cart_batch_in"));

    tap(rowQty(2)->minusButton());
    EXPECT_EQ(batchQuantities(*goods), (QList<double>{1, 0.5, 2}));
    EXPECT_EQ(goods->qty, 3.5);

    // Emptied so that the count of one below belongs to this tap alone.
    ui->toasts.clear();
    tap(rowQty(1)->minusButton());
    ASSERT_EQ(ui->toasts.size(), 1);
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("不允许输入负数!"));
    EXPECT_EQ(batchQuantities(*goods), (QList<double>{1, 0.5, 2}));

    // At 1 it asks first; cancelling keeps the batch.
    tap(rowQty(0)->minusButton());
    ConfirmDialog *confirm = nullptr;
    EXPECT_EVENTUALLY((confirm = confirmDialog()));
    ASSERT_NE(confirm, nullptr);
    auto *question = shownChild<SuperRichText>(confirm, QStringLiteral("confirmMessage"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->plainText(), QStringLiteral("确认删除当前批次吗？"));
    QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(confirmDialog() == nullptr);
    EXPECT_EQ(batchQuantities(*goods), (QList<double>{1, 0.5, 2}));

    tap(rowQty(0)->minusButton());
    // The lookup overwrites the pointer to the cancelled dialog, and leaves null if no new one
    // appears.
    EXPECT_EVENTUALLY((confirm = confirmDialog()));
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(batchQuantities(*goods), (QList<double>{0.5, 2}));
    EXPECT_EQ(goods->qty, 2.5);
    EXPECT_EVENTUALLY_EQ(headerCount(), QStringLiteral("共2个批次"));
}

// The group editor acts on all batches of the SKU at once and without questions. Its minus takes a
// batch from 1 to 0 and keeps it, where a row's minus would ask to delete it. Typing 0 does remove
// the batches, yet the SKU remains.
TEST_F(CartBatchInTest, GroupEditorStepsSetsAndClearsEveryBatch)
{
    auto goods = batchLine({1, 0.5, 3});
    open(*goods);
    QtyEditor *group = part<QtyEditor>(QStringLiteral("groupEditor"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->shownText(), QStringLiteral("批量"));
    tap(group->plusButton());
    EXPECT_EQ(batchQuantities(*goods), (QList<double>{2, 1.5, 4}));
    // The editor is fetched anew for each tap, because the change before it may have replaced the
    // widget. Two steps down from 2, 1.5 and 4 pass through 1, 0.5 and 3; the second one skips the
    // 0.5.
    tap(part<QtyEditor>(QStringLiteral("groupEditor"))->minusButton());
    tap(part<QtyEditor>(QStringLiteral("groupEditor"))->minusButton());
    // A batch below 1 is left as it is, without a message.
    EXPECT_EQ(batchQuantities(*goods), (QList<double>{0, 0.5, 2}));
    EXPECT_TRUE(ui->toasts.isEmpty());

    typeOn(part<QtyEditor>(QStringLiteral("groupEditor")), QStringLiteral("4"));
    EXPECT_EQ(batchQuantities(*goods), (QList<double>{4, 4, 4}));
    EXPECT_EQ(goods->qty, 12);

    typeOn(part<QtyEditor>(QStringLiteral("groupEditor")), QStringLiteral("0"));
    ASSERT_NE(sku(*goods), nullptr);
    EXPECT_TRUE(sku(*goods)->batchs.isEmpty());
    EXPECT_EQ(goods->qty, 0);
    EXPECT_EVENTUALLY_EQ(headerCount(), QStringLiteral("共0个批次"));
    // Looked up directly, since part would wait out its full second for a widget that is meant to
    // be gone. The header count above has already waited for the redraw.
    EXPECT_EQ(shownChild<QtyEditor>(page, QStringLiteral("groupEditor")), nullptr);
}

// Typing 0 skips the question that the minus button asks at 1. Once the last batch goes this way,
// its SKU and the bill's line go too, unlike with the group editor or a long press, which leave
// the SKU.
TEST_F(CartBatchInTest, TypingZeroRemovesAtOnceAndTheLastBatchTakesTheLineAlong)
{
    auto goods = batchLine({2, 3});
    open(*goods);
    typeOn(rowQty(0), QStringLiteral("0"));
    EXPECT_EQ(confirmDialog(), nullptr);
    EXPECT_EQ(batchQuantities(*goods), (QList<double>{3}));
    typeOn(rowQty(0), QStringLiteral("0"));
    EXPECT_EQ(sku(*goods), nullptr);
    EXPECT_FALSE(bm.goodsList.contains(goods));
}

struct TakeCase
{
    const char *name;
    // Compared with a book stock of 10, which the test sets on the batch.
    double counted;
    QString shown; // "mark" for the status mark, "" for nothing
};

class CartBatchInStockTake : public CartBatchInTest, public ::testing::WithParamInterface<TakeCase>
{
};

TEST_P(CartBatchInStockTake, ShowsTheGainOrLossAgainstTheBookStock)
{
    const TakeCase &c = GetParam();
    // Bill type 10 gives the price column the title of the gain or loss figure.
    bm.typeId = 10;
    auto goods = batchLine({1});
    GoodsBatch *batch = sku(*goods)->batchs.first().get();
    // Both figures are set before the page opens, so the first drawing already compares them.
    batch->setStockQty(10);
    batch->setQty(c.counted);
    open(*goods);
    auto *title = part<QLabel>(QStringLiteral("priceTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("盈亏数"));
    auto *diff = shownChild<SuperRichText>(shownChild<QWidget>(page, rowName(0)), QStringLiteral("rowDiff"));
    auto *mark = shownChild<QWidget>(shownChild<QWidget>(page, rowName(0)), QStringLiteral("rowDiffMark"));
    if (c.shown == QStringLiteral("mark")) {
        EXPECT_NE(mark, nullptr);
        EXPECT_EQ(diff, nullptr);
    } else if (c.shown.isEmpty()) {
        EXPECT_EQ(mark, nullptr);
        EXPECT_EQ(diff, nullptr);
    } else {
        ASSERT_NE(diff, nullptr);
        EXPECT_EQ(diff->plainText(), c.shown);
    }
    auto *text = shownChild<SuperRichText>(shownChild<QWidget>(page, rowName(0)), QStringLiteral("batchText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->plainText().endsWith(QStringLiteral("库存数 10"))) << text->plainText().toStdString();
    if (c.counted == 12)
        shot(QStringLiteral("cart_batch_in_stock_take"));
}

// The figure is the distance from 10: counting 12 is a gain of 2 and counting 7 a loss of 3. An
// equal count shows the mark instead of a text. A count of 0 shows neither, although it also lies
// below the stock.
INSTANTIATE_TEST_SUITE_P(Counts, CartBatchInStockTake,
                         ::testing::Values(TakeCase{"Gain", 12, QStringLiteral("盈: 2")},
                                           TakeCase{"Loss", 7, QStringLiteral("亏: 3")},
                                           TakeCase{"Even", 10, QStringLiteral("mark")},
                                           TakeCase{"Zero", 0, QString()}),
                         [](const ::testing::TestParamInfo<TakeCase> &info) { return std::string(info.param.name); });

// The one request names the first variant, 11, although the line has two and no batches yet.
TEST_F(CartBatchInTest, StockBatchesLoadOnceAtOpening)
{
    auto goods = batchLine({}, 2);
    open(*goods);
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("report/stock/goods_batch")).size() == 1);
    const auto request = server.requestsTo(QStringLiteral("report/stock/goods_batch")).first();
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("goods_id")), QStringLiteral("500"));
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("whse_id")), QStringLiteral("1"));
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("spec_id")), QStringLiteral("11"));
    EXPECT_FALSE(request.query.hasQueryItem(QStringLiteral("color_id")));

    // Another variant draws its own batches but asks the stock nothing more.
    auto *chip = part<ExIconButton>(QStringLiteral("skuChip0_12"));
    ASSERT_NE(chip, nullptr);
    tap(chip);
    EXPECT_EQ(sku_level::id(page->selectIdMap(), 0), 12);
    // Gives work queued by the tap a turn before the requests are counted again.
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo(QStringLiteral("report/stock/goods_batch")).size(), 1);
}

TEST_F(CartBatchInTest, MoreBatchesAddsThroughTheFormAndTheRowsFollow)
{
    auto goods = batchLine({});
    open(*goods);
    EXPECT_EQ(headerCount(), QStringLiteral("共0个批次"));
    auto *more = part<DashedButton>(QStringLiteral("moreBatch"));
    ASSERT_NE(more, nullptr);
    tap(more->button());
    CartBatchInput *form = nullptr;
    EXPECT_EVENTUALLY((form = findShown<CartBatchInput>()));
    ASSERT_NE(form, nullptr);
    // Enter in the quantity field adds the batch and leaves the form open for the next one. The
    // second round types without selecting old text, so the expected 3 and 3 also show that the
    // field starts empty again.
    for (const char *code : {"N1", "N2"}) {
        SCOPED_TRACE(code);
        form->codeEdit()->focusField();
        QTest::keyClicks(form->codeEdit()->field(), QString::fromLatin1(code));
        form->qtyEdit()->focusField();
        QTest::keyClicks(form->qtyEdit()->field(), QStringLiteral("3"));
        QTest::keyClick(form->qtyEdit()->field(), Qt::Key_Return);
    }
    QAbstractButton *exit = nullptr;
    for (auto *b : form->findChildren<QAbstractButton *>())
        if (b->text() == QStringLiteral("退出"))
            exit = b;
    ASSERT_NE(exit, nullptr);
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_EVENTUALLY(findShown<CartBatchInput>() == nullptr);
    EXPECT_EVENTUALLY_EQ(headerCount(), QStringLiteral("共2个批次"));
    EXPECT_EQ(batchQuantities(*goods), (QList<double>{3, 3}));
    EXPECT_EQ(goods->qty, 6);
    EXPECT_EQ(rowQty(1)->shownText(), QStringLiteral("3"));
}

TEST_F(CartBatchInTest, ChangingABatchInTheFormRecomputesTheLine)
{
    auto goods = batchLine({2, 1}, 1, true);
    EXPECT_EQ(goods->qty, 3);
    open(*goods);
    shot(QStringLiteral("cart_batch_in_shelf_life"));
    auto *cell = part<ExIconButton>(QStringLiteral("batchCell"), rowName(0));
    ASSERT_NE(cell, nullptr);
    tap(cell);
    CartBatchInput *form = nullptr;
    EXPECT_EVENTUALLY((form = findShown<CartBatchInput>()));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->codeEdit()->text(), QStringLiteral("P1"));
    EXPECT_EQ(form->dateEdit()->text(), QStringLiteral("2026-02-01"));
    form->qtyEdit()->focusField();
    // Selects the old quantity so that the typed 5 replaces the 2 instead of joining it.
    QTest::keyClick(form->qtyEdit()->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->qtyEdit()->field(), QStringLiteral("5"));
    QAbstractButton *save = nullptr;
    for (auto *b : form->findChildren<QAbstractButton *>())
        if (b->text() == QStringLiteral("保存"))
            save = b;
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EVENTUALLY(findShown<CartBatchInput>() == nullptr);
    EXPECT_EQ(batchQuantities(*goods), (QList<double>{5, 1}));
    // The line's figures follow at once, not only when the sheet closes.
    EXPECT_EVENTUALLY_EQ(goods->qty, 6.0);
    // 5 and 1 make 6 pieces at a price of 10.
    EXPECT_EQ(goods->cartTotal, 60);
    EXPECT_EVENTUALLY_EQ(rowQty(0) ? rowQty(0)->shownText() : QString(), QStringLiteral("5"));
}

TEST_F(CartBatchInTest, PriceIsMaskedWithoutTheCostRightAndSetForTheSkuAndItsSpec)
{
    Firm::data.viewCostPrice = false;
    auto goods = batchLine({2, 1});
    open(*goods);
    auto *price = part<ExIconButton>(QStringLiteral("rowPrice"), rowName(1));
    ASSERT_NE(price, nullptr);
    auto *label = qobject_cast<QLabel *>(price->textWidget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("***"));
    tap(price);
    TextEditor *field = nullptr;
    EXPECT_EVENTUALLY((field = inputField()));
    ASSERT_NE(field, nullptr);
    // A masked figure is not offered in the dialog either.
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(inputTitle()->text(), QStringLiteral("修改单价"));
    answerInput(QStringLiteral("12.5"));
    ASSERT_NE(sku(*goods), nullptr);
    EXPECT_EQ(sku(*goods)->price, 12.5);
    EXPECT_EQ(sku(*goods)->cartPrice, 12.5);
    // The price was entered on row 1 but holds for the whole SKU and its spec, so both batches
    // count: 3 pieces at 12.5 make 37.5.
    EXPECT_EQ(goods->specList.first().price, 12.5);
    EXPECT_EQ(goods->cartTotal, 37.5);
}

// Deleting the last batch by long press leaves an empty SKU and keeps the line in the bill with
// quantity 0, whereas typing 0 in the row would drop both.
TEST_F(CartBatchInTest, LongPressDeletesAfterAskingAndKeepsTheEmptySkuLine)
{
    // Binds the manual clock to a block, so leaving the block uninstalls it before the test waits
    // for the dialog.
    struct Clock
    {
        Clock() { ManualClock::install(); }
        ~Clock() { ManualClock::uninstall(); }
    };
    auto goods = batchLine({4});
    open(*goods);
    auto *cell = part<ExIconButton>(QStringLiteral("batchCell"), rowName(0));
    ASSERT_NE(cell, nullptr);
    const QPoint at = cell->rect().center();
    {
        // The press is held over the long-press delay; the dialogs then run on the real clock.
        const Clock clock;
        QTest::mousePress(cell, Qt::LeftButton, {}, at);
        // Moves the clock by the button's own delay, so the test needs no real waiting and follows
        // a change of that constant.
        ManualClock::advance(ExIconButton::kLongPressMs);
    }
    ConfirmDialog *confirm = nullptr;
    EXPECT_EVENTUALLY((confirm = confirmDialog()));
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    if (cell)
        QTest::mouseRelease(cell, Qt::LeftButton, {}, at);
    EXPECT_EVENTUALLY(confirmDialog() == nullptr);
    // A long press never opens the batch form as a tap would.
    EXPECT_EQ(findShown<CartBatchInput>(), nullptr);
    EXPECT_EVENTUALLY_EQ(headerCount(), QStringLiteral("共0个批次"));
    ASSERT_NE(sku(*goods), nullptr);
    EXPECT_TRUE(sku(*goods)->batchs.isEmpty());
    EXPECT_TRUE(bm.goodsList.contains(goods));
    EXPECT_EQ(goods->qty, 0);
}

TEST_F(CartBatchInTest, TheSheetBarFollowsEveryBatchTypedInTheForm)
{
    auto goods = batchLine({2});
    // The task is held rather than awaited, because the test has to go on working while the sheet
    // is open.
    std::optional<QCoro::Task<QVariant>> sheetTask;
    sheetTask.emplace(CartSheetPage::open({CartSheetArgs{false, goods.get(), &bm}}));
    EXPECT_EVENTUALLY((page = findShown<CartBatchIn>()));
    ASSERT_NE(page, nullptr);
    auto *sheet = findShown<CartSheetPage>();
    ASSERT_NE(sheet, nullptr);
    // The bar's labels are named after their cell, so "qtyCell" finds "qtyCellValue".
    const auto barValue = [sheet](const char *cell) {
        auto *label = shownChild<QLabel>(sheet, QString::fromLatin1(cell) + QStringLiteral("Value"));
        return label ? label->text() : QStringLiteral("<none>");
    };
    EXPECT_EQ(barValue("qtyCell"), QStringLiteral("2"));
    const auto button = [](CartBatchInput *form, const char *text) -> QAbstractButton * {
        for (auto *b : form->findChildren<QAbstractButton *>())
            if (b->text() == QString::fromUtf8(text))
                return b;
        return nullptr;
    };

    // A new batch by the dashed button.
    tap(part<DashedButton>(QStringLiteral("moreBatch"))->button());
    CartBatchInput *form = nullptr;
    EXPECT_EVENTUALLY((form = findShown<CartBatchInput>()));
    ASSERT_NE(form, nullptr);
    form->codeEdit()->focusField();
    QTest::keyClicks(form->codeEdit()->field(), QStringLiteral("N1"));
    form->qtyEdit()->focusField();
    QTest::keyClicks(form->qtyEdit()->field(), QStringLiteral("3"));
    QTest::mouseClick(button(form, "保存"), Qt::LeftButton);
    EXPECT_EVENTUALLY(findShown<CartBatchInput>() == nullptr);
    // The existing 2 and the new 3 make 5, and at a price of 10 the total is 50.
    EXPECT_EVENTUALLY_EQ(barValue("qtyCell"), QStringLiteral("5"));
    EXPECT_EQ(barValue("totalCell"), QStringLiteral("50"));

    // An existing batch changed in the form.
    tap(part<ExIconButton>(QStringLiteral("batchCell"), rowName(0)));
    EXPECT_EVENTUALLY((form = findShown<CartBatchInput>()));
    ASSERT_NE(form, nullptr);
    form->qtyEdit()->focusField();
    QTest::keyClick(form->qtyEdit()->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->qtyEdit()->field(), QStringLiteral("4"));
    QTest::mouseClick(button(form, "保存"), Qt::LeftButton);
    EXPECT_EVENTUALLY(findShown<CartBatchInput>() == nullptr);
    // Row 0 went from 2 to 4 beside the added 3, so the bar moves from 5 to 7 and the total to 70,
    // with the sheet still open.
    EXPECT_EVENTUALLY_EQ(barValue("qtyCell"), QStringLiteral("7"));
    EXPECT_EQ(barValue("totalCell"), QStringLiteral("70"));
}

} // namespace
