/*
 * Tests the stock detail page of one goods: its warehouse cards, the grid of stock lines, the
 * ledger below and the actions that start from them. The fixture's server handlers answer from
 * `info` and `ledger` at the time of the request, so a test builds the JSON with the helpers,
 * opens the page and then checks labels found by object name. Selecting a card changes the
 * warehouse in view and loads the ledger again; with no card selected the page can merge the lines
 * of all warehouses. Merging and sorting are also tested directly, without a page.
 */
#include "pages/report/stock/stock_query_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/bill/info/bill_info_page.h"
#include "support/test_paths.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QSet>
#include <QUrlQuery>

namespace {

// Builds one stock line. Colour or size 0 stands for none and gets an empty name. Quantity, price
// and total are taken as given and need not agree with one another.
Json lineOf(qint64 variant, qint64 color, qint64 size, double qty, double price, double total,
            Json batches = Json::array())
{
    // The id is put together from the three parts, for example 120 for spec 1, colour 2, size 0.
    // It stays unique as long as colour and size are below 10.
    return Json{{"id", variant * 100 + color * 10 + size},
                {"goods_id", 5},
                {"whse_id", 1},
                {"spec_id", variant},
                {"spec_name", "规" + std::to_string(variant)},
                {"color_id", color},
                {"color_name", color ? "色" + std::to_string(color) : ""},
                {"size_id", size},
                {"size_name", size ? "码" + std::to_string(size) : ""},
                {"qty", qty},
                {"price", price},
                {"total", total},
                {"order_qty", 1.0},
                {"dual_qty", 2.0},
                {"batch_list", std::move(batches)}};
}

// The figures on the warehouse are independent of its lines; nothing is summed here, so the caller
// has to pass totals that suit the test.
Json whseOf(qint64 id, const std::string &name, double qty, double price, double total, Json lines)
{
    return Json{{"whse_id", id},    {"whse_name", name},         {"qty", qty}, {"price", price}, {"total", total},
                {"order_qty", 0.0}, {"detail", std::move(lines)}};
}

// A plain goods with the warehouses given; the sums are the caller's.
Json goodsOf(Json whses, double sumQty, double sumTotal)
{
    // Goods 5 is also what `open()` asks for. Tests turn this plain goods into batch, serial or
    // packaged goods by overwriting fields of the returned object.
    return Json{{"goods_id", 5},         {"goods_code", "G005"}, {"goods_name", "测试货品"},
                {"unit_name", "个"},     {"unit_type", 0},       {"spec_count", 1},
                {"color_count", 1},      {"size_count", 1},      {"sum_qty", sumQty},
                {"sum_total", sumTotal}, {"sum_order_qty", 0.0}, {"whse_list", std::move(whses)}};
}

// The amount is three times the quantity, so a quantity of -1 gives -3.
Json ledgerRow(std::optional<qint64> billId, qint64 billType, double qty)
{
    Json r{{"bill_type_id", billType}, {"type_id", billType},       {"qty", qty},
           {"total", qty * 3},         {"bill_date", "2026-03-01"}, {"bill_code", "XS1"}};
    // Without an id the key is left out altogether, which marks a ledger row that no bill stands
    // behind.
    if (billId)
        r["bill_id"] = *billId;
    return r;
}

// The page on the phone stack over a home page, against stand-in stock paths.
class StockQueryInfoPageTest : public PhoneScreenFixture
{
protected:
    // The three type names are set because the page uses them as column titles; the packaged goods
    // test expects "规格" among its heads. Both handlers capture `this` and read the members per
    // request, so a loop can swap `info` between two openings.
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        Firm::config->specTypeName = QStringLiteral("规格");
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
        server.on("GET", "report/stock/info",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(info)); });
        server.on("GET", "report/stock/history",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(ledger)); });
        // Bill pages are noted at the moment they are pushed. Their arguments remain available
        // even if the page leaves the stack soon after because its load failed.
        QObject::connect(PageRoutes::inst().navigatorKey(), &RouteNavigator::routePushed, root(),
                         [this](QWidget *route) {
                             if (auto *bill = qobject_cast<BillInfoPage *>(route))
                                 openedBills << bill->args();
                         });
    }

    // Pops the remaining pages while the server and the rest of the base fixture still exist. It
    // ends at the home page or when a page refuses to close.
    void TearDown() override
    {
        while (PageRoutes::inst().navigatorKey()->depth() > 1 && PageRoutes::inst().back())
            QApplication::processEvents();
        PhoneScreenFixture::TearDown();
    }

    // Warehouse 0 asks for all of them. This helper suits openings that succeed: a page that
    // closes itself never shows a grid, so such tests navigate directly.
    StockQueryInfoPage *open(qint64 whseId)
    {
        (void)Routes::inst().to<StockQueryInfoPage>({.goodsId = 5, .whseId = whseId});
        StockQueryInfoPage *page = nullptr;
        // Waiting for exactly one visible grid means the tests never read labels while no grid, or
        // more than one, is showing.
        EXPECT_EVENTUALLY((page = qobject_cast<StockQueryInfoPage *>(phoneTop())) && page->infoLoaded() &&
                          !page->loading && shownIn(page, QStringLiteral("stockGrid")).size() == 1);
        return page;
    }

    // `isVisible` also requires the ancestors to be shown, so nothing is found in a page that is
    // hidden itself.
    template <class T = QWidget> static QList<T *> shownIn(QWidget *page, const QString &name)
    {
        QList<T *> out;
        for (T *w : page->findChildren<T *>(name))
            if (w->isVisible())
                out << w;
        return out;
    }

    static QStringList texts(QWidget *page, const QString &name)
    {
        QStringList out;
        for (QLabel *l : shownIn<QLabel>(page, name))
            out << l->text();
        return out;
    }

    // Reads the toasts that are on screen at this moment. A message from an earlier step still
    // counts until it is gone, which is why a loop dismisses them between its cases.
    static QStringList toastMessages()
    {
        QStringList out;
        for (QWidget *t : ToastHost::toasts())
            out << ToastHost::messageOf(t);
        return out;
    }

    // Collects the ledger requests since the start of the test. Tests note the count before an
    // action and wait for it to grow.
    QList<StandinServer::Request> ledgerRequests() const
    {
        return server.requestsTo(QStringLiteral("report/stock/history"));
    }

    void save(QWidget *page, const QString &name) const
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        page->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    // Must be filled before `open()`; an empty object has no goods id.
    Json info = Json::object();
    Json ledger = Json::array();
    QList<BillInfoPage::Args> openedBills;
};

