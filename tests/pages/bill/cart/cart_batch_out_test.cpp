/*
 * Checks the page on which batches are taken out of stock, from the server's stock rows to the
 * quantities and prices kept in the goods line. A test registers the stock answer first, because
 * the page loads it on opening, then sets up the goods and waits until the rows are drawn. Taps on
 * a row's buttons and answers to the input dialog change the goods line, and the tests compare
 * that line with the text the row shows afterwards. Rows are looked up by name at each step, so no
 * test depends on a row widget surviving a change.
 */
#include "pages/bill/cart/cart_batch_out.h"

#include "pages/bill/cart/cart_entry_fixture.h"
#include "pages/bill/cart/cart_select_sku_head.h"
#include "support/test_paths.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/text/super_rich_text.h"

namespace {

// The id is the same in each row, so rows differ by code, date, colour and size. Spec 11 matches
// the SKU key used by the tests, and an empty date stands for a batch without one.
Json stockRow(const char *code, double qty, const char *prodDate = "", qint64 color = 0, qint64 size = 0)
{
    return Json{{"code", code}, {"id", 1},       {"input_qty", 0.0},  {"price", 3.0},   {"prod_date", prodDate},
                {"qty", qty},   {"spec_id", 11}, {"color_id", color}, {"size_id", size}};
}

class CartBatchOutTest : public CartEntryFixture
{
protected:
    void SetUp() override
    {
        CartEntryFixture::SetUp();
        // Defaults for a bill on which prices may be changed. Tests that need another type or
        // other rights set them after this and before they open the page.
        bm.typeId = 4;
        Firm::data.modifySalePrice = true;
    }

    // Without colours and sizes the goods have one variant, whose size and colour ids are 0 as in
    // the default stock rows.
    std::shared_ptr<CartGoods> batchLine(int colors = 0, int sizes = 0)
    {
        auto goods = line(1, colors, sizes);
        goods->batchState = true;
        return goods;
    }
    // Has to be called before open(). The same rows answer each request whatever colour or size it
    // names, so picking the matching ones is left to the page.
    void answerStock(Json rows) { server.onJson("GET", "report/stock/goods_batch", ok(std::move(rows))); }
    // Opens the page and waits for its first load to be drawn.
    CartBatchOut *open(CartGoods &goods, int rows)
    {
        page = show(new CartBatchOut(goods, bm));
        EXPECT_EVENTUALLY_EQ(int(page->stockRows().size()), rows);
        EXPECT_EVENTUALLY(shownChild<QWidget>(page, rowName(rows - 1)) != nullptr);
        return page;
    }
    static QString rowName(int index) { return QStringLiteral("batchRow%1").arg(index); }
    // Searches from the page again at each poll, so a row rebuilt in the meantime is found in its
    // new form. The outcome of the wait is dropped on purpose: null after a second is a valid
    // answer, used to show that a button is absent.
    template <class W> W *inRow(int index, const QString &name) const
    {
        const auto find = [&] { return shownChild<W>(shownChild<QWidget>(page, rowName(index)), name); };
        (void)QTest::qWaitFor([&] { return find() != nullptr; }, 1000);
        return find();
    }
    QString stockText(int index) const
    {
        auto *button = inRow<ExIconButton>(index, QStringLiteral("rowStock"));
        auto *text = button ? qobject_cast<SuperRichText *>(button->textWidget()) : nullptr;
        return text ? text->plainText() : QStringLiteral("<none>");
    }
    // Goes through the input dialog, which opens on a tap on the stock text. The title check makes
    // sure it is the quantity and not the price that gets answered.
    void typeTaken(int index, const QString &text)
    {
        tap(inRow<ExIconButton>(index, QStringLiteral("rowStock")));
        EXPECT_EVENTUALLY(inputTitle() != nullptr);
        EXPECT_EQ(inputTitle()->text(), QStringLiteral("输入数量"));
        answerInput(text);
    }
    // The arguments come as colour and size, but the key holds size in slot 1 and colour in slot
    // 2.
    GoodsSku *sku(CartGoods &goods, qint64 color = 0, qint64 size = 0) const
    {
        SkuKey key{{0, 11}, {1, size}, {2, color}};
        return goods.findSku(key);
    }
    // Looks at the variant without colour and size. The list is empty when its SKU line is gone.
    QList<double> batchQuantities(CartGoods &goods) const
    {
        QList<double> out;
        if (GoodsSku *s = sku(goods))
            for (const auto &b : s->batchs)
                out << b->qty;
        return out;
    }
    // The messages add up over a test, so a later check has to list the earlier ones too.
    QStringList toastTexts() const
    {
        QStringList out;
        for (const auto &t : ui->toasts)
            out << t.message;
        return out;
    }
    void shot(const QString &name) { host->grab().save(artefactPath(name + QStringLiteral(".png"))); }

