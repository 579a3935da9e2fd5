#include "forms/home/left_menu_widget.h"

#include "forms/bill/bill_form_fixture.h"
#include "forms/bill/bill_list_form.h"
#include "pages/home/about_page.h"
#include "util/seam_timer.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <functional>

namespace {

// The groups' places in the strip.
enum Group
{
    kGoods = 0,
    kPurchase = 1,
    kSales = 2,
    kReports = 5,
    kShop = 6,
    kBills = 7,
    kSystem = 8,
};

ModuleData module(qint64 id, const QString &name, const QString &forms = QStringLiteral("MenuTabForm"),
                  bool power = true)
{
    ModuleData m;
    m.id = id;
    m.name = name;
    m.formNames = forms;
    m.power = power;
    return m;
}

void putModule(ModuleData m)
{
    Firm::moduleList.insert(*m.id, std::move(m));
}

// A form of the route table for the tests; keeps the arguments it was built with.
class MenuTestForm : public QLabel
{
public:
    MenuTestForm(const QString &route, QVariant arguments) : QLabel(route), arguments(std::move(arguments))
    {
        setObjectName(route);
        setMinimumSize(300, 200);
    }
    QVariant arguments;
};

} // namespace

// The strip beside the work area of a shown main window, over the stand-in server, with the test
// clock installed and a module list that has a bit of every kind of entry.
class LeftMenuWidgetTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        ManualClock::install();
        Firm::moduleList = ModuleMap();
        putModule(module(101, QStringLiteral("货品资料")));
        for (const auto &[id, name] : {std::pair{102, "品牌"}, {103, "单位"}, {107, "属性"}})
            putModule(module(id, QString::fromUtf8(name)));
        putModule(module(201, QStringLiteral("进货单")));
        ModuleData often = module(211, QStringLiteral("进货退货"));
        often.sortId = 3;
        putModule(often);
        putModule(module(202, QStringLiteral("进货订单"), QString()));
        ModuleData sale = module(304, QStringLiteral("销售退货"));
        sale.formArguments = Json{{"typeId", 5}};
        putModule(sale);
        putModule(module(303, QStringLiteral("销售单"), QStringLiteral("MenuTabForm"), false));
        ModuleData shop = module(703, QStringLiteral("商城装修"), QStringLiteral("MenuWindowForm"));
        shop.formArguments = Json{{"page", "decorate"}};
        putModule(shop);
        putModule(module(705, QStringLiteral("商城公告"), QStringLiteral("MissingWindowForm")));
        putModule(module(706, QStringLiteral("商城订单")));
        putModule(module(900, QStringLiteral("单据中心"), QStringLiteral("BillListForm")));
        Firm::config->colorTypeName = QStringLiteral("花色");
        Firm::config->sizeTypeName = QStringLiteral("规格");
        server.onJson("GET", "bill/list", ok(Json::array()));
        server.onJson("GET", "bill/list/sum", ok(Json{{"count", 0}}));

        for (const char *name : {"MenuTabForm", "MenuWindowForm", "FeedBackPage"}) {
            const QString route = QString::fromLatin1(name);
            Routes::routesList.insert(QLatin1Char('/') + route, [this, route](QWidget *, const QVariant &arguments) {
                auto *form = new MenuTestForm(route, arguments);
                built << form;
                return form;
            });
        }

        placeWorkAreaInNavigator();
        // As in the main window, the strip stands left of the work area.
        QWidget *navigator = Routes::inst().navigatorKey();
        m_window->layout()->removeWidget(navigator);
        m_row = new QWidget;
        auto *row = new QHBoxLayout(m_row);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        menu = new LeftMenuWidget;
        row->addWidget(menu);
        row->addWidget(navigator, 1);
        m_window->layout()->addWidget(m_row);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The navigator goes back to where the fixture put it, so that it is taken down as usual.
        QWidget *navigator = Routes::inst().navigatorKey();
        m_row->layout()->removeWidget(navigator);
        m_window->layout()->addWidget(navigator);
        delete m_row;
        for (const char *name : {"MenuTabForm", "MenuWindowForm", "FeedBackPage"})
            Routes::routesList.remove(QLatin1Char('/') + QString::fromLatin1(name));
        ManualClock::uninstall();
        BillFormFixture::TearDown();
    }

    ExIconButton *group(int g) const { return menu->groupButtons().at(g); }

    static void hover(QWidget *w)
    {
        QTest::mouseMove(w, w->rect().center());
        QApplication::processEvents();
    }

    static void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }

    static void longPress(QWidget *w)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
        ManualClock::advance(ExIconButton::kLongPressMs);
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }

    // Clicks the group's button and answers the pop-out it shows.
    QWidget *openGroup(int g)
    {
        click(group(g));
        QWidget *panel = menu->shownPanel();
        EXPECT_NE(panel, nullptr) << "group " << g << " shows no pop-out";
        return panel;
    }

    // The entries of one column of a pop-out, by their names, top to bottom.
    static QStringList column(const QWidget *panel, int index)
    {
        const auto columns = panel->findChildren<QWidget *>(QStringLiteral("menuColumn"));
        if (index >= columns.size())
            return {};
        QStringList out;
        for (const auto *entry : columns[index]->findChildren<ExIconButton *>())
            out << entry->objectName();
        return out;
    }

    static ExIconButton *entry(const QWidget *panel, const QString &name)
    {
        auto *found = panel ? panel->findChild<ExIconButton *>(name) : nullptr;
        EXPECT_NE(found, nullptr) << "no entry " << name.toStdString();
        return found;
    }

    static QString titleOf(const ExIconButton *entry)
    {
        const auto *label = qobject_cast<const QLabel *>(entry->textWidget());
        return label ? label->text() : QString();
    }

    QStringList toastTexts() const
    {
        QStringList out;
        for (const auto &t : seam->toasts)
            out << t.message;
        return out;
    }

    QStringList tabTitles() const
    {
        QStringList out;
        for (const FormTab &tab : tabs().tabs())
            out << tab.title;
        return out;
    }

    // Where the shown pop-out's card stands, in global coordinates.
    QRect panelRect() const
    {
        QWidget *card = menu->shownPanel() ? menu->shownPanel()->parentWidget() : nullptr;
        return card ? QRect(card->mapToGlobal(QPoint()), card->size()) : QRect();
    }

    static int rightEdge(const QWidget *w) { return w->mapToGlobal(QPoint(w->width(), 0)).x(); }

    LeftMenuWidget *menu = nullptr;
    QList<QPointer<MenuTestForm>> built;
    QWidget *m_row = nullptr;
};