// Opened for all warehouses, a goods with a single one takes on that warehouse's id and name. No
// card counts as selected, though, so `whseIndex` stays empty until the tap.
TEST_F(StockQueryInfoPageTest, OneWarehouseOpenedWithAllShowsItsLinesAndATapHighlightsIt)
{
    // Colour 2 comes first in the data with quantity 4, and colour 1 second with 8. The page must
    // show 8 before 4. The average price is 90 / 12 = 7.5.
    info = goodsOf(Json::array({whseOf(3, "东仓", 12, 7.5, 90,
                                       Json::array({lineOf(1, 2, 0, 4, 7, 28), lineOf(1, 1, 0, 8, 8, 64)}))}),
                   12, 90);
    StockQueryInfoPage *page = open(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->whseId(), 3);
    EXPECT_EQ(page->whseName(), QStringLiteral("东仓"));
    EXPECT_FALSE(page->whseIndex().has_value());
    EXPECT_EQ(page->avgPrice(), 7.5);
    // The warehouse's lines, sorted by colour.
    EXPECT_EQ(texts(page, QStringLiteral("stockLineQty")), (QStringList{QStringLiteral("8"), QStringLiteral("4")}));
    const QList<QWidget *> cards = shownIn(page, QStringLiteral("stockWhseCard"));
    ASSERT_EQ(cards.size(), 1);
    EXPECT_FALSE(cards.first()->property("highlighted").toBool());
    save(page, QStringLiteral("stock_query_info_one_whse"));

    // The count before the tap is needed because the page is already idle; without it the wait
    // could end on the state from before the reload.
    const int asked = int(ledgerRequests().size());
    click(cards.first());
    EXPECT_EVENTUALLY(page->whseIndex() == 0 && int(ledgerRequests().size()) > asked && !page->loading);
    QList<QWidget *> now;
    // The cards are looked up again after the reload instead of relying on the earlier pointer.
    EXPECT_EVENTUALLY((now = shownIn(page, QStringLiteral("stockWhseCard"))).size() == 1 &&
                      now.first()->property("highlighted").toBool());
    EXPECT_EQ(QUrlQuery(ledgerRequests().last().query).queryItemValue(QStringLiteral("whse_id")), QStringLiteral("3"));

    // A tap beside the cards goes back to every warehouse.
    QWidget *section = page->findChild<QWidget *>(QStringLiteral("stockDistribution"));
    ASSERT_NE(section, nullptr);
    // The point lies 3 pixels from the right edge and from the top, which misses the cards and
    // hits the section behind them.
    QTest::mouseClick(section, Qt::LeftButton, {}, QPoint(section->width() - 3, 3));
    // Clearing the selection gives warehouse 0 and the name for all of them, unlike the opening
    // state, where the single warehouse's id 3 was taken over.
    EXPECT_EVENTUALLY(!page->whseIndex() && page->whseId() == 0 && !page->loading);
    EXPECT_EQ(page->whseName(), QStringLiteral("全部仓库"));
    // For all warehouses the parameter is left out, not sent as 0.
    EXPECT_FALSE(QUrlQuery(ledgerRequests().last().query).hasQueryItem(QStringLiteral("whse_id")));
}