    CartBatchOut *page = nullptr;
};

TEST_F(CartBatchOutTest, TakingBeyondTheStockIsRefused)
{
    answerStock(Json::array({stockRow("A", 5, "2026-01-05T00:00:00")}));
    auto goods = batchLine();
    // Taken before, with the date as the firm writes it: the row finds it by code and date text.
    SkuKey key{{0, 11}, {1, 0}, {2, 0}};
    goods->findAddSku(key, {{0, QStringLiteral("规格1")}, {1, QString()}, {2, QString()}})
        ->findAddBatch(QStringLiteral("A"), std::nullopt, QStringLiteral("2026-01-05"), 5);
    open(*goods, 1);
    // The server's date carries a time and the stored one does not, yet the row has to find the 5
    // taken before.
    EXPECT_EQ(page->stockRows().first().inputQty.optional(), 5.0);
    EXPECT_EQ(stockText(0), QStringLiteral("库存/出库\n5 / 5"));
    shot(QStringLiteral("cart_batch_out_full"));

    tap(inRow<ExIconButton>(0, QStringLiteral("rowPlus")));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("库存不足！")});
    EXPECT_EQ(batchQuantities(*goods), QList<double>{5});

    // Typing 5 takes exactly the whole stock, which is allowed: the count stays at the one toast
    // from the plus button. Typing 6 then adds a second toast and leaves the quantity alone.
    typeTaken(0, QStringLiteral("5"));
    EXPECT_EQ(toastTexts().size(), 1);
    EXPECT_EQ(batchQuantities(*goods), QList<double>{5});

    typeTaken(0, QStringLiteral("6"));
    EXPECT_EQ(toastTexts(), (QStringList{QStringLiteral("库存不足！"), QStringLiteral("库存不足！")}));
    EXPECT_EQ(batchQuantities(*goods), QList<double>{5});
}

TEST_F(CartBatchOutTest, MinusAtOneRemovesTheBatchThenTheSkuLine)
{
    answerStock(Json::array({stockRow("A", 5), stockRow("B", 5)}));
    auto goods = batchLine();
    open(*goods, 2);
    // A row with nothing taken has no minus button, so a quantity can't be stepped below zero.
    EXPECT_EQ(inRow<ExIconButton>(0, QStringLiteral("rowMinus")), nullptr);
    // Typing 0 where nothing was taken leaves no empty SKU line behind.
    typeTaken(0, QStringLiteral("0"));
    EXPECT_TRUE(goods->itemList.isEmpty());
    EXPECT_TRUE(bm.goodsList.contains(goods));
    tap(inRow<ExIconButton>(0, QStringLiteral("rowPlus")));
    tap(inRow<ExIconButton>(1, QStringLiteral("rowPlus")));
    EXPECT_EQ(batchQuantities(*goods), (QList<double>{1, 1}));
    EXPECT_EQ(goods->qty, 2);
    EXPECT_EVENTUALLY_EQ(stockText(1), QStringLiteral("库存/出库\n5 / 1"));

    // Going from 1 to 0 removes batch A from the SKU, not just its quantity. B stays, and the
    // goods' total drops from 2 to 1.
    tap(inRow<ExIconButton>(0, QStringLiteral("rowMinus")));
    ASSERT_NE(sku(*goods), nullptr);
    ASSERT_EQ(sku(*goods)->batchs.size(), 1);
    EXPECT_EQ(sku(*goods)->batchs.first()->code, QStringLiteral("B"));
    EXPECT_EQ(goods->qty, 1);

    // Giving back the last batch takes the SKU line with it and then the goods from the bill. The
    // local shared pointer keeps the goods alive for the page, which stays open and shows 5 / 0.
    tap(inRow<ExIconButton>(1, QStringLiteral("rowMinus")));
    EXPECT_EQ(sku(*goods), nullptr);
    EXPECT_FALSE(bm.goodsList.contains(goods));
    EXPECT_EVENTUALLY_EQ(stockText(1), QStringLiteral("库存/出库\n5 / 0"));
}

