#include "pages/report/goods/goods_jxc_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/goods_total_model.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/report/report_page_support.h"
#include "support/test_paths.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/date/date_scope_combo.h"
#include "widgets/list/list_footer.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/bill_form_args.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QScrollBar>
#include <QUrl>
#include <QVariantAnimation>

using ReportPageSupport::keepPicture;
using ReportPageSupport::okAnswer;
using ReportPageSupport::query;
using ReportPageSupport::tap;

namespace {

Json failed()
{
    return Json{{"retCode", 500}, {"msg", "服务器忙"}};
}

// Bills first, first + 1, ...: purchases of 2 for 20, but bill 2, a sale of -3 for -45.
Json bills(qint64 first, int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const qint64 id = first + i;
        const bool sale = id == 2;
        list.push_back(Json{{"id", id},
                            {"type_id", sale ? 4 : 1},
                            {"date", "2026-03-02 10:00:00"},
                            {"qty", sale ? -3 : 2},
                            {"total", sale ? -45 : 20},
                            {"summary", sale ? "门店零售" : "补货"}});
    }
    return list;
}

} // namespace

// The purchase-sale-stock detail of goods 5 on the phone against the stand-in: page p of the
// history answers historySizes[p - 1] bills (numbered on from the pages before) or fails, the
// totals answer `sums` or fail.
class GoodsJxcInfoPageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        Firm::data.viewCostPrice = true;
        Firm::billConfigList[1] = billConfig(1, QStringLiteral("进货"));
        Firm::billConfigList[4] = billConfig(4, QStringLiteral("销售"));
        server.on("GET", "report/goods_jxc/history", [this](const StandinServer::Request &r) {
            if (failHistory)
                return StandinServer::Reply::json(failed());
            const int page = query(r, "page").toInt();
            const int count = page >= 1 && page <= historySizes.size() ? historySizes[page - 1] : 0;
            int before = 0;
            for (int p = 1; p < page && p <= historySizes.size(); ++p)
                before += historySizes[p - 1];
            StandinServer::Reply reply = StandinServer::Reply::json(okAnswer(bills(before + 1, count)));
            reply.held = holdNextHistory;
            holdNextHistory = false;
            return reply;
        });
        server.on("GET", "report/goods_jxc/list/sum", [this](const StandinServer::Request &) {
            return StandinServer::Reply::json(sums ? okAnswer(*sums) : failed());
        });
    }

    void TearDown() override
    {
        server.releaseHeld();
        PhoneScreenFixture::TearDown();
    }

    GoodsJxcInfoPage::Args args() const
    {
        auto model = std::make_shared<GoodsTotalModel>();
        model->drawerData->begDate = QDateTime(QDate(2026, 2, 2), QTime(0, 0));
        model->drawerData->endDate = QDateTime(QDate(2026, 3, 4), QTime(23, 59, 59));
        Result<GoodsJxcListData> row = GoodsJxcListData::fromJson(record);
        return {.record = row ? *row : GoodsJxcListData{}, .model = model};
    }

    GoodsJxcInfoPage *open(const GoodsJxcInfoPage::Args &a)
    {
        (void)Routes::inst().to<GoodsJxcInfoPage>(a);
        GoodsJxcInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<GoodsJxcInfoPage *>(phoneTop())) && !page->busy() &&
                          !historyAsked().isEmpty());
        return page;
    }

    QList<StandinServer::Request> historyAsked() const
    {
        return server.requestsTo(QStringLiteral("report/goods_jxc/history"));
    }
    QList<StandinServer::Request> sumsAsked() const
    {
        return server.requestsTo(QStringLiteral("report/goods_jxc/list/sum"));
    }

    // The marked text of the shown widget of the name, "<none>" without one.
    static QString marked(QWidget *under, const QString &name)
    {
        QString out = QStringLiteral("<none>");
        for (auto *t : under->findChildren<SuperRichText *>(name))
            if (t->isVisibleTo(under))
                out = t->text();
        return out;
    }
    static QString label(QWidget *under, const QString &name)
    {
        QString out = QStringLiteral("<none>");
        for (auto *l : under->findChildren<QLabel *>(name))
            if (l->isVisibleTo(under))
                out = l->text();
        return out;
    }

    // The five figure lines, top to bottom.
    static QStringList figureLines(GoodsJxcInfoPage *page)
    {
        QStringList out;
        for (const char *name : {"jxcUp", "jxcPur", "jxcSale", "jxcAdj", "jxcFinal"})
            out << marked(page, QString::fromLatin1(name));
        return out;
    }

    void chooseAllTime(GoodsJxcInfoPage *page)
    {
        tap(page->periodPicker()->pickerButton());
        ASSERT_FALSE(page->periodPicker()->menuEntries().isEmpty());
        if (QVariantAnimation *grow = page->periodPicker()->menuSheet().growAnimation())
            grow->setCurrentTime(grow->duration());
        QApplication::processEvents();
        ExButton *all = page->periodPicker()->menuEntries().last();
        ASSERT_NE(all, nullptr);
        tap(all);
    }

    void picture(const QString &name) const { keepPicture(root(), name); }

    Json record{{"goods_id", 5},     {"goods_name", "保温杯"}, {"unit_name", "个"},   {"up_qty", 10},
                {"up_total", 100},   {"pur_qty", 5},           {"pur_total", 50},     {"sale_qty", -3},
                {"sale_total", -30}, {"trans_qty", -2},        {"trans_total", -20},  {"adj_qty", 1},
                {"adj_total", 10},   {"final_qty", 99},        {"final_total", 999.5}};
    std::optional<Json> sums;
    QList<int> historySizes{3};
    bool failHistory = false;
    bool holdNextHistory = false;
};

