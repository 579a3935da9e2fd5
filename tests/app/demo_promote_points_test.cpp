/*
 * Sets the points rule by mouse and keyboard, saves it with Alt+S and checks it twice: in the
 * stored JSON record and on a newly opened page. openPage serves both openings and hands back a
 * page only for use until it closes. The save is followed by a wait for the page to go, so the
 * second opening cannot find the first page.
 */
#include "app/demo_fixture.h"
#include "demo/demo_db.h"
#include "pages/mall/promote/points_info_page.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/switch/f_switch.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// The demo firm's admin opens the points page by its route name, as the firm's module does, sets
// the rule and saves it; the service keeps the rule and the page shows it on the next opening.
class DemoPromotePointsTest : public DemoFixture
{
protected:
    PointsInfoPage *openPage()
    {
        (void)Routes::inst().toNamed(QStringLiteral("PointsInfoPage"));
        // Stays null when no such page comes up, so callers must assert on the result before they
        // use it.
        PointsInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = screen<PointsInfoPage>()) != nullptr && page->loaded());
        if (page)
            activate(page);
        return page;
    }
};

TEST_F(DemoPromotePointsTest, TheSavedRuleIsKeptAndShownAgain)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    PointsInfoPage *page = openPage();
    ASSERT_NE(page, nullptr);
    using Field = PointsInfoPage::Field;
    // The demo's starting rule: per 100 of money, twelve months, a share of 20 %.
    EXPECT_EQ(page->field(Field::MoneyAmount)->text(), QStringLiteral("100"));
    EXPECT_EQ(page->field(Field::Share)->text(), QStringLiteral("20"));

    auto *status = shown<FSwitch>(page, "pointsStatus");
    ASSERT_NE(status, nullptr);
    clickThroughWindow(status);
    // The click has to turn the switch on, so this relies on the demo's rule starting with the
    // points off.
    EXPECT_EVENTUALLY(page->rule().status == 1);
    // The half does not last: the record holds 12, and the reopened page shows 12.
    typeInto(page, page->field(Field::MoneyAmount), QStringLiteral("12.5"));
    typeInto(page, page->field(Field::MoneyPoints), QStringLiteral("2"));
    typeInto(page, page->field(Field::Share), QStringLiteral("30"));
    typeInto(page, page->field(Field::RemindDays), QStringLiteral("5"));
    shot(page, QStringLiteral("demo_points_info_page"));
    shot(page->scrollController->widget(), QStringLiteral("demo_points_info_body"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(screen<PointsInfoPage>() == nullptr);

    QSqlQuery kept;
    // The query runs again on each poll until a row is there; next() leaves kept on the row that
    // value(0) reads.
    EXPECT_EVENTUALLY((kept = db().exec(QStringLiteral("SELECT json FROM record WHERE kind = 'mall_points'"))).next());
    const Json rule = Json::parse(kept.value(0).toString().toStdString());
    EXPECT_EQ(rule["status"], 1);
    EXPECT_EQ(rule["bonus_type"], "y");
    EXPECT_EQ(rule["bonus_total"], 12);
    EXPECT_EQ(rule["bonus_points"], 2);
    // The page takes a percentage and the record keeps a fraction: 30 becomes 0.3.
    EXPECT_DOUBLE_EQ(rule["pay_rate"].get<double>(), 0.3);
    EXPECT_EQ(rule["remind_days"], 5);
    // Not touched on the page, so the save must carry the starting twelve months through.
    EXPECT_EQ(rule["expire_month"], 12);

    page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->field(Field::MoneyAmount)->text(), QStringLiteral("12"));
    EXPECT_EQ(page->field(Field::Share)->text(), QStringLiteral("30"));
    EXPECT_EQ(page->field(Field::RemindDays)->text(), QStringLiteral("5"));
    EXPECT_EQ(page->rule().status, 1);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
