#include "app/demo_fixture.h"

#include "demo/demo_accounts.h"
#include "model/firm.h"
#include "pages/config/sys_config_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "util/state_notify.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

class DemoSysConfigTest : public DemoFixture
{
protected:
    // Opens the chooser row's list and picks the entry at index.
    void pick(SysConfigPage *page, const char *row, int index)
    {
        auto *item = shown<ClickItem>(page, row);
        ASSERT_NE(item, nullptr) << row;
        page->scrollController->scrollArea()->ensureWidgetVisible(item);
        QApplication::processEvents();
        clickThroughWindow(item->valueArea());
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = shownNamed<ShowListWidget>("listSheetPage")) != nullptr);
        ASSERT_NE(sheet, nullptr);
        clickThroughWindow(sheet->items().at(index));
        EXPECT_EVENTUALLY(shownNamed<ShowListWidget>("listSheetPage") == nullptr);
    }
};

// The admin opens the settings from the main window's title bar, renames the second SKU level
// with blanks around it, picks a manual rounding and a time zone of the service's list, and saves;
// declining to log in again, the service keeps the settings and the login state reloads them.
TEST_F(DemoSysConfigTest, SettingsSavedFromTheTitleBarAreKeptAndReloaded)
{
    startAsAdmin();
    ASSERT_FALSE(HasFailure());
    QObject home;
    bool refreshed = false;
    StateNotify::inst().listen(QStringLiteral("refreshHomePage"), &home, [&](const QVariant &) { refreshed = true; });

    QWidget *icon = shownNamed<QWidget>("sysConfig");
    ASSERT_NE(icon, nullptr);
    clickThroughWindow(icon);
    SysConfigPage *page = nullptr;
    EXPECT_EVENTUALLY((page = screen<SysConfigPage>()) != nullptr && page->accountsLoaded());
    ASSERT_NE(page, nullptr);
    activate(page);
    shot(page, QStringLiteral("demo_sys_config"));
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);

    typeInto(page, shown<TextEditor>(page, "sysSkuName1"), QStringLiteral(" 款式 "));
    pick(page, "sysBillRound", 7);
    EXPECT_EQ(page->work().billRound, -2);

    auto *zone = shown<ClickItem>(page, "sysTimeZone");
    ASSERT_NE(zone, nullptr);
    page->scrollController->scrollArea()->ensureWidgetVisible(zone);
    QApplication::processEvents();
    clickThroughWindow(zone->valueArea());
    SuperSelector *selector = nullptr;
    EXPECT_EVENTUALLY((selector = screen<SuperSelector>()) != nullptr && selector->list()->rowCount() > 0);
    ASSERT_NE(selector, nullptr);
    int delhi = -1;
    for (int i = 0; i < selector->list()->rowCount(); ++i)
        if (selector->list()->rowText(i).contains(QStringLiteral("Asia/Kolkata")))
            delhi = i;
    ASSERT_GE(delhi, 0);
    SuperSelectorList *list = selector->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(delhi).center());
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == page && page->work().utc == 5.5);

    activate(page);
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认保存当前配置吗？")));
    pressConfirm();
    // The time zone changed: the second question, declined.
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("切换了时区")));
    ConfirmDialog *question = DialogRoute::openRoutes().last()->findChild<ConfirmDialog *>();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(refreshed);
    EXPECT_EQ(screen<SysConfigPage>(), nullptr);

    const Json kept = DemoAccounts::firmConfig(db());
    EXPECT_EQ(kept["color_type_name"], "款式");
    EXPECT_EQ(kept["bill_round"], -2);
    EXPECT_EQ(kept["utc"], 5.5);
    EXPECT_EQ(kept["permit_minus_stock"], 1);
    EXPECT_EQ(Firm::cfg().colorTypeName.get(), QStringLiteral("款式"));
    EXPECT_EQ(Firm::cfg().billRound, -2);
    EXPECT_DOUBLE_EQ(Firm::cfg().utc, 5.5);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(QLatin1Char(',')).toStdString();
    StateNotify::inst().cancel(QStringLiteral("refreshHomePage"), &home);
}

} // namespace
