// The goods and stock blocks of the dashboard against the stand-in: what they show of an answer
// and where their rows and buttons lead, in the phone layout and on the desktop.
#include "forms/bill/common/screen_fixture.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "forms/report/goods/goods_total_list_form.h"
#include "forms/report/stock/stock_query_form.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "forms/report/stock/stock_warn_list_form.h"
#include "pages/home/block/block_goods_exp_warn.h"
#include "pages/home/block/block_goods_rank.h"
#include "pages/home/block/block_goods_stock_warn.h"
#include "pages/home/block/block_stock_ratio.h"
#include "pages/home/block/sales_block_fixture.h"
#include "pages/report/goods/goods_sale_info_page.h"
#include "pages/report/stock/batch_exp_query_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "pages/report/stock/stock_query_page.h"
#include "pages/report/stock/stock_warn_list_page.h"
#include "util/firm_config_scope.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/picture_test_support.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/tab_bar/text_tab_bar.h"

#include <QLabel>
#include <QScrollArea>

namespace {

const QString kRankPath = QStringLiteral("home/block/goods_rank");
const QString kRatioPath = QStringLiteral("home/block/stock_ratio");
const QString kWarnPath = QStringLiteral("home/block/goods_stock_warn");
const QString kExpPath = QStringLiteral("home/block/goods_exp_warn");

Json okAnswer(Json data)
{
    return Json{{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

Json rankRow(qint64 id, const char *name, double qty, double total)
{
    return Json{{"id", id},      {"code", "G" + std::to_string(id)}, {"name", name}, {"photo", ""}, {"qty", qty},
                {"total", total}};
}

Json ratioRow(const QString &cls, const QString &whse, double qty, double total)
{
    return Json{{"classId", 1}, {"class_name", cls.toStdString()}, {"stock_qty", qty}, {"stock_total", total},
                {"whse_id", 1}, {"whse_name", whse.toStdString()}};
}

Json warnRow(qint64 id, qint64 whseId)
{
    return Json{{"id", id},
                {"code", "W" + std::to_string(id)},
                {"name", "货品" + std::to_string(id)},
                {"photo", ""},
                {"qty", 12.5},
                {"lower_limit", 20},
                {"upper_limit", 10},
                {"whse_id", whseId},
                {"whse_name", "主仓"}};
}

Json warnRows(int n)
{
    Json rows = Json::array();
    for (int i = 1; i <= n; ++i)
        rows.push_back(warnRow(i, 3));
    return rows;
}

Json expRow(qint64 goodsId, qint64 expireDays)
{
    return Json{{"goods_id", goodsId},
                {"goods_code", "E" + std::to_string(goodsId)},
                {"goods_name", "奶粉"},
                {"batch_code", "B20261101"},
                {"prod_date", "2026-11-01"},
                {"exp_days", 30},
                {"expire_days", expireDays},
                {"stock_qty", 4},
                {"whse_id", 7}};
}

Json expRows(int n)
{
    Json rows = Json::array();
    for (int i = 1; i <= n; ++i)
        rows.push_back(expRow(i, 10 - i));
    return rows;
}

ModuleData module(qint64 id, const char *name, const char *forms, Json arguments = Json())
{
    ModuleData m;
    m.id = id;
    m.name = QString::fromUtf8(name);
    m.formNames = QString::fromLatin1(forms);
    if (!arguments.is_null())
        m.formArguments = arguments;
    m.power = true;
    m.namedRoutes = false;
    return m;
}

// The blocks in a page of their host's column width, against the stand-in; Base gives the layout.
template <class Base> class BlocksFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        m_config = std::make_unique<FirmConfigScope>(FirmConfigValues{
            .decimalQty = 0, .decimalTotal = 2, .zeroPadding = true, .dateFormat = QStringLiteral("yyyy-MM-dd")});
        TimeUtils::init();
        Routes::setRoutes(appRouteTable());
        Firm::moduleList = ModuleMap();
        const Json sale{{"totalType", "销售"}};
        for (const ModuleData &m : {module(306, "销售统计", "GoodsTotalListForm,GoodsTotalInfoForm", sale),
                                    module(402, "库存查询", "StockQueryForm,StockQueryInfoForm"),
                                    module(408, "库存预警", "StockWarnListForm")})
            Firm::moduleList.insert(*m.id, m);
    }

    void TearDown() override
    {
        Firm::moduleList = ModuleMap();
        m_config.reset();
        Base::TearDown();
    }

    // The block alone on a page of width (and of height in the phone layout), loaded once from the
    // stand-in.
    template <class Block> Block *show(int width, int height = 760)
    {
        // As in the hosts, the block stands in a column that scrolls, so it keeps its height.
        auto *page = new QScrollArea;
        page->setObjectName(QStringLiteral("blockPage"));
        page->setWidgetResizable(true);
        page->setFrameShape(QFrame::NoFrame);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        auto *block = new Block;
        column->addWidget(block);
        column->addStretch(1);
        page->setWidget(content);
        if (ENV::desktopMode) {
            Base::place(page);
            page->setFixedSize(width, 680);
        } else {
            (void)PageRoutes::inst().removeUntil(page);
            Base::root()->resize(width, height);
            PageRoutes::inst().navigatorKey()->setGeometry(Base::root()->rect());
        }
        QApplication::processEvents();
        load(block);
        return block;
    }

    template <class Block> void load(Block *block)
    {
        const qsizetype before = Base::server.requests().size();
        block->loadData(); // not awaited
        EXPECT_EVENTUALLY(Base::server.requests().size() > before);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    static QStringList texts(const QWidget *in, const QString &name)
    {
        QStringList out;
        for (const QLabel *l : in->findChildren<QLabel *>(name))
            out << l->text();
        return out;
    }

    static void tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }

    // The form of the tab opened last, once it is there.
    template <class Form> Form *openedTab(int before)
    {
        EXPECT_EVENTUALLY(FormRoutes::formTabController().count() == before + 1)
            << Base::toastTexts().join(u',').toStdString();
        if (FormRoutes::formTabController().count() != before + 1)
            return nullptr;
        return qobject_cast<Form *>(FormRoutes::formTabController().tabs().last().content.data());
    }

    template <class Page> Page *pushed()
    {
        EXPECT_EVENTUALLY(qobject_cast<Page *>(PhoneScreenFixture::phoneTop()) != nullptr);
        return qobject_cast<Page *>(PhoneScreenFixture::phoneTop());
    }

    // Lets the block settle in its host; a picture for the eye only, when ERP_SHOT_DIR names a
    // folder, the ring still at its end.
    static void shot(QWidget *block, const QString &name)
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        if (qEnvironmentVariableIsEmpty("ERP_SHOT_DIR"))
            return;
        stillCharts(block);
        settledShot(block, name);
    }

    std::unique_ptr<FirmConfigScope> m_config;
};

class GoodsStockBlocksPhoneTest : public BlocksFixture<PhoneScreenFixture>
{
};

class GoodsStockBlocksDesktopTest : public BlocksFixture<BillScreenFixture>
{
protected:
    void TearDown() override
    {
        // The report tabs the blocks opened go, and the loads they started are answered, before
        // the stand-in does.
        while (FormRoutes::formTabController().count() > 1)
            FormRoutes::inst().closeTab();
        QDeadlineTimer settle(500);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        BlocksFixture<BillScreenFixture>::TearDown();
    }
};

} // namespace

