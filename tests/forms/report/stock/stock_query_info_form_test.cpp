#include "forms/report/stock/stock_query_info_form.h"

#include "forms/form_grid_clicks.h"
#include "forms/report/report_drill.h"
#include "forms/report/report_form_fixture.h"
#include "model/firm.h"
#include "util/prefs.h"
#include "util/time_utils.h"

#include <QLabel>

namespace {

// The time is mid-afternoon so that counting from the day's start can be told from counting from
// now: 2026-03-13 is 3 days from midnight of the 10th, but only 2 whole days from 15:30.
const QDateTime kNow(QDate(2026, 3, 10), QTime(15, 30));

// The line's total is derived from quantity and price, while the goods and warehouse ids stay 1
// whichever warehouse the line is put under. Leaving out batches and serials gives empty arrays,
// not missing keys.
Json sku(qint64 spec, const char *name, double qty, double price, Json batches = Json::array(),
         Json serials = Json::array())
{
    return Json{{"id", spec},       {"goods_id", 1},        {"whse_id", 1},      {"color_id", 0},
                {"size_id", 0},     {"spec_id", spec},      {"spec_name", name}, {"qty", qty},
                {"price", price},   {"total", qty * price}, {"order_qty", 0},    {"batch_list", std::move(batches)},
                {"sn_list", std::move(serials)}};
}

// Quantity and price are given apart from the detail lines and are not checked against them, so a
// test has to keep the two in step itself where that matters.
Json whse(qint64 id, const char *name, double qty, double price, Json detail)
{
    return Json{{"whse_id", id}, {"whse_name", name},         {"qty", qty},
                {"price", price}, {"total", qty * price},     {"order_qty", 0},
                {"detail", std::move(detail)}};
}

// Goods 1: 南仓 two SKUs (盒 5 at 10, 箱 2 at 12), 北仓 one SKU (盒 3 at 11).
Json twoWarehouses()
{
    // The lines of 南仓 are worth 5 × 10 + 2 × 12 = 74, hence its rounded price 10.57 (74 / 7); with
    // 3 × 11 = 33 from 北仓 the sum is 107. The goods' own price 9 equals none of the other prices,
    // so a fallback to it can be recognised.
    return Json{{"goods_id", 1},
                {"goods_code", "G001"},
                {"goods_name", "保温杯"},
                {"unit_name", "个"},
                {"sum_qty", 10},
                {"sum_order_qty", 0},
                {"sum_total", 107},
                {"org_price", 9},
                {"whse_list", Json::array({whse(1, "南仓", 7, 10.57, Json::array({sku(11, "盒", 5, 10), sku(12, "箱", 2, 12)})),
                                           whse(2, "北仓", 3, 11, Json::array({sku(11, "盒", 3, 11)}))})}};
}

// The bill id is taken as Json so that a row can carry null as well as a number. The total is 10
// times the quantity and takes its sign: -2 gives -20.
Json historyRow(Json billId, qint64 type, const char *code, double qty)
{
    return Json{{"bill_id", std::move(billId)}, {"bill_type_id", type}, {"bill_code", code}, {"qty", qty},
                {"total", qty * 10},            {"whse_name", "南仓"},  {"bill_date", "2026-03-01"}};
}

} // namespace

// One grid of the form, in the shape the list fixtures read.
struct GridSide
{
    // Both pointers are borrowed from the form, so a GridSide must not be used after its form is
    // closed.
    FormGrid *g;
    FormGridController *c;
    FormGrid *grid() const { return g; }
    FormGridController &gridCtrl() const { return *c; }
};

