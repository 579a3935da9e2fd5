/*
 * Checks the module tiles, row tiles, video buttons, title bar and bill type icons against a fixed
 * set of modules, help videos and bill settings. SetUp fills the global tables and routes
 * openings, file opening and one server reply into recorders. A test then builds a widget, taps or
 * holds it with mouse events and compares what was recorded. Dialogs are looked up under the root
 * window, stacked pages through nav. Most of this state is global, so TearDown puts it back in an
 * order that keeps windows alive until their dialogs are closed.
 */
#include "widgets/module/bill_type_icon.h"
#include "widgets/module/module_icon.h"
#include "widgets/module/module_title_bar.h"

#include "model/firm.h"
#include "network/http_fixture.h"
#include "platform/file_opener.h"
#include "util/env.h"
#include "util/qstring_print.h"
#include "util/state_notify.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/ex_module_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/route/routes.h"
#include "widgets/text/size_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Remembers the addresses it was asked to open.
class RecordingOpener final : public FileOpener
{
public:
    bool open(const QUrl &url) override
    {
        // Keeps the address as text and reports success, so no browser starts and a test can
        // compare plain strings.
        opened << url.toString();
        return true;
    }
    QStringList opened;
};

// Sets just the fields shared by the test modules. Icons, screens, arguments and sortId keep their
// defaults until the caller fills them in.
ModuleData module(qint64 id, const char *name, bool power)
{
    ModuleData m;
    m.id = id;
    m.name = QString::fromUtf8(name);
    m.power = power;
    m.namedRoutes = true;
    return m;
}

// The title is derived from the id: help(8, ...) is titled 视频8, which the help page test compares
// with. An empty exId marks a video that is not tied to one bill type.
HelpDataItems help(qint64 id, qint64 modId, std::optional<qint64> exId, const char *video)
{
    HelpDataItems item;
    item.id = id;
    item.modId = modId;
    item.exId = exId;
    item.video = QString::fromUtf8(video);
    item.title = QStringLiteral("视频") + QString::number(id);
    return item;
}

HelpData group(QList<HelpDataItems> items)
{
    HelpData g;
    g.items = std::move(items);
    g.typeName = QStringLiteral("帮助");
    return g;
}