// Figures take the amount's decimals, the quantity too; the tab asks the quantity ranking, and a
// refresh asks the amount ranking while the quantity tab stays selected.
TEST_F(GoodsStockBlocksPhoneTest, TheRankingShowsAmountDecimalsAndARefreshRanksByAmount)
{
    server.onJson("GET", kRankPath, okAnswer(Json::array({rankRow(1, "苹果", 1.25, 300), rankRow(2, "梨", 3, 12.5)})));
    auto *block = show<BlockGoodsRank>(390);
    EXPECT_EVENTUALLY_EQ(block->rows().size(), 2);
    EXPECT_EQ(texts(block, QStringLiteral("goodsRankQty")), (QStringList{"1.25", "3.00"}));
    EXPECT_EQ(texts(block, QStringLiteral("goodsRankTotal")), (QStringList{"300.00", "12.50"}));
    EXPECT_EQ(texts(block, QStringLiteral("goodsRankName")), (QStringList{"苹果", "梨"}));
    shot(block, QStringLiteral("rank_phone"));

    server.clearRequests();
    tap(block->tabBar()->tab(1));
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kRankPath).size(), 1);
    EXPECT_EQ(server.requestsTo(kRankPath).last().query.queryItemValue(QStringLiteral("rank_type")),
              QStringLiteral("qty"));
    // The selected tab again asks nothing.
    tap(block->tabBar()->tab(1));
    load(block);
    ASSERT_EQ(server.requestsTo(kRankPath).size(), 2);
    EXPECT_EQ(server.requestsTo(kRankPath).last().query.queryItemValue(QStringLiteral("rank_type")),
              QStringLiteral("total"));
    EXPECT_EQ(block->tabBar()->selectedIndex(), 1);
    EXPECT_EQ(block->rankType(), BlockGoodsRank::kByTotal);
}