// Tests change record, history or totalsAnswer first and call open() or reloadBoth() afterwards,
// as the answers are built when a request arrives.
class StockQueryInfoFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        addModule(402, QStringLiteral("StockQueryInfoForm"), std::nullopt);
        // The setting may be unset, which differs from false, so it is saved as an optional and
        // TearDown can bring back either state.
        m_cost = Firm::data.viewCostPrice.optional();
        Firm::data.viewCostPrice = true;
        TimeUtils::setClock([] { return kNow; });
        // Stored preferences outlast a form. A width left behind by another test would replace the
        // starting 680 that the drag test expects.
        Prefs::getInstance().remove(StockQueryInfoForm::kWidthPref);
        Prefs::getInstance().remove(StockQueryInfoForm::kHistoryGridKey);
        placeList(1400, StockQueryInfoForm::kStockGridKey);
        record = twoWarehouses();
        // Four kinds of movement: opening stock with id 0, bill 31 coming in, a row whose bill id
        // is null, and bill 32 going out with a negative quantity. Tests address them by these
        // positions, 0 to 3.
        history = Json::array({historyRow(0, 0, "", 5), historyRow(31, 2, "JH-1", 4), historyRow(nullptr, 9, "X", 1),
                               historyRow(32, 3, "XS-1", -2)});
        totals = Json{{"qty", 7}, {"total", 70}};
        server.on("GET", "report/stock/info", [this](const StandinServer::Request &) {
            log << QStringLiteral("info");
            return StandinServer::Reply::json(ok(record));
        });
        server.on("GET", "report/stock/history", [this](const StandinServer::Request &) {
            log << QStringLiteral("history");
            return StandinServer::Reply::json(ok(history));
        });
        server.on("GET", "report/stock/history/sum", [this](const StandinServer::Request &) {
            log << QStringLiteral("sum");
            // Sent as it stands, without the ok() wrapper used by the other handlers, so that a
            // test can put a failed answer in its place.
            return StandinServer::Reply::json(totalsAnswer);
        });
        server.on("POST", "bill/adjust_cost", [this](const StandinServer::Request &) {
            log << QStringLiteral("adjust");
            return StandinServer::Reply::json(ok(Json::object()));
        });
        // The totals are wrapped here once. Changing totals after SetUp has no effect on the
        // answer; a test has to assign totalsAnswer.
        totalsAnswer = ok(totals);
    }

    void TearDown() override
    {
        // An empty function takes the fixed clock away again, so the date does not carry over into
        // other tests.
        TimeUtils::setClock({});
        if (m_cost)
            Firm::data.viewCostPrice = *m_cost;
        else
            Firm::data.viewCostPrice.reset();
        Prefs::getInstance().remove(StockQueryInfoForm::kWidthPref);
        Prefs::getInstance().remove(StockQueryInfoForm::kHistoryGridKey);
        ReportFormFixture::TearDown();
    }

    // A whseId of 0 stands for all warehouses. stockRows is the number of stock rows the caller
    // expects, and the method returns only after waiting for them.
    StockQueryInfoForm *open(qint64 whseId, size_t stockRows)
    {
        auto *form = new StockQueryInfoForm({1, whseId});
        FormRoutes::inst().newTab(form, QStringLiteral("StockQueryInfoForm"));
        EXPECT_EQ(tabs().selectedContent(), form);
        settle(form, stockRows);
        return form;
    }

    void settle(StockQueryInfoForm *form, size_t stockRows)
    {
        GridSide s = stock(form);
        waitRows(&s, stockRows);
        // Both conditions are needed: a history list that is not loading but not yet initialised
        // does not count as settled.
        EXPECT_EVENTUALLY(form->historyCtrl().isInit && !form->historyCtrl().isLoading());
        EXPECT_EVENTUALLY(form->loaded());
        QApplication::processEvents();
    }

    static GridSide stock(StockQueryInfoForm *f) { return {f->stockGrid(), &f->stockCtrl()}; }
    static GridSide hist(StockQueryInfoForm *f) { return {f->historyGrid(), &f->historyCtrl()}; }

    static QString text(StockQueryInfoForm *form, const char *name)
    {
        QApplication::processEvents();
        const QList<QLabel *> all = form->findChildren<QLabel *>(QString::fromLatin1(name));
        for (QLabel *l : all)
            if (l->isVisibleTo(form))
                return l->text();
        return QStringLiteral("<none>");
    }

    // Visibility is judged relative to the form, so cards hidden inside it drop out. Callers fetch
    // the list anew after each selection instead of holding on to the pointers.
    static QList<QWidget *> cards(StockQueryInfoForm *form)
    {
        QApplication::processEvents();
        QList<QWidget *> out;
        for (QWidget *w : form->findChildren<QWidget *>(QStringLiteral("stockInfoCard")))
            if (w->isVisibleTo(form))
                out << w;
        return out;
    }

    void doubleClick(GridSide side, int row, const char *field)
    {
        formgrid::doubleClickCell(side.grid(), m_window.get(), row, QString::fromLatin1(field));
        QApplication::processEvents();
    }

    Json record;
    Json history;
    Json totals;
    // The complete reply of the totals route, including its status part.
    Json totalsAnswer;
    // Names of the handlers in the order they were called, including the calls made while the form
    // opens; clear it before checking the order of a single action.
    QStringList log;
    std::optional<bool> m_cost;
};

