#include "pages/home/home_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "model/login_rules.h"
#include "platform/scanner.h"
#include "support/test_paths.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>

namespace {

const QString kPath = QStringLiteral("home/block/list");

Json block(qint64 id, std::optional<qint64> sortId, std::optional<qint64> index = std::nullopt)
{
    Json b{{"id", id}, {"title", QStringLiteral("栏目%1").arg(id).toStdString()}};
    if (sortId)
        b["sort_id"] = *sortId;
    if (index)
        b["index"] = *index;
    return b;
}

// The camera, answering each scan with the code the test set.
class AnsweringScanner : public BarcodeScanner
{
public:
    AnsweringScanner() { BarcodeScanner::setForTest(this); }
    ~AnsweringScanner() override { BarcodeScanner::setForTest(nullptr); }
    QCoro::Task<Outcome> scan(Options) override { co_return outcome; }
    Outcome outcome;
};

// Hears the drawer's events in the order they are published.
class DrawerEars : public QObject
{
public:
    DrawerEars()
    {
        for (const char *name : {"showHomeDrawer", "refreshHomeDrawer"})
            StateNotify::inst().listen(QString::fromLatin1(name), this,
                                       [this, name](const QVariant &) { heard << QString::fromLatin1(name); });
    }
    ~DrawerEars() override
    {
        StateNotify::inst().cancelOwn(QStringLiteral("showHomeDrawer"), this);
        StateNotify::inst().cancelOwn(QStringLiteral("refreshHomeDrawer"), this);
    }
    QStringList heard;
};

} // namespace

// The phone home page as the only phone screen, against the stand-in's block list.
class HomePageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        Firm::data.userId = 7;
        Firm::data.tradeId = 3;
        Firm::data.firmName = QStringLiteral("测试商行");
        Firm::data.userName = QStringLiteral("张三");
        server.onJson("POST", kPath, ok());
        server.onJson("GET", QStringLiteral("home/block/sale"), ok(Json::object()));
        // The search page stands in for itself: what it was opened with is recorded.
        m_search = Routes::routesList.value(QStringLiteral("/HomeSearchPage"));
        Routes::routesList.insert(QStringLiteral("/HomeSearchPage"), [this](QWidget *, const QVariant &arguments) {
            searches << arguments;
            return new QLabel(QStringLiteral("search"));
        });
    }

    void TearDown() override
    {
        if (m_search)
            Routes::routesList.insert(QStringLiteral("/HomeSearchPage"), m_search);
        else
            Routes::routesList.remove(QStringLiteral("/HomeSearchPage"));
        Firm::blockList.clear();
        LoginRules::newlyRegistered = false;
        PhoneScreenFixture::TearDown();
    }

    // Opens the home page over the stand-in's list and waits until every block loaded once.
    HomePage *open(Json blocks)
    {
        server.onJson("GET", kPath, ok(std::move(blocks)));
        auto *page = new HomePage(&tabs);
        PageRoutes::inst().removeUntil(page); // not awaited
        EXPECT_EVENTUALLY(server.requestsTo(kPath).size() >= 1 && !page->isLoading() && settled(page));
        // The pass that follows the list's first frame has run.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    // The list is in and every block that loads was asked once more than before.
    static bool settled(HomePage *page, int loads = 1)
    {
        for (const BlockItem &item : page->blocks())
            if (auto *state = item.blockKey.currentState(); state && state->hostLoads() != loads)
                return false;
        return page->isVisible();
    }

    static QList<qint64> shownIds(HomePage *page)
    {
        QList<qint64> ids;
        for (const BlockData &b : page->shownBlocks())
            ids << b.id.value_or(-1);
        return ids;
    }

    QList<StandinServer::Request> posts() const
    {
        QList<StandinServer::Request> out;
        for (const auto &r : server.requestsTo(kPath))
            if (r.method == QLatin1String("POST"))
                out << r;
        return out;
    }

    int gets() const { return int(server.requestsTo(kPath).size() - posts().size()); }

    QList<QWidget *> sheetRows() const
    {
        QList<QWidget *> rows = shown<QWidget>(QStringLiteral("blockRow"));
        std::sort(rows.begin(), rows.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        return rows;
    }

    // Opens the chooser from the adjust button and waits for its rows.
    void openChooser(HomePage *page, int rows)
    {
        click(page->findChild<QWidget *>(QStringLiteral("homeAdjustBlocks"))->findChild<ExIconButton *>());
        EXPECT_EVENTUALLY_EQ(sheetRows().size(), rows);
    }

    void tapRow(int index) const
    {
        QWidget *row = sheetRows().value(index);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
    }

    void confirm() const { click(visible(QStringLiteral("blockConfirm"))); }

    PageController tabs{0};
    QList<QVariant> searches;

private:
    RouteBuilder m_search;
};

TEST_F(HomePageTest, ShowsTheChosenBlocksInOrderLoadsEachAndStandsOnTheFirstView)
{
    HomePage *page = open(Json::array({block(203, 2), block(202, std::nullopt), block(201, 0), block(105, 1)}));
    EXPECT_EQ(Firm::blockList.size(), 4);
    EXPECT_EQ(shownIds(page), (QList<qint64>{201, 105, 203}));
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("homeBlockLoading")), nullptr);
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("homeFirmName"))->text(), QStringLiteral("测试商行"));
    EXPECT_EQ(page->greeting()->text(), QStringLiteral("欢迎回来，张三"));
    EXPECT_EQ(page->header()->height(), HomePage::kHeaderHeight);
    shot(QStringLiteral("home_page_blocks"));

    // A pull down past the top of the blocks: the first view again, and every block loads again.
    tabs.jumpToPage(3);
    ASSERT_EQ(page->selectedTab(), 3);
    shot(QStringLiteral("home_page_stock_view"));
    tabs.jumpToPage(0);
    QWidget *viewport = page->blockView()->viewport();
    const QPoint from(viewport->width() / 2, 30);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QMouseEvent move(QEvent::MouseMove, from + QPoint(0, step * 15), viewport->mapToGlobal(from + QPoint(0, step * 15)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(0, 150));
    EXPECT_EVENTUALLY(settled(page, 2));
    EXPECT_EQ(gets(), 1);
}