// The module widgets over a shown window with the login state's modules, help videos and bill
// settings, a route table that records what it was asked to open, module pictures made by the
// test and the stand-in answering the often-used module changes.
class ModuleWidgets : public HttpFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the reply registered further down needs its server.
        HttpFixture::SetUp();
        ASSERT_TRUE(m_assets.isValid());
        makeAssets();
        m_root = std::make_unique<QWidget>();
        m_root->resize(900, 600);
        m_root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_root.get()));
        // Dialogs open under this window, which is why shownInRoot() searches its children.
        DialogEnv::setRoot(m_root.get());
        // The layout is kept in two places, DialogEnv and ENV. Both start as desktop here, and a
        // test that needs the phone layout for dialogs as well has to change both.
        DialogEnv::setDesktopMode(true);
        ENV::desktopMode = true;
        // Reset before the table is filled and the navigator is shown, so that both start from
        // fresh route state.
        Routes::resetForTest();
        for (const char *route : {"GoodsForm", "GoodsPage", "FloatForm", "HelpVideoPage"}) {
            const QString name = QString::fromUtf8(route);
            // Each builder appends to three lists at once, so the same index in opened,
            // openedArguments and contexts describes one opening. The name is captured by value
            // because it has to outlive the loop. Keys carry a leading slash, while the recorded
            // name does not.
            Routes::routesList.insert("/" + name, [this, name](QWidget *context, const QVariant &arguments) {
                opened << name;
                openedArguments << arguments;
                contexts << context;
                return new QLabel(name);
            });
        }
        showNavigator();
        installModules();
        FileOpener::setForTest(&opener);
        server.onJson("POST", "sys/module/to_often", ok());
        // Tests wait on this counter to learn that the often-used modules were announced as
        // changed.
        StateNotify::inst().listen(QStringLiteral("refreshOftenModule"), &m_listener,
                                   [this](const QVariant &) { ++oftenRefreshed; });
    }

    void TearDown() override
    {
        // Cancelled first, so that nothing done during the rest of the teardown can count through
        // a fixture that is going away.
        StateNotify::inst().cancel(QStringLiteral("refreshOftenModule"), &m_listener);
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        // Lets events left by the closed dialogs run while the root window still exists.
        QApplication::processEvents();
        ToastHost::dismissAll();
        FileOpener::setForTest(nullptr);
        // The builders capture this fixture, so they must not stay in the global table after it is
        // gone.
        Routes::routesList.clear();
        Routes::resetForTest();
        ENV::desktopMode = true;
        DialogEnv::setDesktopMode(true);
        // Has to come before the window is destroyed, or DialogEnv would be left holding a pointer
        // to a deleted widget.
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        Firm::moduleList = ModuleMap();
        Firm::helpList.clear();
        Firm::billConfigList.clear();
        // The temporary folder is removed together with the fixture, so lookups must stop going
        // there.
        Utils::setAssetRootForTest(QString());
        HttpFixture::TearDown();
    }

    // Pictures of the modules in a folder of the test's own; the fonts and tables are the
    // program's.
    void makeAssets()
    {
        // The icon font is registered once per run, from the program's own assets.
        IconFont::font(10);
        // Both folders are resolved while lookups still use the program's assets. After the switch
        // at the end of this method the same calls would lead into the temporary folder. The file
        // names serve only to find the folder around them.
        const QString fonts = QFileInfo(Utils::assetFilePath("assets/fonts/MaterialIcons.ttf")).absolutePath();
        const QString json = QFileInfo(Utils::assetFilePath("assets/json/zh_CN.json")).absolutePath();
        QDir dir(m_assets.path());
        // Links instead of copies keep fonts and tables reachable under the new root, while
        // images/home holds nothing but the pictures made below. That makes a missing picture a
        // case the tests can rely on.
        ASSERT_TRUE(QFile::link(fonts, dir.filePath("fonts")));
        ASSERT_TRUE(QFile::link(json, dir.filePath("json")));
        ASSERT_TRUE(dir.mkpath("images/home"));
        const auto picture = [&](const char *name, QColor color, QSize size) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(color);
            ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("images/home/") + name), "PNG"));
        };
        picture("goods.png", QColor(0x2E, 0x7D, 0x32), {64, 64});
        // The one picture that is not square. At a width of 19 its height is 19 × 32 / 64 = 9.5,
        // which the bill type icon test expects as 10.
        picture("goods_new.png", QColor(0x1E, 0x88, 0xE5), {64, 32});
        picture("bank.png", QColor(0xF5, 0x7C, 0x00), {64, 64});
        // Two tiles of the program's picture table, as the build draws them: the sales bill's.
        picture("xsd.png", QColor(0xFF, 0x71, 0x9F), {96, 96});
        picture("xsd_dark.png", QColor(0x99, 0x44, 0x60), {96, 96});
        Utils::setAssetRootForTest(m_assets.path());
    }

    // Each module stands for a case. Module 1 has forms, pages and both icons; 2 has a page and is
    // the one with a sortId; 3 and 5 lack the right; 4 names a picture that does not exist.
    // Changing a field here can change the outcome of several tests.
    static void installModules()
    {
        ModuleMap map;
        ModuleData goods = module(1, "商品", true);
        goods.icon = QStringLiteral("goods.png");
        goods.newIcon = QStringLiteral("goods_new.png");
        // Two screens in one comma-separated string. The desktop test expects the first,
        // GoodsForm; GoodsListForm has no builder in the route table.
        goods.formNames = QStringLiteral("GoodsForm,GoodsListForm");
        goods.pageNames = QStringLiteral("GoodsPage");
        goods.formArguments = Json{{"typeId", 4}, {"name", "x"}};
        goods.arguments = Json{{"kind", 1}};
        goods.tips = QStringLiteral("有说明");
        map.insert(1, goods);
        ModuleData stock = module(2, "库存", true);
        stock.pageNames = QStringLiteral("StockPage");
        stock.sortId = 3;
        map.insert(2, stock);
        ModuleData report = module(3, "报表", false);
        report.formNames = QStringLiteral("ReportForm");
        map.insert(3, report);
        ModuleData bank = module(4, "银行", true);
        // makeAssets() writes no such file, so the lookup has to move on to newIcon, bank.png.
        bank.icon = QStringLiteral("missing.png");
        bank.newIcon = QStringLiteral("bank.png");
        bank.formNames = QStringLiteral("FloatForm");
        bank.formArguments = Json{{"typeId", 12}};
        map.insert(4, bank);
        ModuleData locked = module(5, "锁定", false);
        locked.formNames = QStringLiteral("LockedForm");
        map.insert(5, locked);
        Firm::moduleList = map;

        // The order of the groups matters. Module 1 has videos 7 and 8 in the second group and 9
        // in the third. A search for module 1 stays in the second group, so bill type 4 finds
        // video 8, while bill type 5, present only in the third, finds nothing.
        Firm::helpList = {group({help(1, 9, std::nullopt, "v/other.mp4")}),
                          group({help(7, 1, 2, "v/b2.mp4"), help(8, 1, 4, "v/b4.mp4")}),
                          group({help(9, 1, 5, "v/b5.mp4")})};

        Firm::billConfigList.clear();
        // Bill type 2 points at module 77, which is not in the module list, to give a setting
        // whose module cannot be found. Both tuples must have the same type for the braced list to
        // work; the names decay to const char pointers, so their different lengths do no harm.
        for (const auto &[type, modId, name] :
             {std::tuple{qint64(1), qint64(1), "采购单"}, std::tuple{qint64(2), qint64(77), "采购退货单"}}) {
            BillConfigData c;
            c.typeId = type;
            c.modId = modId;
            c.typeName = QString::fromUtf8(name);
            Firm::billConfigList.insert(type, c);
        }
    }

    // Leaves a single home page, so nav->depth() starts at 1 and one opened page makes it 2. A
    // test that switches the layout calls this again to start from that state.
    void showNavigator()
    {
        nav = Routes::inst().navigatorKey();
        nav->resize(300, 200);
        nav->show();
        Routes::inst().removeUntil(new QLabel("home"));
    }

    // A closed dialog can still be among the children until it is deleted, so its route is checked
    // too. Without that check a dialog just answered could be found again. The first open match
    // wins, and nullptr means there is none.
    template <class T> T *shownInRoot(const QString &name) const
    {
        for (T *w : m_root->findChildren<T *>(name)) {
            const DialogRoute *route = DialogRoute::of(w);
            if (route && !route->isClosed())
                return w;
        }
        return nullptr;
    }

    // The text of the tips dialog open now, which is then closed; empty when none is open.
    QString takeTips()
    {
        // Gives a dialog that is opened through the event loop the chance to appear before the
        // search.
        QApplication::processEvents();
        auto *content = shownInRoot<QLabel>("tipsContent");
        if (!content)
            return QString();
        // Copied before the click, because closing the dialog may delete the label.
        const QString text = content->text();
        QTest::mouseClick(shownInRoot<QWidget>("tipsButton"), Qt::LeftButton);
        QApplication::processEvents();
        return text;
    }

    ConfirmDialog *confirmShown() const { return shownInRoot<ConfirmDialog>("confirmDialog"); }
    QString confirmText() const
    {
        auto *message = shownInRoot<SuperRichText>("confirmMessage");
        return message ? message->plainText() : QString();
    }

    // Waits until the widget's window is exposed, so a caller needs only show() before it. The
    // click goes to the centre of the widget.
    static void tap(QWidget *w)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w->window()));
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // Holds the press until the button takes it as a long press.
    static void longPress(ExIconButton *button)
    {
        int done = 0;
        auto previous = button->params().onLongPress;
        // The button's own handler is wrapped, not replaced: the count goes up and then the
        // original action runs, so the test sees the real effect of the hold.
        button->setOnLongPress([&done, previous] {
            ++done;
            previous();
        });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(button->window()));
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        // The button stays down until the handler has run, for at most 3000 ms. An earlier release
        // could end the hold before it is recognised.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 3000));
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Matches the end of the path, so whatever comes before it does not matter and other requests
    // do not disturb the count.
    QList<StandinServer::Request> oftenRequests() const
    {
        QList<StandinServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path.endsWith("sys/module/to_often"))
                out << r;
        return out;
    }

    // Writes a picture only when ERP_SHOT_DIR is set, so ordinary runs leave no files. The folder
    // must exist already, since saving does not create it.
    void shot(QWidget *w, const QString &name) const
    {
        const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
        if (!dir.isEmpty())
            w->grab().save(dir + "/" + name + ".png");
    }

    RouteNavigator *nav = nullptr;
    QStringList opened;
    QVariantList openedArguments;
    // Kept for comparing addresses with nav, not for using the widgets.
    QList<QWidget *> contexts;
    RecordingOpener opener;
    int oftenRefreshed = 0;