TEST_F(StockQueryInfoPageTest, CardsLieInOneRowUpToSixWarehousesAndInTwoBeyond)
{
    // Six and seven lie on both sides of the limit: six cards fit one row of height 100, seven
    // need two rows and a height of 200.
    for (const int count : {6, 7}) {
        SCOPED_TRACE(count);
        Json whses = Json::array();
        for (int i = 1; i <= count; ++i)
            whses.push_back(whseOf(i, "仓" + std::to_string(i), 1, 1, 1, Json::array({lineOf(1, 0, 0, 1, 1, 1)})));
        info = goodsOf(std::move(whses), count, count);
        StockQueryInfoPage *page = open(0);
        ASSERT_NE(page, nullptr);
        auto *scroll = page->findChild<QWidget *>(QStringLiteral("stockCardScroll"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->height(), count > 6 ? 200 : 100);
        // Cards in the same row share their y position, so the number of different values is the
        // number of rows.
        QSet<int> rows;
        const QList<QWidget *> cards = page->findChildren<QWidget *>(QStringLiteral("stockWhseCard"));
        for (QWidget *card : cards)
            rows.insert(card->y());
        EXPECT_EQ(cards.size(), count);
        EXPECT_EQ(rows.size(), count > 6 ? 2 : 1);
        if (count == 7)
            save(page, QStringLiteral("stock_query_info_seven_whse"));
        PageRoutes::inst().back();
        // The old page must have left the top before the next round, because `open()` could
        // otherwise take it for the new one.
        EXPECT_EVENTUALLY(phoneTop() != page);
    }
}

TEST_F(StockQueryInfoPageTest, ExpiryDatesTakeTheirColoursByTheDaysLeft)
{
    // Today is 2026-03-04; 30 days of shelf life, a warning 10 days ahead.
    const auto batch = [](const char *code, const char *prod) {
        // All five batches carry the same `exp_date`, 28 days ahead, which would leave them all
        // plain. The different colours therefore show that the page works from the production date
        // plus the shelf life.
        return Json{{"code", code}, {"prod_date", prod}, {"exp_date", "2026-04-01"},
                    {"qty", 1.0},   {"price", 2.0},      {"total", 2.0}};
    };
    // With 30 days added, A expires on 14 March (10 left), B on 4 March (0 left), C on 15 March
    // (11 left) and D on 31 January (past). E has no production date.
    Json batches = Json::array({batch("A", "2026-02-12"), batch("B", "2026-02-02"), batch("C", "2026-02-13"),
                                batch("D", "2026-01-01"), batch("E", "")});
    info =
        goodsOf(Json::array({whseOf(1, "东仓", 5, 2, 10, Json::array({lineOf(1, 0, 0, 5, 2, 10, batches)}))}), 5, 10);
    // Batch and expiry handling are both switched on; the shelf life and the warning days belong
    // to the goods, not to the single batch.
    info["batch_state"] = true;
    info["exp_state"] = true;
    info["exp_days"] = 30;
    info["warn_days"] = 10;
    StockQueryInfoPage *page = open(0);
    ASSERT_NE(page, nullptr);
    const QList<QLabel *> dates = shownIn<QLabel>(page, QStringLiteral("stockExpDate"));
    // The batch without a production date has a label too, so the five labels line up with the
    // five cases by index.
    ASSERT_EQ(dates.size(), 5);
    // The normal colour is taken from batch C, the one just outside the warning.
    const QColor plain = dates.at(2)->palette().color(QPalette::WindowText);
    struct Case
    {
        const char *what;
        QColor colour;
    };
    // Here the warning days are included, as 10 left with a warning of 10 is orange, and day 0
    // already has the expired colour. The batch warning page draws both limits differently, so the
    // two sets of expectations cannot be exchanged.
    const Case cases[] = {{"10 days left, the warning days", QColor::fromRgba(0xFFEEA300)},
                          {"expiring today", QColor::fromRgba(0xFFBE73CC)},
                          {"11 days left", plain},
                          {"expired", QColor::fromRgba(0xFFBE73CC)},
                          {"no production date", plain}};
    // Batch C is compared with its own colour in the loop, which proves nothing alone. These two
    // checks make sure that this colour is neither of the warning colours.
    EXPECT_NE(plain, QColor::fromRgba(0xFFEEA300));
    EXPECT_NE(plain, QColor::fromRgba(0xFFBE73CC));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(dates.at(i)->palette().color(QPalette::WindowText), cases[i].colour);
    }
    EXPECT_EQ(texts(page, QStringLiteral("stockBatchCode")).size(), 5);
    save(page, QStringLiteral("stock_query_info_batches"));
}

