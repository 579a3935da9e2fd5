#include "app/demo_fixture.h"

#include "entity/report/finance_total_entity.h"
#include "entity/report/goods_jxc_list_entity.h"
#include "forms/form_routes_list.h"
#include "forms/home/home_tab_view.h"
#include "forms/home/left_menu_widget.h"
#include "model/firm.h"
#include "model/goods_total_model.h"
#include "pages/base/customer/customer_info_page.h"
#include "support/eventually.h"
#include "util/json_variant.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/floating_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// Every desktop route opened as the program opens it, and closed the way a user closes it: each
// tab by its tab's ×, each module the left menu floats by its window's close control and, opened
// again, by Esc.
class DemoRouteWalkTest : public DemoFixture
{
protected:
    static constexpr int kMallGroup = 6;
    static constexpr int kSystemGroup = 8;

    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }

    static FormTabController &tabs() { return FormRoutes::formTabController(); }
    RouteNavigator *nav() const { return Routes::inst().navigatorKey(); }

    HomeTabView *tabView() const { return root->findChild<HomeTabView *>(); }

    // Whether the module opens the route by name: it is the module's own form, which the module's
    // arguments build. The others (the detail forms a list opens from its rows) the program builds
    // itself and shows as a new tab under the module's name.
    static bool opensByName(const QString &name, const ModuleData &module)
    {
        return module.id && module.formNames.split(u',').first() == name;
    }

    // The arguments a route opens with: its module's when the module opens it by name, else those
    // its opener passes.
    static QVariant argumentsOf(const QString &name, const ModuleData &module)
    {
        if (opensByName(name, module))
            return module.formArguments ? jsonVariant(*module.formArguments) : QVariant();
        static const QHash<QString, QVariant> openers{
            {QStringLiteral("GoodsListForm"), argumentMap({{"mall", 0}})},
            {QStringLiteral("SkuListForm"), argumentMap({{"typeId", 1}})},
            {QStringLiteral("SubjectListForm"),
             argumentMap({{"parCode", QStringLiteral("6003")}, {"title", QStringLiteral("收入科目")}})},
            {QStringLiteral("ExcelTpForm"), argumentMap({{"title", QStringLiteral("客户")}})},
            {QStringLiteral("GoodsBillForm"), argumentMap({{"typeId", 4}})},
            {QStringLiteral("MoneyBillForm"), argumentMap({{"typeId", 14}})},
            {QStringLiteral("ExpenseBillForm"), argumentMap({{"typeId", 15}})},
            {QStringLiteral("AccountBillForm"), argumentMap({{"typeId", 17}})},
            {QStringLiteral("StatementListForm"), argumentMap({{"tpType", 1}})},
            {QStringLiteral("FinanceDetailForm"),
             argumentMap({{"line", QVariant::fromValue(FinanceTotalData{.subjectCode = QStringLiteral("1001")})}})},
            {QStringLiteral("GoodsTotalListForm"), argumentMap({{"totalType", QStringLiteral("sale")}})},
            {QStringLiteral("GoodsTotalInfoForm"), argumentMap({{"totalType", QStringLiteral("销售")}, {"goodsId", 1}})},
            {QStringLiteral("GoodsJxcInfoForm"),
             argumentMap({{"record", QVariant::fromValue(GoodsJxcListData{.goodsId = 1})},
                  {"model", QVariant::fromValue(std::make_shared<GoodsTotalModel>())}})},
            {QStringLiteral("FinanceForm"), argumentMap({{"title", QStringLiteral("利润表")}})},
            {QStringLiteral("BillTotalForm"), argumentMap({{"typeId", 4}})},
            {QStringLiteral("GoodsTotalClassForm"), argumentMap({{"totalType", QStringLiteral("sale")}})},
            {QStringLiteral("OrderTotalForm"), argumentMap({{"typeId", 7}})},
        };
        return openers.value(name);
    }

    // The route of a module the admin holds, under which a list opens its detail forms.
    static QString someModuleRoute()
    {
        for (const auto &[id, module] : Firm::moduleList)
            if (module.power.optional().value_or(false) && !module.formNames.isEmpty())
                return module.formNames.split(u',').first();
        return {};
    }

    // Clicks the close control of the floating window holding screen, through the window.
    void clickCloseControl(QWidget *screen)
    {
        // A screen that has loaded may draw its bar again a turn later.
        QWidget *control = nullptr;
        EXPECT_EVENTUALLY((control = shown(screen, "windowCloseButton")) != nullptr);
        ASSERT_NE(control, nullptr) << "no close control shown";
        // Its top edge: the control lies above the strip that drags the window.
        QWidget *window = control->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          control->mapTo(window, QPoint(control->width() / 2, 2)));
    }
};

} // namespace