// The expiry state counts whole days from today's start, truncated toward zero; a missing date
// counts 0, an empty or unreadable one gives no state.
TEST_F(StockQueryInfoFormTest, ExpiryDaysAndTheirStateTexts)
{
    // This is 2026-03-10 00:00. An expiry at 18:00 the same day is 0.75 days ahead and truncates
    // to 0, the same as the plain date.
    const QDateTime today = TimeUtils::dayStart();
    struct Case
    {
        const char *name;
        // No value means the key is left out of the batch, while an empty string is sent as "".
        // The two give different results: 0 days against no day count.
        std::optional<QString> date;
        std::optional<qint64> days;
        const char *state;
    };
    const Case cases[] = {
        {"today", QStringLiteral("2026-03-10"), 0, "已到期"},
        {"five days ago", QStringLiteral("2026-03-05"), -5, "过期5天"},
        {"in three days", QStringLiteral("2026-03-13"), 3, "余3天"},
        {"later today", QStringLiteral("2026-03-10 18:00:00"), 0, "已到期"},
        {"missing", std::nullopt, 0, "已到期"},
        {"empty", QString(), std::nullopt, ""},
        {"unreadable", QStringLiteral("soon"), std::nullopt, ""},
    };
    Json batches = Json::array();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StockQueryInfoForm::expiryDays(c.date, today), c.days);
        Json b{{"code", c.name}, {"qty", 1}, {"price", 2}, {"total", 2}};
        if (c.date)
            b["exp_date"] = c.date->toStdString();
        batches.push_back(b);
    }
    record["batch_state"] = true;
    record["exp_state"] = true;
    // All cases become batches of a single line, and each batch makes one row, so row i of the
    // grid belongs to case i.
    record["whse_list"] = Json::array({whse(1, "南仓", 7, 2, Json::array({sku(11, "盒", 7, 2, batches)}))});
    StockQueryInfoForm *form = open(0, std::size(cases));
    GridSide s = stock(form);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(view(&s, i, "exp_days").text, QString::fromUtf8(cases[i].state));
    }
    // Row 0 expires today and is drawn orange; row 1 is five days past and is drawn bold.
    EXPECT_EQ(view(&s, 0, "exp_days").color, QColor::fromRgba(0xFFFF9800));
    EXPECT_TRUE(view(&s, 1, "exp_days").bold);
    EXPECT_EQ(cell(&s, 0, "batch_code"), QStringLiteral("today"));
    EXPECT_FALSE(column(&s, QStringLiteral("exp_days"))->hide);
}

// A SKU line gives a row per batch (its serial numbers unlisted), else one per serial number
// (quantity 1, total = the line's price), else itself; "实物库存" and the costs show "0".
TEST_F(StockQueryInfoFormTest, RowsPerBatchElsePerSerialElseTheLine)
{
    const Json serials = Json::array({Json{{"sn_code", "SN1"}}, Json{{"sn_code", "SN2"}}});
    const Json batches = Json::array({Json{{"code", "B1"}, {"qty", 2}, {"price", 10}, {"total", 20}},
                                      Json{{"code", "B2"}, {"qty", 3}, {"price", 11}, {"total", 33}}});
    record["whse_list"] = Json::array({whse(1, "南仓", 7, 10, Json::array({sku(11, "盒", 5, 10, batches, serials),
                                                                          sku(12, "箱", 2, 12, Json::array(), serials),
                                                                          sku(13, "袋", 0, 0)}))});
    StockQueryInfoForm *form = open(0, 5);
    GridSide s = stock(form);
    // Row 2 shows total 12, the price of one piece, not the 24 of the whole line. In row 4 a zero
    // stock quantity is written as "0", whereas a zero order quantity stays blank.
    expectCells(&s, {{0, "qty", "2"}, {1, "total", "33"}, {1, "sn", ""},
                     {2, "sn", "SN1"},        {2, "qty", "1"}, {2, "total", "12"}, {3, "sn", "SN2"},
                     {4, "spec_name", "袋"},  {4, "qty", "0"}, {4, "price", "0"},  {4, "total", "0"},
                     {4, "order_qty", ""}});
    EXPECT_FALSE(column(&s, QStringLiteral("sn"))->hide);
    EXPECT_TRUE(column(&s, QStringLiteral("batch_code"))->hide) << "the goods has no batch management";
}