// Pulling the blocks down past their top zooms the header's strip with the pull; pushing back
// shrinks it, and letting go brings it back to its size.
TEST_F(HomePageTest, TheHeaderStripZoomsWhileTheBlocksArePulledPastTheirTop)
{
    HomePage *page = open(Json::array({block(201, 0)}));
    ASSERT_EQ(page->blockView()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(page->stripZoom(), 1.0);
    QWidget *viewport = page->blockView()->viewport();
    const QPoint from(viewport->width() / 2, 30);
    const auto moveTo = [&](int dy) {
        QMouseEvent move(QEvent::MouseMove, from + QPoint(0, dy), viewport->mapToGlobal(from + QPoint(0, dy)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    };
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QList<qreal> zooms;
    for (int step = 1; step <= 8; ++step) {
        moveTo(step * 20);
        zooms << page->stripZoom();
    }
    EXPECT_GT(zooms.last(), 1.0);
    EXPECT_LE(zooms.last(), 1.0 + 160.0 / HomePage::kHeaderHeight);
    EXPECT_GE(zooms.last(), 1.0 + 100.0 / HomePage::kHeaderHeight) << "the pull less the start of the pan";
    EXPECT_TRUE(std::is_sorted(zooms.cbegin(), zooms.cend()));
    root()->grab().save(artefactPath(QStringLiteral("home_page_strip_zoomed.png")));
    moveTo(80);
    EXPECT_LT(page->stripZoom(), zooms.last());
    EXPECT_GT(page->stripZoom(), 1.0);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(0, 80));
    EXPECT_EQ(page->stripZoom(), 1.0);
}

TEST_F(HomePageTest, TheIconRowRedrawsOnlyWhenTheRoundedViewChanges)
{
    HomePage *page = open(Json::array());
    EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("homeBlockLoading")), nullptr);
    QScrollBar *bar = page->pager()->horizontalScrollBar();
    const int width = page->pager()->viewport()->width();
    ASSERT_GT(width, 0);
    const int before = page->iconRowRedraws();
    // Positions in hundredths of a view, and the icon chosen at each.
    const struct
    {
        int hundredths;
        int selected;
        int redraws;
    } steps[] = {{20, 0, 0}, {49, 0, 0}, {51, 1, 1}, {99, 1, 1}, {130, 1, 1}, {151, 2, 2}, {40, 0, 3}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.hundredths);
        bar->setValue(width * s.hundredths / 100);
        EXPECT_EQ(page->selectedTab(), s.selected);
        EXPECT_EQ(page->iconRowRedraws() - before, s.redraws);
    }
    // The strip's icons: the chosen one white, the others pale.
    EXPECT_EQ(page->findChild<ExIconButton *>(QStringLiteral("homeViewIcon0"))->findChild<ExIcon *>()->shownColor(),
              QColor(Qt::white));
    EXPECT_EQ(page->findChild<ExIconButton *>(QStringLiteral("homeViewIcon1"))->findChild<ExIcon *>()->shownColor().alpha(),
              61);
    // A tap on an icon shows its view.
    click(page->findChild<ExIconButton *>(QStringLiteral("homeViewIcon4")));
    EXPECT_EQ(tabs.page().value_or(-1), 4);
    EXPECT_EQ(page->selectedTab(), 4);
}

