#include "forms/home/flow_widget.h"
#include "pages/home/home_select_module_page.h"

#include "model/firm.h"
#include "model/model_fixture.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "util/seam_timer.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/ex_module_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/module/module_icon.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {
// Keeps a picture of what a test shows when ERP_SHOT_DIR names a folder.
void keepShot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
    if (!dir.isEmpty() && w)
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}


ModuleData module(qint64 id, std::optional<qint64> sortId = std::nullopt)
{
    ModuleData m;
    m.id = id;
    m.name = QStringLiteral("模块%1").arg(id);
    m.sourceName = m.name;
    m.power = true;
    m.namedRoutes = true;
    m.icon = QStringLiteral("m%1.png").arg(id);
    m.typeName = id < 200 ? QStringLiteral("货品") : QStringLiteral("进货");
    m.sortId = sortId;
    return m;
}

Json moduleJson(qint64 id, std::optional<qint64> sortId)
{
    Json m{{"id", id},        {"name", QStringLiteral("模块%1").arg(id).toStdString()},
           {"power", true},   {"named_routes", true},
           {"icon", "m.png"}, {"type_name", "货品"}};
    if (sortId)
        m["sort_id"] = *sortId;
    return m;
}

// The module ids of the tiles a widget holds, left to right then top to bottom.
QList<qint64> tileIds(const QWidget *area)
{
    QList<QWidget *> boxes;
    for (QWidget *w : area->findChildren<QWidget *>())
        if (w->objectName().startsWith(QLatin1String("flowTile")))
            boxes.append(w);
    std::stable_sort(boxes.begin(), boxes.end(), [area](QWidget *a, QWidget *b) {
        const QPoint pa = a->mapTo(area, QPoint()), pb = b->mapTo(area, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QList<qint64> ids;
    for (QWidget *w : boxes)
        ids.append(w->objectName().mid(8).toLongLong());
    return ids;
}

} // namespace

// The panel as the home tab's first screen of the navigator in a shown window, the stand-in
// answering the module list, and the manual clock driving its animations.
class FlowWidgetTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        ManualClock::install();
        ENV::desktopMode = true;
        Routes::resetForTest();
        installModules({module(101), module(102), module(111), module(201), module(202, 3), module(203, 1)});
        window = std::make_unique<QWidget>();
        window->resize(1100, 620);
        (new QVBoxLayout(window.get()))->addWidget(Routes::inst().navigatorKey());
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(true);
    }

    void TearDown() override
    {
        server.releaseHeld();
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        window.reset();
        Routes::resetForTest();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ManualClock::uninstall();
        ModelFixture::TearDown();
    }

    static void installModules(const QList<ModuleData> &modules)
    {
        ModuleMap map;
        for (const ModuleData &m : modules)
            map.insert(m.id.value_or(0), m);
        Firm::moduleList = map;
    }

    FlowWidget *showPanel()
    {
        flow = new FlowWidget;
        Routes::inst().removeUntil(flow);
        QApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return flow;
    }

    QWidget *page(int i) const { return flow->pager()->page(i); }

    // Drags page `from` sideways by dx pixels with the mouse, the pointer resting restMs on the
    // clock before it lets go, then lets the page settle.
    void drag(int from, int dx, int restMs)
    {
        QWidget *target = page(from);
        const QPoint start(target->width() / 2, target->height() - 20);
        QTest::mousePress(target, Qt::LeftButton, {}, start);
        ManualClock::advance(10);
        QTest::mouseMove(target, start + QPoint(dx / 2, 0));
        ManualClock::advance(10);
        QTest::mouseMove(target, start + QPoint(dx, 0));
        ManualClock::advance(restMs);
        QTest::mouseRelease(target, Qt::LeftButton, {}, start + QPoint(dx, 0));
        ManualClock::advance(FlowPager::kTurnMs);
        QApplication::processEvents();
    }

    bool customiseShown() const { return flow->customiseButton()->isVisibleTo(flow); }

    // The chooser's button of a module, in the strip of chosen ones or in the groups.
    static ExModuleButton *chooserButton(const HomeSelectModulePage *chooser, qint64 id, bool inStrip)
    {
        const QWidget *strip = chooser->findChild<QWidget *>(QStringLiteral("chosenRow"));
        for (auto *b : chooser->findChildren<ExModuleButton *>(QStringLiteral("module%1").arg(id)))
            if (strip && strip->isAncestorOf(b) == inStrip)
                return b;
        ADD_FAILURE() << "no button of module " << id;
        return nullptr;
    }

    int moduleListRequests() const { return int(server.requestsTo(QStringLiteral("sys/module/list")).size()); }

    std::unique_ptr<QWidget> window;
    FlowWidget *flow = nullptr;
};