// In the phone layout a row opens the goods' sales page for that goods.
TEST_F(GoodsStockBlocksPhoneTest, ARankingRowOpensTheGoodsSalesPage)
{
    server.onJson("GET", kRankPath, okAnswer(Json::array({rankRow(5, "苹果", 2, 30)})));
    auto *block = show<BlockGoodsRank>(390);
    EXPECT_EVENTUALLY_EQ(block->rows().size(), 1);
    tap(block->findChild<QWidget *>(QStringLiteral("goodsRankRow")));
    auto *page = pushed<GoodsSaleInfoPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->args().goodsId, 5);
    EXPECT_EQ(page->args().goodsName.value_or(QString()), QStringLiteral("苹果"));
    EXPECT_EQ(page->args().goodsCode.value_or(QString()), QStringLiteral("G5"));
}

// On the desktop a row opens the goods' sales detail as a tab named after the goods, "更多" the
// goods sales list.
TEST_F(GoodsStockBlocksDesktopTest, TheRankingOpensTheSalesReportsAsTabs)
{
    server.onJson("GET", kRankPath, okAnswer(Json::array({rankRow(5, "苹果", 2, 30)})));
    auto *block = show<BlockGoodsRank>(340);
    EXPECT_EVENTUALLY_EQ(block->rows().size(), 1);
    shot(block, QStringLiteral("rank_desktop"));
    int tabs = FormRoutes::formTabController().count();
    tap(block->findChild<QWidget *>(QStringLiteral("goodsRankRow")));
    auto *info = openedTab<GoodsTotalInfoForm>(tabs);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->args().goodsId, 5);
    EXPECT_EQ(info->args().totalType, QStringLiteral("销售"));
    EXPECT_EQ(info->args().code.value_or(QString()), QStringLiteral("G5"));
    EXPECT_EQ(FormRoutes::formTabController().tabs().last().title, QStringLiteral("苹果销售详情"));

    tabs = FormRoutes::formTabController().count();
    tap(block->findChild<QWidget *>(QStringLiteral("goodsRankMore")));
    auto *list = openedTab<GoodsTotalListForm>(tabs);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->totalType(), QStringLiteral("销售"));
}

