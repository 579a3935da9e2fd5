/*
 * Drives the batch picker as a user would, with keys, clicks and pointer moves, and checks its
 * rows and its answer. A test fills `batches`, `held` and `refused`, opens the picker through
 * open() or openLoaded(), acts on it and takes the result from finish(). The server handler reads
 * those three members at each batch request, so they must be filled before the load they concern.
 * A chosen row comes back as an item in the SKU line's unit, while closing the picker gives an
 * empty optional.
 */
#include "forms/bill/goods/bill_select_batch_form.h"

#include "forms/bill/common/screen_fixture.h"
#include "forms/bill/goods/goods_picker_head.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"

#include <QLabel>
#include <QScrollBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace {

// Text colour expected on the expiry cell of an expired batch.
const QColor kViolet = QColor::fromRgba(0xFF9C27B0);
// Text colour expected on the notice shown when there are no batches.
const QColor kOrange = QColor::fromRgba(0xFFFF9800);

Json stockRow(qint64 whseId, const char *name, double qty)
{
    return Json{{"whse_id", whseId}, {"whse_name", name}, {"qty", qty}, {"price", 1}, {"total", qty}};
}

// Quantity and price are per piece, and the picker converts them to the SKU line's unit: at 12
// pieces a box, 30 pieces at 1.5 show as 2.5 boxes at 18. An empty prodDate stands for a batch
// without a production date.
Json batch(qint64 id, const char *code, const char *prodDate, double qty, double price)
{
    return Json{{"id", id},          {"code", code},   {"prod_date", prodDate}, {"qty", qty},
                {"input_qty", qty}, {"price", price}, {"spec_id", 10}};
}

class BillSelectBatchFormTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        bm.typeId = 4;
        bm.setWarehouse(whse(1, QStringLiteral("南仓")));
        // The line belongs to the bill; `goods` and `sku` below are plain pointers into it and
        // stay valid only as long as the bill keeps the line.
        CartGoods &line = addLine(bm, 7, QStringLiteral("维C片"), 0, 5, 1);
        line.code = QStringLiteral("A01");
        line.whseName = QStringLiteral("南仓");
        line.batchState = true;
        line.expState = true;
        // Expiry is production plus these days, so 2024-01-01 gives 2024-01-31.
        line.expDays = 30;
        goods = &line;
        sku = line.itemList.first().get();
        sku->skuNames = {{0, QStringLiteral("盒")}, {1, QString()}, {2, QString()}};
        sku->unitRate = 12;
        // The order of these rows fixes the indexes used by chooseWhse(): 0 is warehouse 1, 1 is
        // warehouse 2 and 2 is warehouse 3.
        server.onJson("GET", "report/stock/goods_distribute",
                      ok(Json::array({stockRow(1, "南仓", 240), stockRow(2, "北仓", 120), stockRow(3, "东仓", 24)})));
        // The batches of each warehouse; a warehouse in `held` answers only at releaseHeld().
        server.on("GET", "report/stock/goods_batch", [this](const StandinServer::Request &r) {
            const qint64 whseId = r.query.queryItemValue(QStringLiteral("whse_id")).toLongLong();
            // A refusal wins over any batches listed for the warehouse, and a warehouse that is
            // not listed gets an empty list, not an error.
            StandinServer::Reply reply = StandinServer::Reply::json(
                refused.count(whseId) ? Json{{"retCode", -1}, {"msg", "库存查询失败"}}
                                      : ok(batches.count(whseId) ? batches[whseId] : Json::array()));
            reply.held = held.count(whseId) > 0;
            return reply;
        });
    }

    // Returns while the first load may still be waiting for its answer; turning the event loop
    // once lets the dialog appear. Without a format the dates keep the yyyy-MM-dd form.
    QCoro::Task<std::optional<BillGoodsItem>> open(std::optional<QString> format = std::nullopt)
    {
        auto task = BillSelectBatchForm::select({.bm = &bm, .goods = goods, .sku = sku, .format = format});
        QApplication::processEvents();
        return task;
    }

    // Opens the picker and waits until its first load has answered.
    QCoro::Task<std::optional<BillGoodsItem>> openLoaded(std::optional<QString> format = std::nullopt)
    {
        auto task = open(std::move(format));
        EXPECT_NE(picker(), nullptr);
        EXPECT_EVENTUALLY(picker() && !picker()->isLoading());
        return task;
    }

    // Looked up anew on each call, and null when no picker is visible, which is why the tests
    // assert on it after opening.
    BillSelectBatchForm *picker() const { return visible<BillSelectBatchForm>(QStringLiteral("billSelectBatchForm")); }

    // Gives the cells in column order. The order depends on the goods: with batches and expiry
    // dates both tracked, index 1 is the batch code and index 3 the expiry date.
    QList<QLabel *> cellsOf(int line) const
    {
        return picker()->lineWidgets().at(line)->findChildren<QLabel *>(QStringLiteral("batchCell"));
    }

    QStringList texts(int line) const
    {
        QStringList out;
        for (QLabel *cell : cellsOf(line))
            out << cell->text();
        return out;
    }

    // The warehouse of each batch request in the order received, which shows both which loads were
    // started and which were skipped.
    QList<qint64> batchWhseRequests() const
    {
        QList<qint64> out;
        for (const auto &r : server.requestsTo(QStringLiteral("report/stock/goods_batch")))
            out << r.query.queryItemValue(QStringLiteral("whse_id")).toLongLong();
        return out;
    }

    // A click on a warehouse of the stock bar, found by its place in the bar.
    void chooseWhse(int entry)
    {
        BillGoodsStockBar *bar = picker()->head()->stockBar();
        // The stock bar loads apart from the batches, so its entries may not be there yet even
        // when the picker has its rows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->entries().size() == 3; }, 5000));
        click(bar->entries()[entry]);
        QApplication::processEvents();
    }

    static void key(Qt::Key k)
    {
        // Keys go to whichever widget holds the focus, not to the picker by name, so these tests
        // also depend on the picker taking the focus when it opens.
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget holds the focus";
        QTest::keyClick(target, k);
    }

    // The picker's answer; a dialog still open after a few seconds fails the test and is closed.
    static std::optional<BillGoodsItem> finish(QCoro::Task<std::optional<BillGoodsItem>> &task)
    {
        // Waiting with a limit first keeps a picker that does not answer from blocking the whole
        // run: the failure is recorded and the open dialogs are closed, so that the task can end.
        if (!QTest::qWaitFor([&] { return task.isReady(); }, 3000)) {
            ADD_FAILURE() << "the picker did not answer";
            for (auto *route : DialogRoute::openRoutes())
                route->close();
        }
        // Moves the task out of the caller's variable, so finish() can be called only once for
        // each opening.
        return QCoro::waitFor(std::move(task));
    }

    BM bm;
    CartGoods *goods = nullptr;
    GoodsSku *sku = nullptr;
    // Batch rows by warehouse id.
    std::map<qint64, Json> batches;
    // Warehouses whose answers wait for releaseHeld(), which lets a test act in the middle of a
    // load.
    std::set<qint64> held;
    // Warehouses whose batch request is answered with an error code.
    std::set<qint64> refused;
};