// The table fixes which modules stand where; what the module list lacks closes up, and the
// configuration decides about the colour and size modules.
TEST_F(LeftMenuWidgetTest, ColumnsFollowTheModuleListAndSettings)
{
    struct Case
    {
        const char *name;
        std::function<void()> setUp;
        int group;
        int column;
        QStringList entries;
    };
    const auto withColourAndSize = [](bool colourOpen, bool sizeOpen) {
        return [=] {
            putModule(module(105, QStringLiteral("颜色")));
            putModule(module(106, QStringLiteral("尺码")));
            Firm::config->colorTypeOpen = colourOpen;
            Firm::config->sizeTypeOpen = sizeOpen;
        };
    };
    const QStringList plainGoods{"module_102", "module_103", "module_107"};
    const Case cases[] = {
        {"no colour or size modules", [] {}, kGoods, 1, plainGoods},
        {"colour and size closed", withColourAndSize(false, false), kGoods, 1, plainGoods},
        {"colour open, size closed",
         withColourAndSize(true, false),
         kGoods,
         1,
         {"module_102", "module_103", "module_105", "module_107"}},
        // The reports' purchase column has none of its modules here, so the sales column comes first.
        {"report column repeats 313",
         [] { putModule(module(313, QStringLiteral("销售排行"))); },
         kReports,
         0,
         {"module_313", "module_313"}},
        {"no shop module 701", [] {}, kShop, 1, {"module_706"}},
        {"shop module 701",
         [] { putModule(module(701, QStringLiteral("商城"))); },
         kShop,
         1,
         {"module_706", "shareMall"}},
        {"bill types, 16 before 15",
         [] {},
         kBills,
         2,
         {"bill_13", "bill_14", "bill_16", "bill_15", "bill_17", "bill_18"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        QWidget *panel = openGroup(c.group);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(column(panel, c.column), c.entries);
        QTest::mouseMove(menu->foot(), menu->foot()->rect().center());
    }
    // A column none of whose modules the firm has is left out with its divider; one module is
    // enough to show it.
    const auto columnCount = [](const QWidget *panel) {
        return panel->findChildren<QWidget *>(QStringLiteral("menuColumn")).size();
    };
    QWidget *goodsWithout111 = openGroup(kGoods);
    ASSERT_NE(goodsWithout111, nullptr);
    EXPECT_EQ(columnCount(goodsWithout111), 2);
    QTest::mouseMove(menu->foot(), menu->foot()->rect().center());
    putModule(module(111, QStringLiteral("商品库存分布")));
    QWidget *goodsWith111 = openGroup(kGoods);
    ASSERT_NE(goodsWith111, nullptr);
    EXPECT_EQ(columnCount(goodsWith111), 3);
    EXPECT_EQ(column(goodsWith111, 2), QStringList{"module_111"});
    QTest::mouseMove(menu->foot(), menu->foot()->rect().center());
    // An open colour module is titled with the system's name for colours.
    QWidget *goods = openGroup(kGoods);
    EXPECT_EQ(titleOf(entry(goods, QStringLiteral("module_105"))), QStringLiteral("花色"));
    // A bill type without settings stands with an empty title.
    QWidget *bills = openGroup(kBills);
    EXPECT_EQ(titleOf(entry(bills, QStringLiteral("bill_16"))), QString());
    EXPECT_EQ(titleOf(entry(bills, QStringLiteral("bill_15"))), QStringLiteral("单据15"));
}

// A module the user may not use stands grey before the next one and ignores clicks and long
// presses; the next one opens in a tab with its arguments, and the pop-out closes.
TEST_F(LeftMenuWidgetTest, ModuleWithoutRightIsGreyAndInert)
{
    QWidget *panel = openGroup(kSales);
    ASSERT_EQ(column(panel, 0).mid(0, 2), QStringList({"module_303", "module_304"}));
    ExIconButton *refused = entry(panel, QStringLiteral("module_303"));
    const auto *label = qobject_cast<QLabel *>(refused->textWidget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFA5A5A5));

    click(refused);
    longPress(refused);
    EXPECT_TRUE(built.isEmpty());
    EXPECT_TRUE(seam->confirms.isEmpty());
    EXPECT_EQ(menu->shownPanel(), panel);

    click(entry(panel, QStringLiteral("module_304")));
    ASSERT_EQ(built.size(), 1);
    EXPECT_EQ(built[0]->arguments.toMap().value(QStringLiteral("typeId")).toInt(), 5);
    EXPECT_EQ(tabTitles().last(), QStringLiteral("销售退货"));
    EXPECT_EQ(menu->shownPanel(), nullptr);
}

// A module without a desktop form tells the user and leaves the pop-out open; a floating one whose
// form the route table lacks tells the same and closes it; one the table has floats over the
// main window with the module's arguments.
TEST_F(LeftMenuWidgetTest, EntriesWithoutFormsSayNotOpenYet)
{
    struct Case
    {
        int group;
        const char *entry;
        bool popOutStays;
        int windows;
    };
    for (const Case &c : {Case{kPurchase, "module_202", true, 0}, Case{kShop, "module_705", false, 0},
                          Case{kShop, "module_703", false, 1}}) {
        SCOPED_TRACE(c.entry);
        seam->toasts.clear();
        QWidget *panel = openGroup(c.group);
        click(entry(panel, QString::fromLatin1(c.entry)));
        EXPECT_EQ(toastTexts(), c.windows ? QStringList() : QStringList({QStringLiteral("功能暂未开放")}));
        EXPECT_EQ(menu->shownPanel() != nullptr, c.popOutStays);
        EXPECT_EVENTUALLY_EQ(Routes::inst().navigatorKey()->windowCount(), c.windows);
    }
    ASSERT_EQ(built.size(), 1);
    EXPECT_EQ(built[0]->objectName(), QStringLiteral("MenuWindowForm"));
    EXPECT_EQ(built[0]->arguments.toMap().value(QStringLiteral("page")).toString(), QStringLiteral("decorate"));
    EXPECT_TRUE(tabTitles().isEmpty()) << "a floating form opens no tab";
}

// Each click on a bill list entry adds a further bill list tab, filtered to the entry's type.
TEST_F(LeftMenuWidgetTest, BillEntriesAddABillListTabEachClick)
{
    for (const char *name : {"bill_all", "bill_all", "bill_16"}) {
        SCOPED_TRACE(name);
        click(entry(openGroup(kBills), QString::fromLatin1(name)));
        EXPECT_EQ(menu->shownPanel(), nullptr);
    }
    ASSERT_EQ(tabTitles(), QStringList({"单据中心", "单据中心", "单据中心"}));
    QList<QList<qint64>> filters;
    for (const FormTab &tab : tabs().tabs()) {
        auto *list = qobject_cast<BillListForm *>(tab.content);
        ASSERT_NE(list, nullptr);
        filters << list->args().typeIdList;
    }
    EXPECT_EQ(filters, (QList<QList<qint64>>{{}, {}, {16}}));
}

// A confirmed long press on a module not yet among the often-used ones adds it and tells the home
// page, also when the server refuses; one already among them asks nothing.
TEST_F(LeftMenuWidgetTest, LongPressAddsToOftenModules)
{
    struct Case
    {
        const char *name;
        const char *entry;
        Json answer;
        bool asks;
    };
    QObject listener;
    int published = 0;
    StateNotify::inst().listen(QStringLiteral("refreshOftenModule"), &listener, [&](const QVariant &) { ++published; });
    const Case cases[] = {
        {"accepted", "module_201", ok(Json()), true},
        {"refused", "module_201", Json{{"retCode", -1}, {"msg", "不行"}}, true},
        {"already often", "module_211", ok(Json()), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.onJson("POST", "sys/module/to_often", c.answer);
        seam->confirms.clear();
        published = 0;
        if (c.asks)
            seam->answerConfirm(true);
        longPress(entry(openGroup(kPurchase), QString::fromLatin1(c.entry)));
        if (!c.asks) {
            QApplication::processEvents();
            EXPECT_TRUE(seam->confirms.isEmpty());
            EXPECT_TRUE(server.requestsTo("sys/module/to_often").isEmpty());
            EXPECT_EQ(published, 0);
            continue;
        }
        EXPECT_EQ(seam->confirms, QStringList({QStringLiteral("确认将进货单添加到首页常用模块？")}));
        EXPECT_EVENTUALLY_EQ(published, 1);
        const auto sent = server.requestsTo("sys/module/to_often");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].bodyJson(), (Json{{"module_id", 201}, {"often", true}}));
        EXPECT_TRUE(built.isEmpty()) << "a long press opens nothing";
    }
    StateNotify::inst().cancel(QStringLiteral("refreshOftenModule"), &listener);
}

