/*
 * Checks the bottom sheet that wraps the entry pages of a goods line, from the choice of the entry
 * page to the bar and rows around it. The fixture installs the sheet as a named dialog and routes
 * the UI seam to the dialog registry, so openSheet() takes the route by name and keeps the running
 * task. A test then taps parts of the sheet and compares the goods, the bill, the toasts or the
 * server's requests. Where a sheet is opened several times, it is closed and its task finished and
 * reset before the next one.
 */
#include "pages/bill/cart/cart_sheet_page.h"

#include "model/bill/bill_edit.h"
#include "pages/bill/cart/cart_batch_in.h"
#include "pages/bill/cart/cart_batch_out.h"
#include "pages/bill/cart/cart_dress.h"
#include "pages/bill/cart/cart_entry_fixture.h"
#include "pages/bill/cart/cart_normal.h"
#include "pages/bill/cart/cart_select_sku_head.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/route/dialog_registry.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

namespace {

// Skips hidden widgets and accepts a null parent, so lookups can be chained while a part is
// missing.
template <class W> W *visibleChild(QWidget *parent, const QString &name)
{
    if (!parent)
        return nullptr;
    for (W *w : parent->findChildren<W *>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

using Kind = CartSheetPage::EntryKind;

struct KindCase
{
    const char *name;
    qint64 tradeId;
    qint64 billType;
    bool batch;
    // True gives the goods two colours and three sizes; false gives them neither.
    bool dress;
    bool isSecond;
    Kind kind;
};
void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.name;
}

class CartSheetKind : public CartEntryFixture, public ::testing::WithParamInterface<KindCase>
{
};

// entryKind() is static and decides from the goods, the bill type and isSecond, so no sheet is
// opened here. The trade kind is read from Firm::data and has to be set first.
TEST_P(CartSheetKind, TheFirstMatchingRuleChoosesTheEntryPage)
{
    const KindCase &c = GetParam();
    Firm::data.tradeId = c.tradeId;
    auto goods = line(1, c.dress ? 2 : 0, c.dress ? 3 : 0);
    goods->batchState = c.batch;
    EXPECT_EQ(CartSheetPage::entryKind(*goods, c.billType, c.isSecond), c.kind);
}

// The order of the rules shows where two could apply. Goods with colours and sizes go to Dress
// even if they have batches, but only with trade kind 1. Batch goods go to Normal on types 3 and
// 6. On type 11 isSecond decides: true gives BatchIn, false BatchOut. Types 5, 10 and 12 give
// BatchIn, 4 and 7 BatchOut.
INSTANTIATE_TEST_SUITE_P(
    Goods, CartSheetKind,
    ::testing::Values(KindCase{"ColourSizeBeforeBatch", 1, 4, true, true, false, Kind::Dress},
                      KindCase{"ColourSizeNeedsTheTradeKind", 0, 4, false, true, false, Kind::Normal},
                      KindCase{"BatchOnPurchaseOrder", 0, 3, true, false, false, Kind::Normal},
                      KindCase{"BatchOnSalesOrder", 0, 6, true, false, false, Kind::Normal},
                      KindCase{"BatchFinishedGoodsOfAssembly", 0, 11, true, false, true, Kind::BatchIn},
                      KindCase{"BatchRawMaterialOfAssembly", 0, 11, true, false, false, Kind::BatchOut},
                      KindCase{"BatchOnCostAdjustment", 0, 12, true, false, false, Kind::BatchIn},
                      KindCase{"BatchOnSalesReturn", 0, 5, true, false, false, Kind::BatchIn},
                      KindCase{"BatchOnStockTake", 0, 10, true, false, false, Kind::BatchIn},
                      KindCase{"BatchOnSale", 0, 4, true, false, false, Kind::BatchOut},
                      KindCase{"BatchOnTransfer", 0, 7, true, false, false, Kind::BatchOut},
                      KindCase{"PlainGoods", 0, 4, false, false, false, Kind::Normal}),
    [](const ::testing::TestParamInfo<KindCase> &info) { return std::string(info.param.name); });

class CartSheetPageTest : public CartEntryFixture
{
protected:
    void SetUp() override
    {
        CartEntryFixture::SetUp();
        CartSheetPage::install();
        // The named dialog, as the program's seam finds it.
        uiSeam().openRoute = [](QString name, QVariant arguments) -> QCoro::Task<QVariant> {
            // A name that is not registered ends at once with an invalid QVariant instead of a
            // dialog.
            if (NamedDialogBuilder dialog = DialogRegistry::find(name))
                co_return co_await dialog(arguments);
            co_return QVariant();
        };
        // Defaults for the tests: bill type 4, a partner and the right to change sale prices.
        // Tests that depend on other values overwrite them before opening the sheet.
        bm.typeId = 4;
        bm.customer.id = 7;
        Firm::data.modifySalePrice = true;
    }
    void TearDown() override
    {
        // Undoes the registration made in SetUp(), so that the name does not stay in the registry
        // for later tests.
        DialogRegistry::remove(QStringLiteral("CartSheetPage"));
        CartEntryFixture::TearDown();
    }

    // The sheet as the goods line opens it, once on screen.
    CartSheetPage *openSheet(CartGoods &goods, bool isSecond = false)
    {
        // The arguments carry plain pointers to the goods and the bill, so both must outlive the
        // sheet. The task is not awaited here, as it ends when the sheet closes; closed() asks for
        // that later.
        task.emplace(
            uiOpenRoute(QStringLiteral("CartSheetPage"), QVariant::fromValue(CartSheetArgs{isSecond, &goods, &bm})));
        (void)QTest::qWaitFor([] { return findShown<CartSheetPage>() != nullptr; }, 3000);
        sheet = findShown<CartSheetPage>();
        return sheet;
    }
    // Waits up to 300 ms, because a part may be drawn after the event that causes it. A check that
    // a part is absent takes the whole wait.
    template <class W = QWidget> W *part(const QString &name) const
    {
        (void)QTest::qWaitFor([&] { return visibleChild<W>(sheet, name) != nullptr; }, 300);
        return visibleChild<W>(sheet, name);
    }
    QString cellValue(const char *cell) const
    {
        QWidget *value = part(QString::fromLatin1(cell) + QStringLiteral("Value"));
        if (auto *label = qobject_cast<QLabel *>(value))
            return label->text();
        if (auto *rich = qobject_cast<SuperRichText *>(value))
            return rich->plainText();
        return QStringLiteral("<none>");
    }
    bool closed()
    {
        // Waits up to three seconds for the dialog's task to end. Without a task it is false, and
        // so is the result for a sheet that stays open.
        return QTest::qWaitFor([this] { return task && task->isReady(); }, 3000);
    }

    // Empty until openSheet() is called. It is reset after each closing, before the sheet is
    // opened again.
    std::optional<QCoro::Task<QVariant>> task;
    CartSheetPage *sheet = nullptr;
};

TEST_F(CartSheetPageTest, OpensAsABottomSheetAndClosesWithoutAnAnswer)
{
    struct Way
    {
        const char *name;
        std::function<void()> close;
    };
    // The part is looked up when the way runs, not when the table is built, since each round has a
    // new sheet. The point 5, 5 lies outside the sheet, which sits at the bottom and takes at most
    // 85 percent of the height.
    const Way ways[] = {
        {"close button", [this] { tap(part<ExIconButton>(QStringLiteral("sheetCloseButton"))); }},
        {"back", [] { QTest::keyClick(DialogRoute::openRoutes().last(), Qt::Key_Escape); }},
        {"tap outside", [] { QTest::mouseClick(DialogRoute::openRoutes().last(), Qt::LeftButton, {}, QPoint(5, 5)); }},
    };
    auto goods = line(1);
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_NE(openSheet(*goods), nullptr);
        QWidget *box = sheet->parentWidget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), QStringLiteral("bottomWidgetSheet"));
        EXPECT_LE(box->height(), int(window->height() * 0.85));
        EXPECT_EQ(box->geometry().bottom(), window->rect().bottom());
        way.close();
        ASSERT_TRUE(closed());
        // An invalid QVariant means closed without an answer. The task is moved out for the wait,
        // so the optional still holds an emptied task until the reset.
        EXPECT_FALSE(QCoro::waitFor(std::move(*task)).isValid());
        task.reset();
        // Lets the closed sheet disappear before the search that must not find it.
        QApplication::processEvents();
        EXPECT_EQ(findShown<CartSheetPage>(), nullptr);
    }
}