private:
    QTemporaryDir m_assets;
    std::unique_ptr<QWidget> m_root;
    // Serves as the key under which the refresh listener is registered and cancelled.
    QObject m_listener;
};

} // namespace

// Two kinds of empty are told apart. The tile has no button but keeps its fixed height, while the
// other widgets shrink to a maximum size of 0 by 0 and create no children.
TEST_F(ModuleWidgets, UnknownModulesShowNothingAndTheTileKeepsItsHeight)
{
    ModuleIcon tile({.id = 99});
    EXPECT_EQ(tile.button(), nullptr);
    EXPECT_EQ(tile.minimumHeight(), ModuleIcon::kHeight);
    EXPECT_EQ(tile.maximumHeight(), ModuleIcon::kHeight);
    ModuleHorzIcon row({.id = 99});
    ModIcon icon({.id = 99, .size = 32});
    ModuleVideoIcon video({.id = 99});
    BillTypeIcon noType({});
    // Type 50 is absent from the bill settings themselves. Type 2 gets one step further: its
    // setting exists, but module 77 does not.
    BillTypeIcon unknownType({.typeId = 50, .showName = true});
    BillTypeIcon missingModule({.typeId = 2, .showName = true});
    for (QWidget *w : std::initializer_list<QWidget *>{&row, &icon, &video, &noType, &unknownType, &missingModule}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->maximumSize(), QSize(0, 0));
        EXPECT_TRUE(w->findChildren<QWidget *>().isEmpty());
    }
    EXPECT_TRUE(missingModule.isEmpty()) << "the settings name a module the list lacks";
}