TEST_F(CartBatchOutTest, ExchangeInStoresTakenQuantitiesBelowZero)
{
    answerStock(Json::array({stockRow("A", 5)}));
    auto goods = batchLine();
    // This state turns the line into goods coming in by exchange. Taken quantities are stored
    // negative but shown positive: typing 2 stores -2, and plus makes it -3, shown as 3.
    goods->cartState = 2;
    open(*goods, 1);
    auto *title = shownChild<QLabel>(page, QStringLiteral("priceTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("换入价格"));
    typeTaken(0, QStringLiteral("2"));
    EXPECT_EQ(batchQuantities(*goods), QList<double>{-2});
    EXPECT_EVENTUALLY_EQ(stockText(0), QStringLiteral("库存/出库\n5 / 2"));
    tap(inRow<ExIconButton>(0, QStringLiteral("rowPlus")));
    EXPECT_EQ(batchQuantities(*goods), QList<double>{-3});
    EXPECT_EVENTUALLY_EQ(stockText(0), QStringLiteral("库存/出库\n5 / 3"));
    // Text that reads as no number counts as 0 and gives the batch back.
    typeTaken(0, QStringLiteral("."));
    EXPECT_EQ(sku(*goods), nullptr);
}

// Days are counted between dates, without the time of day. 12 February plus 30 days is 14 March,
// 10 days after 4 March, while counting from 9:30 would leave only 9 full days. The expiry day
// itself is due, and overdue starts a day later.
TEST_F(CartBatchOutTest, ShelfLifeShowsTheDaysLeftFromTheStartOfToday)
{
    // The clock stands at 4 March 2026 9:30; 30 days of shelf life, warned 15 days ahead.
    answerStock(Json::array({stockRow("T", 5, "2026-02-02"), stockRow("Y", 5, "2026-02-01"),
                             stockRow("L", 5, "2026-02-12"), stockRow("F", 5, "2026-03-01"), stockRow("N", 5)}));
    auto goods = batchLine();
    goods->expState = true;
    goods->expDays = 30;
    goods->warnDays = 15;
    open(*goods, 5);
    // One entry for each stock row, in server order. Due today and 10 days left share a colour, as
    // both lie within the 15 days of warning, whereas 27 days left looks like a batch without a
    // date.
    struct Expect
    {
        QString expiry, days;
        QColor color;
    } expected[] = {{QStringLiteral("到期：2026-03-04"), QStringLiteral("已到期"), QColor::fromRgba(0xFFEEA300)},
                    {QStringLiteral("到期：2026-03-03"), QStringLiteral("过期1天"), QColor::fromRgba(0xFFBE73CC)},
                    {QStringLiteral("到期：2026-03-14"), QStringLiteral("剩余10天"), QColor::fromRgba(0xFFEEA300)},
                    {QStringLiteral("到期：2026-03-31"), QStringLiteral("剩余27天"), QColor::fromRgba(0xFF999999)},
                    // No production date: no expiry, and nothing says it is due.
                    {QStringLiteral("到期："), QString(), QColor::fromRgba(0xFF999999)}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto *expiry = inRow<QLabel>(i, QStringLiteral("batchExpiry"));
        auto *days = inRow<QLabel>(i, QStringLiteral("batchDays"));
        ASSERT_NE(expiry, nullptr);
        ASSERT_NE(days, nullptr);
        EXPECT_EQ(expiry->text(), expected[i].expiry);
        EXPECT_EQ(days->text(), expected[i].days);
        EXPECT_EQ(days->palette().color(QPalette::WindowText), expected[i].color);
    }
    // Rows with shelf life are 55 high, against 45 for those without it in the colour test below.
    EXPECT_EQ(page->listHeight(), 5 * 55);
    shot(QStringLiteral("cart_batch_out_shelf_life"));
}

// The bill type and the two rights go in, and the price text, the toast and the dialog are what
// must come out.
struct PriceCase
{
    const char *name;
    qint64 billType;
    bool viewCost, modifySale;
    QString shown;
    QString toast; // after a tap; empty: none
    bool dialog;   // a tap opens the price dialog
};

class CartBatchOutPrice : public CartBatchOutTest, public ::testing::WithParamInterface<PriceCase>
{
};

TEST_P(CartBatchOutPrice, PriceTapFollowsTheBillTypeAndTheRights)
{
    const PriceCase &c = GetParam();
    bm.typeId = c.billType;
    // The rights are set before the page opens, since the price may be drawn masked from the
    // start.
    Firm::data.viewCostPrice = c.viewCost;
    Firm::data.modifySalePrice = c.modifySale;
    answerStock(Json::array({stockRow("A", 5)}));
    auto goods = batchLine();
    open(*goods, 1);
    auto *price = inRow<ExIconButton>(0, QStringLiteral("rowPrice"));
    ASSERT_NE(price, nullptr);
    auto *label = qobject_cast<QLabel *>(price->textWidget());
    ASSERT_NE(label, nullptr);
    // The stock row's price is 3, so the 10 comes from the goods line and not from the batch.
    EXPECT_EQ(label->text(), c.shown);
    tap(price);
    // Lets a dialog that opens late appear, so that the check for no dialog means something.
    QApplication::processEvents();
    EXPECT_EQ(toastTexts(), c.toast.isEmpty() ? QStringList() : QStringList{c.toast});
    if (!c.dialog) {
        EXPECT_EQ(inputField(), nullptr);
        return;
    }
    EXPECT_EVENTUALLY(inputField() != nullptr);
    EXPECT_EQ(inputTitle()->text(), QStringLiteral("输入单价"));
    // The dialog starts empty and so does not give away a masked price.
    EXPECT_EQ(inputField()->text(), QString());
    answerInput(QStringLiteral("8"));
    EXPECT_EQ(goods->specList.first().price, 8);
    // The price button is fetched again, because the row may have been redrawn. A masked price
    // stays masked even after the user has typed a new one.
    EXPECT_EVENTUALLY_EQ(
        qobject_cast<QLabel *>(inRow<ExIconButton>(0, QStringLiteral("rowPrice"))->textWidget())->text(),
        c.shown == QStringLiteral("***") ? c.shown : QStringLiteral("8"));
}

// Type 7 hides the price without the cost right but still lets it be changed. Type 2 opens the
// dialog even without the right to modify sale prices, which type 4 insists on, and type 4 shows
// its price without the cost right.
INSTANTIATE_TEST_SUITE_P(
    Bills, CartBatchOutPrice,
    ::testing::Values(PriceCase{"OtherStockOutIgnoresTheTap", 9, true, true, QStringLiteral("10"), {}, false},
                      PriceCase{"TransferMasksWithoutTheCostRight", 7, false, true, QStringLiteral("***"), {}, true},
                      PriceCase{"PurchaseReturn", 2, true, false, QStringLiteral("10"), {}, true},
                      PriceCase{"SaleWithoutThePriceRight", 4, false, false, QStringLiteral("10"),
                                QStringLiteral("你没有权限修改单价！"), false},
                      PriceCase{"Sale", 4, false, true, QStringLiteral("10"), {}, true}),
    [](const ::testing::TestParamInfo<PriceCase> &info) { return std::string(info.param.name); });

TEST_F(CartBatchOutTest, RowsFollowTheChosenColourInServerOrderAndTheAreaNeverShrinks)
{
    answerStock(Json::array({stockRow("C", 2, "", 21, 31), stockRow("A", 3, "", 21, 31), stockRow("B", 4, "", 22, 31),
                             stockRow("D", 1, "", 21, 32)}));
    auto goods = batchLine(2, 2);
    // Four rows arrive but two are expected: the page starts with colour 21 and size 31, which
    // leaves out B for its colour and D for its size.
    open(*goods, 2);
    QStringList codes;
    for (const auto &r : page->stockRows())
        codes << r.code;
    // C stays ahead of A, so the page must not sort the rows by code.
    EXPECT_EQ(codes, (QStringList{"C", "A"}));
    EXPECT_EQ(page->listHeight(), 2 * 45);
    const auto first = server.requestsTo(QStringLiteral("report/stock/goods_batch"));
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.first().query.queryItemValue(QStringLiteral("color_id")), QStringLiteral("21"));
    EXPECT_EQ(first.first().query.queryItemValue(QStringLiteral("size_id")), QStringLiteral("31"));

    tap(inRow<ExIconButton>(1, QStringLiteral("rowPlus")));
    ASSERT_NE(sku(*goods, 21, 31), nullptr);

    // Forgets the first load, so the single request counted below is the one caused by the chip.
    server.clearRequests();
    ExIconButton *chip = nullptr;
    // The chip's name joins the key slot and the id, here slot 2 for the colour and 22 for its
    // value.
    EXPECT_EVENTUALLY((chip = shownChild<ExIconButton>(page, QStringLiteral("skuChip2_22"))));
    ASSERT_NE(chip, nullptr);
    tap(chip);
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("report/stock/goods_batch")).size() == 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("report/stock/goods_batch"))
                  .first()
                  .query.queryItemValue(QStringLiteral("color_id")),
              QStringLiteral("22"));
    EXPECT_EVENTUALLY_EQ(int(page->stockRows().size()), 1);
    EXPECT_EQ(page->stockRows().first().code, QStringLiteral("B"));
    EXPECT_EQ(page->stockRows().first().inputQty.optional(), 0.0);
    // One row would need 45, but the height of 90 reached with two rows is kept. The widget's real
    // height is checked as well as the page's figure.
    EXPECT_EQ(page->listHeight(), 2 * 45);
    QWidget *rows = nullptr;
    EXPECT_EVENTUALLY((rows = shownChild<QWidget>(page, QStringLiteral("batchRows"))));
    ASSERT_NE(rows, nullptr);
    EXPECT_GE(rows->height(), 2 * 45);
    // The first colour's batch stays taken.
    EXPECT_EQ(sku(*goods, 21, 31)->batchs.size(), 1);
    shot(QStringLiteral("cart_batch_out_colours"));
}

} // namespace
