#include "app/demo_fixture.h"

#include "forms/base/subject/shop_list_form.h"
#include "forms/base/subject/subject_list_form.h"
#include "forms/bill/bill_list_form.h"
#include "forms/goods/goods_class_list_form.h"
#include "forms/home/flow_widget.h"
#include "forms/home/left_menu_widget.h"
#include "forms/list_form_base.h"
#include "model/firm.h"
#include "pages/bill/bill_list_page.h"
#include "pages/home/home_navigator.h"
#include "pages/home/home_page.h"
#include "pages/home/home_report_page.h"
#include "pages/home/home_search_page.h"
#include "pages/home/home_select_module_page.h"
#include "pages/login/login_page.h"
#include "support/eventually.h"
#include "util/env.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/ex_module_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/module/module_icon.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

#include <set>

namespace {

// A picture that shows something: most of it is opaque and it holds more than one colour (a tile
// and its glyph).
bool showsSomething(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return false;
    const QImage image = pixmap.toImage();
    int opaque = 0;
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200) {
                ++opaque;
                colours.insert(c.rgb() & 0xF0F0F0);
            }
        }
    const int samples = ((image.height() + 1) / 2) * ((image.width() + 1) / 2);
    return opaque * 2 > samples && colours.size() > 1;
}

QString themedAsset(const QString &icon, bool dark)
{
    QString stem = icon;
    stem.chop(4); // ".png"
    return QStringLiteral("assets/images/home/") + (dark ? stem + QStringLiteral("_dark.png") : icon);
}

// The first route name of a comma-separated list.
QString firstRoute(const QString &names)
{
    return names.split(u',').value(0).trimmed();
}

void tap(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

class DemoPicturesTest : public DemoFixture
{
protected:
    void setTheme(bool dark)
    {
        root->themeProvider()->setTheme(dark ? ThemeMode::Dark : ThemeMode::Light);
        // The home screens redraw once the theme's pause has ended.
        EXPECT_EVENTUALLY(currentTheme().dark == dark && !root->themeProvider()->refreshTimer().isActive());
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    static const char *themeName(bool dark) { return dark ? "dark" : "light"; }

    // The sheet of the server areas, opened from the area selector of the login screen shown, kept
    // as a picture and closed again.
    void shootAreaSheet(const QString &name)
    {
        QWidget *select = shownNamed<QWidget>("serverAreaSelect");
        ASSERT_NE(select, nullptr);
        tap(select);
        QWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = shownNamed<QWidget>("selectServerArea")) != nullptr);
        ASSERT_NE(sheet, nullptr);
        shot(sheet->window(), name);
        DialogRoute::of(sheet)->close();
        EXPECT_EVENTUALLY(shownNamed<QWidget>("selectServerArea") == nullptr);
    }

    // The screen the top of the phone's stack shows once a tap opened it: the route pushed last.
    QString topRoute() const
    {
        const QStringList names = PageRoutes::inst().routeNames();
        return names.isEmpty() ? QString() : names.last();
    }

    // Taps the module's tile and waits for its first phone page, or for the tips of a module the
    // phone lacks; then back to where it was.
    void opensItsPage(QWidget *button, const ModuleData &module)
    {
        QWidget *before = top();
        const QString page = firstRoute(module.pageNames);
        tap(button);
        if (page.isEmpty()) {
            EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("手机版不支持此模块。")));
            for (DialogRoute *route : DialogRoute::openRoutes())
                route->close();
            EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
            return;
        }
        EXPECT_EVENTUALLY(top() != before && topRoute() == QLatin1Char('/') + page) << page.toStdString();
        ASSERT_TRUE(Routes::inst().back());
        EXPECT_EVENTUALLY(top() == before);
        ToastHost::dismissAll();
    }
};