TEST_F(CartSheetPageTest, SelectSkuOpensTheSheetAndDropsALineLeftEmpty)
{
    bm.setWarehouse(whse(1, QStringLiteral("总仓")));
    server.onJson(
        "GET", "bill/goods/info",
        Json{{"retCode", 0},
             {"msg", "ok"},
             {"data",
              Json::array({Json{{"id", 500},
                                {"spec", Json::array({Json{{"id", 11}, {"name", "规格1"}, {"price", 10.0}},
                                                      Json{{"id", 12}, {"name", "规格2"}, {"price", 12.0}}})}}})}});
    // The goods start without specs, so the two rows checked below come from the server's answer.
    auto goods = line(0);
    auto selecting = goods->selectSku(false);
    EXPECT_EVENTUALLY(findShown<CartSheetPage>() != nullptr);
    sheet = findShown<CartSheetPage>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(qobject_cast<CartNormal *>(sheet->entryPage()), nullptr);
    EXPECT_EQ(static_cast<CartNormal *>(sheet->entryPage())->rows().size(), 2);
    // Nothing was entered, so closing the sheet must also take the goods line out of the bill.
    tap(part<ExIconButton>(QStringLiteral("sheetCloseButton")));
    EXPECT_EVENTUALLY(selecting.isReady());
    EXPECT_FALSE(bm.goodsList.contains(goods));
}