TEST_F(BillSelectBatchFormTest, RowsInTheServersOrderInTheSkuLinesUnitAndEnterHandsBackTheFirst)
{
    // B2 stands before B1, so a picker that sorted by code would fail the row checks.
    batches[1] = Json::array({batch(31, "B2", "2024-01-01", 120, 2), batch(32, "B1", "", 30, 1.5)});
    // A day before the expiry of 31 January, so the chosen batch must come back as not expired.
    TimeUtils::setClock([] { return QDateTime(QDate(2024, 1, 15), QTime(9, 0)); });
    auto task = openLoaded(QStringLiteral("dd/MM/yyyy"));
    ASSERT_NE(picker(), nullptr);
    shot(QStringLiteral("bill_select_batch_form"));

    // All six columns appear because the fixture tracks both batches and expiry dates.
    EXPECT_EQ(picker()->columnTitles(),
              (QStringList{"规格", "批号", "生产日期", "到期日期", "成本价", "库存"}));
    ASSERT_EQ(picker()->lineWidgets().size(), 2);
    // 120 pieces at 2 in boxes of 12: 10 boxes at 24; the expiry is 30 days after production.
    EXPECT_EQ(texts(0), (QStringList{"  盒", "B2", "01/01/2024", "31/01/2024", "24", "10"}));
    // Without a production date there is no expiry date either.
    EXPECT_EQ(texts(1), (QStringList{"  盒", "B1", "", "", "18", "2.5"}));
    // The first row is highlighted without any key press, and that is the row Return hands back
    // below.
    EXPECT_EQ(picker()->highlighted(), std::optional<int>(0));
    EXPECT_FALSE(picker()->emptyText()->isVisible());

    const auto requests = server.requestsTo(QStringLiteral("report/stock/goods_batch"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("goods_id")), QStringLiteral("7"));
    EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("whse_id")), QStringLiteral("1"));
    EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("spec_id")), QStringLiteral("10"));
    // Colour and size must be missing from the query, not sent with an empty value.
    EXPECT_FALSE(requests[0].query.hasQueryItem(QStringLiteral("color_id")));
    EXPECT_FALSE(requests[0].query.hasQueryItem(QStringLiteral("size_id")));

    key(Qt::Key_Return);
    const std::optional<BillGoodsItem> chosen = finish(task);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->batchCode, QStringLiteral("B2"));
    EXPECT_EQ(chosen->prodDate, QStringLiteral("01/01/2024"));
    EXPECT_EQ(chosen->expDate, QStringLiteral("31/01/2024"));
    // Price and stock come back per box, 2 × 12 = 24 and 120 / 12 = 10. The price travels in
    // `price` alone: `costPrice` stays 0 and `qty` stays unset.
    EXPECT_DOUBLE_EQ(chosen->price, 24);
    EXPECT_DOUBLE_EQ(chosen->stockQty, 10);
    EXPECT_DOUBLE_EQ(chosen->unitRate, 12);
    EXPECT_DOUBLE_EQ(chosen->costPrice, 0);
    EXPECT_FALSE(chosen->qty.has_value());
    EXPECT_FALSE(chosen->expired);
    EXPECT_EQ(chosen->whseId, 1);
    EXPECT_EQ(chosen->whseName, QStringLiteral("南仓"));
    EXPECT_EQ(chosen->idMap, sku->skuIds);
    EXPECT_EQ(chosen->nameMap, sku->skuNames);
    // The batches the load left on the line are what the bill form fills the chosen batch from.
    EXPECT_EQ(goods->stockBatchList.size(), 2);
}

