#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/tab_bar/page_label_bar/scroll_page_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

constexpr int kPages = 12;
constexpr int kVisible = 5;
constexpr int kPageWidth = 300;
constexpr int kBarWidth = 500; // five labels of 90 and their spacing

// A paged view of twelve pages one viewport wide, the page bar under it.
class ScrollPageBarTest : public ::testing::Test
{
protected:
    void build(int startPage)
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(kBarWidth, 200);
        m_view = new QScrollArea(m_host.get());
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setGeometry(0, 0, kPageWidth, 100);
        auto *pages = new QWidget;
        pages->setFixedSize(kPages * kPageWidth, 100);
        m_view->setWidget(pages);
        // One wheel notch moves the view a tenth of a page.
        m_view->horizontalScrollBar()->setSingleStep(kPageWidth / 10 / QApplication::wheelScrollLines());

        m_controller = new PageController(startPage, m_host.get());
        QStringList labels;
        for (int i = 0; i < kPages; ++i)
            labels << QString::number(i + 1) + QStringLiteral("月");
        m_bar = new ScrollPageBar(
            m_controller, kPages, kVisible,
            [this](int page) {
                reported << page;
                reportedAt << m_controller->page().value_or(-1);
            },
            labels, m_host.get());
        m_bar->setGeometry(0, 100, kBarWidth, 40);
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        m_controller->attach(m_view);
        ASSERT_EQ(m_controller->page(), qreal(startPage));
    }

    void tapLabel(int slot)
    {
        const QPoint at(slot * kBarWidth / kVisible + kBarWidth / kVisible / 2, 20);
        QTest::mousePress(m_bar, Qt::LeftButton, {}, at);
        QTest::mouseRelease(m_bar, Qt::LeftButton, {}, at);
    }

    // One notch of a horizontal wheel over the paged view, towards the next page.
    void wheelTowardsNext()
    {
        const QPointF at(kPageWidth / 2.0, 50);
        QWheelEvent e(at, m_view->viewport()->mapToGlobal(at), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view->viewport(), &e);
    }

    std::unique_ptr<QWidget> m_host;
    QScrollArea *m_view = nullptr;
    PageController *m_controller = nullptr;
    ScrollPageBar *m_bar = nullptr;
    QList<int> reported;
    QList<qreal> reportedAt;
};

struct TapCase
{
    const char *name;
    int startPage;
    int slot; // the label's place in the strip, from the left
    int page; // where the view is afterwards
};

void PrintTo(const TapCase &c, std::ostream *os)
{
    *os << c.name;
}

class ScrollPageBarTap : public ScrollPageBarTest, public ::testing::WithParamInterface<TapCase>
{
};

TEST_P(ScrollPageBarTap, JumpsToTheTappedLabelsPage)
{
    const TapCase &c = GetParam();
    build(c.startPage);
    EXPECT_DOUBLE_EQ(m_bar->itemWidth(), 90);
    tapLabel(c.slot);
    EXPECT_EQ(m_controller->page(), qreal(c.page));
    // A jump is reported once, as the page it lands on; a tap on the current label reports nothing.
    EXPECT_EQ(reported, c.page == c.startPage ? QList<int>{} : QList<int>{c.page});
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollPageBarTap,
                         ::testing::Values(TapCase{"ThirdLabelOnTheFirstPage", 0, 2, 2},
                                           // At the right end the strip shows pages 7 to 11.
                                           TapCase{"FirstLabelOnTheLastPage", 11, 0, 7},
                                           TapCase{"LastLabelInTheMiddle", 5, 4, 7},
                                           TapCase{"CurrentLabelInTheMiddle", 5, 2, 5},
                                           TapCase{"CurrentLabelOnTheFirstPage", 0, 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ScrollPageBarTest, SwipeReportsTheNextPageOnceAsItPassesHalfWay)
{
    build(3);
    ASSERT_TRUE(reported.isEmpty());
    for (int notch = 0; notch < 10; ++notch)
        wheelTowardsNext();
    EXPECT_DOUBLE_EQ(*m_controller->page(), 4);
    EXPECT_EQ(reported, QList<int>{4});
    // Reported at the first position past 3.5, not before.
    ASSERT_EQ(reportedAt.size(), 1);
    EXPECT_DOUBLE_EQ(reportedAt.first(), 3.6);
    // The strip follows the view all the way.
    EXPECT_DOUBLE_EQ(m_bar->indicator()->offset(), 4);
}

TEST_F(ScrollPageBarTest, OwnerMayReplaceTheBarWhenToldOfTheNewPage)
{
    build(3);
    // The owner rebuilds on the new page: the bar that reports goes, a new one follows the view.
    QPointer<ScrollPageBar> bar;
    ScrollPageBar *replacement = nullptr;
    int told = 0;
    bar = new ScrollPageBar(
        m_controller, kPages, kVisible,
        [&](int) {
            ++told;
            delete bar.data();
            replacement = new ScrollPageBar(m_controller, kPages, kVisible, {}, {}, m_host.get());
        },
        {}, m_host.get());
    for (int notch = 0; notch < 10; ++notch)
        wheelTowardsNext();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(bar.isNull());
    ASSERT_NE(replacement, nullptr);
    EXPECT_DOUBLE_EQ(replacement->indicator()->offset(), 4);
}

TEST_F(ScrollPageBarTest, WithoutAPagedViewShowsTheInitialPageAndTapsDoNothing)
{
    PageController controller(6);
    QList<int> pages;
    ScrollPageBar bar(&controller, kPages, kVisible, [&](int p) { pages << p; }, {});
    bar.resize(kBarWidth, 40);
    bar.show();
    EXPECT_DOUBLE_EQ(bar.indicator()->offset(), 6);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_FALSE(controller.page().has_value());
    EXPECT_TRUE(pages.isEmpty());
}

TEST_F(ScrollPageBarTest, StripIsCentredInTheBarWithRoomForTheUnderline)
{
    build(0);
    const QRectF strip = m_bar->indicator()->stripRect();
    EXPECT_DOUBLE_EQ(strip.center().x(), kBarWidth / 2.0);
    EXPECT_DOUBLE_EQ(strip.width(), kPages * 90 + (kPages - 1) * 10);
    EXPECT_DOUBLE_EQ(strip.height(), 20);
    EXPECT_GE(m_bar->height() - strip.top(), 28 + 2);
}

} // namespace

namespace {

TEST(PageController, ReachesItsInitialPageOnceTheViewIsLaidOutAndKeepsItsPage)
{
    QScrollArea view;
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *pages = new QWidget;
    pages->setFixedSize(kPages * kPageWidth, 100);
    view.setWidget(pages);
    PageController controller(5);
    int changes = 0;
    QObject::connect(&controller, &PageController::changed, [&] { ++changes; });
    // Attached before the view has its size: it gets there once it can.
    controller.attach(&view);
    EXPECT_TRUE(controller.hasClients());
    view.resize(kPageWidth, 100);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(controller.page(), qreal(5));
    controller.jumpToPage(2);
    EXPECT_EQ(controller.page(), qreal(2));
    EXPECT_GT(changes, 0);
    // Narrower, the view stays on its page.
    view.resize(kPageWidth - 100, 100);
    QApplication::processEvents();
    EXPECT_EQ(controller.page(), qreal(2));
    controller.detach();
    EXPECT_FALSE(controller.hasClients());
    EXPECT_FALSE(controller.page().has_value());
    controller.jumpToPage(7);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 2 * (kPageWidth - 100));
}

} // namespace