// Emptying the line on the sheet takes it out of the bill; what is entered afterwards on the same
// sheet brings it back when the sheet closes, rather than being lost with it.
TEST_F(CartSheetPageTest, ALineEmptiedAndFilledAgainOnTheSheetStaysInTheBill)
{
    bm.typeId = 4;
    bm.customer.id = 9;
    bm.setWarehouse(whse(1, QStringLiteral("总仓")));
    server.onJson(
        "GET", "bill/goods/info",
        Json{{"retCode", 0},
             {"msg", "ok"},
             {"data",
              Json::array({Json{{"id", 500},
                                {"spec", Json::array({Json{{"id", 11}, {"name", "规格1"}, {"price", 10.0}},
                                                      Json{{"id", 12}, {"name", "规格2"}, {"price", 12.0}}})}}})}});
    auto goods = line(0);
    // selectSku() keeps running while the sheet is open. The local task must live until it is
    // ready, which happens after the close button is tapped.
    auto selecting = goods->selectSku(false);
    EXPECT_EVENTUALLY(findShown<CartSheetPage>() != nullptr);
    sheet = findShown<CartSheetPage>();
    ASSERT_NE(sheet, nullptr);
    // The rows' editors top to bottom, as they stand now.
    const auto editors = [this] {
        QList<QtyEditor *> shown;
        for (QtyEditor *e : sheet->entryPage()->findChildren<QtyEditor *>(QStringLiteral("rowQty")))
            if (e->isVisible())
                shown << e;
        std::sort(shown.begin(), shown.end(), [this](QtyEditor *a, QtyEditor *b) {
            return a->mapTo(sheet, QPoint()).y() < b->mapTo(sheet, QPoint()).y();
        });
        return shown;
    };
    EXPECT_EVENTUALLY(editors().size() == 2);
    tap(editors().at(0)->plusButton());
    EXPECT_EVENTUALLY(goods->itemList.size() == 1);
    // Two conditions in one wait: both rows are back after the redraw, and the first one shows its
    // minus button, which the next tap needs.
    EXPECT_EVENTUALLY(editors().size() == 2 && editors().at(0)->minusButton()->isVisible());
    tap(editors().at(0)->minusButton());
    EXPECT_EVENTUALLY(goods->itemList.isEmpty());
    EXPECT_FALSE(bm.goodsList.contains(goods)) << "an empty line leaves the bill at once";
    EXPECT_EVENTUALLY(editors().size() == 2);
    // The second row is used after the goods have left the bill, so the sheet must keep working on
    // a line the bill no longer holds.
    tap(editors().at(1)->plusButton());
    EXPECT_EVENTUALLY(goods->itemList.size() == 1);
    tap(part<ExIconButton>(QStringLiteral("sheetCloseButton")));
    EXPECT_EVENTUALLY(selecting.isReady());
    // Checked after selecting is ready, because the line returns when the sheet closes. The bill's
    // sum is 1: the piece added and removed on the first row leaves nothing behind.
    ASSERT_TRUE(bm.goodsList.contains(goods));
    ASSERT_EQ(goods->itemList.size(), 1);
    EXPECT_EQ(goods->itemList.first()->qty, 1);
    EXPECT_DOUBLE_EQ(bm.sumQty, 1);
}