TEST_F(ModuleWidgets, TileShowsItsPictureOverItsName)
{
    ModuleIcon goods({.id = 1});
    ASSERT_NE(goods.picture(), nullptr);
    EXPECT_EQ(goods.picture()->params().assetPath, "assets/images/home/goods.png");
    EXPECT_EQ(goods.picture()->size(), QSize(40, 40));
    EXPECT_TRUE(goods.picture()->params().padding == QMarginsF(5.625, 5.625, 5.625, 5.625));
    EXPECT_EQ(goods.picture()->params().fill, currentTheme().general.card);
    EXPECT_FALSE(goods.picture()->pixmap().isNull());
    EXPECT_EQ(goods.nameText()->text(), "商品");
    EXPECT_EQ(goods.nameText()->style().size, 12);
    goods.resize(90, 80);
    goods.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&goods));
    // Both points are mapped into the tile, so they share one coordinate system. The picture's
    // lower edge, at y = 40 in its own coordinates, must lie above the top of the name.
    EXPECT_LT(goods.picture()->mapTo(&goods, QPoint(0, 40)).y(), goods.nameText()->mapTo(&goods, QPoint()).y());
    shot(&goods, "module_icon");

    // modName takes the place of the name in the module list, 银行.
    ModuleIcon bank({.id = 4, .modName = QStringLiteral("我的银行")});
    EXPECT_EQ(bank.picture()->params().assetPath, "assets/images/home/bank.png")
        << "a picture the program lacks falls back to the newer one";
    EXPECT_EQ(bank.nameText()->text(), "我的银行");

    ModuleIcon report({.id = 3});
    EXPECT_EQ(report.nameText()->style().color.rgba(), 0xFFA5A5A5) << "grey without the right";

    // Switched before the tile is built, which then uses size 11 where the desktop tile had 12.
    ENV::desktopMode = false;
    ModuleIcon phone({.id = 1});
    EXPECT_EQ(phone.nameText()->style().size, 11);
}