struct OftenCase
{
    const char *name;
    QList<std::pair<qint64, std::optional<qint64>>> modules; // id, sort id
    QList<qint64> shown;
};

class FlowOftenTest : public FlowWidgetTest, public ::testing::WithParamInterface<OftenCase>
{
};

// Page 0 lists the modules that have a sort id, lowest first; without any it is empty, and the
// customise button is offered either way. Making the panel asks the server nothing.
TEST_P(FlowOftenTest, PageZeroShowsSortedOftenModules)
{
    QList<ModuleData> modules;
    for (const auto &[id, sortId] : GetParam().modules)
        modules.append(module(id, sortId));
    installModules(modules);
    showPanel();

    EXPECT_EQ(tileIds(page(0)), GetParam().shown);
    EXPECT_TRUE(customiseShown());
    EXPECT_EQ(flow->tabBar()->selectedIndex(), 0);
    EXPECT_EQ(flow->tabBar()->count(), FlowWidget::kPageCount);
    EXPECT_EQ(flow->tabBar()->tab(7)->text(), QStringLiteral("如何开始 ?"));
    EXPECT_TRUE(server.requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlowOftenTest,
    ::testing::Values(OftenCase{"LowestSortIdFirst", {{202, 3}, {101, std::nullopt}, {203, 1}}, {203, 202}},
                      OftenCase{"NoSortIdLeavesPageEmpty", {{202, std::nullopt}, {101, std::nullopt}}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A tab click jumps at once and hides "定制"; dragging back to the first page shows it again.
TEST_F(FlowWidgetTest, TabClickHidesCustomiseAndDraggingBackShowsIt)
{
    showPanel();
    QTest::mouseClick(flow->tabBar()->tab(2), Qt::LeftButton);
    EXPECT_EQ(flow->pager()->currentPage(), 2);
    EXPECT_DOUBLE_EQ(flow->pager()->position(), 2.0);
    EXPECT_FALSE(flow->pager()->isAnimating());
    EXPECT_FALSE(customiseShown());

    drag(2, 80, 0);
    EXPECT_EQ(flow->pager()->currentPage(), 1);
    EXPECT_EQ(flow->tabBar()->selectedIndex(), 1);
    EXPECT_FALSE(customiseShown());
    drag(1, 80, 0);
    EXPECT_DOUBLE_EQ(flow->pager()->position(), 0.0);
    EXPECT_EQ(flow->tabBar()->selectedIndex(), 0);
    EXPECT_TRUE(customiseShown());
}

struct DragCase
{
    const char *name;
    int dx;
    int restMs; // how long the pointer rests before the release: a resting pointer has no speed
    int settled;
};

class FlowDragTest : public FlowWidgetTest, public ::testing::WithParamInterface<DragCase>
{
};

// From page 3: a quick release turns one page in the drag's direction, a slow one settles on
// the nearest page, both within the turn's time and without opening the tile under the pointer.
TEST_P(FlowDragTest, ReleaseSpeedDecidesThePage)
{
    showPanel();
    QTest::mouseClick(flow->tabBar()->tab(3), Qt::LeftButton);
    drag(3, GetParam().dx, GetParam().restMs);
    EXPECT_FALSE(flow->pager()->isAnimating());
    EXPECT_DOUBLE_EQ(flow->pager()->position(), GetParam().settled);
    EXPECT_EQ(flow->tabBar()->selectedIndex(), GetParam().settled);
    EXPECT_EQ(page(GetParam().settled)->x(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlowDragTest,
                         ::testing::Values(DragCase{"QuickRightTurnsBack", 60, 0, 2},
                                           DragCase{"QuickLeftTurnsOn", -60, 0, 4},
                                           DragCase{"SlowShortSettlesBack", -60, 1000, 3},
                                           DragCase{"SlowPastHalfSettlesOn", -700, 1000, 4}),
                         [](const auto &info) { return std::string(info.param.name); });

struct ReloadCase
{
    const char *name;
    Json answer;
    QList<qint64> shown;
    int toasts; // the client tells of a refusal
};

class FlowReloadTest : public FlowWidgetTest, public ::testing::WithParamInterface<ReloadCase>
{
};

// A changed choice of often-used modules reloads the list; a failed reload keeps the list there
// was, so the tiles stay.
TEST_P(FlowReloadTest, OftenChangeReloadsTheList)
{
    showPanel();
    ASSERT_EQ(tileIds(page(0)), (QList<qint64>{203, 202}));
    server.onJson("GET", "sys/module/list", GetParam().answer);
    StateNotify::inst().publish(QStringLiteral("refreshOftenModule"));
    EXPECT_EVENTUALLY(int(seam->toasts.size()) == GetParam().toasts && tileIds(page(0)) == GetParam().shown);
    QApplication::processEvents();
    EXPECT_EQ(moduleListRequests(), 1);
    EXPECT_EQ(tileIds(page(0)), GetParam().shown);
    // The page-1 tile of a module still listed still shows it once its page is turned to.
    QTest::mouseClick(flow->tabBar()->tab(1), Qt::LeftButton);
    auto *tile101 = page(1)->findChild<QWidget *>(QStringLiteral("flowTile101"));
    ASSERT_NE(tile101, nullptr);
    EXPECT_NE(tile101->findChild<ModuleIcon *>()->button(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlowReloadTest,
    ::testing::Values(ReloadCase{"Accepted",
                                 Json{{"retCode", 0}, {"data", Json::array({moduleJson(101, 2), moduleJson(111, 1)})}},
                                 {111, 101},
                                 0},
                      ReloadCase{"Refused", Json{{"retCode", -1}, {"msg", "服务繁忙"}}, {203, 202}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// A redraw of the home page asks the server nothing and keeps the tabs.
TEST_F(FlowWidgetTest, HomeRedrawRequestsNothing)
{
    showPanel();
    StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
    QApplication::processEvents();
    EXPECT_EQ(moduleListRequests(), 0);
    EXPECT_EQ(flow->tabBar()->count(), FlowWidget::kPageCount);
    EXPECT_EQ(tileIds(page(0)), (QList<qint64>{203, 202}));
}

// A trade without module 111 keeps an empty tile-sized box after the last arrow of page 1.
TEST_F(FlowWidgetTest, MissingModuleKeepsItsBox)
{
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed" : "missing");
        QList<ModuleData> modules{module(101)};
        if (listed)
            modules.append(module(111));
        installModules(modules);
        showPanel();
        QTest::mouseClick(flow->tabBar()->tab(1), Qt::LeftButton);
        auto *box = page(1)->findChild<QWidget *>(QStringLiteral("flowTile111"));
        auto *arrow = page(1)->findChild<QWidget *>(QStringLiteral("arrow desktop/6-4"));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(box->size(), QSize(110, 95));
        EXPECT_EQ(box->mapTo(page(1), QPoint()).x(), arrow->mapTo(page(1), QPoint()).x() + arrow->width());
        EXPECT_EQ(box->findChild<ModuleIcon *>()->button() != nullptr, listed);
    }
}

// "定制" opens the chooser over the window with the shown modules; saving sends the new order,
// reloads the list and the panel shows it.
TEST_F(FlowWidgetTest, CustomiseSavesAndReloads)
{
    showPanel();
    server.onJson("POST", "sys/module/often", ok());
    server.onJson("GET", "sys/module/list",
                  Json{{"retCode", 0}, {"data", Json::array({moduleJson(202, 1), moduleJson(101, 2)})}});
    QTest::mouseClick(flow->customiseButton(), Qt::LeftButton);
    HomeSelectModulePage *chooser = nullptr;
    EXPECT_EVENTUALLY((chooser = window->findChild<HomeSelectModulePage *>()) && chooser->isVisible());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->chosenIds(), (QList<qint64>{203, 202}));
    // The chooser's frame shows its parts on the turn after its first show.
    QApplication::processEvents();
    QApplication::processEvents();
    keepShot(window.get(), QStringLiteral("flow-chooser"));

    // Out goes 203 from the strip, in comes 101 from its group.
    QTest::mouseClick(chooserButton(chooser, 203, true), Qt::LeftButton);
    ManualClock::advance(HomeSelectModulePage::kRemoveDelayMs);
    EXPECT_EQ(chooser->chosenIds(), (QList<qint64>{202}));
    QApplication::processEvents();
    // The module joins when its flight to the strip has ended.
    QTest::mouseClick(chooserButton(chooser, 101, false), Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(chooser->chosenIds(), (QList<qint64>{202, 101}));
    QApplication::processEvents();
    EXPECT_EQ(chooserButton(chooser, 101, true) != nullptr, true);

    const auto buttons = chooser->appBar()->findChildren<QAbstractButton *>();
    ASSERT_EQ(buttons.size(), 1);
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(tileIds(page(0)), (QList<qint64>{202, 101}));
    ASSERT_EQ(server.requestsTo(QStringLiteral("sys/module/often")).size(), 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("sys/module/often")).first().bodyJson(),
              (Json{{"module_id_list", Json::array({202, 101})}}));
    EXPECT_EVENTUALLY_EQ(Routes::inst().navigatorKey()->depth(), 1);
}

// The chooser holds at most 15 modules: one more gives the tips and changes nothing.
TEST_F(FlowWidgetTest, ChooserRefusesASixteenthModule)
{
    QList<ModuleData> modules;
    for (qint64 id = 101; id <= 116; ++id)
        modules.append(module(id, id <= 115 ? std::optional<qint64>(id) : std::nullopt));
    installModules(modules);
    showPanel();
    QTest::mouseClick(flow->customiseButton(), Qt::LeftButton);
    HomeSelectModulePage *chooser = nullptr;
    EXPECT_EVENTUALLY((chooser = window->findChild<HomeSelectModulePage *>()) && chooser->isVisible());
    ASSERT_NE(chooser, nullptr);
    ExModuleButton *b = chooserButton(chooser, 116, false);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EVENTUALLY_EQ(seam->tips.size(), 1);
    EXPECT_EQ(chooser->chosenIds().size(), 15);
}

// The start guide's longer explanations take a line height of one and a half times their size;
// headings, short texts and the other marked texts keep the font's own.
TEST_F(FlowWidgetTest, TheGuidesTallTextsTakeALineHeightOfOneAndAHalf)
{
    showPanel();
    QTest::mouseClick(flow->tabBar()->tab(7), Qt::LeftButton);
    QApplication::processEvents();
    QStringList tall;
    for (const char *key : {"第一步：规划你的货品-2-1", "第一步：规划你的货品-2-2", "第一步：规划你的货品-2-3",
                            "第一步：规划你的货品-2-4", "第一步：规划你的货品-3", "第二步：规划你的往来单位-1-1",
                            "第三步：规划你的资金财务数据-2", "第三步：规划你的资金财务数据-3"})
        tall << tt(QString::fromUtf8(key));
    int found = 0;
    const QList<SuperRichText *> texts = page(7)->findChildren<SuperRichText *>(QStringLiteral("guideText"));
    ASSERT_FALSE(texts.isEmpty());
    for (const SuperRichText *t : texts) {
        SCOPED_TRACE(t->text().toStdString());
        const bool isTall = tall.contains(t->text());
        found += isTall ? 1 : 0;
        EXPECT_EQ(t->lineHeight(), isTall ? std::optional<qreal>(1.5) : std::nullopt);
        if (isTall) {
            // 12 px text: every line 18 px high, however many lines the width makes.
            EXPECT_EQ(t->heightForWidth(t->width()) % 18, 0);
            EXPECT_GE(t->height(), t->heightForWidth(t->width()));
        }
    }
    EXPECT_EQ(found, tall.size());
    window->grab().save(artefactPath(QStringLiteral("flow-guide-tall-texts.png")));
}

// Pictures of the first, the goods and the guide pages, to look at. A page filled as it is turned
// to lays out its texts at their full height.
TEST_F(FlowWidgetTest, GrabPages)
{
    installModules({module(101), module(102), module(103), module(105), module(106), module(107), module(108),
                    module(109), module(110), module(111, 1), module(401, 2), module(302, 3)});
    showPanel();
    for (const int i : {0, 1, 2, 3, 4, 5, 6, 7}) {
        QTest::mouseClick(flow->tabBar()->tab(i), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(page(i)->x(), 0);
        const QList<QWidget *> texts = page(i)->findChildren<QWidget *>(QStringLiteral("guideText"));
        EXPECT_EQ(texts.isEmpty(), i != 7);
        for (const QWidget *t : texts) {
            SCOPED_TRACE(t->objectName().toStdString());
            EXPECT_GE(t->height(), t->hasHeightForWidth() ? t->heightForWidth(t->width()) : t->sizeHint().height());
        }
        keepShot(window.get(), QStringLiteral("flow-page-%1").arg(i));
    }
}