// Pointing at a group shows its pop-out 2 px right of its button, at the button's top, a click
// 5 px; pointing at the next group replaces it, and the foot and the collapse button close it. A
// pop-out that would pass the window's bottom opens upward from the button's top.
TEST_F(LeftMenuWidgetTest, PopOutsFollowThePointer)
{
    hover(group(kPurchase));
    QPointer<QWidget> purchase = menu->shownPanel();
    ASSERT_NE(purchase, nullptr);
    ASSERT_NE(purchase->findChild<ExIconButton *>(QStringLiteral("module_202")), nullptr);
    const QPoint purchaseTop = group(kPurchase)->mapToGlobal(QPoint());
    EXPECT_EQ(panelRect().topLeft(), QPoint(rightEdge(group(kPurchase)) + 2, purchaseTop.y()));

    hover(group(kSales));
    ASSERT_NE(menu->shownPanel(), nullptr);
    EXPECT_NE(menu->shownPanel()->findChild<ExIconButton *>(QStringLiteral("module_303")), nullptr);
    EXPECT_EVENTUALLY(purchase.isNull());
    EXPECT_EQ(panelRect().top(), group(kSales)->mapToGlobal(QPoint()).y());

    for (QWidget *closer : {menu->foot(), static_cast<QWidget *>(menu->collapseButton())}) {
        SCOPED_TRACE(closer->objectName().toStdString());
        hover(group(kSales));
        ASSERT_NE(menu->shownPanel(), nullptr);
        hover(closer);
        EXPECT_EQ(menu->shownPanel(), nullptr);
    }

    openGroup(kSales);
    EXPECT_EQ(panelRect().left(), rightEdge(group(kSales)) + 5);
    shot(m_window.get(), QStringLiteral("left_menu_popout"));
    shot(menu, QStringLiteral("left_menu_strip"));

    // Leaving the pop-out for the work area closes it.
    hover(group(kSales));
    QWidget *panel = menu->shownPanel();
    ASSERT_NE(panel, nullptr);
    hover(panel);
    ASSERT_EQ(menu->shownPanel(), panel);
    QWidget *workArea = Routes::inst().navigatorKey();
    QTest::mouseMove(workArea, QPoint(workArea->width() - 5, workArea->height() - 5));
    QApplication::processEvents();
    EXPECT_EQ(menu->shownPanel(), nullptr);

    m_window->resize(m_window->width(), group(kSystem)->mapTo(m_window.get(), QPoint()).y() + 150);
    QApplication::processEvents();
    openGroup(kSystem);
    EXPECT_EQ(panelRect().bottom() + 1, group(kSystem)->mapToGlobal(QPoint()).y());
    EXPECT_EQ(panelRect().left(), rightEdge(group(kSystem)) + 5);
}

