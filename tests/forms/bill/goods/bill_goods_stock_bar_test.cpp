/*
 * Shows the warehouse stock bar as a live widget, answers its stock request from a test server and
 * checks what it displays. The bar sends that request by itself once it is created, so each test
 * registers the answer for kPath first, then builds the bar and waits for the entries or the
 * loaded state. What an entry shows is read back through viewOf(), choices arrive through
 * onChanged in `changes`, and the requests are read from the server's log.
 */
#include "forms/bill/goods/bill_goods_stock_bar.h"

#include "forms/bill/common/screen_fixture.h"
#include "widgets/text/qty_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

const QString kPath = QStringLiteral("report/stock/goods_distribute");

// The total follows from the fixed price, so 30 pieces give 105. The order quantity stays 0 unless
// a test needs to see whether it is added.
Json stockRow(qint64 whseId, const char *name, double qty, double orderQty = 0)
{
    return Json{{"whse_id", whseId},     {"whse_name", name}, {"qty", qty},
                {"order_qty", orderQty}, {"price", 3.5},      {"total", qty * 3.5}};
}

// What one entry shows: the warehouse and quantity text, the unit, and the quantity's colour.
struct EntryView
{
    QString text;
    QString unit;
    QColor color;
};

// An entry without a quantity text gives an empty view with an invalid colour, so the caller's
// comparison fails instead of the lookup crashing.
EntryView viewOf(QWidget *entry)
{
    EntryView v;
    auto *qty = entry->findChild<QtyText *>();
    if (!qty)
        return v;
    v.text = qty->richText()->plainText();
    if (auto *unit = entry->findChild<QLabel *>(QStringLiteral("stockBarUnit")))
        v.unit = unit->text();
    // The colour sits in the text's format ranges, not in a palette. If several ranges set a
    // foreground, the last one is kept.
    for (const auto &range : qty->richText()->formats())
        if (range.format.hasProperty(QTextFormat::ForegroundBrush))
            v.color = range.format.foreground().color();
    return v;
}

// The bar over a bill's goods line, shown on the host screen, against the stand-in.
class BillGoodsStockBarTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        bm = std::make_unique<BM>();
        // The goods are built on a raw pointer to the bill, so the bill has to be created first.
        goods = std::make_shared<CartGoods>(bm.get());
        goods->id = 7;
        goods->code = QStringLiteral("A01");
        goods->name = QStringLiteral("矿泉水");
        goods->unitName = QStringLiteral("瓶");
        // Differs from the package id 11 that the quantity cases put on the SKU line, so the
        // spec_id sent tells which of the two was used.
        goods->defaultSpecId = 10;
    }

    void TearDown() override
    {
        // The bar was given raw pointers to the goods and the bill, so it goes first, then the
        // goods, then the bill. If a test has already destroyed the bar, the pointer is null and
        // the delete does nothing.
        delete bar;
        goods.reset();
        bm.reset();
        BillScreenFixture::TearDown();
    }

    // Keeps only the latest bar in `bar`, so a test that shows several deletes the previous one
    // before calling again.
    BillGoodsStockBar *show(const GoodsSku *sku = nullptr, qint64 whseId = 1)
    {
        bar = place(new BillGoodsStockBar(BillGoodsStockBar::Params{
            .bm = bm.get(),
            .goods = goods.get(),
            .sku = sku,
            .whseId = whseId,
            .onChanged = [this](qint64 id, const QString &name) { changes << qMakePair(id, name); }}));
        return bar;
    }

    // Filters the server's log by exact path and keeps its order, so index 0 is the first stock
    // request of the test.
    QList<StandinServer::Request> stockRequests() const
    {
        QList<StandinServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path == kPath)
                out << r;
        return out;
    }

    std::unique_ptr<BM> bm;
    std::shared_ptr<CartGoods> goods;
    // Turns null by itself when the bar is destroyed, even from inside its own callback.
    QPointer<BillGoodsStockBar> bar;
    // One pair for each call of onChanged, so the size also counts the notifications.
    QList<QPair<qint64, QString>> changes;
};

