#include "forms/report/goods/goods_jxc_info_form.h"

#include "forms/bill/goods_bill_form.h"
#include "forms/report/goods/goods_jxc_list_form.h"
#include "forms/report/report_form_fixture.h"
#include "model/firm.h"
#include "util/prefs.h"
#include "util/time_utils.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 12, 20), QTime(10, 0));

Json historyRow(qint64 id, qint64 type, double qty, double total)
{
    return Json{{"id", id},   {"type_id", type},   {"date", "2026-12-01"},
                {"tp_id", 7}, {"tp_name", "张三"}, {"summary", "摘要" + std::to_string(id)},
                {"qty", qty}, {"total", total}};
}

Json historyRows(int n, qint64 firstId = 101)
{
    Json rows = Json::array();
    for (int i = 0; i < n; ++i)
        rows.push_back(historyRow(firstId + i, i % 2 == 0 ? 4 : 9, i + 1, 10 * (i + 1)));
    return rows;
}

// A record whose closing figures are not the sum of the others: the header must add them up.
GoodsJxcListData record(std::optional<QString> code = QStringLiteral("A1"))
{
    GoodsJxcListData r;
    r.goodsId = 5;
    r.goodsCode = std::move(code);
    r.goodsName = QStringLiteral("保温杯");
    r.upQty = 10;
    r.upTotal = 20;
    r.purQty = 20;
    r.purTotal = 40;
    r.saleQty = -8;
    r.saleTotal = -16;
    r.transQty = 3;
    r.transTotal = 6;
    r.adjQty = -1;
    r.adjTotal = -2;
    r.finalQty = 99;
    r.finalTotal = 99;
    return r;
}

const QStringList kLabels{"上期数量", "上期金额", "本期进货", "进货金额", "本期销售", "销售金额",
                          "本期调拨", "调拨金额", "本期调整", "调整金额", "期末数量", "期末金额"};

QStringList figures(const QStringList &values)
{
    QStringList out;
    for (int i = 0; i < values.size(); ++i)
        out << values[i] + QLatin1Char('\n') + kLabels[i];
    return out;
}

} // namespace

// The purchase-sale-stock detail of one goods as a work-area tab against the stand-in: its
// header, its history pages, its own period picker and the bills its rows open.
class GoodsJxcInfoFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        TimeUtils::setClock([] { return kNow; });
        m_costRight = Firm::data.viewCostPrice.optional();
        Firm::data.viewCostPrice = true;
        setReportPath(QStringLiteral("report/goods_jxc/history"));
        placeList(1800, GoodsJxcInfoForm::kGridKey);
        addModule(411, QStringLiteral("GoodsJxcListForm,GoodsJxcInfoForm"), std::nullopt);
        serveRows(history);
        server.on("GET", "report/goods_jxc/list/sum", [this](const StandinServer::Request &) {
            StandinServer::Reply reply = StandinServer::Reply::json(ok(sumAnswer));
            reply.held = holdSums;
            return reply;
        });
        model = std::make_shared<GoodsTotalModel>();
        model->init30DayRange();
    }

    void TearDown() override
    {
        while (tabs().count() > 0)
            tabs().removeAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        if (m_costRight)
            Firm::data.viewCostPrice = *m_costRight;
        TimeUtils::setClock(nullptr);
        ReportFormFixture::TearDown();
    }

    GoodsJxcInfoForm *open(GoodsJxcListData r = record(), size_t rows = 3)
    {
        auto *form = new GoodsJxcInfoForm({.record = std::move(r), .model = model});
        FormRoutes::inst().newTab(form, QStringLiteral("GoodsJxcInfoForm"), QVariant(),
                                  GoodsJxcListForm::detailTitle(QStringLiteral("保温杯")));
        EXPECT_EQ(tabs().selectedContent(), form);
        waitRows(form, rows);
        return form;
    }

    void pickPeriod(GoodsJxcInfoForm *form, const QString &entry)
    {
        ExButton *button = periodEntry(form->periodPicker(), entry);
        ASSERT_NE(button, nullptr) << entry.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QList<StandinServer::Request> sumsSent() const { return sent("GET", QStringLiteral("report/goods_jxc/list/sum")); }

    static QString sentTime(const StandinServer::Request &r, const char *key)
    {
        return r.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }

    Json history = historyRows(3);
    Json sumAnswer = Json{{"up_qty", 1},    {"up_total", 2},    {"pur_qty", 3},    {"pur_total", 6},
                          {"sale_qty", -1}, {"sale_total", -2}, {"trans_qty", 0},  {"trans_total", 0},
                          {"adj_qty", 0},   {"adj_total", 0},   {"final_qty", 50}, {"final_total", 50}};
    bool holdSums = false;
    std::shared_ptr<GoodsTotalModel> model;
    std::optional<bool> m_costRight;
};