TEST_F(ModuleWidgets, TapOpensTheFirstScreenOfTheLayoutWithItsArguments)
{
    struct Row
    {
        const char *name;
        bool desktop;
        QString route;
        QVariantMap arguments;
    };
    // Both rows tap module 1. The desktop takes formNames with formArguments, the phone pageNames
    // with arguments, so a mix-up would show as typeId 4 arriving at GoodsPage.
    const Row rows[] = {
        {"desktop form", true, "GoodsForm", {{"typeId", 4}, {"name", "x"}}},
        {"phone page", false, "GoodsPage", {{"kind", 1}}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ENV::desktopMode = r.desktop;
        DialogEnv::setDesktopMode(r.desktop);
        showNavigator();
        opened.clear();
        openedArguments.clear();
        ModuleIcon goods({.id = 1});
        goods.show();
        tap(goods.button());
        QApplication::processEvents();
        EXPECT_EQ(opened, QStringList{r.route});
        ASSERT_EQ(openedArguments.size(), 1);
        EXPECT_EQ(openedArguments.first().toMap(), r.arguments);
        if (r.desktop) {
            // A tab of the work area, titled with the module's name and selected.
            const FormTabController &tabs = FormRoutes::formTabController();
            ASSERT_GT(tabs.count(), 0);
            EXPECT_EQ(tabs.tabs().last().title, QStringLiteral("商品"));
            // Compared with the count and not with a fixed index, so tabs opened earlier do not
            // matter.
            EXPECT_EQ(tabs.selectedIndex(), tabs.count() - 1);
        } else {
            EXPECT_EQ(nav->routeNames().last(), "/" + r.route);
        }
        EXPECT_EQ(takeTips(), QString());
    }
}

// Stock has only a page and report only a form, so each fails in the layout that needs the other.
// Report also lacks the right, yet the tips speak of the layout, so the missing screen is what
// gets reported.
TEST_F(ModuleWidgets, ModuleWithoutAScreenInTheLayoutTipsAndOpensNothing)
{
    ModuleIcon stock({.id = 2});
    stock.show();
    tap(stock.button());
    EXPECT_EQ(takeTips(), "桌面版不支持此模块。");

    ENV::desktopMode = false;
    DialogEnv::setDesktopMode(false);
    ModuleIcon report({.id = 3});
    report.show();
    tap(report.button());
    EXPECT_EQ(takeTips(), "手机版不支持此模块。");
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ModuleWidgets, FloatingModuleOpensAfterTheRightsCheckOnly)
{
    // With modol set, the form is stacked on the navigator: the depth goes from 1 to 2 and the
    // builder receives nav as its context.
    ModuleIcon bank({.id = 4, .modol = true});
    bank.show();
    tap(bank.button());
    QApplication::processEvents();
    EXPECT_EQ(opened, QStringList{"FloatForm"});
    EXPECT_EQ(openedArguments.first().toMap(), (QVariantMap{{"typeId", 12}}));
    EXPECT_EQ(contexts.first(), nav) << "built in the root navigator";
    EXPECT_EQ(nav->depth(), 2);

    // Without the right, the rights check tells it; the tile adds no tips of its own.
    ModuleIcon locked({.id = 5, .modol = true});
    locked.show();
    tap(locked.button());
    QApplication::processEvents();
    // This is still the single entry left by the bank tile; the refused tap adds no opening and no
    // depth.
    EXPECT_EQ(opened, QStringList{"FloatForm"});
    EXPECT_EQ(nav->depth(), 2);
    EXPECT_EQ(takeTips(), QString());
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events.first().startsWith("toast:你没有权限进入此模块！"));
}