// The ten largest groups, whose shares are taken of every group; zero values show 0 and no ring,
// a zero group among others still gets a slice; a reload returns to stock value by class.
TEST_F(GoodsStockBlocksPhoneTest, TheDistributionGroupsCutsAndShares)
{
    Json twelve = Json::array();
    for (int i = 1; i <= 12; ++i)
        twelve.push_back(ratioRow(QStringLiteral("类%1").arg(i), QStringLiteral("主仓"), i, i * 10));
    struct Case
    {
        const char *what;
        Json rows;
        qsizetype groups;
        bool ring;
        QStringList firstValues;
    };
    const QList<Case> cases{
        {"twelve classes", twelve, 10, true, {"120.00 (15.38%)", "110.00 (14.10%)"}},
        {"all zero",
         Json::array({ratioRow("甲", "主仓", 0, 0), ratioRow("乙", "主仓", 0, 0)}),
         2,
         false,
         {"0.00 (0%)", "0.00 (0%)"}},
        {"one zero among others",
         Json::array({ratioRow("甲", "主仓", 1, 0), ratioRow("乙", "主仓", 1, 1.25), ratioRow("甲", "分仓", 1, 0)}),
         2,
         true,
         {"1.25 (100.00%)", "0.00 (0.00%)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server.onJson("GET", kRatioPath, okAnswer(c.rows));
        auto *block = show<BlockStockRatio>(390);
        EXPECT_EVENTUALLY_EQ(block->rows().size(), qsizetype(c.rows.size()));
        EXPECT_EQ(block->groups().size(), c.groups);
        EXPECT_EQ(texts(block, QStringLiteral("stockRatioValue")).mid(0, 2), c.firstValues);
        EXPECT_EQ(block->ring() != nullptr, c.ring);
        if (c.ring) {
            const QList<DoughnutChart::Section> sections = block->showingSections();
            ASSERT_EQ(sections.size(), c.groups);
            EXPECT_EQ(sections.last().value, block->groups().last().second == 0 ? 1 : block->groups().last().second);
            EXPECT_EQ(sections[1].color, QColor::fromRgba(0xFFEEA300));
        }
        shot(block, QStringLiteral("ratio_phone_%1").arg(&c - cases.data()));
    }
    double shares = 0;
    for (int i = 3; i <= 12; ++i)
        shares += i * 10 / 780.0 * 100;
    EXPECT_LT(shares, 100);

    // The choices regroup; a reload forgets them.
    server.onJson("GET", kRatioPath,
                  okAnswer(Json::array(
                      {ratioRow("甲", "主仓", 5, 1), ratioRow("乙", "分仓", 1, 9), ratioRow("乙", "主仓", 1, 1)})));
    auto *block = show<BlockStockRatio>(390);
    EXPECT_EVENTUALLY_EQ(block->rows().size(), 3);
    EXPECT_EQ(block->groups(), (QList<BlockStockRatio::Group>{{"乙", 10}, {"甲", 1}}));
    tap(block->findChild<QWidget *>(QStringLiteral("stockRatioGroupingSecond")));
    EXPECT_EVENTUALLY(block->classType() == BlockStockRatio::kByWhse);
    tap(block->findChild<QWidget *>(QStringLiteral("stockRatioValueKindSecond")));
    EXPECT_EVENTUALLY(block->totalType() == BlockStockRatio::kQty);
    EXPECT_EQ(block->groups(), (QList<BlockStockRatio::Group>{{"主仓", 6}, {"分仓", 1}}));
    shot(block, QStringLiteral("ratio_phone_by_whse_qty"));
    load(block);
    EXPECT_EVENTUALLY(block->classType() == BlockStockRatio::kByClass);
    EXPECT_EQ(block->totalType(), BlockStockRatio::kTotal);
    EXPECT_EQ(block->groups(), (QList<BlockStockRatio::Group>{{"乙", 10}, {"甲", 1}}));

    // A tap on the card (the ring too) opens the stock query.
    tap(block->ring());
    EXPECT_NE(pushed<StockQueryPage>(), nullptr);
}

TEST_F(GoodsStockBlocksDesktopTest, TheDistributionOpensTheStockQueryTab)
{
    server.onJson("GET", kRatioPath,
                  okAnswer(Json::array({ratioRow("甲", "主仓", 5, 1), ratioRow("乙", "分仓", 1, 9)})));
    auto *block = show<BlockStockRatio>(340);
    EXPECT_EVENTUALLY_EQ(block->rows().size(), 2);
    shot(block, QStringLiteral("ratio_desktop"));
    const int tabs = FormRoutes::formTabController().count();
    tap(block->findChild<QWidget *>(QStringLiteral("stockRatioLegend")));
    EXPECT_NE(openedTab<StockQueryForm>(tabs), nullptr);
}

// "更多" stands under a kind from ten rows on; a kind without rows has no header; nothing at all
// shows the empty text, and an answer without data changes nothing.
TEST_F(GoodsStockBlocksPhoneTest, TheStockWarningsShowTheirKinds)
{
    struct Case
    {
        const char *what;
        int upper, lower;
    };
    for (const Case c : {Case{"nine overstock", 9, 0}, Case{"ten overstock", 10, 10}, Case{"only shortage", 0, 2},
                         Case{"none", 0, 0}}) {
        SCOPED_TRACE(c.what);
        server.onJson("GET", kWarnPath,
                      okAnswer(Json{{"upper_list", warnRows(c.upper)}, {"lower_list", warnRows(c.lower)}}));
        auto *block = show<BlockGoodsStockWarn>(390);
        EXPECT_EVENTUALLY_EQ(block->upperRows().size() + block->lowerRows().size(), qsizetype(c.upper + c.lower));
        EXPECT_EQ(block->findChildren<QWidget *>(QStringLiteral("stockWarnUpperRow")).size(), c.upper);
        EXPECT_EQ(block->findChild<QWidget *>(QStringLiteral("stockWarnUpperHead")) != nullptr, c.upper > 0);
        EXPECT_EQ(block->findChild<QWidget *>(QStringLiteral("stockWarnLowerHead")) != nullptr, c.lower > 0);
        EXPECT_EQ(block->findChild<QWidget *>(QStringLiteral("stockWarnUpperMore")) != nullptr, c.upper >= 10);
        EXPECT_EQ(block->findChild<QWidget *>(QStringLiteral("stockWarnLowerMore")) != nullptr, c.lower >= 10);
        EXPECT_EQ(block->findChild<QWidget *>(QStringLiteral("stockWarnNone")) != nullptr, c.upper + c.lower == 0);
        shot(block, QStringLiteral("warn_phone_%1_%2").arg(c.upper).arg(c.lower));
        if (c.upper + c.lower == 0)
            continue;
        server.onJson("GET", kWarnPath, okAnswer(Json()));
        load(block);
        EXPECT_EQ(block->upperRows().size() + block->lowerRows().size(), qsizetype(c.upper + c.lower));
    }
}

// A row's figures: the stock in the quantity decimals in red, the limit of its kind in blue; a
// missing warehouse or limit shows nothing.
TEST_F(GoodsStockBlocksPhoneTest, AStockWarningRowsFigures)
{
    GoodsStockWarnDataLowerList row;
    row.qty = 12.5;
    row.lowerLimit = 20;
    row.upperLimit = 10;
    row.whseName = QStringLiteral("主仓<1>");
    const QString upper = BlockGoodsStockWarn::figuresText(row, true);
    EXPECT_TRUE(upper.startsWith(QStringLiteral("主仓&lt;1&gt;<br>库存 / 上限<br>"))) << upper.toStdString();
    EXPECT_TRUE(upper.contains(QStringLiteral("color:#ff3660\">13</span>"))) << upper.toStdString();
    EXPECT_TRUE(upper.contains(QStringLiteral("color:#2c9cfe\">10</span>")));
    EXPECT_TRUE(BlockGoodsStockWarn::figuresText(row, false).contains(QStringLiteral(">20</span>")));
    row.whseName.reset();
    row.lowerLimit.reset();
    const QString bare = BlockGoodsStockWarn::figuresText(row, false);
    EXPECT_TRUE(bare.startsWith(QStringLiteral("<br>库存 / 下限<br>"))) << bare.toStdString();
    EXPECT_TRUE(bare.endsWith(QStringLiteral("color:#2c9cfe\"></span>"))) << bare.toStdString();
}

// In the phone layout a row opens the goods' stock in its warehouse, "更多" the list of its kind.
TEST_F(GoodsStockBlocksPhoneTest, StockWarningsLeadToTheStockPages)
{
    server.onJson("GET", kWarnPath, okAnswer(Json{{"upper_list", warnRows(10)}, {"lower_list", Json::array()}}));
    // Tall enough for the button under ten rows.
    auto *block = show<BlockGoodsStockWarn>(390, 1000);
    EXPECT_EVENTUALLY_EQ(block->upperRows().size(), 10);
    tap(block->findChildren<QWidget *>(QStringLiteral("stockWarnUpperRow")).value(1));
    auto *info = pushed<StockQueryInfoPage>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->args().goodsId, 2);
    EXPECT_EQ(info->args().whseId, 3);
    Routes::inst().back();
    EXPECT_EVENTUALLY(PhoneScreenFixture::phoneTop() ==
                      block->window()->findChild<QScrollArea *>(QStringLiteral("blockPage")));
    QWidget *more = block->findChild<QWidget *>(QStringLiteral("stockWarnUpperMore"));
    ASSERT_NE(more, nullptr);
    // The page shown again is laid out before it takes a tap.
    EXPECT_EVENTUALLY(more->height() > 0);
    tap(more);
    auto *list = pushed<StockWarnListPage>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->warnType(), QStringLiteral("upper"));
}