TEST_F(StockQueryInfoPageTest, AllWarehousesMergePlainGoodsLinesOnly)
{
    // Both cases use the same data, two warehouses with the same spec, colour and size; `batch` is
    // the sole difference.
    struct Case
    {
        const char *what;
        bool batch;
        QStringList qty;
        QStringList totals;
    };
    // Plain goods give one line with 3 + 4 = 7 pieces and 12 + 28 = 40 in amount. Batch goods keep
    // one line per warehouse.
    const Case cases[] = {{"plain goods", false, {QStringLiteral("7")}, {QStringLiteral("40")}},
                          {"batch goods",
                           true,
                           {QStringLiteral("3"), QStringLiteral("4")},
                           {QStringLiteral("12"), QStringLiteral("28")}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        info = goodsOf(Json::array({whseOf(1, "东仓", 3, 4, 12, Json::array({lineOf(1, 1, 1, 3, 4, 12)})),
                                    whseOf(2, "西仓", 4, 7, 28, Json::array({lineOf(1, 1, 1, 4, 7, 28)}))}),
                       7, 40);
        info["batch_state"] = c.batch;
        StockQueryInfoPage *page = open(0);
        ASSERT_NE(page, nullptr);
        // With two warehouses the id stays 0, whereas a single one would have been taken over.
        EXPECT_EQ(page->whseId(), 0);
        EXPECT_EQ(texts(page, QStringLiteral("stockLineQty")), c.qty);
        EXPECT_EQ(texts(page, QStringLiteral("stockLineTotal")), c.totals);
        // The loaded detail keeps each warehouse's own figures.
        EXPECT_EQ(page->stockInfo().whseList.at(0).detail.at(0).qty, 3);
        EXPECT_EQ(page->stockInfo().whseList.at(1).detail.at(0).total, 28);
        if (!c.batch)
            save(page, QStringLiteral("stock_query_info_merged"));
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() != page);
    }
}

// Lines are merged when spec, colour and size all agree. The quantities here cancel out on
// purpose, to reach the case where amount over quantity has no value.
TEST(StockQueryInfoMerge, MergedLinesSumTheirFiguresAndPriceByAmountOverQuantity)
{
    StockInfoData info;
    const auto detail = [](qint64 variant, qint64 color, qint64 size, double qty, double total,
                           std::optional<double> dual) {
        StockInfoDataWhseListDetail d;
        d.specId = variant;
        d.colorId = color;
        d.sizeId = size;
        d.goodsId = 5;
        d.id = variant;
        d.whseId = 1;
        d.qty = qty;
        d.total = total;
        // Guards the sample data itself against a division by zero.
        d.price = qty ? total / qty : 0;
        d.orderQty = 1;
        d.dualQty = dual;
        return d;
    };
    StockInfoDataWhseList a;
    // Spec 2 occurs in both warehouses: 3 and -3 pieces give 0, and 30 + 6 gives 36. The two lines
    // of spec 1 differ in colour and must stay apart, so four lines become three.
    a.detail = {detail(2, 0, 0, 3, 30, 1), detail(1, 0, 0, 5, 10, std::nullopt)};
    StockInfoDataWhseList b;
    b.detail = {detail(2, 0, 0, -3, 6, std::nullopt), detail(1, 1, 0, 2, 8, 4)};
    info.whseList = {a, b};
    // A copy for comparison. The merge has to work on lines of its own, because the page goes back
    // to the loaded detail when a single warehouse is selected.
    const StockInfoData before = info;
    // No package units are given, so this test covers the figures alone; the package text has its
    // own test further down.
    QList<Json> units;
    QList<StockInfoDataWhseListDetail> lines = StockQueryInfoPage::mergeWarehouseLines(info, units);
    // Sorting makes the positions below predictable: spec first, then colour, which puts the
    // merged spec 2 line last although it came first in the data.
    StockQueryInfoPage::sortSkuLines(lines);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(info, before);
    // (1,0,0) alone, (1,1,0) alone, (2,0,0) merged from both warehouses to quantity 0.
    EXPECT_EQ(lines.at(0).specId.optional(), 1);
    EXPECT_EQ(lines.at(1).colorId.optional(), 1);
    const StockInfoDataWhseListDetail &merged = lines.at(2);
    EXPECT_EQ(merged.qty, 0);
    EXPECT_EQ(merged.total, 36);
    // A quantity of 0 gives a price of 0, not a division of 36 by 0.
    EXPECT_EQ(merged.price, 0);
    EXPECT_EQ(merged.orderQty, 2);
    // A missing value counts as nothing: 1 merged with no value stays 1.
    EXPECT_EQ(merged.dualQty, 1);
    EXPECT_EQ(lines.at(0).price, 2);
}

TEST_F(StockQueryInfoPageTest, LedgerRowsOpenTheirBillWithTheRowsThatHaveOne)
{
    info = goodsOf(Json::array({whseOf(1, "东仓", 3, 4, 12, Json::array({lineOf(1, 1, 1, 3, 4, 12)}))}), 3, 12);
    // The first row has no bill id and stands for the opening stock; the other two belong to bills
    // 41 and 42.
    ledger = Json::array({ledgerRow(std::nullopt, 0, 5), ledgerRow(41, 4, -2), ledgerRow(42, 1, 3)});
    // The bill page gets an error answer, which is enough here: the test checks what the page was
    // opened with, not what it shows.
    server.onJson("GET", "bill/info", Json{{"retCode", -1}, {"msg", "单据已删除"}});
    StockQueryInfoPage *page = open(0);
    ASSERT_NE(page, nullptr);
    QList<QWidget *> rows;
    EXPECT_EVENTUALLY((rows = shownIn(page, QStringLiteral("stockLedgerRow"))).size() == 3);
    ASSERT_EQ(rows.size(), 3);
    save(page, QStringLiteral("stock_query_info_ledger"));

    // The opening stock row explains itself with a toast and leaves the page where it is.
    click(rows.at(0));
    EXPECT_EVENTUALLY(toastMessages().contains(QStringLiteral("期初库存是货品资料创建时生成的，无业务单据可查看")));
    EXPECT_EQ(phoneTop(), page);

    click(rows.at(1));
    EXPECT_EVENTUALLY(openedBills.size() == 1);
    ASSERT_EQ(openedBills.size(), 1);
    EXPECT_EQ(openedBills.first().typeId, 4);
    EXPECT_EQ(openedBills.first().billId, 41);
    // The list handed over holds the bills in ledger order, the tapped one included, while the row
    // without a bill is left out.
    EXPECT_EQ(openedBills.first().nextBillList, (BillList{{41, 4}, {42, 1}}));
    // The bill page's own load ends before the test does.
    EXPECT_EVENTUALLY(!qobject_cast<BillInfoPage *>(phoneTop()) || qobject_cast<BillInfoPage *>(phoneTop())->loaded());
}