// The header's figures and the warning against the limits; a goods in one warehouse has it
// selected with no card outlined; without stock the cost price is the goods' own.
TEST_F(StockQueryInfoFormTest, HeaderCardsAndStockWarning)
{
    // The cost price over all warehouses is 107 / 10 = 10.7, not the goods' own 9.
    StockQueryInfoForm *form = open(0, 3);
    EXPECT_EQ(text(form, "stockInfoGoodsName"), QStringLiteral("保温杯"));
    EXPECT_EQ(text(form, "stockInfoQty"), QStringLiteral("10个"));
    EXPECT_EQ(text(form, "stockInfoCostPrice"), QStringLiteral("10.7"));
    EXPECT_EQ(cards(form).size(), 2);
    EXPECT_EQ(text(form, "stockInfoWarningTitle"), QStringLiteral("<none>")) << "no limits, no warning";

    // Only the cost price follows the selection.
    clickCentre(cards(form)[1]);
    // The row count is part of the condition because the grid still holds the 3 rows of all
    // warehouses until the reload for 北仓 puts its single row there.
    EXPECT_EVENTUALLY(form->selectedWhseId() == 2 && !form->stockCtrl().isLoading() &&
                      form->stockCtrl().rows().size() == 1);
    EXPECT_EQ(form->selectedCard(), 1);
    EXPECT_EQ(text(form, "stockInfoCostPrice"), QStringLiteral("11"));
    EXPECT_EQ(text(form, "stockInfoQty"), QStringLiteral("10个"));
    EXPECT_TRUE(cards(form)[1]->property("outlined").toBool());
    artefactShot(form, QStringLiteral("stock_query_info_form"));
    // The selected card again: back to all warehouses.
    clickCentre(cards(form)[1]);
    EXPECT_EVENTUALLY(form->selectedWhseId() == 0 && !form->stockCtrl().isLoading() &&
                      form->stockCtrl().rows().size() == 3);
    EXPECT_FALSE(form->selectedCard());

    // The second record has one warehouse and no stock in its sums, but the warehouse's own
    // quantity is set to 120. Against the upper limit of 100 that gives an excess of 20, which can
    // only come from the warehouse's figure, as sum_qty is 0.
    record["whse_list"] = Json::array({whse(2, "北仓", 0, 0, Json::array({sku(11, "盒", 0, 0)}))});
    record["sum_qty"] = 0;
    record["sum_total"] = 0;
    record["upper_limit"] = 100;
    record["whse_list"][0]["qty"] = 120;
    StockQueryInfoForm *one = open(0, 1);
    // The form was opened with 0, so the id 2 comes from the only warehouse in the record.
    // selectedCard() stays without a value, as no card was picked.
    EXPECT_EQ(one->selectedWhseId(), 2);
    EXPECT_EQ(one->selectedWhseName(), QStringLiteral("北仓"));
    EXPECT_FALSE(one->selectedCard());
    EXPECT_FALSE(cards(one)[0]->property("outlined").toBool());
    EXPECT_EQ(text(one, "stockInfoCostPrice"), QStringLiteral("0")) << "the warehouse's own price";
    EXPECT_EQ(text(one, "stockInfoExcess"), QStringLiteral("　积压：20个"));
    EXPECT_EQ(text(one, "stockInfoUpper"), QStringLiteral("库存上限：100"));
    EXPECT_EQ(text(one, "stockInfoLower"), QStringLiteral("库存下限：无"));
    // Warehouse 0 asks for the price over all warehouses. With sum_qty 0 there is nothing to
    // divide by, so org_price 9 is the answer.
    EXPECT_EQ(StockQueryInfoForm::headerCostPrice(StockInfoData::fromJson(record).value(), 0), 9)
        << "no stock: the goods' own cost";
}