// Before any request the header shows the handed record, its closing figures the five others
// added up; the code stands grey above the bold name, and a goods without a code shows its name
// alone. The history asks page 1 of 50 for the goods with "grp_index" 0 and no "q"; the type
// shows the bill type's name, and the totals row adds up the loaded rows.
TEST_F(GoodsJxcInfoFormTest, TheHeaderShowsTheRecordAndTheHistoryItsBills)
{
    auto *form = new GoodsJxcInfoForm({.record = record(), .model = model});
    EXPECT_EQ(form->figureTexts(), figures({"10", "20", "20", "40", "-8", "-16", "3", "6", "-1", "-2", "24", "48"}));
    FormRoutes::inst().newTab(form, QStringLiteral("GoodsJxcInfoForm"), QVariant(), QStringLiteral("保温杯进销存详情"));
    waitRows(form, 3);
    auto *code = form->findChild<QLabel *>(QStringLiteral("goodsJxcInfoCode"));
    auto *name = form->findChild<QLabel *>(QStringLiteral("goodsJxcInfoName"));
    ASSERT_NE(code, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(code->text(), QStringLiteral("A1"));
    EXPECT_EQ(name->text(), QStringLiteral("保温杯"));
    EXPECT_LT(code->mapTo(form, QPoint()).y(), name->mapTo(form, QPoint()).y());
    EXPECT_TRUE(name->font().bold());

    ASSERT_EQ(pages().size(), 1);
    EXPECT_EQ(items(pages()[0]),
              (QStringList{"page=1", "page_size=50", "id=5", "grp_index=0", "start_time=2026-11-20 00:00:00.000",
                           "end_time=2026-12-20 23:59:59.000"}));
    EXPECT_TRUE(sumsSent().isEmpty()) << "the header's first figures are the record's";
    expectCells(form, {{0, "type_id", "单据4"}, {1, "type_id", "单据9"}, {0, "tp_name", "张三"}, {2, "total", "30"}});
    EXPECT_EVENTUALLY_EQ(footer(form, "qty"), QStringLiteral("6"));
    EXPECT_EQ(footer(form, "total"), QStringLiteral("60"));
    artefactShot(form, QStringLiteral("goods_jxc_info_form"));

    FormRoutes::inst().closeTabOf(form);
    GoodsJxcInfoForm *nameless = open(record(std::nullopt));
    EXPECT_EQ(nameless->findChild<QLabel *>(QStringLiteral("goodsJxcInfoCode")), nullptr);
    EXPECT_NE(nameless->findChild<QLabel *>(QStringLiteral("goodsJxcInfoName")), nullptr);
}

// A period chosen here goes into the shared filter and out on the history and on the goods' sums,
// with the opener's other conditions; the sums become the header (the closing figures added up
// again), an empty answer zeros, and the whole time is 1 January 1900 to now.
TEST_F(GoodsJxcInfoFormTest, APeriodChangeAsksTheSumsOfTheGoodsWithTheOpenersConditions)
{
    WhseData whse;
    whse.id = 2;
    model->drawerData->warehouse = whse;
    ShopListData shop;
    shop.id = 3;
    model->drawerData->shopData = shop;
    GoodsJxcInfoForm *form = open();
    server.clearRequests();

    pickPeriod(form, QStringLiteral("今天"));
    EXPECT_EVENTUALLY(pages().size() == 1 && sumsSent().size() == 1 && !form->gridCtrl().isLoading());
    EXPECT_EVENTUALLY(form->totalItem().finalQty == 50);
    EXPECT_EQ(form->figureTexts(), figures({"1", "2", "3", "6", "-1", "-2", "0", "0", "0", "0", "3", "6"}));
    ASSERT_TRUE(model->drawerData->begDate.has_value());
    EXPECT_EQ(model->drawerData->begDate->date(), kNow.date());
    const QString start = QString::fromStdString(queryTime(*model->drawerData->begDate));
    for (const StandinServer::Request &r : {pages()[0], sumsSent()[0]}) {
        EXPECT_EQ(sentTime(r, "start_time"), start);
        EXPECT_EQ(value(r, "whse_id"), QStringLiteral("2"));
        EXPECT_EQ(value(r, "shop_id"), QStringLiteral("3"));
        EXPECT_FALSE(has(r, "q"));
    }
    EXPECT_EQ(value(pages()[0], "page"), QStringLiteral("1"));
    EXPECT_EQ(items(sumsSent()[0]).mid(0, 1), QStringList{"grp_type=0"});
    EXPECT_EQ(value(sumsSent()[0], "goods_id"), QStringLiteral("5"));

    server.clearRequests();
    sumAnswer = Json::object();
    pickPeriod(form, QStringLiteral("全部时间"));
    EXPECT_EVENTUALLY(pages().size() == 1 && sumsSent().size() == 1 && !form->gridCtrl().isLoading());
    for (const StandinServer::Request &r : {pages()[0], sumsSent()[0]}) {
        EXPECT_EQ(sentTime(r, "start_time"), QStringLiteral("1900-01-01 00:00:00.000"));
        EXPECT_EQ(sentTime(r, "end_time"), QStringLiteral("2026-12-20 10:00:00.000"));
    }
    EXPECT_EVENTUALLY(form->figureTexts() == figures({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

// Two period changes close together: the first sums, answering late, do not overwrite the
// second's; a tab closed meanwhile takes no answer.
TEST_F(GoodsJxcInfoFormTest, OnlyTheLatestSumsAreShown)
{
    GoodsJxcInfoForm *form = open();
    holdSums = true;
    pickPeriod(form, QStringLiteral("今天"));
    EXPECT_EVENTUALLY_EQ(sumsSent().size(), 1);
    holdSums = false;
    sumAnswer["pur_qty"] = 7;
    pickPeriod(form, QStringLiteral("昨天"));
    EXPECT_EVENTUALLY(sumsSent().size() == 2 && form->totalItem().purQty == 7);
    server.releaseHeld();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(form->totalItem().purQty, 7) << "the earlier answer came last and was dropped";

    holdSums = true;
    pickPeriod(form, QStringLiteral("今天"));
    EXPECT_EVENTUALLY_EQ(sumsSent().size(), 3);
    FormRoutes::inst().closeTabOf(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    server.releaseHeld();
    EXPECT_EVENTUALLY(model.use_count() == 1);
}

// A history row opens its bill in the bill form, titled with its type's name, stepping through
// the rows loaded at that moment in grid order.
TEST_F(GoodsJxcInfoFormTest, ABillOpensWithTheLoadedRowsToStepThrough)
{
    server.on("GET", "bill/info", [](const StandinServer::Request &r) {
        const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
        return StandinServer::Reply::json(savedBill(id, "XS-1", id == 102 ? 9 : 4, 1));
    });
    GoodsJxcInfoForm *form = open();
    const int before = tabs().count();
    formgrid::doubleClickCell(form->grid(), m_window.get(), 1, QStringLiteral("tp_name"));
    QApplication::processEvents();
    ASSERT_EQ(tabs().count(), before + 1);
    auto *bill = qobject_cast<GoodsBillForm *>(tabs().selectedContent());
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 9);
    EXPECT_EQ(bill->args().billId, 102);
    EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QStringLiteral("单据9"));
    ASSERT_TRUE(bill->args().nextBillList.has_value());
    const BillList &steps = *bill->args().nextBillList;
    ASSERT_EQ(steps.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(steps[i].id, 101 + i) << i;
        EXPECT_EQ(steps[i].typeId, i % 2 == 0 ? 4 : 9) << i;
    }
}

// A bill type the firm's settings do not name shows no name; without the cost right the header's
// amounts and the history's amount show "***", the amount without a total, the quantities as
// they are.
TEST_F(GoodsJxcInfoFormTest, UnknownTypesShowNothingAndAmountsAreMaskedWithoutTheCostRight)
{
    Firm::data.viewCostPrice = false;
    history = Json::array({historyRow(201, 77, 2, 30), historyRow(202, 4, 1, 10)});
    GoodsJxcInfoForm *form = open(record(), 2);
    expectCells(form, {{0, "type_id", ""}, {1, "type_id", "单据4"}, {0, "total", "***"}, {0, "qty", "2"}});
    EXPECT_EQ(form->figureTexts(),
              figures({"10", "***", "20", "***", "-8", "***", "3", "***", "-1", "***", "24", "***"}));
    EXPECT_EVENTUALLY_EQ(footer(form, "qty"), QStringLiteral("3"));
    EXPECT_EQ(footer(form, "total"), QString());
    EXPECT_TRUE(column(form, QStringLiteral("total"))->hideCost);
}

// Opened by name the detail takes its record and model from a map; anything less builds nothing.
TEST_F(GoodsJxcInfoFormTest, ByNameItNeedsItsRecordAndModel)
{
    const QVariant rec = QVariant::fromValue(record());
    const QVariant mod = QVariant::fromValue(model);
    struct Case
    {
        const char *name;
        QVariant arguments;
        bool builds;
    };
    const Case cases[] = {
        {"both", QVariantMap{{QStringLiteral("record"), rec}, {QStringLiteral("model"), mod}}, true},
        {"no map", QVariant(), false},
        {"no model", QVariantMap{{QStringLiteral("record"), rec}}, false},
        {"no record", QVariantMap{{QStringLiteral("model"), mod}}, false},
        {"an empty model",
         QVariantMap{{QStringLiteral("record"), rec},
                     {QStringLiteral("model"), QVariant::fromValue(std::shared_ptr<GoodsTotalModel>())}},
         false},
        {"the record as a map",
         QVariantMap{{QStringLiteral("record"), QVariantMap{{QStringLiteral("goods_id"), 5}}},
                     {QStringLiteral("model"), mod}},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<GoodsJxcInfoForm::Args> args = GoodsJxcInfoForm::Args::fromVariant(c.arguments);
        EXPECT_EQ(args.ok(), c.builds);
        if (args) {
            EXPECT_EQ(args->model, model);
            EXPECT_EQ(args->record, record());
        }
    }
}