// The module decides the question. Module 2, with sortId 3, is asked about removal; module 1, with
// the right but no sortId, about adding; module 3 has neither and gets no dialog.
TEST_F(ModuleWidgets, LongPressChangesTheOftenUsedModulesAfterAYes)
{
    // An often-used module: taken off after a yes.
    ModuleIcon stock({.id = 2});
    stock.show();
    longPress(stock.button());
    ConfirmDialog *ask = confirmShown();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(confirmText(), "确认将库存从常用模块中删除？");
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    // The change travels over the network, so the test waits for the refresh notice before reading
    // what the server received.
    ASSERT_TRUE(QTest::qWaitFor([&] { return oftenRefreshed == 1; }, 5000));
    ASSERT_EQ(oftenRequests().size(), 1);
    EXPECT_EQ(oftenRequests().first().bodyJson(), (Json{{"module_id", 2}, {"often", false}}));

    // An allowed one is offered for the home page; a no sends nothing.
    ModuleHorzIcon goods({.id = 1, .subTitle = QStringLiteral("商品资料")});
    goods.show();
    longPress(goods.button());
    ask = confirmShown();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(confirmText(), "确认将商品添加到首页常用模块？");
    QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
    QApplication::processEvents();
    // The one request is the removal sent earlier, so cancelling added nothing.
    EXPECT_EQ(oftenRequests().size(), 1);
    EXPECT_EQ(oftenRefreshed, 1);

    // Neither often-used nor allowed: nothing happens.
    ModuleIcon report({.id = 3});
    report.show();
    longPress(report.button());
    QApplication::processEvents();
    EXPECT_EQ(confirmShown(), nullptr);
}

TEST_F(ModuleWidgets, RowTileShowsNameAndSubtitleAndOpensThePhonePage)
{
    ModuleHorzIcon goods({.id = 1, .subTitle = QStringLiteral("商品资料")});
    EXPECT_EQ(goods.nameLabel()->text(), "商品");
    EXPECT_EQ(goods.nameLabel()->font().bold(), true);
    EXPECT_EQ(goods.subTitleLabel()->palette().color(QPalette::WindowText).rgba(), 0xFFA5A5A5);
    ModuleHorzIcon report({.id = 3, .subTitle = QStringLiteral("报表")});
    // Lower bounds, so the check holds whatever the font measures: at least 30 wider than the name
    // and at least 40 high.
    EXPECT_GE(report.sizeHint().width(), 20 + 10 + report.nameLabel()->sizeHint().width());
    EXPECT_GE(report.sizeHint().height(), 20 + 2 * 10);
    EXPECT_FALSE(report.nameLabel()->font().bold());
    EXPECT_EQ(report.nameLabel()->palette().color(QPalette::WindowText).rgba(), 0xFFA5A5A5);
    // Without the right both texts become paler: the name takes the grey that an allowed row uses
    // for its subtitle, and the subtitle goes one step lighter.
    EXPECT_EQ(report.subTitleLabel()->palette().color(QPalette::WindowText).rgba(), 0xFFCCCCCC);

    goods.resize(220, 44);
    goods.show();
    shot(&goods, "module_horz_icon");
    tap(goods.button());
    QApplication::processEvents();
    EXPECT_EQ(opened, QStringList{"GoodsPage"}) << "the phone page, even on the desktop";
    report.show();
    tap(report.button());
    // Module 3 has a form but no page. The row looks for a page even on the desktop, so the
    // phone's message appears here.
    EXPECT_EQ(takeTips(), "手机版不支持此模块。");
}

TEST_F(ModuleWidgets, VideoButtonFindsTheModulesVideoInTheFirstGroupThatHasOne)
{
    struct Row
    {
        const char *name;
        qint64 id;
        std::optional<qint64> exId;
        std::optional<qint64> item;
    };
    const Row rows[] = {
        {"any video of the module", 1, std::nullopt, 7},
        {"the one of the bill type", 1, 4, 8},
        {"only the first group is searched", 1, 5, std::nullopt},
        {"a module without videos", 3, std::nullopt, std::nullopt},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ModuleVideoIcon video({.id = r.id, .exId = r.exId});
        // Compared as optionals, so a missing video and an unexpected one both fail in the same
        // check.
        EXPECT_EQ(video.item() ? std::optional<qint64>(video.item()->id.get()) : std::nullopt, r.item);
        EXPECT_EQ(video.button() != nullptr, r.item.has_value());
    }
}