// A cost belongs to one warehouse, so the price cell first demands a selected card. Once a card is
// selected, the same tap asks for a price and sends it.
TEST_F(StockQueryInfoPageTest, PriceCellAsksForAWarehouseThenForcesTheCost)
{
    info = goodsOf(Json::array({whseOf(1, "东仓", 3, 4, 12, Json::array({lineOf(1, 1, 1, 3, 4, 12)})),
                                whseOf(2, "西仓", 4, 7, 28, Json::array({lineOf(1, 1, 1, 4, 7, 28)}))}),
                   7, 40);
    server.onJson("POST", "bill/adjust_cost", ok());
    StockQueryInfoPage *page = open(0);
    ASSERT_NE(page, nullptr);
    QList<QLabel *> prices = shownIn<QLabel>(page, QStringLiteral("stockLinePrice"));
    // One price label for two warehouses, because the page shows the merged line.
    ASSERT_EQ(prices.size(), 1);
    click(prices.first());
    QLabel *tips = nullptr;
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                      (tips = DialogRoute::openRoutes().last()->findChild<QLabel *>(QStringLiteral("tipsContent"))));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->text(), QStringLiteral("请先点选库存分布中的一个仓库，再进行成本调整！"));
    click(DialogRoute::openRoutes().last()->findChild<QWidget *>(QStringLiteral("tipsButton")));
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    // The tip ends the attempt; nothing may have been sent at this point.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/adjust_cost")).isEmpty());

    // The second card is warehouse 2. The wait includes the price label, since the cell is tapped
    // next and must belong to the grid shown after the change.
    click(shownIn(page, QStringLiteral("stockWhseCard")).at(1));
    EXPECT_EVENTUALLY(page->whseId() == 2 && !page->loading &&
                      shownIn<QLabel>(page, QStringLiteral("stockLinePrice")).size() == 1);
    // Both counts are taken before the adjustment, so that growth beyond them proves the reload
    // that follows it.
    const int infoAsked = int(server.requestsTo(QStringLiteral("report/stock/info")).size());
    const int ledgerAsked = int(ledgerRequests().size());
    // The answer has to be set before the tap that raises the question.
    ui->answerInput(QStringLiteral("9.5"));
    click(shownIn<QLabel>(page, QStringLiteral("stockLinePrice")).first());
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("bill/adjust_cost")).size() == 1);
    // The fallback values are all 0, so a key missing from the body fails the comparisons below.
    const Json body = Json::parse(server.requestsTo(QStringLiteral("bill/adjust_cost")).first().body.toStdString());
    EXPECT_EQ(body.value("cost_price", 0.0), 9.5);
    EXPECT_EQ(body.value("whse_id", 0), 2);
    EXPECT_EQ(body.value("spec_id", 0), 1);
    EXPECT_EQ(body.value("goods_id", 0), 5);
    ASSERT_EQ(ui->inputs.size(), 1);
    // The question names the warehouse whose cost will change.
    EXPECT_TRUE(ui->inputs.first().contains(QStringLiteral("西仓")));
    // Both the detail and the ledger load again, the warehouse kept.
    EXPECT_EVENTUALLY(int(server.requestsTo(QStringLiteral("report/stock/info")).size()) > infoAsked &&
                      int(ledgerRequests().size()) > ledgerAsked && !page->loading);
    // The reload must not drop the selection: index 1 and warehouse 2 are still in view.
    EXPECT_EVENTUALLY(page->whseIndex() == 1);
    EXPECT_EQ(page->whseId(), 2);
}

