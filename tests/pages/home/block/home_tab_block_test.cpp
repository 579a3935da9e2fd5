#include "pages/home/block/home_tab_block.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/report/goods/goods_sale_list_page.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "util/firm_config_scope.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/date/period_pages_view.h"
#include "widgets/picture_test_support.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const QString kSalePath = QStringLiteral("home/block/sale");
constexpr int kWidth = 390;

Json saleAnswer(qint64 count, double qty, double total, qint64 backCount, double backTotal)
{
    return Json{{"count", count}, {"qty", qty}, {"total", total}, {"back_count", backCount}, {"back_total", backTotal}};
}

// The phone home's header as the home page lays it out: the strip over the six views, both
// following one tab controller; the views swipe.
class HeaderHost : public QWidget
{
public:
    HeaderHost()
    {
        setObjectName(QStringLiteral("headerHost"));
        tabs = new PageController(0, this);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        block = new HomeTabBlock(tabs);
        column->addWidget(block);
        views = new PeriodPagesView(tabs, PeriodPagesView::Height::fillView);
        views->setPageCount(HomeTabBlock::kPageCount);
        views->setSwipeEnabled(true);
        column->addWidget(views, 1);
    }

    PageController *tabs = nullptr;
    HomeTabBlock *block = nullptr;
    PeriodPagesView *views = nullptr;

protected:
    // The header's colour, which the strip's white text stands on.
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(0, 0, width(), HomeTabBlock::kHeight), RGB::primary);
    }
};

} // namespace

class HomeTabBlockTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        m_config = std::make_unique<FirmConfigScope>(
            FirmConfigValues{.decimalQty = 0, .decimalTotal = 2, .zeroPadding = true, .currency = QStringLiteral("¥")});
        Firm::foreSaleData = BlockSaleData{};
    }

    void TearDown() override
    {
        server.releaseHeld();
        Firm::foreSaleData = BlockSaleData{};
        m_config.reset();
        PhoneScreenFixture::TearDown();
    }

    // The header made the phone's only screen, at the phone's width.
    HeaderHost *showHeader()
    {
        auto *header = new HeaderHost;
        (void)PageRoutes::inst().removeUntil(header);
        root()->resize(kWidth, 760);
        PageRoutes::inst().navigatorKey()->setGeometry(root()->rect());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return header;
    }

    static QString sales(HeaderHost *h) { return h->block->salesLine()->plainText(); }
    static QString receipts(HeaderHost *h) { return h->block->receiptsLine()->plainText(); }

    void picture(HeaderHost *h, const QString &name)
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        saveShot(*h, name);
    }

    std::unique_ptr<FirmConfigScope> m_config;
};