TEST_F(BillSelectBatchFormTest, ABatchIsExpiredFromTheFirstMomentOfItsExpiryDay)
{
    struct Case
    {
        const char *name;
        QDateTime now;
        bool expired;
    };
    // The times sit on both sides of midnight: with production on 1 January and 30 days, the batch
    // is still good at 23:59:59.999 on the 30th and expired at 00:00 on the 31st.
    const Case cases[] = {
        {"the last moment before the expiry day", QDateTime(QDate(2024, 1, 30), QTime(23, 59, 59, 999)), false},
        {"the first moment of the expiry day", QDateTime(QDate(2024, 1, 31), QTime(0, 0)), true},
        {"a week later", QDateTime(QDate(2024, 2, 7), QTime(12, 0)), true},
    };
    batches[1] = Json::array({batch(31, "B2", "2024-01-01", 120, 2), batch(32, "B1", "", 30, 1.5)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Copied so that the clock function holds its own value and does not refer to the loop's
        // case.
        const QDateTime now = c.now;
        // Set before the picker opens, so that its rows are judged against this moment.
        TimeUtils::setClock([now] { return now; });
        auto task = openLoaded();
        ASSERT_NE(picker(), nullptr);
        ASSERT_EQ(picker()->rows().size(), 2);
        EXPECT_EQ(picker()->rows()[0].expDate, QStringLiteral("2024-01-31"));
        EXPECT_EQ(picker()->rows()[0].expired, c.expired);
        // Cell 3 is the expiry date, and the colour is read from the label's palette.
        const QColor drawn = cellsOf(0)[3]->palette().color(QPalette::WindowText);
        EXPECT_EQ(drawn == kViolet, c.expired);
        // A batch without production date is never expired.
        EXPECT_FALSE(picker()->rows()[1].expired);
        EXPECT_NE(cellsOf(1)[3]->palette().color(QPalette::WindowText), kViolet);
        // Each round closes its picker before the next one opens, so that picker() finds the right
        // one.
        key(Qt::Key_Escape);
        EXPECT_FALSE(finish(task));
    }
}

TEST_F(BillSelectBatchFormTest, ColumnsFollowTheGoodsTrackingAndCostsNeedTheCostRight)
{
    struct Case
    {
        const char *name;
        bool batchState;
        bool expState;
        bool viewCost;
        QStringList titles;
        QStringList cells;
    };
    // Dropping a kind of tracking removes its columns, one for batches and two for dates. Lacking
    // the cost right keeps the cost column and only masks its cell.
    const Case cases[] = {
        {"batches only", true, false, true, {"规格", "批号", "成本价", "库存"}, {"  盒", "B2", "24", "10"}},
        {"expiry dates only",
         false,
         true,
         true,
         {"规格", "生产日期", "到期日期", "成本价", "库存"},
         {"  盒", "2024-01-01", "2024-01-31", "24", "10"}},
        {"no cost right", true, true, false, {"规格", "批号", "生产日期", "到期日期", "成本价", "库存"},
         {"  盒", "B2", "2024-01-01", "2024-01-31", "***", "10"}},
    };
    batches[1] = Json::array({batch(31, "B2", "2024-01-01", 120, 2)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        goods->batchState = c.batchState;
        goods->expState = c.expState;
        // Shared state beyond this fixture's bill: one right is changed on a copy, which is then
        // put back whole before the picker opens.
        FirmData data = Firm::data;
        data.viewCostPrice = c.viewCost;
        Firm::data = data;
        auto task = openLoaded();
        ASSERT_NE(picker(), nullptr);
        EXPECT_EQ(picker()->columnTitles(), c.titles);
        ASSERT_EQ(picker()->lineWidgets().size(), 1);
        EXPECT_EQ(texts(0), c.cells);
        // The batch itself keeps its price for the bill form.
        EXPECT_DOUBLE_EQ(picker()->rows()[0].price, 24);
        key(Qt::Key_Escape);
        EXPECT_FALSE(finish(task));
    }
}

TEST_F(BillSelectBatchFormTest, ArrowsStopAtTheEndsThePointerHighlightsAndAClickChooses)
{
    // 12, 24 and 36 pieces make 1, 2 and 3 boxes, so the stock quantity also identifies the row.
    batches[1] = Json::array({batch(31, "B1", "2024-01-01", 12, 1), batch(32, "B2", "2024-02-01", 24, 1),
                              batch(33, "B3", "2024-03-01", 36, 1)});
    auto task = openLoaded();
    ASSERT_NE(picker(), nullptr);
    ASSERT_EQ(picker()->lineWidgets().size(), 3);
    struct Step
    {
        Qt::Key key;
        int highlighted;
    };
    // Starting on row 0, the first Up and the third Down run against an end and must stay there
    // instead of wrapping round. The last Up leaves row 1 highlighted for the pointer checks.
    const Step steps[] = {{Qt::Key_Up, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}};
    for (const Step &s : steps) {
        key(s.key);
        EXPECT_EQ(picker()->highlighted(), std::optional<int>(s.highlighted));
    }

    // The pointer moving over a line highlights it; it comes in over the titles, as a hand's would.
    QWidget *titles = picker()->findChild<QWidget *>(QStringLiteral("batchTitles"));
    QTest::mouseMove(root()->windowHandle(), titles->mapTo(root(), titles->rect().center()));
    // The titles are not a line, so passing over them leaves the highlight where the keys put it.
    EXPECT_EQ(picker()->highlighted(), std::optional<int>(1));
    // Row 2 and then row 0, so that each move has to change the highlight.
    for (const int line : {2, 0}) {
        QWidget *w = picker()->lineWidgets()[line];
        // Through the window, as the platform delivers a pointer move.
        QTest::mouseMove(root()->windowHandle(), w->mapTo(root(), w->rect().center()));
        EXPECT_EVENTUALLY_EQ(picker()->highlighted(), std::optional<int>(line));
    }

    // The pointer last highlighted row 0, so getting B3 back shows that the click takes the line
    // it hits and not the highlighted one.
    click(picker()->lineWidgets()[2]);
    const std::optional<BillGoodsItem> chosen = finish(task);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->batchCode, QStringLiteral("B3"));
    EXPECT_DOUBLE_EQ(chosen->stockQty, 3);
}

TEST_F(BillSelectBatchFormTest, MoreLinesThanFitScrollAndTheHighlightedOneStaysInView)
{
    Json many = Json::array();
    // The temporary byte array lives until the end of the statement, long enough for batch() to
    // build its row from the pointer.
    for (int i = 0; i < 25; ++i)
        many.push_back(batch(100 + i, QStringLiteral("L%1").arg(i).toUtf8().constData(), "2024-01-01", 12, 1));
    batches[1] = many;
    auto task = openLoaded();
    ASSERT_NE(picker(), nullptr);
    ASSERT_EQ(picker()->lineWidgets().size(), 25);
    auto *scroll = picker()->findChild<MousePanScrollView *>(QStringLiteral("batchScroll"));
    ASSERT_NE(scroll, nullptr);
    // The scroll range is known only once the lines have been laid out, so it is waited for.
    EXPECT_EVENTUALLY(scroll->verticalScrollBar()->maximum() > 0);
    shot(QStringLiteral("bill_select_batch_form_many"));
    // The titles stand over their columns beside the scroll bar.
    const QList<QLabel *> titles = picker()->findChildren<QLabel *>(QStringLiteral("batchTitle"));
    ASSERT_EQ(titles.size(), cellsOf(0).size());
    // Compared in screen coordinates, since titles and cells have different parents.
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(titles[i]->mapToGlobal(QPoint(0, 0)).x(), cellsOf(0)[i]->mapToGlobal(QPoint(0, 0)).x());
    // Asks for the whole line within the viewport, so a line cut off at the edge does not count as
    // in view.
    const auto inView = [&](int line) {
        QWidget *w = picker()->lineWidgets()[line];
        const QRect shown(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
        return scroll->viewport()->rect().contains(shown);
    };
    // The last line must start out of view, or the check after the key presses would prove nothing
    // about scrolling.
    EXPECT_FALSE(inView(24));
    // From row 0, 24 steps reach row 24, the last of the 25.
    for (int i = 0; i < 24; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(picker()->highlighted(), std::optional<int>(24));
    EXPECT_TRUE(inView(24));
    key(Qt::Key_Return);
    const std::optional<BillGoodsItem> chosen = finish(task);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->batchCode, QStringLiteral("L24"));
}

TEST_F(BillSelectBatchFormTest, WithoutBatchesItSaysSoAndEnterClosesWithoutABatch)
{
    // Nothing is listed for warehouse 1 here, so the handler answers with an empty list.
    auto task = openLoaded();
    ASSERT_NE(picker(), nullptr);
    EXPECT_TRUE(picker()->lineWidgets().isEmpty());
    EXPECT_FALSE(picker()->highlighted().has_value());
    ASSERT_TRUE(picker()->emptyText()->isVisible());
    EXPECT_EQ(picker()->emptyText()->text(), QStringLiteral("无批次可供选择"));
    EXPECT_EQ(picker()->emptyText()->palette().color(QPalette::WindowText), kOrange);
    shot(QStringLiteral("bill_select_batch_form_empty"));

    // The keypad's Enter, a different key code from the Return used in the other tests. With
    // nothing highlighted it closes the picker and gives no batch.
    key(Qt::Key_Enter);
    EXPECT_FALSE(finish(task));
    EXPECT_TRUE(sku->batchs.isEmpty());
}

TEST_F(BillSelectBatchFormTest, EscapeTheCloseButtonAndAClickOutsideCloseWithoutABatch)
{
    batches[1] = Json::array({batch(31, "B1", "2024-01-01", 12, 1)});
    const std::function<void()> ways[] = {
        [] { key(Qt::Key_Escape); },
        [this] { click(picker()->head()->closeButton()); },
        [] {
            ASSERT_FALSE(DialogRoute::openRoutes().isEmpty());
            // A point near the corner of the topmost dialog route, away from the panel itself.
            QTest::mouseClick(DialogRoute::openRoutes().last(), Qt::LeftButton, {}, QPoint(3, 3));
        },
    };
    int way = 0;
    for (const auto &close : ways) {
        SCOPED_TRACE(way++);
        auto task = openLoaded();
        ASSERT_NE(picker(), nullptr);
        // A row is highlighted before each closing, so an empty answer shows that closing does not
        // hand that row back.
        ASSERT_EQ(picker()->highlighted(), std::optional<int>(0));
        close();
        EXPECT_FALSE(finish(task));
    }
}

TEST_F(BillSelectBatchFormTest, AWarehouseChosenDuringALoadIsLoadedAfterItTheLatestOnly)
{
    batches[1] = Json::array({batch(31, "S1", "2024-01-01", 12, 1)});
    batches[2] = Json::array({batch(41, "N1", "2024-01-01", 24, 1)});
    batches[3] = Json::array({batch(51, "E1", "2024-02-01", 36, 3), batch(52, "E2", "2024-03-01", 48, 4)});
    // Warehouse 2 is left out of this set, so a load for it would be answered at once; that none
    // is started shows in the request log.
    held = {1, 3};
    // Not openLoaded(), which would wait in vain for the held first answer.
    auto task = open();
    ASSERT_NE(picker(), nullptr);
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    // 北仓, then 东仓, while the opening load waits for its answer.
    chooseWhse(1);
    chooseWhse(2);
    // The choice takes effect at once, but its load does not: the log still holds only the opening
    // request, so no two loads run side by side.
    EXPECT_EQ(picker()->currWhseId(), 3);
    EXPECT_EQ(batchWhseRequests(), QList<qint64>{1});

    // The opening answer is overtaken: it is never shown, and only the latest warehouse follows.
    EXPECT_EQ(server.releaseHeld(), 1);
    // The second held answer is the one for warehouse 3, requested only after the first load had
    // ended.
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    EXPECT_EQ(batchWhseRequests(), (QList<qint64>{1, 3}));
    EXPECT_TRUE(picker()->isLoading());
    // Neither the overtaken row S1 nor the notice about missing batches may show while the new
    // load is running.
    EXPECT_TRUE(picker()->rows().isEmpty());
    EXPECT_TRUE(picker()->lineWidgets().isEmpty());
    EXPECT_FALSE(picker()->emptyText()->isVisible());

    EXPECT_EQ(server.releaseHeld(), 1);
    EXPECT_EVENTUALLY(!picker()->isLoading());
    ASSERT_EQ(picker()->rows().size(), 2);
    EXPECT_EQ(texts(0)[1], QStringLiteral("E1"));
    EXPECT_EQ(picker()->highlighted(), std::optional<int>(0));
    // The warehouse on each row must be the one loaded, not the one the bill started with.
    for (const BillGoodsItem &row : picker()->rows()) {
        EXPECT_EQ(row.whseId, 3);
        EXPECT_EQ(row.whseName, QStringLiteral("东仓"));
    }
    EXPECT_EQ(batchWhseRequests(), (QList<qint64>{1, 3}));
    // The stock bar loaded once and keeps its own choice.
    EXPECT_EQ(startedTo(QStringLiteral("report/stock/goods_distribute")), 1);
    EXPECT_EQ(picker()->head()->stockBar()->currWhseId(), 3);
    shot(QStringLiteral("bill_select_batch_form_whse"));

    key(Qt::Key_Return);
    const std::optional<BillGoodsItem> chosen = finish(task);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->batchCode, QStringLiteral("E1"));
    EXPECT_EQ(chosen->whseId, 3);
    // 3 a piece × 12 = 36 a box.
    EXPECT_DOUBLE_EQ(chosen->price, 36);
}

TEST_F(BillSelectBatchFormTest, AWarehouseChangeHighlightsItsFirstRowAndAFailedOneListsNothingOfTheOldWarehouse)
{
    batches[1] = Json::array({batch(31, "S1", "2024-01-01", 12, 1), batch(32, "S2", "2024-01-02", 12, 1)});
    batches[2] = Json::array({batch(41, "N1", "2024-01-01", 24, 1)});
    refused = {3};
    auto task = openLoaded();
    ASSERT_NE(picker(), nullptr);
    // Moves off the first row, so that the return to row 0 after the change of warehouse can be
    // seen.
    key(Qt::Key_Down);
    ASSERT_EQ(picker()->highlighted(), std::optional<int>(1));

    chooseWhse(1);
    // The row count is part of the condition because the old list has two rows and the new one a
    // single row; a picker that has not loaded yet would otherwise pass.
    EXPECT_EVENTUALLY(!picker()->isLoading() && picker()->rows().size() == 1);
    EXPECT_EQ(picker()->highlighted(), std::optional<int>(0));
    EXPECT_EQ(texts(0)[1], QStringLiteral("N1"));

    // A refused request: the batches of the warehouse left must not stand for this one's.
    chooseWhse(2);
    // Waits for the third request as well, so that the state before the refused load is not taken
    // for its result.
    EXPECT_EVENTUALLY(!picker()->isLoading() && batchWhseRequests().size() == 3);
    EXPECT_TRUE(picker()->rows().isEmpty());
    EXPECT_FALSE(picker()->highlighted().has_value());
    EXPECT_TRUE(picker()->emptyText()->isVisible());
    // The refused load leaves nothing highlighted, so Return closes the picker without a batch.
    key(Qt::Key_Return);
    EXPECT_FALSE(finish(task));
}

} // namespace