// In these cases the page explains itself with a toast and leaves the stack on its own. A missing
// goods id and a warehouse that is not in the answer give different messages.
TEST_F(StockQueryInfoPageTest, PageClosesWithoutDetailOrWithoutStockInTheWarehouse)
{
    struct Case
    {
        const char *what;
        Json answer;
        qint64 whseId;
        QString toast;
    };
    Json noGoods = goodsOf(Json::array(), 0, 0);
    // The other fields stay, so the missing goods id alone decides the first case.
    noGoods.erase("goods_id");
    const Case cases[] = {
        {"no goods id", noGoods, 0, QStringLiteral("没有库存详情")},
        {"warehouse not listed",
         goodsOf(Json::array({whseOf(1, "东仓", 3, 4, 12, Json::array({lineOf(1, 1, 1, 3, 4, 12)}))}), 3, 12), 9,
         QStringLiteral("未找到此货品的库存")},
        {"no warehouse at all", goodsOf(Json::array(), 0, 0), 9, QStringLiteral("未找到此货品的库存")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The last two cases expect the same text. A toast left from the earlier one would satisfy
        // the wait before the new page had done anything.
        ToastHost::dismissAll();
        info = c.answer;
        (void)Routes::inst().to<StockQueryInfoPage>({.goodsId = 5, .whseId = c.whseId});
        EXPECT_EVENTUALLY(toastMessages().contains(c.toast));
        // Depth 1 means that the home page alone is left.
        EXPECT_EVENTUALLY(PageRoutes::inst().navigatorKey()->depth() == 1);
    }
}

TEST_F(StockQueryInfoPageTest, SearchFiltersTheLedgerAndACancelClearsIt)
{
    info = goodsOf(Json::array({whseOf(1, "东仓", 3, 4, 12, Json::array({lineOf(1, 1, 1, 3, 4, 12)}))}), 3, 12);
    StockQueryInfoPage *page = open(0);
    ASSERT_NE(page, nullptr);
    // Searches the widgets of the whole application, so it finds the input wherever the dialog is
    // attached. The cast on the null result gives both returns the same type, which the lambda
    // needs to deduce its own.
    const auto field = [] {
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == QStringLiteral("inputField") && w->isVisible())
                return qobject_cast<TextEditor *>(w);
        return static_cast<TextEditor *>(nullptr);
    };
    // Looks at the newest ledger request, so at least one must have been made before it is called.
    const auto lastQuery = [this] { return QUrlQuery(ledgerRequests().last().query); };

    click(page->findChild<QWidget *>(QStringLiteral("stockSearchButton")));
    TextEditor *input = nullptr;
    EXPECT_EVENTUALLY((input = field()) != nullptr);
    ASSERT_NE(input, nullptr);
    QTest::keyClicks(input->field(), QStringLiteral("XS01"));
    QTest::keyClick(input->field(), Qt::Key_Return);
    EXPECT_EVENTUALLY(page->searchStr() == QStringLiteral("XS01") && !page->loading &&
                      lastQuery().queryItemValue(QStringLiteral("q")) == QStringLiteral("XS01"));
    // A new search starts again from the first page.
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("page")), QStringLiteral("1"));

    // The dialog starts from the text searched; a cancel clears it, and the ledger loads unfiltered.
    const int asked = int(ledgerRequests().size());
    QWidget *button = nullptr;
    // The button is looked up again after the reload; `value(0)` gives null while it is not shown,
    // and the wait goes on.
    EXPECT_EVENTUALLY((button = shownIn(page, QStringLiteral("stockSearchButton")).value(0)) != nullptr);
    click(button);
    EXPECT_EVENTUALLY((input = field()) != nullptr);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->text(), QStringLiteral("XS01"));
    // On this page a cancel acts as clearing the filter, whereas the batch warning page ignores
    // it.
    click(DialogRoute::openRoutes().last()->findChild<QWidget *>(QStringLiteral("inputCancel")));
    EXPECT_EVENTUALLY(page->searchStr().isEmpty() && int(ledgerRequests().size()) > asked && !page->loading);
    // The parameter is still sent but empty. Both checks are needed, because the value alone would
    // also be empty if the key were absent.
    EXPECT_TRUE(lastQuery().hasQueryItem(QStringLiteral("q")));
    EXPECT_EQ(lastQuery().queryItemValue(QStringLiteral("q")), QString());
}