// Collapsed, the strip shows icons only and is narrower, and the pop-outs open at its new edge;
// the collapse icon turns over the animation's time and back.
TEST_F(LeftMenuWidgetTest, CollapsedStripOpensPopOutsAtItsEdge)
{
    const int expandedWidth = menu->width();
    EXPECT_NE(group(kPurchase)->textWidget(), nullptr);
    click(menu->collapseButton());
    EXPECT_FALSE(menu->menuExpanded());
    EXPECT_EVENTUALLY(menu->width() < expandedWidth);
    EXPECT_EQ(group(kPurchase)->textWidget(), nullptr);
    EXPECT_EQ(menu->collapseProgress(), 0.0);
    ManualClock::advance(LeftMenuWidget::kCollapseMs / 2);
    EXPECT_GT(menu->collapseProgress(), 0.0);
    EXPECT_LT(menu->collapseProgress(), 1.0);
    ManualClock::advance(LeftMenuWidget::kCollapseMs / 2);
    EXPECT_EQ(menu->collapseProgress(), 1.0);

    hover(group(kPurchase));
    ASSERT_NE(menu->shownPanel(), nullptr);
    EXPECT_EQ(panelRect().left(), menu->mapToGlobal(QPoint(menu->width(), 0)).x() + 2);
    shot(m_window.get(), QStringLiteral("left_menu_collapsed"));

    click(menu->collapseButton());
    EXPECT_TRUE(menu->menuExpanded());
    EXPECT_EVENTUALLY_EQ(menu->width(), expandedWidth);
    ManualClock::advance(LeftMenuWidget::kCollapseMs);
    EXPECT_EQ(menu->collapseProgress(), 0.0);
}