// The strip moves only with the views: during a swipe it stands where they stand, and once they
// settle on the next view it stands exactly one page width further.
TEST_F(HomeTabBlockTest, ASwipeOfTheViewsSlidesTheStripByOnePageWidth)
{
    server.onJson("GET", kSalePath, ok(saleAnswer(2, 5, 300, 1, 120)));
    HeaderHost *h = showHeader();
    EXPECT_EQ(h->block->pageWidth(), kWidth);
    EXPECT_EQ(h->block->offset(), 0);
    for (int i = 0; i < HomeTabBlock::kPageCount; ++i)
        EXPECT_EQ(h->block->page(i)->width(), kWidth) << i;
    EXPECT_EVENTUALLY_EQ(sales(h), QStringLiteral("今日销售 2 笔，数量 5\n金额 ¥300.00"));
    picture(h, QStringLiteral("home_tab_block_page0"));

    QWidget *viewport = h->views->viewport();
    const QPoint from = viewport->rect().center() + QPoint(120, 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 2; ++step)
        QTest::mouseMove(viewport, from - QPoint(50 * step, 0));
    EXPECT_EQ(h->views->horizontalScrollBar()->value(), 100);
    EXPECT_EQ(h->block->offset(), 100);
    QTest::mouseMove(viewport, from - QPoint(250, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from - QPoint(250, 0));
    EXPECT_EVENTUALLY_EQ(h->block->offset(), kWidth);
    EXPECT_EQ(h->views->horizontalScrollBar()->value(), kWidth);

    // The strip itself does not scroll under the wheel.
    QWheelEvent wheel(QPointF(20, 20), h->block->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(-120, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(h->block->strip()->viewport(), &wheel);
    EXPECT_EQ(h->block->offset(), kWidth);

    h->tabs->jumpToPage(2);
    EXPECT_EQ(h->block->offset(), 2 * kWidth);
    auto *title = h->block->page(2)->findChild<QLabel *>(QStringLiteral("homeTabTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("进货"));
    picture(h, QStringLiteral("home_tab_block_page2"));
    // At another width the pages take the new width, and the strip moves by it.
    root()->resize(330, 760);
    PageRoutes::inst().navigatorKey()->setGeometry(root()->rect());
    EXPECT_EVENTUALLY_EQ(h->block->pageWidth(), 330);
    EXPECT_EQ(h->block->page(5)->width(), 330);
    h->tabs->jumpToPage(3);
    EXPECT_EQ(h->block->offset(), 3 * 330);

    h->tabs->jumpToPage(0);
    EXPECT_EQ(h->block->offset(), 0);
}

// Until the answer the strip shows the last figures shown, without their quantity; a firm without
// sales today then shows 0 everywhere, whether the answer gives zeros or nothing; a failed load
// keeps what is shown.
TEST_F(HomeTabBlockTest, ShowsTheLastFiguresUntilTodaysAnswerAndZerosWithoutSales)
{
    Firm::foreSaleData = BlockSaleData{.backCount = 1, .backTotal = 20, .count = 3, .qty = 9, .total = 50};
    struct Case
    {
        const char *name;
        Json answer;
        const char *sales;
        const char *receipts;
    };
    const QList<Case> cases{
        {"zeros", ok(saleAnswer(0, 0, 0, 0, 0)), "今日销售 0 笔，数量 0\n金额 ¥0.00", "回款 0 笔，合计 ¥0.00"},
        {"nothing", ok(Json::object()), "今日销售 0 笔，数量 0\n金额 0", "回款 0 笔，合计 0"},
        {"refused", Json{{"retCode", -1}, {"msg", "服务暂不可用"}}, "今日销售 3 笔，数量 0\n金额 ¥50.00",
         "回款 1 笔，合计 ¥20.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.on("GET", kSalePath, [answer = c.answer](const StandinServer::Request &) {
            auto reply = StandinServer::Reply::json(answer);
            reply.held = true;
            return reply;
        });
        HeaderHost *h = showHeader();
        EXPECT_EQ(sales(h), QStringLiteral("今日销售 3 笔，数量 0\n金额 ¥50.00"));
        EXPECT_EQ(receipts(h), QStringLiteral("回款 1 笔，合计 ¥20.00"));
        EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
        server.releaseHeld();
        EXPECT_EVENTUALLY_EQ(sales(h), QString::fromUtf8(c.sales));
        EXPECT_EQ(receipts(h), QString::fromUtf8(c.receipts));
        EXPECT_EQ(server.requestsTo(kSalePath).size(), 1);
        // The strip never writes the figures it was given back.
        EXPECT_EQ(Firm::foreSaleData.count, 3);
    }
}

// "refreshHomePage" redraws with the figures held: a changed number setting shows, and no request
// is made; the refresh button asks again.
TEST_F(HomeTabBlockTest, RefreshHomePageRedrawsWithoutARequestAndTheButtonLoadsAgain)
{
    server.onJson("GET", kSalePath, ok(saleAnswer(4, 12, 234.56, 2, 99.5)));
    HeaderHost *h = showHeader();
    h->tabs->jumpToPage(1);
    EXPECT_EVENTUALLY_EQ(sales(h), QStringLiteral("今日销售 4 笔，数量 12\n金额 ¥234.56"));
    m_config->change([](FirmConfigValues &v) { v.decimalTotal = 0; });
    StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
    EXPECT_EQ(sales(h), QStringLiteral("今日销售 4 笔，数量 12\n金额 ¥235"));
    EXPECT_EQ(receipts(h), QStringLiteral("回款 2 笔，合计 ¥100"));
    auto *title = h->block->page(1)->findChild<QLabel *>(QStringLiteral("homeTabTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("货品"));
    EXPECT_EQ(h->block->offset(), kWidth);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(server.requestsTo(kSalePath).size(), 1);

    h->tabs->jumpToPage(0);
    click(h->block->refreshButton());
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kSalePath).size(), 2);
}

// The sales lines open the goods sales list; the receipts line today's receipts.
TEST_F(HomeTabBlockTest, TheLinesOpenTheGoodsSalesAndTodaysReceipts)
{
    server.onJson("GET", kSalePath, ok(saleAnswer(1, 1, 10, 0, 0)));
    HeaderHost *h = showHeader();
    click(h->block->salesLine());
    EXPECT_EVENTUALLY(qobject_cast<GoodsSaleListPage *>(phoneTop()) != nullptr);
    ASSERT_TRUE(Routes::inst().back());
    EXPECT_EVENTUALLY_EQ(phoneTop(), h);

    click(h->block->receiptsLine());
    SaleTrendDetailPage *detail = nullptr;
    EXPECT_EVENTUALLY((detail = qobject_cast<SaleTrendDetailPage *>(phoneTop())) != nullptr);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->args().type, QStringLiteral("P"));
    EXPECT_EQ(detail->args().startTime, QDateTime(TimeUtils::now().date(), QTime(0, 0, 0)));
    EXPECT_EQ(detail->args().endTime, QDateTime(TimeUtils::now().date(), QTime(23, 59, 59)));
}

// A strip that is gone hears neither the tabs nor "refreshHomePage", and its going leaves the
// strip that took its place listening to both.
TEST_F(HomeTabBlockTest, AGoneStripHearsNothingAndItsSuccessorStillDoes)
{
    server.onJson("GET", kSalePath, ok(saleAnswer(1, 1, 10, 0, 0)));
    HeaderHost *h = showHeader();
    auto *successor = new HomeTabBlock(h->tabs, h);
    successor->setGeometry(0, 0, kWidth, HomeTabBlock::kHeight);
    successor->show();
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kSalePath).size(), 2);
    delete std::exchange(h->block, nullptr);

    h->tabs->jumpToPage(2);
    EXPECT_EVENTUALLY_EQ(successor->offset(), 2 * kWidth);
    const QWidget *before = successor->page(0);
    StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
    EXPECT_NE(successor->page(0), before);
}

// A failed answer shows no figures as if they were real: page 0 says so, and a tap on it asks
// again.
TEST_F(HomeTabBlockTest, AFailedLoadSaysSoInsteadOfShowingZeros)
{
    server.onJson("GET", kSalePath, Json{{"retCode", -1}, {"msg", "服务繁忙"}});
    HeaderHost *h = showHeader();
    EXPECT_EVENTUALLY(h->block->loadFailed());
    EXPECT_EQ(sales(h), QStringLiteral("加载失败，点击重试"));
    EXPECT_EQ(receipts(h), QString());
    picture(h, QStringLiteral("home_tab_block_failed"));

    server.onJson("GET", kSalePath, ok(saleAnswer(2, 5, 300, 1, 120)));
    auto *area = h->block->page(0)->findChild<QWidget *>(QStringLiteral("homeTabSalesArea"));
    ASSERT_NE(area, nullptr);
    QTest::mouseClick(area, Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(sales(h), QStringLiteral("今日销售 2 笔，数量 5\n金额 ¥300.00"));
    EXPECT_FALSE(h->block->loadFailed());
}