// A warehouse argument the goods is not stocked in: no card outlined, an empty grid, the history
// filtered by it; a click in the distribution goes back to all warehouses.
TEST_F(StockQueryInfoFormTest, AnUnstockedWarehouseArgumentShowsNothingUntilCleared)
{
    StockQueryInfoForm *form = open(7, 0);
    // -1 says that a warehouse is selected but has no card, unlike a missing value, which says
    // that no card is selected at all.
    EXPECT_EQ(form->selectedCard(), -1);
    ASSERT_FALSE(sent("GET", QStringLiteral("report/stock/history")).isEmpty());
    EXPECT_EQ(value(sent("GET", QStringLiteral("report/stock/history")).last(), "whse_id"), QStringLiteral("7"));
    for (QWidget *c : cards(form))
        EXPECT_FALSE(c->property("outlined").toBool());
    auto *wrap = form->findChild<QWidget *>(QStringLiteral("stockInfoCards"));
    // The click lands 5 pixels inside the top right corner of the cards' container. The point is
    // mapped to the window because the click is made in window coordinates.
    clickInWindow(m_window.get(), wrap->mapTo(m_window.get(), QPoint(wrap->width() - 5, 5)));
    EXPECT_EVENTUALLY(form->selectedWhseId() == 0 && !form->stockCtrl().isLoading() &&
                      form->stockCtrl().rows().size() == 3);
    // For all warehouses the key is left out of the request; it is not sent as 0.
    EXPECT_FALSE(has(sent("GET", QStringLiteral("report/stock/history")).last(), "whse_id"));
}

// The handle keeps 200 for either side; the width is remembered at closing.
TEST_F(StockQueryInfoFormTest, DraggingTheHandleKeepsBothSidesAtLeast200)
{
    StockQueryInfoForm *form = open(0, 3);
    EXPECT_EQ(form->leftWidth(), 680);
    // From 680 this would lead to -320, so the left side stops at its minimum of 200.
    form->dragHandle(-1000);
    EXPECT_EQ(form->leftWidth(), 200);
    form->dragHandle(5000);
    EXPECT_EQ(form->leftWidth(), form->width() - 200);
    // Moves away from the upper limit, so that the width stored at closing is not just a limit
    // value.
    form->dragHandle(-100);
    // Read now, because the form no longer exists once the tabs are dropped below.
    const double kept = form->leftWidth();
    FormRoutes::setFormTabController(std::make_unique<FormTabController>());
    // Replacing the controller leaves the old form to deferred deletion. Running those deletions
    // here makes the form store its width before the preference is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Prefs::getInstance().getDouble(StockQueryInfoForm::kWidthPref, 0), kept);
}

// The history footer reads the totals answer; a failed one shows 0. Opening stock has no bill;
// a bill steps through the loaded movements that have a bill.
TEST_F(StockQueryInfoFormTest, HistoryTotalsAndOpeningBills)
{
    StockQueryInfoForm *form = open(0, 3);
    GridSide h = hist(form);
    // The rows themselves add up to 5 + 4 + 1 - 2 = 8, so a 7 in the footer proves that it comes
    // from the totals route.
    EXPECT_EVENTUALLY_EQ(footer(&h, "qty"), QStringLiteral("7"));
    expectCells(&h, {{1, "qty", "+4"}, {3, "qty", "-2"}, {1, "total", "+40"}});

    // Row 0 has bill id 0 and is answered with a message; row 2 has a null id and is ignored
    // without one.
    doubleClick(h, 0, "bill_code");
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("期初库存是货品资料创建时生成的，无业务单据可查看")));
    const int before = tabs().count();
    doubleClick(h, 2, "bill_code");
    EXPECT_EQ(tabs().count(), before) << "no bill id: nothing";

    // The rows with id 0 and with null drop out, which leaves bills 31 and 32 in the order of the
    // list.
    const BillList steps = ReportDrill::stepList(form->historyCtrl().rows(), QStringLiteral("bill_id"),
                                                 QStringLiteral("bill_type_id"), false);
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].id, 31);
    EXPECT_EQ(steps[1].typeId, 3);

    totalsAnswer = Json{{"retCode", -1}, {"msg", "坏了"}};
    form->reloadBoth();
    // Waits until the earlier quantity of 7 is gone from the totals; only then does the footer say
    // anything about the failed answer.
    EXPECT_EVENTUALLY(form->historyTotals().empty() || !form->historyTotals().contains("qty"));
    // The totals map is empty, so the footer's sum is 0, which shows as an empty cell.
    EXPECT_EVENTUALLY_EQ(footer(&h, "qty"), QString());
    EXPECT_EQ(footer(&h, "order_qty"), QString());
}

