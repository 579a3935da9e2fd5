/*
 * Checks the phone home's shop tab from login to rendered labels and tiles. A shop record is put
 * into the demo database first, then the test logs in, switches tabs and waits for totals, shop
 * info and the name label together. The label texts are compared with the demo's figures, and the
 * tiles with the firm's module list.
 */
#include "app/demo_fixture.h"

#include "model/firm.h"
#include "pages/home/home_navigator.h"
#include "pages/mall/mall_desktop_page.h"
#include "support/eventually.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/module/module_icon.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace {

class DemoMallDesktopTest : public DemoFixture
{
protected:
    static QString labelText(QWidget *page, const char *name)
    {
        // A missing label gives a marker text, so a comparison fails readably instead of
        // dereferencing null, and differs from a label that is merely empty.
        QLabel *label = shown<QLabel>(page, name);
        return label ? label->text() : QStringLiteral("<none>");
    }
};

// The phone home's "商城" tab against the demo service: the shop's name heads the dashboard, the
// card shows the demo's figures with the applications still waiting, and every shop module the
// firm has gets its tile.
TEST_F(DemoMallDesktopTest, TheShopTabShowsTheDemosFiguresAndShopName)
{
    Json shop{{"id", 1},       {"address", ""},    {"firm_id", 1}, {"logo", nullptr}, {"name", "演示小店"},
              {"profile", ""}, {"shop_image", ""}, {"tel", ""}};
    // Stored before the login, so the name is there whenever the page asks for it.
    db().putRecord(QStringLiteral("mall_shop"), std::move(shop));

    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    ASSERT_FALSE(ENV::desktopMode);
    auto *nav = qobject_cast<HomeNavigator *>(top());
    ASSERT_NE(nav, nullptr);
    QTest::mouseClick(nav->tabButton(2), Qt::LeftButton, {}, nav->tabButton(2)->rect().center());
    EXPECT_EVENTUALLY(nav->currentPage() == 2);
    auto *page = qobject_cast<MallDesktopPage *>(nav->page(2));
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->totals().has_value() && page->shopInfo().has_value() &&
                      labelText(page, "mallDeskShopName") == QStringLiteral("演示小店"));
    const MallDesktopData &totals = *page->totals();
    EXPECT_EQ(totals.sumCount, 12);
    EXPECT_EQ(labelText(page, "mallDeskSumCount"), QStringLiteral("合计 12 笔"));
    EXPECT_EQ(labelText(page, "mallDeskSumPay"), QStringLiteral("付款 9 笔"));
    EXPECT_EQ(labelText(page, "mallDeskSumTotal"), QStringLiteral("金额 ") + roundToCurrency(3268.5));
    // An absent count is taken as 0 and fails here as well.
    EXPECT_GT(totals.visitorApply.value_or(0), 0);

    int withButton = 0;
    for (ModuleIcon *tile : page->findChildren<ModuleIcon *>()) {
        EXPECT_EQ(tile->height(), ModuleIcon::kHeight);
        // Tiles without a button are legitimate: they are left out of the count but still have to
        // keep the common height.
        withButton += tile->button() ? 1 : 0;
    }
    int known = 0;
    // Counts which of the twelve ids 705 to 716 the firm has. If it had just 705 and 710, known
    // would be 2 and exactly two tiles would need a button; the check for more than zero stops 0
    // == 0 from passing.
    for (qint64 id = 705; id <= 716; ++id)
        known += Firm::moduleList.find(id) ? 1 : 0;
    EXPECT_GT(known, 0);
    EXPECT_EQ(withButton, known);
    shot(nav->window(), QStringLiteral("demo_mall_desktop"));
}

} // namespace