TEST_F(CartSheetPageTest, TheBarFollowsTheLine)
{
    auto goods = line(2);
    ASSERT_NE(openSheet(*goods), nullptr);
    // A line without a discount shows "无" rather than the rate 1.
    EXPECT_EQ(cellValue("discountCell"), QStringLiteral("无"));
    EXPECT_EQ(cellValue("qtyCell"), QStringLiteral("0"));
    auto *normal = qobject_cast<CartNormal *>(sheet->entryPage());
    ASSERT_NE(normal, nullptr);
    QtyEditor *plus =
        visibleChild<QtyEditor>(visibleChild<QWidget>(normal, QStringLiteral("normalRow0")), QStringLiteral("rowQty"));
    ASSERT_NE(plus, nullptr);
    tap(plus->plusButton());
    tap(plus->plusButton());
    EXPECT_EVENTUALLY_EQ(cellValue("qtyCell"), QStringLiteral("2"));
    // Two pieces at the price of 10 make 20.
    EXPECT_EQ(cellValue("totalCell"), QStringLiteral("20"));
    // The entry page keeps its state across the sheet's redraws.
    EXPECT_EQ(sheet->entryPage(), normal);
    auto *stock = part<ExIconButton>(QStringLiteral("stockButton"));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->findChild<SuperRichText *>()->plainText(), QStringLiteral("总仓：0 个"));
    // The sheet grows with its body: the rows, the state row and the comment are all in view.
    auto *view = part(QStringLiteral("sheetScroll"));
    ASSERT_NE(view, nullptr);
    // The scroll view has to reach the height its body asks for. It is awaited, as the layout
    // settles after the events have run.
    EXPECT_EVENTUALLY(view->height() >= part(QStringLiteral("sheetBody"))->sizeHint().height());
    saveShot(*window, QStringLiteral("cart_sheet_page"));
}