// On the desktop a row opens the goods' stock over every warehouse, "更多" the warning list form.
TEST_F(GoodsStockBlocksDesktopTest, StockWarningsOpenTheStockForms)
{
    server.onJson("GET", kWarnPath, okAnswer(Json{{"upper_list", warnRows(2)}, {"lower_list", warnRows(10)}}));
    auto *block = show<BlockGoodsStockWarn>(340);
    EXPECT_EVENTUALLY_EQ(block->lowerRows().size(), 10);
    shot(block, QStringLiteral("warn_desktop"));
    int tabs = FormRoutes::formTabController().count();
    tap(block->findChild<QWidget *>(QStringLiteral("stockWarnLowerRow")));
    auto *info = openedTab<StockQueryInfoForm>(tabs);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->args().goodsId, 1);
    EXPECT_EQ(info->args().whseId, 0);
    tabs = FormRoutes::formTabController().count();
    tap(block->findChild<QWidget *>(QStringLiteral("stockWarnLowerMore")));
    auto *list = openedTab<StockWarnListForm>(tabs);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->warnType(), QStringLiteral("lower"));
}

// "更多" from five batches on; the expiry date without its year and the state in its colour.
TEST_F(GoodsStockBlocksPhoneTest, TheShelfLifeWarningsShowDatesAndStates)
{
    for (const int n : {0, 4, 5}) {
        SCOPED_TRACE(n);
        server.onJson("GET", kExpPath, okAnswer(expRows(n)));
        auto *block = show<BlockGoodsExpWarn>(390);
        EXPECT_EVENTUALLY_EQ(block->rows().size(), qsizetype(n));
        EXPECT_EQ(block->findChildren<QWidget *>(QStringLiteral("expWarnRow")).size(), n);
        EXPECT_EQ(block->findChild<QWidget *>(QStringLiteral("expWarnMore")) != nullptr, n >= 5);
        EXPECT_EQ(block->findChild<QWidget *>(QStringLiteral("expWarnNone")) != nullptr, n == 0);
    }
    server.onJson("GET", kExpPath, okAnswer(Json::array({expRow(1, 5), expRow(2, 0), expRow(3, -3)})));
    auto *block = show<BlockGoodsExpWarn>(390);
    EXPECT_EVENTUALLY_EQ(block->rows().size(), 3);
    EXPECT_EQ(texts(block, QStringLiteral("expWarnState")), (QStringList{"剩余5天", "已到期", "过期3天"}));
    const QList<QLabel *> states = block->findChildren<QLabel *>(QStringLiteral("expWarnState"));
    EXPECT_EQ(states.last()->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFBE73CC));
    EXPECT_EQ(states.first()->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFEEA300));
    EXPECT_EQ(texts(block, QStringLiteral("expWarnDate")).first(), QStringLiteral("12-01 到期"));
    shot(block, QStringLiteral("exp_phone"));

    // A row without a production date or shelf life shows no date.
    GoodsExpWarnData bare;
    bare.expDays = 30;
    EXPECT_EQ(BlockGoodsExpWarn::expiryText(bare), QString());
    bare.prodDate = QStringLiteral("not a date");
    EXPECT_EQ(BlockGoodsExpWarn::expiryText(bare), QString());
    EXPECT_EQ(BlockGoodsExpWarn::stateText(bare), QStringLiteral("已到期"));
}