namespace {

// The head band drags the picker's panel over the form; the picker stays open with its rows.
TEST_F(BillSelectBatchFormTest, TheHeadBandDragsThePicker)
{
    batches[1] = Json::array({batch(31, "B1", "2024-01-01", 12, 1)});
    auto task = openLoaded();
    ASSERT_NE(picker(), nullptr);
    // The panel is what moves, so its position is compared and not that of the picker inside it.
    QWidget *panel = visible<QWidget>(QStringLiteral("scaffoldDialog"));
    ASSERT_NE(panel, nullptr);
    GoodsPickerHead *head = picker()->head();
    const QPoint before = panel->pos();
    // Beside the picture, on the band itself; the pointer's places are the window's, as the panel
    // moves under it.
    const QPoint at = head->mapTo(root(), QPoint(3, head->height() / 2));
    QWindow *window = root()->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::mouseMove(window, at + QPoint(30, 20));
    // Both moves are measured from the press point, so the panel must end 60, 40 away and not at
    // the sum of 90, 60.
    QTest::mouseMove(window, at + QPoint(60, 40));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(60, 40));
    EXPECT_EQ(panel->pos() - before, QPoint(60, 40));
    shot(QStringLiteral("bill_select_batch_form_dragged"));
    ASSERT_NE(picker(), nullptr) << "a drag closes nothing";
    EXPECT_EQ(picker()->lineWidgets().size(), 1);
    key(Qt::Key_Escape);
    EXPECT_FALSE(finish(task));
}

} // namespace