TEST_F(CartSheetPageTest, DiscountFollowsTheBillTypeAndTheRight)
{
    struct Case
    {
        const char *name;
        qint64 type;
        bool modifySale;
        bool opens;
        QString toast;
    };
    // Types 8, 9, 10 and 19 ignore the tap without a message, even with the right to change
    // prices. Type 4 without the right explains itself with a toast, while types 5 and 6 open the
    // input regardless of the right.
    const Case cases[] = {
        {"other stock-in", 8, true, false, QString()},
        {"other stock-out", 9, true, false, QString()},
        {"stock take", 10, true, false, QString()},
        {"signed stock-in", 19, true, false, QString()},
        {"sale without the right", 4, false, false, QStringLiteral("你没有权限修改单价折扣！")},
        {"sales return without the right", 5, false, true, QString()},
        {"sales order without the right", 6, false, true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bm.typeId = c.type;
        Firm::data.modifySalePrice = c.modifySale;
        bm.goodsList.clear();
        auto goods = line(1);
        // The line's rate is that of its SKU lines.
        SkuKey key{{0, 11}};
        goods->findAddSku(key, sku_level::emptyNames())->setQty(2);
        // Brings the totals of the line up to date with the SKU line just added, before the sheet
        // shows them.
        goods->refreshTotal();
        ui->toasts.clear();
        ASSERT_NE(openSheet(*goods), nullptr);
        tap(part(QStringLiteral("discountCell")));
        QApplication::processEvents();
        if (c.opens) {
            EXPECT_EVENTUALLY(inputTitle() != nullptr);
            ASSERT_NE(inputTitle(), nullptr);
            EXPECT_EQ(inputTitle()->text(), QStringLiteral("输入统一折扣率"));
            answerInput(QStringLiteral("0.8"));
            EXPECT_EQ(goods->discount, 0.8);
            EXPECT_EVENTUALLY_EQ(cellValue("discountCell"), QStringLiteral("0.8"));
            // An empty answer is not a rate of 0: it sets the discount back to 1, which the cell
            // shows as "无".
            tap(part(QStringLiteral("discountCell")));
            answerInput(QString());
            EXPECT_EQ(goods->discount, 1);
            EXPECT_EVENTUALLY_EQ(cellValue("discountCell"), QStringLiteral("无"));
        } else {
            EXPECT_EQ(inputTitle(), nullptr);
            if (c.toast.isEmpty()) {
                // Being refused silently is part of the expectation, so an empty toast text means
                // that no toast may appear.
                EXPECT_TRUE(ui->toasts.isEmpty());
            } else {
                ASSERT_FALSE(ui->toasts.isEmpty());
                EXPECT_EQ(ui->toasts.last().message, c.toast);
            }
        }
        tap(part<ExIconButton>(QStringLiteral("sheetCloseButton")));
        ASSERT_TRUE(closed());
        task.reset();
    }
}

TEST_F(CartSheetPageTest, StateRowOnlyOnSalesAndPurchaseFamilies)
{
    for (qint64 type : {4, 5, 6, 1, 2, 3, 7, 10, 8, 9, 12, 11, 19}) {
        SCOPED_TRACE(type);
        bm.typeId = type;
        bm.goodsList.clear();
        auto goods = line(1);
        ASSERT_NE(openSheet(*goods), nullptr);
        // Of the types in the list, 1 to 6 have the state row and the rest do not.
        const bool shown = type <= 6 && type != 0;
        EXPECT_EQ(part(QStringLiteral("stateRow")) != nullptr, shown);
        if (shown) {
            // Choosing state 1 must change both the goods and the entry page inside the sheet. The
            // price header disappears after a redraw, hence the wait.
            tap(part<ExIconButton>(QStringLiteral("cartState1")));
            EXPECT_EQ(goods->cartState, 1);
            // New SKU lines take the chosen state: a gift line has no price column.
            EXPECT_EVENTUALLY(part(QStringLiteral("priceHeader")) == nullptr);
        }
        tap(part<ExIconButton>(QStringLiteral("sheetCloseButton")));
        ASSERT_TRUE(closed());
        task.reset();
    }
}

TEST_F(CartSheetPageTest, PriceTrackingNeedsAPartner)
{
    QStringList opened;
    // The routes are shared by the whole program, so they are reset before and after this test.
    Routes::resetForTest();
    Routes::setRoutes(
        {{QStringLiteral("/PriceTrackPage"), [&opened](QWidget *, const QVariant &arguments) -> QWidget * {
              const QVariantMap map = arguments.toMap();
              // Writes the arguments as goodsId/tpId/openBill, with false as 0. "500/7/0" is
              // therefore goods 500 and partner 7, with openBill false.
              opened << QStringLiteral("%1/%2/%3")
                            .arg(map.value("goodsId").toLongLong())
                            .arg(map.value("tpId").toLongLong())
                            .arg(map.value("openBill").toBool());
              return new QLabel;
          }}});
    (void)Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
    auto goods = line(1);
    // The partner id is optional. Without one there is no arrow and a tap opens nothing.
    bm.customer.id.reset();
    ASSERT_NE(openSheet(*goods), nullptr);
    EXPECT_EQ(part(QStringLiteral("priceCellArrow")), nullptr);
    tap(part(QStringLiteral("priceCell")));
    QApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
    tap(part<ExIconButton>(QStringLiteral("sheetCloseButton")));
    ASSERT_TRUE(closed());
    task.reset();

    bm.customer.id = 7;
    ASSERT_NE(openSheet(*goods), nullptr);
    EXPECT_NE(part(QStringLiteral("priceCellArrow")), nullptr);
    tap(part(QStringLiteral("priceCell")));
    EXPECT_EVENTUALLY_EQ(opened, QStringList{QStringLiteral("500/7/0")});
    // The sheet steps aside while the page it opened is shown, and comes back after it.
    DialogRoute *route = DialogRoute::of(sheet);
    ASSERT_NE(route, nullptr);
    EXPECT_FALSE(route->isVisible());
    Routes::inst().back();
    EXPECT_EVENTUALLY(route->isVisible());
    // Takes the full three seconds, and shows that the dialog's task is still running after the
    // way there and back.
    EXPECT_FALSE(closed());
    Routes::resetForTest();
    Routes::setRoutes({});
}

TEST_F(CartSheetPageTest, CommentCancelKeepsAndEmptyClears)
{
    auto goods = line(1);
    goods->comment = QStringLiteral("加急");
    ASSERT_NE(openSheet(*goods), nullptr);
    auto *row = part<ClickItem>(QStringLiteral("commentRow"));
    ASSERT_NE(row, nullptr);
    tap(row->valueArea());
    EXPECT_EVENTUALLY(inputTitle() != nullptr);
    EXPECT_EQ(inputTitle()->text(), QStringLiteral("输入单品备注"));
    EXPECT_EQ(inputField()->text(), QStringLiteral("加急"));
    // The cancel button is looked up in the topmost route, which is the input dialog above the
    // sheet.
    tap(visibleChild<QWidget>(DialogRoute::openRoutes().last(), QStringLiteral("inputCancel")));
    EXPECT_EVENTUALLY(inputTitle() == nullptr);
    EXPECT_EQ(goods->comment, QStringLiteral("加急"));

    // The row is fetched again, as the earlier pointer may belong to a row that was redrawn.
    // Unlike cancelling, confirming an empty text clears the comment, and the row then holds no
    // value at all.
    tap(part<ClickItem>(QStringLiteral("commentRow"))->valueArea());
    answerInput(QString());
    EXPECT_EQ(goods->comment, QString());
    EXPECT_EVENTUALLY(part<ClickItem>(QStringLiteral("commentRow")) &&
                      !part<ClickItem>(QStringLiteral("commentRow"))->params().value);
}

TEST_F(CartSheetPageTest, WarehouseRowsFollowTheTypeAndTheGoods)
{
    struct Case
    {
        const char *name;
        qint64 type;
        bool multi;
        qint64 goodsType;
        bool first;
        bool second;
    };
    // Without several warehouses no row appears, not even on a transfer. With them, type 4 shows
    // one row and type 7 both, while goods of type 1 show none.
    const Case cases[] = {
        {"one warehouse", 7, false, 0, false, false},
        {"sale", 4, true, 0, true, false},
        {"service goods", 4, true, 1, false, false},
        {"transfer", 7, true, 0, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bm.typeId = c.type;
        // Cleared first, so that only the configuration of the current case is in force.
        Firm::billConfigList.clear();
        BillConfigData config = billConfig(c.type, QStringLiteral("草稿,已审核"));
        config.multiStock = c.multi;
        Firm::billConfigList.insert(c.type, config);
        bm.goodsList.clear();
        auto goods = line(1);
        goods->type = c.goodsType;
        ASSERT_NE(openSheet(*goods), nullptr);
        EXPECT_EQ(part(QStringLiteral("warehouseRow")) != nullptr, c.first);
        EXPECT_EQ(part(QStringLiteral("warehouseExRow")) != nullptr, c.second);
        tap(part<ExIconButton>(QStringLiteral("sheetCloseButton")));
        ASSERT_TRUE(closed());
        task.reset();
    }
}

TEST_F(CartSheetPageTest, AFirstRowWarehouseReloadsStockThenBatchesThenRedraws)
{
    BillConfigData config = billConfig(4, QStringLiteral("草稿,已审核"));
    config.multiStock = true;
    Firm::billConfigList.insert(4, config);
    server.onJson("GET", "base/warehouse/list",
                  Json{{"retCode", 0},
                       {"msg", "ok"},
                       {"data", Json::array({Json{{"id", 1}, {"name", "总仓"}}, Json{{"id", 2}, {"name", "东仓"}}})}});
    server.onJson("POST", "bill/goods/stock/info",
                  Json{{"retCode", 0},
                       {"msg", "ok"},
                       {"data", Json::array({Json{{"goods_id", 500},
                                                  {"whse_id", 2},
                                                  {"spec_id", 11},
                                                  {"color_id", 0},
                                                  {"size_id", 0},
                                                  {"qty", 6.0}}})}});
    server.onJson("GET", "report/stock/goods_batch", Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json::array()}});
    auto goods = line(1);
    goods->batchState = true;
    // An old stock of 3 that the reload has to replace; the server answers with 6 for warehouse 2.
    goods->stockQty = 3;
    // Batch goods on an order come to the normal page.
    config.typeId = 6;
    Firm::billConfigList.insert(6, config);
    bm.typeId = 6;
    ASSERT_NE(openSheet(*goods), nullptr);
    int redraws = 0;
    // Connected after the sheet is open, so the count covers the change of warehouse and not the
    // opening.
    QObject::connect(bm.notifier(), &BillNotifier::changed, sheet, [&redraws] { ++redraws; });
    tap(part<ClickItem>(QStringLiteral("warehouseRow"))->valueArea());
    QWidget *tile = nullptr;
    // The list of warehouses is not a child of the sheet's row, so the entry is found by its text
    // among all widgets.
    EXPECT_EVENTUALLY((tile = [] {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *label = qobject_cast<QLabel *>(w); label && label->isVisible() && label->text() == "东仓")
                return static_cast<QWidget *>(label);
        return static_cast<QWidget *>(nullptr);
    }()));
    ASSERT_NE(tile, nullptr);
    // Drops what was requested so far, such as the warehouse list, so that the order below holds
    // just the requests caused by the choice.
    server.clearRequests();
    tap(tile);
    // The batch request is the last of the two. Waiting for it ensures that the stock request is
    // already recorded when the order is read.
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("report/stock/goods_batch")).size() == 1);
    QStringList order;
    for (const auto &r : server.requests())
        order << r.path;
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("bill/goods/stock/info"), QStringLiteral("report/stock/goods_batch")}));
    EXPECT_EQ(goods->whseId, 2);
    EXPECT_EQ(goods->whseName, QStringLiteral("东仓"));
    // Name and quantity both change: warehouse 2 with the 6 pieces from the stock answer.
    EXPECT_EVENTUALLY_EQ(part<ExIconButton>(QStringLiteral("stockButton"))->findChild<SuperRichText *>()->plainText(),
                         QStringLiteral("东仓：6 个"));
    // One redraw for the whole change, once both answers are in.
    EXPECT_EQ(redraws, 1);
}

} // namespace