// On the desktop too, the rows and "更多" open the phone pages.
TEST_F(GoodsStockBlocksDesktopTest, ShelfLifeWarningsOpenThePhonePages)
{
    server.onJson("GET", kExpPath, okAnswer(expRows(5)));
    auto *block = show<BlockGoodsExpWarn>(340);
    EXPECT_EVENTUALLY_EQ(block->rows().size(), 5);
    shot(block, QStringLiteral("exp_desktop"));
    const int tabs = FormRoutes::formTabController().count();
    tap(block->findChildren<QWidget *>(QStringLiteral("expWarnRow")).value(2));
    StockQueryInfoPage *info = nullptr;
    EXPECT_EVENTUALLY((info = root()->findChild<StockQueryInfoPage *>()) != nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->args().goodsId, 3);
    EXPECT_EQ(info->args().whseId, 7);
    Routes::inst().back();
    tap(block->findChild<QWidget *>(QStringLiteral("expWarnMore")));
    BatchExpQueryPage *batches = nullptr;
    EXPECT_EVENTUALLY((batches = root()->findChild<BatchExpQueryPage *>()) != nullptr);
    ASSERT_NE(batches, nullptr);
    EXPECT_EQ(batches->expState(), 1);
    EXPECT_EQ(FormRoutes::formTabController().count(), tabs);
}