// Against the demo, every module of its list and every bill type of its settings shows a picture in
// both themes: the one the list names, drawn by the build.
TEST_F(DemoPicturesTest, EveryModuleAndBillTypeOfTheDemoHasAPicture)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    ASSERT_GT(Firm::moduleList.size(), 90);
    ASSERT_GT(Firm::billConfigList.size(), 19);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(themeName(dark));
        setTheme(dark);
        for (const auto &[id, module] : Firm::moduleList) {
            SCOPED_TRACE(id);
            ASSERT_FALSE(module.icon.isEmpty()) << "the list names its picture";
            const FoundPicture found = ModulePicture::of(module, IconOrder::IconFirst);
            EXPECT_EQ(found.asset, themedAsset(module.icon, dark));
            EXPECT_TRUE(showsSomething(found.pixmap));
            ModuleIcon tile({.id = id});
            ASSERT_NE(tile.picture(), nullptr);
            EXPECT_TRUE(showsSomething(tile.picture()->pixmap()));
        }
        for (const qint64 type : Firm::billConfigList.keys()) {
            SCOPED_TRACE(type);
            BillTypeIcon icon({.typeId = type, .showName = true});
            ASSERT_FALSE(icon.isEmpty());
            EXPECT_FALSE(icon.picture()->params().assetPath.isEmpty()) << "a drawn picture, not a letter";
            EXPECT_TRUE(showsSomething(icon.picture()->pixmap()));
            EXPECT_TRUE(showsSomething(billTypePicture(type)));
        }
    }
    setTheme(false);
}

// The desktop's screens with a picture in every place, light and dark: the login form and its
// server areas, the home tab, the left menu's pop-outs, the start guide, the bill centre and the
// about page.
TEST_F(DemoPicturesTest, DesktopScreensInBothThemes)
{
    ASSERT_TRUE(startProgram());
    EXPECT_EVENTUALLY(shownNamed<QWidget>("loginCard") != nullptr);
    for (const bool dark : {false, true}) {
        setTheme(dark);
        EXPECT_EVENTUALLY(shownNamed<QWidget>("loginCard") != nullptr);
        shot(top()->window(), QStringLiteral("pictures_desktop_login_") + themeName(dark));
        shootAreaSheet(QStringLiteral("pictures_desktop_areas_") + themeName(dark));
    }
    setTheme(false);
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());

    for (const bool dark : {false, true}) {
        SCOPED_TRACE(themeName(dark));
        setTheme(dark);
        const QString theme = QString::fromLatin1(themeName(dark));
        EXPECT_EVENTUALLY(shownNamed<FlowWidget>("flowWidget") != nullptr);
        shot(root.get(), QStringLiteral("pictures_desktop_home_") + theme);
        for (int group = 0; group < 9; ++group) {
            ASSERT_NE(openMenuGroup(group), nullptr);
            shot(root.get(), QStringLiteral("pictures_desktop_menu%1_").arg(group) + theme);
        }
        // The pointer reaching the strip's foot closes the pop-out.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(leftMenu()->foot(), &enter);
        EXPECT_EVENTUALLY(leftMenu()->shownPanel() == nullptr);
        auto *flow = shownNamed<FlowWidget>("flowWidget");
        ASSERT_NE(flow, nullptr);
        flow->pager()->jumpToPage(7);
        shot(root.get(), QStringLiteral("pictures_desktop_start_guide_") + theme);
        flow->pager()->jumpToPage(0);
        pressMenuEntry(7, QStringLiteral("bill_all"));
        BillListForm *bills = nullptr;
        EXPECT_EVENTUALLY((bills = screen<BillListForm>()) != nullptr && bills->gridCtrl().isInit &&
                          !bills->gridCtrl().isLoading() && !bills->gridCtrl().rows().empty());
        shot(root.get(), QStringLiteral("pictures_desktop_bill_centre_") + theme);
        FormRoutes::inst().closeTab();
        // The about page from the logo at the menu's foot.
        QWidget *logo = leftMenu()->findChild<QWidget *>(QStringLiteral("logoButton"));
        ASSERT_NE(logo, nullptr);
        click(logo);
        EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->windowCount() == 1);
        shot(root.get(), QStringLiteral("pictures_desktop_about_") + theme);
        ASSERT_TRUE(Routes::inst().back());
        EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->windowCount() == 0);
    }
    setTheme(false);

    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// The phone against the demo: the login page and its areas, the home page's six views, the