// The forced adjustment: refusals in order, the unchanged price confirmed, the post, then the
// history and the stock again.
TEST_F(StockQueryInfoFormTest, ForcedCostAdjustment)
{
    StockQueryInfoForm *form = open(0, 3);
    GridSide s = stock(form);
    // No warehouse is selected yet, so the tip appears and the price is never asked for.
    doubleClick(s, 0, "price");
    EXPECT_EVENTUALLY(seam->tips.contains(QStringLiteral("请先点选库存分布中的一个仓库，再进行成本调整！")));
    EXPECT_TRUE(seam->inputs.isEmpty());

    clickCentre(cards(form)[0]);
    EXPECT_EVENTUALLY(form->selectedWhseId() == 1 && !form->stockCtrl().isLoading() &&
                      form->stockCtrl().rows().size() == 2);
    // Unchanged and declined: nothing posted.
    seam->answerInput(QStringLiteral("10"));
    // Row 0 costs 10 already, so entering 10 leads to the question about the unchanged price. Both
    // answers are prepared before the double click that asks for them.
    seam->answerConfirm(false);
    doubleClick(s, 0, "price");
    EXPECT_EVENTUALLY(seam->confirms.contains(QStringLiteral("价格没有变化，确认继续吗？")));
    QApplication::processEvents();
    EXPECT_TRUE(sent("POST", QStringLiteral("bill/adjust_cost")).isEmpty());

    // Drops the calls made while opening and selecting, so that position 0 in the log is the first
    // call of the adjustment.
    log.clear();
    seam->answerInput(QStringLiteral("10"));
    seam->answerConfirm(true);
    doubleClick(s, 0, "price");
    // The stock is fetched after the history, so once "info" is logged the post and the history
    // request are in the log as well.
    EXPECT_EVENTUALLY(log.contains(QStringLiteral("info")));
    // Exactly one post over the whole test also confirms that the declined attempt sent none.
    ASSERT_EQ(sent("POST", QStringLiteral("bill/adjust_cost")).size(), 1);
    const Json body = sent("POST", QStringLiteral("bill/adjust_cost")).first().bodyJson();
    EXPECT_EQ(body.size(), 7u);
    EXPECT_EQ(body["whse_id"], 1);
    EXPECT_EQ(body["spec_id"], 11);
    EXPECT_EQ(body["cost_price"], 10.0);
    EXPECT_EQ(log.indexOf(QStringLiteral("adjust")), 0);
    EXPECT_LT(log.indexOf(QStringLiteral("history")), log.indexOf(QStringLiteral("info")));

    // A batch goods is refused, whatever the warehouse.
    record["batch_state"] = true;
    form->reloadBoth();
    // Waiting for batchState makes sure the form holds the changed record; before that, the double
    // click would still take the ordinary path.
    EXPECT_EVENTUALLY(!form->stockCtrl().isLoading() && form->stockInfo()->batchState);
    doubleClick(s, 0, "price");
    EXPECT_EVENTUALLY(seam->tips.contains(QStringLiteral(
        "开启批次或保质期管理的商品不允许强制调整商品成本，可以做 库存 -> 成本调整单 进行处理")));
}

// Without the cost right the costs are masked everywhere and a double click on one does nothing.
TEST_F(StockQueryInfoFormTest, WithoutTheCostRightCostsAreMaskedAndCannotBeAdjusted)
{
    // Set before the form is opened, in place of the true from SetUp. TearDown restores the value
    // that was there before the test.
    Firm::data.viewCostPrice = false;
    StockQueryInfoForm *form = open(1, 2);
    GridSide s = stock(form);
    GridSide h = hist(form);
    EXPECT_EQ(cell(&s, 0, "price"), QStringLiteral("***"));
    EXPECT_EQ(cell(&s, 0, "total"), QStringLiteral("***"));
    EXPECT_EQ(cell(&h, 1, "total"), QStringLiteral("***"));
    EXPECT_EQ(text(form, "stockInfoCostPrice"), QStringLiteral("***"));
    EXPECT_EQ(text(form, "stockInfoTotal"), QStringLiteral("***"));
    EXPECT_EQ(text(form, "stockInfoCardTotal"), QStringLiteral("***"));
    EXPECT_EQ(footer(&s, "total"), QString()) << "no sum under a masked column";
    // The quantity is not a cost, so its sum 5 + 2 = 7 stays visible beside the empty footer of
    // the total.
    EXPECT_EQ(footer(&s, "qty"), QStringLiteral("7"));
    doubleClick(s, 0, "price");
    QApplication::processEvents();
    // The refusal is silent: no tip, no price input and no toast.
    EXPECT_TRUE(seam->tips.isEmpty());
    EXPECT_TRUE(seam->inputs.isEmpty());
    EXPECT_TRUE(seam->toasts.isEmpty());
}