// Every route of the table but the unknown-route page opens as a tab, and its tab's × closes it.
TEST_F(DemoRouteWalkTest, EveryRouteOpensAsATabAndItsCrossClosesIt)
{
    const QString fallback = someModuleRoute();
    ASSERT_FALSE(fallback.isEmpty());
    for (const RouteEntry &entry : FormRouteList::pageRoutes()) {
        const QString name = entry.path.mid(1);
        if (name == QLatin1String("notfound"))
            continue; // what an unknown name shows, never a module's tab
        SCOPED_TRACE(name.toStdString());
        const ModuleData module = Firm::findModule(name);
        const QVariant arguments = argumentsOf(name, module);
        const int before = tabs().count();
        if (opensByName(name, module)) {
            (void)FormRoutes::inst().toNamed(name, arguments);
        } else {
            QWidget *form = entry.build(nav(), arguments);
            ASSERT_NE(form, nullptr);
            FormRoutes::inst().newTab(form, module.id ? name : fallback);
        }
        EXPECT_EVENTUALLY(tabs().count() == before + 1 && tabs().selectedIndex() == before);
        if (tabs().count() != before + 1)
            continue;
        QWidget *content = tabs().selectedContent();
        ASSERT_NE(content, nullptr);
        EXPECT_EVENTUALLY(content->isVisible());
        ExIconButton *cross = tabView()->closeButtonAt(before);
        ASSERT_NE(cross, nullptr);
        EXPECT_TRUE(cross->isVisible());
        clickThroughWindow(cross);
        EXPECT_EVENTUALLY(tabs().count() == before);
        EXPECT_EQ(nav()->windowCount(), 0) << "closing the tab left a window open";
    }
    // The help centre lists the firm's videos with thumbnails the demo's object store does not
    // hold; every request of the service's own is answered.
    QStringList unanswered = unansweredPaths();
    unanswered.removeIf([](const QString &path) { return path.startsWith(u"GET cos/sys/help/"); });
    EXPECT_TRUE(unanswered.isEmpty()) << unanswered.join(u',').toStdString();
}

// The modules the left menu opens as floating windows: each closes by its close control at the
// right end of its title strip, and opened again, by Esc.
TEST_F(DemoRouteWalkTest, EveryFloatingModuleClosesByItsCloseControlAndByEsc)
{
    struct Entry
    {
        int group;
        QString name;
    };
    QList<Entry> entries;
    for (const int id : {703, 705, 707, 708, 709, 706, 714, 715})
        entries << Entry{kMallGroup, QStringLiteral("module_%1").arg(id)};
    for (const int id : {601, 603, 609, 610, 605, 606, 604})
        entries << Entry{kSystemGroup, QStringLiteral("module_%1").arg(id)};
    entries << Entry{kSystemGroup, QStringLiteral("feedBack")} << Entry{kSystemGroup, QStringLiteral("aboutUs")};

    int opened = 0;
    for (const Entry &entry : entries) {
        SCOPED_TRACE(entry.name.toStdString());
        QWidget *panel = openMenuGroup(entry.group);
        ASSERT_NE(panel, nullptr);
        auto *button = panel->findChild<ExIconButton *>(entry.name);
        if (!button || !button->isEnabled()) {
            // A module the demo firm does not list: the menu shows nothing to press.
            click(leftMenu());
            continue;
        }
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(byKey ? "Esc" : "close control");
            if (byKey) {
                panel = openMenuGroup(entry.group);
                ASSERT_NE(panel, nullptr);
                button = panel->findChild<ExIconButton *>(entry.name);
                ASSERT_NE(button, nullptr);
            }
            click(button);
            QWidget *screen = nullptr;
            EXPECT_EVENTUALLY(nav()->windowCount() == 1 && (screen = nav()->top()) && screen->isVisible());
            ASSERT_NE(screen, nullptr);
            ASSERT_TRUE(isWindowForm(screen));
            activate(screen);
            if (byKey) {
                QWidget *focused = QApplication::focusWidget();
                QTest::keyClick(focused && screen->isAncestorOf(focused) ? focused : screen, Qt::Key_Escape);
            } else {
                shot(screen->window(), QStringLiteral("demo_route_walk_") + entry.name);
                ASSERT_NO_FATAL_FAILURE(clickCloseControl(screen));
            }
            EXPECT_EVENTUALLY(nav()->windowCount() == 0);
        }
        ++opened;
    }
    EXPECT_GE(opened, 10) << "the walk reached too few windows";
}

// A floating editor holding input asks before its close control or Esc drops the input and stays
// open while it asks; confirmed, the window closes without a value.
TEST_F(DemoRouteWalkTest, AFloatingEditorWithInputAsksBeforeItsCloseControlOrEscDropsIt)
{
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Esc" : "close control");
        CustomerInfoPage *page = openEditor<CustomerInfoPage>({.initialName = QStringLiteral("未保存客户")});
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(isWindowForm(page));
        const qsizetype routes = DialogRoute::openRoutes().size();
        if (byKey) {
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused && page->isAncestorOf(focused) ? focused : page, Qt::Key_Escape);
        } else {
            ASSERT_NO_FATAL_FAILURE(clickCloseControl(page));
        }
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().size() == routes + 1);
        EXPECT_TRUE(topDialogText().contains(QStringLiteral("确认放弃输入的内容吗？")))
            << topDialogText().toStdString();
        EXPECT_EQ(nav()->top(), page);
        EXPECT_FALSE(outcome->closed);
        if (!byKey)
            shot(root.get(), QStringLiteral("demo_route_walk_editor_asks"));
        pressConfirm();
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_FALSE(outcome->result.isValid());
        EXPECT_EQ(nav()->windowCount(), 0);
    }
}