// statistics page, the module chooser and the bill centre in both themes; every statistics
// shortcut and every module the chooser offers opens its page, and the search's goods-class,
// subject and institution hits open their lists.
TEST_F(DemoPicturesTest, PhoneScreensShortcutsAndSearchHits)
{
    LoginPage *login = startPhoneProgram();
    ASSERT_NE(login, nullptr);
    for (const bool dark : {false, true}) {
        setTheme(dark);
        shot(login->window(), QStringLiteral("pictures_phone_login_") + themeName(dark));
        shootAreaSheet(QStringLiteral("pictures_phone_areas_") + themeName(dark));
    }
    setTheme(false);
    QTest::keyClicks(login->accountEditor()->field(), QString::fromLatin1(kAdmin));
    ManualClock::advance(kAccountWaitMs);
    EXPECT_EVENTUALLY(login->modeText() == QStringLiteral("登录") && login->passwordRow()->isVisible());
    QTest::keyClicks(login->passwordEditor()->field(), QString::fromLatin1(kPassword));
    click(login->mainButton());
    HomeNavigator *nav = nullptr;
    EXPECT_EVENTUALLY((nav = qobject_cast<HomeNavigator *>(top())) != nullptr);
    ASSERT_NE(nav, nullptr);
    ASSERT_FALSE(ENV::desktopMode);

    for (const bool dark : {false, true}) {
        SCOPED_TRACE(themeName(dark));
        setTheme(dark);
        const QString theme = QString::fromLatin1(themeName(dark));
        nav = qobject_cast<HomeNavigator *>(top());
        ASSERT_NE(nav, nullptr);
        tap(nav->tabButton(0));
        HomePage *home = nav->homePage();
        EXPECT_EVENTUALLY(!home->isLoading() && !home->blocks().isEmpty());
        for (int view = 0; view < HomePage::kViewCount; ++view) {
            home->tabs()->jumpToPage(view);
            shot(nav->window(), QStringLiteral("pictures_phone_home_view%1_").arg(view) + theme);
        }
        home->tabs()->jumpToPage(0);
        tap(nav->tabButton(3));
        EXPECT_EVENTUALLY(nav->currentPage() == 3);
        auto *report = qobject_cast<HomeReportPage *>(nav->page(3));
        ASSERT_NE(report, nullptr);
        shot(nav->window(), QStringLiteral("pictures_phone_statistics_") + theme);
        if (auto *scroll = report->findChild<QScrollArea *>(); scroll && scroll->widget())
            shot(scroll->widget(), QStringLiteral("pictures_phone_statistics_all_") + theme);
        (void)Routes::inst().to<BillListPage>();
        BillListPage *bills = nullptr;
        EXPECT_EVENTUALLY((bills = qobject_cast<BillListPage *>(top())) != nullptr);
        EXPECT_EVENTUALLY(!bills->findChildren<BillTypeIcon *>().isEmpty());
        shot(bills->window(), QStringLiteral("pictures_phone_bill_centre_") + theme);
        ASSERT_TRUE(Routes::inst().back());
        EXPECT_EVENTUALLY(top() == nav);
        (void)Routes::inst().to<HomeSelectModulePage>(*HomeSelectModulePage::Args::fromVariant({}));
        HomeSelectModulePage *chooser = nullptr;
        EXPECT_EVENTUALLY((chooser = qobject_cast<HomeSelectModulePage *>(top())) != nullptr);
        ASSERT_NE(chooser, nullptr);
        shot(chooser->window(), QStringLiteral("pictures_phone_module_chooser_") + theme);
        ASSERT_TRUE(Routes::inst().back());
        EXPECT_EVENTUALLY(top() == nav);
    }
    setTheme(false);

    // Every report shortcut of the statistics page opens its page.
    auto *report = qobject_cast<HomeReportPage *>(nav->page(3));
    ASSERT_NE(report, nullptr);
    tap(nav->tabButton(3));
    int shortcuts = 0;
    for (auto *tile : report->findChildren<ModuleHorzIcon *>(QStringLiteral("moduleHorzIcon"))) {
        if (!tile->button())
            continue; // a module the list lacks takes no room
        const qint64 id = tile->property("moduleId").toLongLong();
        SCOPED_TRACE(id);
        ++shortcuts;
        const ModuleData *module = Firm::moduleList.find(id);
        ASSERT_NE(module, nullptr);
        // Only the supplier statements have no phone page: the phone's statement list is the
        // customers'.
        EXPECT_EQ(firstRoute(module->pageNames).isEmpty(), id == 205);
        ASSERT_NO_FATAL_FAILURE(opensItsPage(tile->button(), *module));
    }
    EXPECT_EQ(shortcuts, 25) << "all but the distribution report, which the demo's firm lacks";

    // Every module the chooser offers opens its page from its tile.
    tap(nav->tabButton(0));
    (void)Routes::inst().to<HomeSelectModulePage>(*HomeSelectModulePage::Args::fromVariant({}));
    HomeSelectModulePage *chooser = nullptr;
    EXPECT_EVENTUALLY((chooser = qobject_cast<HomeSelectModulePage *>(top())) != nullptr);
    ASSERT_NE(chooser, nullptr);
    QList<ModuleData> offered;
    for (const auto &group : chooser->moduleGroups())
        offered += group.list;
    EXPECT_GT(offered.size(), 50);
    EXPECT_GE(chooser->findChildren<ExModuleButton *>().size(), offered.size()) << "each offered one is drawn";
    ASSERT_TRUE(Routes::inst().back());
    EXPECT_EVENTUALLY(top() == nav);
    QWidget holder;
    holder.setWindowFlags(Qt::Tool);
    for (const ModuleData &module : offered) {
        SCOPED_TRACE(module.id.value_or(0));
        EXPECT_FALSE(firstRoute(module.pageNames).isEmpty());
        EXPECT_FALSE(firstRoute(module.formNames).isEmpty()) << "offered where it opens in both layouts";
        auto *tile = new ModuleIcon({.id = module.id.value_or(0)}, &holder);
        ASSERT_NO_FATAL_FAILURE(opensItsPage(tile->button(), module));
        delete tile;
    }

    // The search's hits of kinds the phone has no page for open the desktop's lists over it.
    const struct
    {
        Json hit;
        const char *form;
    } hits[] = {
        {Json{{"key", "货品分类"}}, "GoodsClassListForm"},
        {Json{{"key", "科目"}, {"code", "640301"}}, "SubjectListForm"},
        {Json{{"key", "机构"}}, "ShopListForm"},
    };
    for (const auto &h : hits) {
        SCOPED_TRACE(h.form);
        (void)HomeSearchPage::goModule(h.hit);
        ListFormBase *form = nullptr;
        EXPECT_EVENTUALLY((form = qobject_cast<ListFormBase *>(top())) != nullptr && form->grid() &&
                          form->gridCtrl().isInit && !form->gridCtrl().isLoading() && !form->gridCtrl().rows().empty());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(topRoute(), QLatin1Char('/') + QString::fromLatin1(h.form));
        EXPECT_EQ(Routes::inst().navigatorKey()->windowCount(), 1);
        shot(form->window(), QStringLiteral("pictures_phone_search_") + QString::fromLatin1(h.form));
        ASSERT_TRUE(Routes::inst().back());
        EXPECT_EVENTUALLY(top() == nav);
    }
    // The demo keeps no help videos, so the help block's thumbnails are not found.
    const QStringList thumbnails = unansweredPaths().filter(QRegularExpression(QStringLiteral("^GET cos/sys/help/")));
    EXPECT_EQ(thumbnails.size(), unansweredPaths().size()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