TEST_F(ModuleWidgets, VideoPlaysInTheBrowserOnTheDesktopElseOnTheHelpVideoPage)
{
    ModuleVideoIcon video({.id = 1, .exId = 4});
    ASSERT_NE(video.button(), nullptr);
    EXPECT_EQ(video.button()->params().icon, ModuleVideoIcon::kGlyph);
    EXPECT_EQ(video.button()->params().tooltip, "help-8");
    video.show();
    tap(video.button());
    // The host comes from the current server area, and the item's own path, v/b4.mp4, follows
    // /sys/help/.
    EXPECT_EQ(opener.opened, QStringList{"https://" + ServerArea::currArea().picHost + "/sys/help/v/b4.mp4"});
    EXPECT_TRUE(opened.isEmpty());

    // Called directly with false, which takes the help page branch although the layout is still
    // desktop.
    openHelpVideo(*video.item(), false);
    QApplication::processEvents();
    EXPECT_EQ(opened, QStringList{"HelpVideoPage"});
    EXPECT_EQ(openedArguments.first().toMap(), (QVariantMap{{"video", "v/b4.mp4"}, {"title", "视频8"}}));
    // The single address is the one from the earlier tap, so the page branch did not use the
    // opener.
    EXPECT_EQ(opener.opened.size(), 1);
}

TEST_F(ModuleWidgets, TitleBarShowsPictureTitleVideoAndDescription)
{
    int taps = 0;
    ModuleTitleBar bar({.id = 1, .exId = 4, .onTap = [&] { ++taps; }});
    EXPECT_EQ(bar.titleLabel()->text(), "商品");
    ASSERT_NE(bar.icon()->picture(), nullptr);
    EXPECT_EQ(bar.icon()->picture()->size(), QSize(32, 32));
    EXPECT_TRUE(bar.icon()->picture()->params().padding.isNull()) << "the title bar's picture has no padding";
    ModIcon bare({.id = 1, .size = 50});
    EXPECT_TRUE(bare.picture()->params().padding == QMarginsF(10, 10, 10, 10)) << "10 on every side by default";
    // The bar prefers newIcon, whereas the plain tile of the same module shows goods.png.
    EXPECT_EQ(bar.icon()->picture()->params().assetPath, "assets/images/home/goods_new.png");
    ASSERT_NE(bar.videoIcon()->item(), std::nullopt);
    EXPECT_EQ(bar.videoIcon()->item()->id.get(), 8) << "the video of the bill type";
    ASSERT_NE(bar.tipsLabel(), nullptr);
    // The expected text is mod1, not the module's own tips value.
    EXPECT_EQ(bar.tipsLabel()->text(), "mod1");
    ASSERT_NE(bar.tapGlyph(), nullptr);
    bar.resize(360, 60);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    shot(&bar, "module_title_bar");
    // The click lands on the label and must still count as a tap on the title.
    tap(bar.titleLabel());
    EXPECT_EQ(taps, 1);
    tap(bar.videoIcon()->button());
    EXPECT_EQ(taps, 1) << "the video button is not part of the title";

    // Module 2 has no tips and no videos, and no onTap is given, so the parts for them are not
    // created at all.
    ModuleTitleBar plain({.id = 2, .title = QStringLiteral("盘点")});
    EXPECT_EQ(plain.titleLabel()->text(), "盘点");
    EXPECT_EQ(plain.tapGlyph(), nullptr);
    EXPECT_EQ(plain.tipsLabel(), nullptr);
    EXPECT_EQ(plain.videoIcon()->button(), nullptr);
}