TEST_F(HomePageTest, SavingSendsTheChosenIdsInOrderAndReloadsWhetherOrNotTheSaveWorked)
{
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved);
        server.clearRequests();
        if (saved)
            server.onJson("POST", kPath, ok());
        else
            server.onJson("POST", kPath, Json{{"retCode", -1}, {"msg", "保存失败"}, {"data", nullptr}});
        // A and C chosen, B not, listed A, B, C.
        HomePage *page = open(Json::array({block(201, 0, 0), block(202, std::nullopt, 1), block(203, 5, 2)}));
        openChooser(page, 3);
        if (saved)
            shot(QStringLiteral("home_page_chooser"));
        confirm();
        EXPECT_EVENTUALLY_EQ(posts().size(), 1);
        EXPECT_EQ(posts().front().bodyJson(), (Json{{"id_list", Json::array({201, 203})}}));
        EXPECT_EQ(Firm::blockList.value(0).sortId, 0);
        EXPECT_EQ(Firm::blockList.value(1).sortId, std::nullopt);
        EXPECT_EQ(Firm::blockList.value(2).sortId, 2);
        EXPECT_EVENTUALLY_EQ(gets(), 2);
        EXPECT_EVENTUALLY(settled(page));
    }
}

TEST_F(HomePageTest, ElevenChosenBlocksAreRefusedBeforeAnythingIsSent)
{
    Json blocks = Json::array();
    for (int i = 0; i < 11; ++i)
        blocks.push_back(block(201 + i, i, i));
    HomePage *page = open(blocks);
    const QList<BlockItem> before = page->blocks();
    openChooser(page, 11);
    confirm();
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("首页最多设置10个栏目")));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(posts().isEmpty());
    EXPECT_EQ(gets(), 1);
    ASSERT_EQ(page->blocks().size(), before.size());
    EXPECT_EQ(page->blocks().first().widget, before.first().widget);
}