// Until a period is picked the figures are the goods row's; the closing stock is the sum of the
// movements, never the row's own closing figures. The history asks page 1 of 30 over the
// opener's period.
TEST_F(GoodsJxcInfoPageTest, ShowsTheRowsFiguresWithTheComputedClosingStock)
{
    GoodsJxcInfoPage *page = open(args());
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(3));
    EXPECT_TRUE(sumsAsked().isEmpty());
    ASSERT_EQ(historyAsked().size(), 1);
    const StandinServer::Request &first = historyAsked()[0];
    EXPECT_EQ(query(first, "page"), QStringLiteral("1"));
    EXPECT_EQ(query(first, "page_size"), QStringLiteral("30"));
    EXPECT_EQ(query(first, "id"), QStringLiteral("5"));
    EXPECT_EQ(query(first, "grp_index"), QStringLiteral("0"));
    EXPECT_EQ(query(first, "start_time"), QStringLiteral("2026-02-02 00:00:00.000"));
    EXPECT_EQ(query(first, "end_time"), QStringLiteral("2026-03-04 23:59:59.000"));

    EXPECT_EQ(label(page, QStringLiteral("jxcTitleName")), QStringLiteral("保温杯"));
    EXPECT_EQ(label(page, QStringLiteral("jxcTitleCaption")), QStringLiteral("进销存详情"));
    EXPECT_EQ(figureLines(page),
              (QStringList{QStringLiteral("上期库存  ┋10个┋  ┋100┋"), QStringLiteral("本期进货  ┋+5个┋  ┋+50┋"),
                           QStringLiteral("本期销售  ┋-3个┋  ┋-30┋"), QStringLiteral("库存调整  ┋+1个┋  ┋+10┋"),
                           QStringLiteral("期末库存  ┋11个┋  ┋110┋")}));
    EXPECT_EQ(label(page, QStringLiteral("jxcHistoryHead")), QStringLiteral("进销存历史"));
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("jxcPhoto")), nullptr) << "no photo, no picture";

    // A bill row: its type's name, its date and summary; the figures with the server's sign.
    QWidget *sale = page->historyRows().value(1);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(label(sale, QStringLiteral("jxcRowType")), QStringLiteral("单据4"));
    EXPECT_EQ(label(sale, QStringLiteral("jxcRowDate")), QStringLiteral("2026-03-02"));
    EXPECT_EQ(label(sale, QStringLiteral("jxcRowSummary")), QStringLiteral("门店零售"));
    EXPECT_EQ(marked(sale, QStringLiteral("jxcRowQty")), QStringLiteral("数量：┋-3┋"));
    EXPECT_EQ(marked(sale, QStringLiteral("jxcRowTotal")), QStringLiteral("金额：┋-45┋"));
    EXPECT_EQ(marked(page->historyRows().value(0), QStringLiteral("jxcRowQty")), QStringLiteral("数量：┋+2┋"));
    EXPECT_TRUE(page->paging().noMore);
    EXPECT_EQ(page->endLine()->shownText(), QStringLiteral("全部共3条数据"));
    picture(QStringLiteral("goods_jxc_info_page"));
}

