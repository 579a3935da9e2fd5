#include "app/demo_fixture.h"

#include "pages/mall/mall_goods_design_page.h"
#include "support/eventually.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

// The demo firm's admin decides what the shop's goods page shows: the design opened by its route
// against the demo service, which keeps what was saved.
class DemoMallGoodsDesignTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }

    // Opens the design from the route table, as a tab of the work area, once it has loaded.
    MallGoodsDesignPage *openDesign()
    {
        (void)Routes::inst().toNamed(QStringView(MallGoodsDesignPage::routeName).toString());
        MallGoodsDesignPage *page = nullptr;
        EXPECT_EVENTUALLY((page = root->findChild<MallGoodsDesignPage *>()) && page->loaded() &&
                          page->switchOf(QStringLiteral("show_stock")) &&
                          page->switchOf(QStringLiteral("show_stock"))->isVisible());
        if (page)
            activate(page);
        return page;
    }

    // Each switch as the page shows it, by key.
    static QStringList switchedOff(MallGoodsDesignPage *page)
    {
        QStringList off;
        for (const QString &key : MallGoodsDesignPage::switchKeys())
            if (ItemSwitch *row = page->switchOf(key); !row || !row->fswitch()->value())
                off << key;
        return off;
    }

    std::optional<Json> keptDesign()
    {
        const QList<Json> kept = db().records(QStringLiteral("mall_goods_design"));
        return kept.size() == 1 ? std::optional<Json>(kept.first()) : std::nullopt;
    }
};

TEST_F(DemoMallGoodsDesignTest, TurnedSwitchIsSavedAndTheReopenedPageShowsIt)
{
    MallGoodsDesignPage *page = openDesign();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(switchedOff(page).isEmpty()); // never saved: every part shown
    shot(root.get(), QStringLiteral("demo_mall_goods_design"));

    FSwitch *stock = page->switchOf(QStringLiteral("show_stock"))->fswitch();
    page->scrollController->scrollArea()->ensureWidgetVisible(stock);
    QApplication::processEvents();
    clickThroughWindow(stock);
    EXPECT_EVENTUALLY(page->record().showStock == false);

    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认继续吗"))) << topDialogText().toStdString();
    pressConfirm();
    // The saved design's tab closes.
    const QPointer<MallGoodsDesignPage> saved(page);
    EXPECT_EVENTUALLY(saved.isNull());
    const std::optional<Json> kept = keptDesign();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ((*kept)["show_stock"], false);
    EXPECT_EQ((*kept)["show_name"], nullptr); // an untouched part stays unset

    page = openDesign();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(switchedOff(page), QStringList{QStringLiteral("show_stock")});
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