TEST_F(BillGoodsStockBarTest, ListsWarehousesInServerOrderAndClickChoosesOnce)
{
    bm->typeId = 4;
    // The ids 5, 2, 9 are in no sorted order, so a bar that sorted by id would fail the text
    // checks below.
    server.onJson("GET", kPath,
                  ok(Json::array({stockRow(5, "南仓", 30), stockRow(2, "北仓", 12.5), stockRow(9, "东仓", 0)})));
    show(nullptr, 5);
    EXPECT_EVENTUALLY_EQ(bar->entries().size(), 3);
    shot(QStringLiteral("goods_stock_bar"));

    const QColor accent = currentTheme().primary;
    const QStringList texts{QStringLiteral("南仓：30"), QStringLiteral("北仓：12.5"), QStringLiteral("东仓：0")};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const EntryView v = viewOf(bar->entries()[i]);
        EXPECT_EQ(v.text, texts[i]);
        EXPECT_EQ(v.unit, QStringLiteral(" 瓶"));
        // Only the entry of the warehouse passed to show(), id 5 in row 0, may carry the accent
        // colour.
        EXPECT_EQ(v.color == accent, i == 0);
    }
    ASSERT_EQ(stockRequests().size(), 1);
    EXPECT_EQ(stockRequests()[0].query.queryItemValue(QStringLiteral("goods_id")), QStringLiteral("7"));
    EXPECT_FALSE(stockRequests()[0].query.hasQueryItem(QStringLiteral("spec_id")));

    click(bar->entries()[1]);
    EXPECT_EVENTUALLY_EQ(changes.size(), 1);
    EXPECT_TRUE(viewOf(bar->entries()[1]).color == accent);
    EXPECT_EQ(changes[0], qMakePair(qint64(2), QStringLiteral("北仓")));
    EXPECT_NE(viewOf(bar->entries()[0]).color, accent);
    EXPECT_EQ(bar->currWhseId(), 2);

    // A second click on the warehouse already chosen must not notify again. There is no event to
    // wait for, so the loop is turned a few times to let an unwanted call arrive before the count
    // is checked.
    click(bar->entries()[1]);
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(bar->currWhseId(), 2);
    // Clicks never reload the list.
    EXPECT_EQ(startedTo(kPath), 1);
}

// The picker may close, taking the bar with it, when it is told of the new warehouse.
TEST_F(BillGoodsStockBarTest, OwnerMayDestroyTheBarWhenTold)
{
    server.onJson("GET", kPath, ok(Json::array({stockRow(1, "总仓", 5), stockRow(2, "北仓", 6)})));
    // Built by hand instead of through show(), because this callback destroys the bar. The pair is
    // copied into `changes` before the delete, and the arguments are not used after it.
    bar = place(new BillGoodsStockBar(BillGoodsStockBar::Params{
        .bm = bm.get(), .goods = goods.get(), .whseId = 1, .onChanged = [this](qint64 id, const QString &name) {
            changes << qMakePair(id, name);
            delete bar;
        }}));
    EXPECT_EVENTUALLY_EQ(bar->entries().size(), 2);
    click(bar->entries()[1]);
    EXPECT_EVENTUALLY(bar.isNull());
    EXPECT_EQ(changes, (QList<QPair<qint64, QString>>{qMakePair(qint64(2), QStringLiteral("北仓"))}));
}

// One row per way the quantity, the unit and the requested package depend on the bill and the lines.
struct QtyCase
{
    const char *name;
    qint64 typeId;
    // In the cases below, 3 divides the quantity by the line's rate and 2 does not; both send a
    // spec_id, while 0 sends none.
    qint64 unitType;
    std::optional<double> skuRate; // none: no SKU line
    const char *text;
    const char *unit;
    // No value means the request must not carry spec_id at all.
    std::optional<qint64> specSent;
};

class BillGoodsStockBarQtyTest : public BillGoodsStockBarTest, public ::testing::WithParamInterface<QtyCase>
{
};

TEST_P(BillGoodsStockBarQtyTest, ShowsQuantityInItsUnit)
{
    const QtyCase &c = GetParam();
    bm->typeId = c.typeId;
    goods->unitType = c.unitType;
    std::unique_ptr<GoodsSku> sku;
    // Without a rate the pointer stays null and the bar is shown for the goods alone.
    if (c.skuRate) {
        sku = std::make_unique<GoodsSku>(goods.get());
        sku->skuIds = {{0, 11}, {1, 0}, {2, 0}};
        sku->skuNames = {{0, QStringLiteral("箱")}, {1, QString()}, {2, QString()}};
        sku->unitRate = *c.skuRate;
    }
    // 120 in stock and 30 on order: a bill type that counts orders shows 150, the others 120. At
    // rate 12 the line shows 120 / 12 = 10; had the order quantity slipped in, it would be 12.5.
    server.onJson("GET", kPath, ok(Json::array({stockRow(1, "总仓", 120, 30)})));
    show(sku.get());
    EXPECT_EVENTUALLY_EQ(bar->entries().size(), 1);
    const EntryView v = viewOf(bar->entries()[0]);
    EXPECT_EQ(v.text, QStringLiteral("总仓：") + QString::fromUtf8(c.text));
    EXPECT_EQ(v.unit, QStringLiteral(" ") + QString::fromUtf8(c.unit));
    ASSERT_EQ(stockRequests().size(), 1);
    const QUrlQuery &q = stockRequests()[0].query;
    // Presence is checked apart from the value, since queryItemValue() gives an empty string for a
    // missing item too.
    EXPECT_EQ(q.hasQueryItem(QStringLiteral("spec_id")), c.specSent.has_value());
    if (c.specSent)
        EXPECT_EQ(q.queryItemValue(QStringLiteral("spec_id")), QString::number(*c.specSent));
}