// Masking covers what is shown, and the refusal covers the action: the price cell still takes the
// tap but leads to a message.
TEST_F(StockQueryInfoPageTest, WithoutTheCostRightCostsShowMaskedAndTheAdjustmentIsRefused)
{
    // Set before the page is opened, so the first build already uses it.
    Firm::data.viewCostPrice = false;
    info = goodsOf(Json::array({whseOf(1, "东仓", 3, 4, 12, Json::array({lineOf(1, 1, 1, 3, 4, 12)})),
                                whseOf(2, "西仓", 4, 7, 28, Json::array({lineOf(1, 1, 1, 4, 7, 28)}))}),
                   7, 40);
    // A purchase (1) hides its amount, a sale (4) shows it.
    ledger = Json::array({ledgerRow(41, 1, 2), ledgerRow(42, 4, -1)});
    server.onJson("POST", "bill/adjust_cost", ok());
    StockQueryInfoPage *page = open(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(shownIn(page, QStringLiteral("stockLedgerRow")).size() == 2);
    const QString mask = QStringLiteral("***");
    EXPECT_EQ(texts(page, QStringLiteral("stockAvgPrice")), QStringList{mask});
    EXPECT_EQ(texts(page, QStringLiteral("stockSumTotal")), QStringList{mask});
    EXPECT_EQ(texts(page, QStringLiteral("stockWhseTotal")), (QStringList{mask, mask}));
    EXPECT_EQ(texts(page, QStringLiteral("stockLinePrice")), QStringList{mask});
    EXPECT_EQ(texts(page, QStringLiteral("stockLineTotal")), QStringList{mask});
    // The sale has quantity -1 and therefore shows -3; the purchase in front of it is masked.
    EXPECT_EQ(texts(page, QStringLiteral("stockLedgerTotal")), (QStringList{mask, QStringLiteral("-3")}));
    save(page, QStringLiteral("stock_query_info_masked"));

    // A warehouse is selected first so that the refusal below comes from the missing right and not
    // from the missing selection.
    click(shownIn(page, QStringLiteral("stockWhseCard")).at(0));
    EXPECT_EVENTUALLY(page->whseId() == 1 && !page->loading &&
                      shownIn<QLabel>(page, QStringLiteral("stockLinePrice")).size() == 1);
    click(shownIn<QLabel>(page, QStringLiteral("stockLinePrice")).first());
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("没有成本查看权限，无法进行成本调整"));
    // The refusal comes before the question, so no price is asked and nothing is sent.
    EXPECT_TRUE(ui->inputs.isEmpty());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/adjust_cost")).isEmpty());
}

