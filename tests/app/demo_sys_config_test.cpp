#include "app/demo_fixture.h"

#include "demo/demo_accounts.h"
#include "model/firm.h"
#include "pages/bill/bill_list_page.h"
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
#include "widgets/slider/slider_bar.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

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

// The phone layout's page over a firm that keeps three quantity decimals with zero padding on:
// the page shows what the firm keeps, the phone's numbers carry all their decimals, and the wheel
// over a decimal slider scrolls the page without moving the slider.
TEST_F(DemoSysConfigTest, ThePhonePageShowsTheKeptValuesAndTheWheelLeavesItsSliders)
{
    Json kept = DemoAccounts::firmConfig(db());
    kept["decimal_qty"] = 3;
    kept["zero_padding"] = true;
    db().exec(QStringLiteral("UPDATE firm SET config = ?"), {QString::fromStdString(kept.dump())});
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));

    (void)Routes::inst().toNamed(QStringLiteral("BillListPage"), QVariant());
    BillListPage *list = nullptr;
    EXPECT_EVENTUALLY((list = qobject_cast<BillListPage *>(top())) != nullptr && !list->busy() &&
                      !list->totals().empty());
    ASSERT_NE(list, nullptr);
    // "数量 245.000": the quantity of the totals at the firm's three decimals, trailing zeros kept.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("数量 [0-9,]+\\.[0-9]{3}，"))
                    .match(list->totalsLine()->plainText())
                    .hasMatch())
        << list->totalsLine()->plainText().toStdString();
    Routes::inst().back();

    (void)Routes::inst().toNamed(QStringLiteral("SysConfigPage"), QVariant());
    SysConfigPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<SysConfigPage *>(top())) != nullptr && page->accountsLoaded());
    ASSERT_NE(page, nullptr);
    auto *qty = shown<SliderBar>(page, "sysDecimalQty");
    auto *padding = shown<ItemSwitch>(page, "sysZeroPadding");
    ASSERT_NE(qty, nullptr);
    ASSERT_NE(padding, nullptr);
    EXPECT_EQ(qty->valueText(), QStringLiteral("3"));
    EXPECT_EQ(qty->slider()->value(), 3);
    EXPECT_TRUE(padding->fswitch()->value());

    // The wheel turned down over the slider, as a page is scrolled past it: handed to the window
    // as the system's own event, so that it reaches the widget under the pointer and, left there,
    // goes on to the widgets around it.
    QScrollBar *bar = page->scrollController->scrollArea()->verticalScrollBar();
    QApplication::processEvents(); // the redraw after the accounts' answer keeps the page at its top
    page->scrollController->scrollArea()->ensureWidgetVisible(qty, 0, 200);
    QApplication::processEvents();
    const int before = bar->value();
    QWidget *window = page->window();
    const QPoint over = qty->slider()->mapTo(window, qty->slider()->rect().center());
    ASSERT_EQ(window->childAt(over), qty->slider());
    for (int turn = 0; turn < 3; ++turn) {
        QWheelEvent wheel(QPointF(over), QPointF(window->mapToGlobal(over)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(window->windowHandle(), &wheel);
    }
    QApplication::processEvents();
    EXPECT_EVENTUALLY(bar->value() > before);
    EXPECT_EQ(qty->slider()->value(), 3);
    EXPECT_DOUBLE_EQ(page->work().decimalQty, 3);
    shot(page->window(), QStringLiteral("demo_sys_config_phone"));
}

} // namespace