// "全部时间" writes 1 January 1900 to now into the shared filter, asks the totals of the goods
// first and the history from page 1 after them; the new totals replace the row's figures. A
// history page asked for the period before is dropped.
TEST_F(GoodsJxcInfoPageTest, AllTimeAsksFrom1900ToNowAndShowsTheNewTotals)
{
    historySizes = {2};
    holdNextHistory = true;
    const GoodsJxcInfoPage::Args a = args();
    (void)Routes::inst().to<GoodsJxcInfoPage>(a);
    GoodsJxcInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<GoodsJxcInfoPage *>(phoneTop())) && server.heldCount() == 1);
    ASSERT_NE(page, nullptr);

    historySizes = {1};
    sums = Json{{"unit_name", "个"}, {"up_qty", 1},    {"up_total", 10},    {"pur_qty", 2},  {"pur_total", 20},
                {"sale_qty", 0},     {"trans_qty", 4}, {"trans_total", 40}, {"final_qty", 0}};
    chooseAllTime(page);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EVENTUALLY_EQ(sumsAsked().size(), qsizetype(1));
    server.releaseHeld();
    EXPECT_EVENTUALLY(!page->busy() && historyAsked().size() == 2);
    const StandinServer::Request &sum = sumsAsked()[0];
    EXPECT_EQ(query(sum, "grp_type"), QStringLiteral("0"));
    EXPECT_EQ(query(sum, "goods_id"), QStringLiteral("5"));
    EXPECT_EQ(query(sum, "start_time"), QStringLiteral("1900-01-01 00:00:00.000"));
    EXPECT_EQ(query(sum, "end_time"), QStringLiteral("2026-03-04 09:30:00.000"));
    const StandinServer::Request &again = historyAsked()[1];
    EXPECT_EQ(query(again, "page"), QStringLiteral("1"));
    EXPECT_EQ(query(again, "start_time"), QStringLiteral("1900-01-01 00:00:00.000"));
    // The opener sees the period picked here.
    EXPECT_EQ(a.model->drawerData->begDate, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));

    ASSERT_EQ(page->history().size(), qsizetype(1)) << "the page of the earlier period is dropped";
    EXPECT_EQ(page->history().first().id.get(), 1);
    EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(1));
    EXPECT_EQ(figureLines(page),
              (QStringList{QStringLiteral("上期库存  ┋1个┋  ┋10┋"), QStringLiteral("本期进货  ┋+2个┋  ┋+20┋"),
                           QStringLiteral("本期销售  ┋0个┋  ┋0┋"), QStringLiteral("库存调整  ┋0个┋  ┋0┋"),
                           QStringLiteral("期末库存  ┋7个┋  ┋70┋")}));
}

// A full page of 30 leaves the list open: the end of the scroll asks for page 2, and an empty
// page ends it; after that the end asks for nothing.
TEST_F(GoodsJxcInfoPageTest, AFullPageKeepsPagingUntilAnEmptyOne)
{
    historySizes = {30, 0};
    GoodsJxcInfoPage *page = open(args());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->paging().noMore);
    EXPECT_TRUE(page->endLine()->showsSpinner());
    EXPECT_EQ(page->endLine()->shownText(), QStringLiteral("加载中..."));
    QScrollBar *bar = page->historyView()->verticalScrollBar();
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY(historyAsked().size() == 2 && !page->busy());
    EXPECT_EQ(query(historyAsked()[1], "page"), QStringLiteral("2"));
    EXPECT_TRUE(page->paging().noMore);
    EXPECT_EQ(page->historyRows().size(), qsizetype(30));
    EXPECT_EQ(page->endLine()->shownText(), QStringLiteral("全部共30条数据"));
    picture(QStringLiteral("goods_jxc_info_page_end"));

    bar->setValue(0);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(historyAsked().size(), 2);
}

// A failed totals answer shows zeros without a unit; a failed history shows only the footer
// with 0 rows, and a scroll then asks nothing.
TEST_F(GoodsJxcInfoPageTest, FailedAnswersShowZerosAndAnEmptyHistory)
{
    failHistory = true;
    GoodsJxcInfoPage *page = open(args());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->paging().noMore);
    EXPECT_EQ(page->endLine()->shownText(), QStringLiteral("全部共0条数据"));
    EXPECT_TRUE(page->historyRows().isEmpty());

    chooseAllTime(page);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EVENTUALLY(historyAsked().size() == 2 && !page->busy());
    EXPECT_EQ(sumsAsked().size(), 1);
    EXPECT_EQ(figureLines(page).first(), QStringLiteral("上期库存  ┋0┋  ┋0┋"));
    EXPECT_EQ(figureLines(page).last(), QStringLiteral("期末库存  ┋0┋  ┋0┋"));
    EXPECT_EQ(page->endLine()->shownText(), QStringLiteral("全部共0条数据"));
}

// A tap on a bill row opens the bill page with every fetched bill to step through. Without the
// cost right the amounts, stock values at cost, are hidden.
TEST_F(GoodsJxcInfoPageTest, ARowOpensItsBillWithEveryFetchedBill)
{
    Firm::data.viewCostPrice = false;
    GoodsJxcInfoPage *page = open(args());
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->historyRows().size(), qsizetype(3));
    EXPECT_EQ(figureLines(page).first(), QStringLiteral("上期库存  ┋10个┋  ┋***┋"));
    EXPECT_EQ(marked(page->historyRows().value(1), QStringLiteral("jxcRowTotal")), QStringLiteral("金额：┋***┋"));
    tap(page->historyRows().value(1));
    BillInfoPage *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<BillInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 4);
    EXPECT_EQ(bill->args().billId, std::optional<qint64>(2));
    EXPECT_EQ(bill->args().nextBillList, (BillList{{1, 1}, {2, 4}, {3, 1}}));
}