TEST_F(StockQueryInfoPageTest, TheHeadOpensTheGoods)
{
    info = goodsOf(Json::array({whseOf(1, "东仓", 3, 4, 12, Json::array({lineOf(1, 1, 1, 3, 4, 12)}))}), 3, 12);
    // The shelf life line in the head needs the expiry switch as well as the number of days.
    info["exp_state"] = true;
    info["exp_days"] = 180;
    // An error answer is enough for the goods page, as the test reads the id it was opened with.
    server.onJson("GET", "base/goods/info", Json{{"retCode", -1}, {"msg", "货品已删除"}});
    StockQueryInfoPage *page = open(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(texts(page, QStringLiteral("stockExpDays")), QStringList{QStringLiteral("保质期：180天")});
    click(page->findChild<QWidget *>(QStringLiteral("stockHeadGoods")));
    GoodsInfoPage *goods = nullptr;
    EXPECT_EVENTUALLY((goods = qobject_cast<GoodsInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->goodsId(), 5);
    // Waits until the goods page has sent its request and has either loaded or left the stack, so
    // that its load does not run on into the tear-down.
    EXPECT_EVENTUALLY(
        !server.requestsTo(QStringLiteral("base/goods/info")).isEmpty() &&
        (!qobject_cast<GoodsInfoPage *>(phoneTop()) || qobject_cast<GoodsInfoPage *>(phoneTop())->loaded()));
}

TEST_F(StockQueryInfoPageTest, SerialGoodsShowTheirNumbersInADoubleColumnFollowedByCountAndPrice)
{
    Json sku = lineOf(1, 0, 0, 3, 4, 12);
    sku["sn_list"] = Json::array({Json{{"sn_code", "SN01"}}, Json{{"sn_code", "SN02"}}, Json{{"sn_code", "SN03"}}});
    info = goodsOf(Json::array({whseOf(1, "东仓", 3, 4, 12, Json::array({sku}))}), 3, 12);
    info["sn_state"] = true;
    // With no colours and no sizes those columns disappear, which leaves the three titles checked
    // below.
    info["color_count"] = 0;
    info["size_count"] = 0;
    StockQueryInfoPage *page = open(0);
    ASSERT_NE(page, nullptr);
    // The serial numbers of a line share one label, joined by a comma and a space.
    EXPECT_EQ(texts(page, QStringLiteral("stockSnCodes")), QStringList{QStringLiteral("SN01, SN02, SN03")});
    const QList<QLabel *> heads = shownIn<QLabel>(page, QStringLiteral("stockGridHead"));
    QStringList titles;
    for (QLabel *h : heads)
        titles << h->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("序列号"), QStringLiteral("数量"), QStringLiteral("单价")}));
    ASSERT_EQ(heads.size(), 3);
    // The number column is twice as wide as the others. The tolerance of a pixel or two allows for
    // rounding when the width is divided.
    EXPECT_NEAR(heads.at(0)->width(), 2 * heads.at(1)->width(), 2);
    EXPECT_NEAR(heads.at(1)->width(), heads.at(2)->width(), 1);
    // The count and the price follow the numbers; the price of serial goods is no adjustment cell.
    QLabel *codes = shownIn<QLabel>(page, QStringLiteral("stockSnCodes")).value(0);
    ASSERT_NE(codes, nullptr);
    QStringList row;
    // The cells of the row are found by position: visible labels with the same parent and the same
    // y, to the right of the numbers.
    for (QLabel *l : codes->parentWidget()->findChildren<QLabel *>())
        if (l->isVisible() && l->y() == codes->y() && l->x() > codes->x())
            row << l->text();
    EXPECT_EQ(row, (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_TRUE(shownIn<QLabel>(page, QStringLiteral("stockLinePrice")).isEmpty());
    save(page, QStringLiteral("stock_query_info_serials"));
}

TEST_F(StockQueryInfoPageTest, StockLimitLinesCompareTheStockInView)
{
    // Together the warehouses hold 1 + 6.5 = 7.5 pieces, which is above the upper limit of 5,
    // while the first alone holds 1, which is below the lower limit of 2.
    info = goodsOf(Json::array({whseOf(1, "东仓", 1, 4, 4, Json::array({lineOf(1, 1, 1, 1, 4, 4)})),
                                whseOf(2, "西仓", 6.5, 4, 26, Json::array({lineOf(1, 1, 1, 6.5, 4, 26)}))}),
                   7.5, 30);
    info["upper_limit"] = 5;
    info["lower_limit"] = 2;
    StockQueryInfoPage *page = open(0);
    ASSERT_NE(page, nullptr);
    // A missing or hidden line reads as an empty text. `plainText()` is compared, so the
    // expectations need no marks for the coloured parts.
    const auto line = [page](const char *name) {
        auto *w = page->findChild<SuperRichText *>(QString::fromLatin1(name));
        return w && w->isVisible() ? w->plainText() : QString();
    };
    struct Case
    {
        const char *what;
        int card; // -1: every warehouse
        QString upper, lower;
    };
    // All together exceed the upper limit by 7.5 - 5 = 2.5. The first warehouse alone falls short
    // of the lower limit by 2 - 1 = 1. The limits stay the same in both views; just the stock
    // compared with them changes.
    const Case cases[] = {
        {"every warehouse", -1, QStringLiteral("库存上限：5　积压：2.5个"), QStringLiteral("库存下限：2")},
        {"the east store", 0, QStringLiteral("库存上限：5"), QStringLiteral("库存下限：2　缺货：1个")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The first case needs no tap, since the page opens with all warehouses in view.
        if (c.card >= 0) {
            click(shownIn(page, QStringLiteral("stockWhseCard")).at(c.card));
            EXPECT_EVENTUALLY(page->whseIndex() == c.card && !page->loading);
        }
        // This line waits for the text to change after the selection; once it is right, the lower
        // line is checked directly.
        EXPECT_EVENTUALLY_EQ(line("stockUpperLine"), c.upper);
        EXPECT_EQ(line("stockLowerLine"), c.lower);
    }
}

TEST_F(StockQueryInfoPageTest, PackagedGoodsWriteTheMergedQuantityOverTheirPackages)
{
    // With 12 pieces to a box, 14 pieces are written as one box and two pieces. The second
    // warehouse holds exactly one box.
    Json east = lineOf(1, 0, 0, 14, 1, 14);
    east["spec_qty_str"] = "1箱2个";
    east["spec_rate_str"] = "1*12";
    Json west = lineOf(1, 0, 0, 12, 1, 12);
    west["spec_qty_str"] = "1箱";
    west["spec_rate_str"] = "1*12";
    info = goodsOf(Json::array({whseOf(1, "东仓", 14, 1, 14, Json::array({east})),
                                whseOf(2, "西仓", 12, 1, 12, Json::array({west}))}),
                   26, 26);
    info["unit_type"] = 3;
    info["color_count"] = 0;
    info["size_count"] = 0;
    // The rates drive the merged text: 14 + 12 = 26 pieces are 2 × 12 + 2, so two boxes and two
    // pieces.
    info["spec_list"] = Json::array(
        {Json{{"id", 1}, {"name", "个"}, {"unit_rate", 1}}, Json{{"id", 2}, {"name", "箱"}, {"unit_rate", 12}}});
    StockQueryInfoPage *page = open(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(texts(page, QStringLiteral("stockQtyTitle")), QStringList{QStringLiteral("2箱2个")});
    QStringList titles;
    for (QLabel *h : shownIn<QLabel>(page, QStringLiteral("stockGridHead")))
        titles << h->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("规格"), QStringLiteral("多包装"), QStringLiteral("换算"),
                                   QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额")}));
    ASSERT_EQ(page->skuList().size(), 1);
    // The text is worked out anew from the merged quantity; joining the two warehouses' own texts
    // would not give it.
    EXPECT_EQ(page->skuList().first().specQtyStr, QStringLiteral("2箱2个"));
    // The loaded detail still has the first warehouse's own text, so merging has not written into
    // it.
    EXPECT_EQ(page->stockInfo().whseList.at(0).detail.at(0).specQtyStr, QStringLiteral("1箱2个"));

    click(shownIn(page, QStringLiteral("stockWhseCard")).at(1));
    EXPECT_EVENTUALLY(page->whseId() == 2 && !page->loading);
    ASSERT_EQ(page->skuList().size(), 1);
    // With one warehouse selected its line appears with its own text, not the merged one.
    EXPECT_EQ(page->skuList().first().specQtyStr, QStringLiteral("1箱"));
    save(page, QStringLiteral("stock_query_info_packages"));
}

} // namespace
