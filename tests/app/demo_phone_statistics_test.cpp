#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "model/bill_list_model.h"
#include "model/firm.h"
#include "pages/home/block/home_block_state.h"
#include "pages/home/home_navigator.h"
#include "pages/home/home_page.h"
#include "pages/home/home_report_page.h"
#include "support/eventually.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/theme/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QMouseEvent>
#include <QTest>

namespace {

void tap(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// A drag of the pointer straight down over w, as a finger pulls a page.
void pullDown(QWidget *w, int distance)
{
    const QPointF from(w->width() / 2.0, 40);
    quint64 at = 10000;
    const auto send = [&](QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
        QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        e.setTimestamp(at += 100);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, from + QPointF(0, distance * step / 4.0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPointF(0, distance), Qt::NoButton);
}

class DemoPhoneStatisticsTest : public DemoFixture
{
protected:
    // Today's sales as the demo's bills add up: sales less returns.
    double todaysSales()
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        double sum = 0;
        for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
            if (b.status >= 1 && b.date == today && (b.typeId == 4 || b.typeId == 5))
                sum += (b.typeId == 4 ? 1 : -1) * b.finalTotal;
        return sum;
    }
    std::optional<DemoBills::Saved> todaysSale()
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
            if (b.status >= 1 && b.date == today && b.typeId == 4)
                return b;
        return std::nullopt;
    }
    static double shownSales(HomeReportPage *report)
    {
        return report->totals() ? report->totals()->todaySaleTotal.value_or(0) : -1;
    }
};

// The statistics tab and the home blocks follow the bills: a bill deleted through the program
// reloads them at once, and a pull past the top of the statistics reads bills the program never
// heard of.
TEST_F(DemoPhoneStatisticsTest, FiguresFollowADeletedBillAndAPull)
{
    const std::optional<DemoBills::Saved> sale = todaysSale();
    ASSERT_TRUE(sale);
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    auto *nav = qobject_cast<HomeNavigator *>(top());
    ASSERT_NE(nav, nullptr);
    HomePage *home = nav->homePage();
    EXPECT_EVENTUALLY(!home->isLoading() && !home->blocks().isEmpty());
    tap(nav->tabButton(3));
    EXPECT_EVENTUALLY(nav->currentPage() == 3);
    auto *report = qobject_cast<HomeReportPage *>(nav->page(3));
    ASSERT_NE(report, nullptr);
    EXPECT_EVENTUALLY(report->totals() && report->warnCounts());
    EXPECT_DOUBLE_EQ(shownSales(report), todaysSales());
    ASSERT_GT(shownSales(report), 0);
    shot(nav->window(), QStringLiteral("demo_phone_statistics_before"));

    // Deleted through the program: the figures and every home block load again.
    QList<int> loads;
    for (const BlockItem &item : home->blocks())
        loads << (item.blockKey.currentState() ? item.blockKey.currentState()->hostLoads() : 0);
    Firm::data.deleteBill = true;
    ASSERT_TRUE(QCoro::waitFor(BillListModel().deleteBill(sale->id)));
    EXPECT_EVENTUALLY_EQ(shownSales(report), todaysSales());
    for (int i = 0; i < home->blocks().size() && i < loads.size(); ++i)
        if (HomeBlockState *state = home->blocks()[i].blockKey.currentState())
            EXPECT_GT(state->hostLoads(), loads[i]) << i;

    // A sale the program did not make (another device's) shows after a pull.
    Json doc = sale->doc;
    doc["id"] = 0;
    doc.erase("bill_code");
    doc.erase("code");
    DemoBills::saveBill(db(), doc, DemoUser{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()}, true);
    const double expected = todaysSales();
    ASSERT_NE(shownSales(report), expected);
    auto *scroll = report->findChild<MousePanScrollView *>(QStringLiteral("reportScroll"));
    ASSERT_NE(scroll, nullptr);
    pullDown(scroll->viewport(), 2 * int(currentTheme().page.pullThreshold) + 20);
    EXPECT_EVENTUALLY_EQ(shownSales(report), expected);
    shot(nav->window(), QStringLiteral("demo_phone_statistics_after_pull"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u' ').toStdString();
}

} // namespace