TEST_F(HomePageTest, TheSalesAndOftenUsedBlocksCannotBeRemovedButOthersCanComeAndGo)
{
    HomePage *page = open(Json::array({block(101, 0, 0), block(102, 1, 1), block(201, 2, 2)}));
    openChooser(page, 3);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        ui->toasts.clear();
        tapRow(row);
        EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("此组件不能取消")});
        EXPECT_TRUE(Firm::blockList[row].sortId.has_value());
    }
    ui->toasts.clear();
    tapRow(2);
    EXPECT_FALSE(Firm::blockList[2].sortId.has_value());
    tapRow(2);
    EXPECT_EQ(Firm::blockList[2].sortId, 0);
    EXPECT_TRUE(toastTexts().isEmpty());
    // Closed without the tick: nothing is saved.
    click(visible(QStringLiteral("sheetClose")));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(posts().isEmpty());
}

TEST_F(HomePageTest, TheChooserListIsAtMostSeventyPercentOfTheWindow)
{
    Json blocks = Json::array();
    for (int i = 0; i < 30; ++i)
        blocks.push_back(block(201 + i, std::nullopt, i));
    HomePage *page = open(blocks);
    click(page->findChild<QWidget *>(QStringLiteral("homeAdjustBlocks"))->findChild<ExIconButton *>());
    QWidget *bounds = nullptr;
    EXPECT_EVENTUALLY((bounds = visible(QStringLiteral("blockListBounds"))) != nullptr);
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(bounds->maximumHeight(), int(root()->height() * 0.7));
    EXPECT_LE(bounds->height(), int(root()->height() * 0.7));
    EXPECT_GT(bounds->findChild<QWidget *>(QStringLiteral("blockList"))->height(), bounds->height());
}

TEST_F(HomePageTest, TheHeaderOpensTheDrawerTheSearchAndTheScannedSearch)
{
    LoginRules::newlyRegistered = true;
    AnsweringScanner camera;
    camera.outcome = {QStringLiteral("6901234"), std::nullopt};
    HomePage *page = open(Json::array());
    EXPECT_EQ(page->greeting()->text(), QStringLiteral("您好，张三"));
    DrawerEars ears;
    click(page->findChild<QWidget *>(QStringLiteral("homeDrawerButton")));
    EXPECT_EQ(ears.heard, (QStringList{"showHomeDrawer", "refreshHomeDrawer"}));
    click(page->findChild<QWidget *>(QStringLiteral("homeTitle")));
    EXPECT_EQ(ears.heard.size(), 4);

    click(page->findChild<QWidget *>(QStringLiteral("homeSearchButton")));
    EXPECT_EVENTUALLY_EQ(searches.size(), 1);
    EXPECT_FALSE(searches.value(0).isValid());
    PageRoutes::inst().back();
    EXPECT_EVENTUALLY(phoneTop() == page);
    click(page->findChild<QWidget *>(QStringLiteral("homeScanButton")));
    EXPECT_EVENTUALLY_EQ(searches.size(), 2);
    EXPECT_EQ(searches.value(1).toString(), QStringLiteral("6901234"));
}

TEST_F(HomePageTest, TheCardShrinksOnceTheHeaderScrolledBeyond95AndIsBackAtOnce)
{
    Json blocks = Json::array();
    for (int i = 0; i < 8; ++i)
        blocks.push_back(block(201 + i, i, i));
    HomePage *page = open(blocks);
    QScrollBar *bar = page->blockView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    AnimateCardBackColor *card = page->card();
    bar->setValue(95);
    EXPECT_TRUE(card->expanded());
    bar->setValue(96);
    EXPECT_FALSE(card->expanded());
    ASSERT_NE(card->animation(), nullptr);
    EXPECT_EQ(card->animation()->duration(), AnimateCardBackColor::kCollapseMs);
    EXPECT_EQ(card->animation()->endValue().toInt(), 0);
    EXPECT_EQ(page->header()->height(), HomePage::kHeaderHeight - 96);
    EXPECT_EVENTUALLY_EQ(card->height(), 0);
    bar->setValue(300);
    EXPECT_EQ(page->header()->height(), HomePage::kCollapsedHeaderHeight);
    bar->setValue(95);
    EXPECT_TRUE(card->expanded());
    EXPECT_EQ(card->height(), AnimateCardBackColor::kExpandedHeight);
}