// The foot's logo and "关于我们" open the about page, "意见反馈" the feedback page, each floating
// over the main window; the foot shows the version.
TEST_F(LeftMenuWidgetTest, FixedEntriesOpenFloatingPages)
{
    EXPECT_EQ(menu->foot()->findChild<QLabel *>(QStringLiteral("versionText"))->text(),
              QStringLiteral("v ") + ENV::packageInfo.version);
    struct Case
    {
        const char *name;
        std::function<QWidget *()> target;
        const char *screen;
    };
    const Case cases[] = {
        {"logo", [this] { return menu->foot()->findChild<QWidget *>(QStringLiteral("logoButton")); }, "aboutPage"},
        {"about us", [this] { return entry(openGroup(kSystem), QStringLiteral("aboutUs")); }, "aboutPage"},
        {"feedback", [this] { return entry(openGroup(kSystem), QStringLiteral("feedBack")); }, "FeedBackPage"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *target = c.target();
        ASSERT_NE(target, nullptr);
        click(target);
        EXPECT_EQ(menu->shownPanel(), nullptr);
        RouteNavigator *navigator = Routes::inst().navigatorKey();
        EXPECT_EVENTUALLY_EQ(navigator->windowCount(), 1);
        ASSERT_NE(navigator->top(), nullptr);
        EXPECT_EQ(navigator->top()->objectName(), QString::fromLatin1(c.screen));
        shot(m_window.get(), QStringLiteral("left_menu_%1").arg(QString::fromLatin1(c.screen)));
        ASSERT_TRUE(Routes::inst().back());
        EXPECT_EVENTUALLY_EQ(navigator->windowCount(), 0);
    }
}