// Types 3 and 6 add the order quantity, types 2 and 4 leave it out. A rate of 0 leaves the
// quantity at 120 instead of dividing by it.
INSTANTIATE_TEST_SUITE_P(
    BillGoodsStockBar, BillGoodsStockBarQtyTest,
    ::testing::Values(QtyCase{"Sale", 4, 0, std::nullopt, "120", "瓶", std::nullopt},
                      QtyCase{"SalesOrderAddsOrderStock", 6, 0, std::nullopt, "150", "瓶", std::nullopt},
                      QtyCase{"PurchaseOrderAddsOrderStock", 3, 0, std::nullopt, "150", "瓶", std::nullopt},
                      // Several packages: read in the default package, shown in the SKU line's.
                      QtyCase{"PackageLineOfRate12", 2, 3, 12.0, "10", "箱", 10},
                      QtyCase{"PackageLineOfRate0", 2, 3, 0.0, "120", "箱", 10},
                      QtyCase{"PackageGoodsWithoutLine", 2, 3, std::nullopt, "120", "瓶", 10},
                      QtyCase{"SpecLineIsNotDivided", 2, 2, 12.0, "120", "箱", 11}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BillGoodsStockBarTest, HeadLineShowsShelfLifeOnlyWhenTracked)
{
    server.onJson("GET", kPath, ok(Json::array()));
    for (const bool tracked : {true, false}) {
        SCOPED_TRACE(tracked);
        goods->expState = tracked;
        goods->expDays = 180;
        // The tracking flags are set before a new bar is built, and the bar of the previous round
        // is removed first.
        delete bar;
        show();
        EXPECT_EVENTUALLY(!bar->findChild<SuperRichText *>(QStringLiteral("stockBarCodeName"))->plainText().isEmpty());
        EXPECT_EQ(bar->findChild<SuperRichText *>(QStringLiteral("stockBarCodeName"))->plainText(),
                  QStringLiteral("A01 矿泉水"));
        // Untracked goods have no shelf life widget at all, so the lookup itself gives null; it is
        // not merely hidden.
        auto *life = bar->findChild<SuperRichText *>(QStringLiteral("stockBarShelfLife"));
        EXPECT_EQ(life != nullptr, tracked);
        if (life) {
            EXPECT_EQ(life->plainText(), QStringLiteral("（保质期：180 天）"));
            shot(QStringLiteral("goods_stock_bar_shelf_life"));
        }
    }
}

// A refused request, a broken body and a list of the wrong shape all leave the head line and no
// entries.
TEST_F(BillGoodsStockBarTest, BadAnswerShowsNoEntries)
{
    // Each reply fails at another step: a refusal code, a body that does not parse, an object
    // where a list is expected, and an HTTP 500 with an empty body.
    const QList<StandinServer::Reply> replies{StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "无权限"}}),
                                              StandinServer::Reply::raw("{not json", 200, "application/json"),
                                              StandinServer::Reply::json(ok(Json{{"whse_id", "x"}})),
                                              StandinServer::Reply::raw("", 500)};
    for (int i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(i);
        const StandinServer::Reply reply = replies[i];
        server.on("GET", kPath, [reply](const StandinServer::Request &) { return reply; });
        delete bar;
        // The server's log runs on through the rounds, so the one new request is counted against
        // this starting value.
        const int before = int(stockRequests().size());
        show();
        // Loaded means that the request has ended, not that it succeeded: it is false right after
        // showing and turns true after a bad answer as well.
        EXPECT_FALSE(bar->isLoaded());
        EXPECT_EVENTUALLY(bar->isLoaded());
        EXPECT_EQ(int(stockRequests().size()), before + 1);
        EXPECT_TRUE(bar->entries().isEmpty());
        EXPECT_TRUE(bar->isVisible());
    }
}

// A picker closed while the stock is on its way takes the bar with it; the late answer is dropped.
TEST_F(BillGoodsStockBarTest, AnswerAfterTheBarIsGoneIsDropped)
{
    server.on("GET", kPath, [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(ok(Json::array({stockRow(1, "总仓", 5)})));
        r.held = true;
        return r;
    });
    show();
    // The request must have reached the server before the bar is deleted, or there would be no
    // late answer to drop.
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    delete bar;
    EXPECT_EQ(server.releaseHeld(), 1);
    // Lets the released answer travel back while its bar no longer exists.
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
    EXPECT_TRUE(changes.isEmpty());
}

} // namespace