// Where a picture comes from: a shipped picture of the list's own names first, then the tile the
// program draws for the module id or bill type (its dark twin in the dark theme), and last a tile
// with the first character of the name; never nothing.
TEST_F(ModuleWidgets, PicturesFallBackFromTheListsNamesToTheTableToALetter)
{
    const auto listed = [](qint64 id, const char *icon, const char *name) {
        ModuleData m = module(id, name, true);
        m.icon = QString::fromLatin1(icon);
        return m;
    };
    const struct
    {
        const char *name;
        ModuleData module;
        std::optional<qint64> billType; // a bill type's picture instead of the module's
        bool dark;
        const char *asset; // empty: the letter tile
    } rows[] = {
        {"the list's name ships", listed(303, "goods.png", "销售单"), std::nullopt, false,
         "assets/images/home/goods.png"},
        {"the table's tile", listed(303, "nothere.png", "销售单"), std::nullopt, false, "assets/images/home/xsd.png"},
        {"its dark twin", listed(303, "", "销售单"), std::nullopt, true, "assets/images/home/xsd_dark.png"},
        {"a name without a dark twin", listed(1, "goods.png", "商品"), std::nullopt, true,
         "assets/images/home/goods.png"},
        {"a module the table lacks", listed(9001, "", "盘点"), std::nullopt, false, ""},
        {"a bill type's own tile", listed(9001, "", "盘点"), 4, false, "assets/images/home/xsd.png"},
        {"a bill type by its module's id", listed(303, "", "销售单"), 77, false, "assets/images/home/xsd.png"},
        {"a bill type the table lacks", listed(9001, "", "盘点"), 77, false, ""},
    };
    // The theme is global, so the one in force is kept and put back after the loop.
    const ThemeData light = currentTheme();
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // Set before the lookup, because the theme decides between a tile and its dark twin.
        setCurrentTheme(ThemeData::build(r.dark, RGB::primary, RGB::deepPrimary, RGB::lightPrimary));
        // A bill type found in the table wins over the module: type 4 gives xsd.png although
        // module 9001 has no tile. Type 77 is not in the table, so module 303 supplies the
        // picture, and with module 9001 only the letter is left.
        const FoundPicture found = r.billType
                                       ? ModulePicture::ofBillType(*r.billType, QStringLiteral("盘点单"), r.module)
                                       : ModulePicture::of(r.module, IconOrder::IconFirst);
        EXPECT_EQ(found.asset, QString::fromLatin1(r.asset));
        ASSERT_FALSE(found.pixmap.isNull());
        if (!*r.asset) {
            // The primary colour's tile with the white letter at its centre.
            const QImage tile = found.pixmap.toImage();
            // A tenth of the width from the left lies outside the middle half scanned for the
            // letter, so it shows the bare tile colour.
            EXPECT_EQ(tile.pixelColor(tile.width() / 10, tile.height() / 2), currentTheme().primary);
            int white = 0;
            // Scans the middle half of one pixel row; a tile 100 wide would be read from x = 25 to
            // 74. Counting more than three nearly white pixels shows a stroke without depending on
            // the exact shape of the character.
            for (int x = tile.width() / 4; x < tile.width() * 3 / 4; ++x)
                white += tile.pixelColor(x, tile.height() / 2).lightness() > 240;
            EXPECT_GT(white, 3) << "the letter is drawn";
        }
    }
    setCurrentTheme(light);

    // Every module widget of a listed module without pictures shows one.
    ModuleIcon tile({.id = 2});
    ModuleHorzIcon row({.id = 2});
    ModIcon bare({.id = 2, .size = 32});
    for (ModulePicture *picture : {tile.picture(), row.findChild<ModulePicture *>(), bare.picture()}) {
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap().isNull());
    }
    ExModuleButton chooser({.module = *Firm::moduleList.find(2)});
    EXPECT_FALSE(chooser.pictureLabel()->pixmap().isNull());
}

TEST_F(ModuleWidgets, BillTypeIconShowsItsModulesPictureAndName)
{
    // Type 1 leads to module 1 through the bill settings. The picture comes from that module, but
    // the name is the setting's 采购单, not the module's 商品.
    BillTypeIcon icon({.typeId = 1, .showName = true});
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_EQ(icon.picture()->params().assetPath, "assets/images/home/goods_new.png");
    EXPECT_EQ(icon.picture()->size(), QSize(19, 10)) << "the picture's proportions at the icon width";
    ASSERT_NE(icon.nameLabel(), nullptr);
    EXPECT_EQ(icon.nameLabel()->text(), "采购单");
    BillTypeIcon bare({.typeId = 1, .iconWidth = 30});
    EXPECT_EQ(bare.nameLabel(), nullptr);
    EXPECT_EQ(bare.picture()->width(), 30);
    icon.show();
    shot(&icon, "bill_type_icon");

    BillTypeCard card(1);
    EXPECT_EQ(card.nameLabel()->text(), "采购单");
    EXPECT_EQ(card.color(), RGB::typeColors(1));
    EXPECT_EQ(card.nameLabel()->palette().color(QPalette::WindowText), RGB::typeColors(1));
    card.show();
    shot(&card, "bill_type_card");
    // Type 50 has no setting. The card is still built, with an empty name, whereas the icon for
    // the same type shrinks to nothing.
    BillTypeCard unknown(50);
    EXPECT_EQ(unknown.nameLabel()->text(), QString());
}
