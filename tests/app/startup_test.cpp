/*
 * Runs start-up first through its pure helpers (window geometry, title, font scale) and then as a
 * whole, by awaiting startApp and inspecting the window it returns. The fixture points the program
 * at a local server, replaces process-wide hooks and preferences before each test and puts them
 * back afterwards, because that state outlives the window. Later tests build on a started program:
 * they open routes, switch the theme, restart, and follow mail, update and number-format settings
 * to the widgets that show them. The window is destroyed before the state it was built on is
 * restored.
 */
#include "entity/base/tp_entity.h"
#include "entity/report/goods_jxc_list_entity.h"
#include "entity/report/price_track_detail_entity.h"
#include "entity/report/statement_list_entity.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/firm.h"
#include "model/goods_total_model.h"
#include "model/print_label_model.h"
#include "network/http_fixture.h"
#include "pages/config/email_config_page.h"
#include "pages/login/login_page.h"
#include "pages/report/finance/finance_detail_page.h"
#include "services/image_utils.h"
#include "services/sys_email.h"
#include "services/upgrade_util.h"
#include "sys_routes.h"
#include "util/currency.h"
#include "util/env.h"
#include "util/firm_config_access.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "util/session.h"
#include "util/time_utils.h"
#include "util/video_data.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/number_progress.h"
#include "widgets/dialog/upgrade_dialog.h"
#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/keyboard_dismiss_tap.h"
#include "widgets/restart_widget.h"
#include "widgets/route/app_route_observer.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

namespace {
// One row of the geometry table. The name also becomes the suffix of the generated test's name, so
// it must be unique and made of letters, digits and underscores.
struct GeometryCase
{
    const char *name;
    Json stored; // null: nothing stored
    WindowGeometry expected;
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing row is reported by its
// name instead of as a dump of the struct's bytes.
void PrintTo(const GeometryCase &c, std::ostream *os)
{
    *os << c.name;
}

// Takes Json rather than numbers so that a row can also store texts, booleans, arrays or null
// under the four keys.
Json pos(Json w, Json h, Json x, Json y)
{
    return Json{{"width", w}, {"height", h}, {"x", x}, {"y", y}};
}
} // namespace

class WindowGeometryTest : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(WindowGeometryTest, FollowsTheStoredPosition)
{
    const GeometryCase &c = GetParam();
    // A Json null in the table stands for no stored value at all. A stored object whose fields are
    // null goes through as a value, as in the row unreadable_values.
    const auto stored = c.stored.is_null() ? std::nullopt : std::optional<Json>(c.stored);
    EXPECT_EQ(windowGeometryOf(stored), c.expected);
}

// The rows sit on both sides of each limit. A width of 630 becomes 1260 while 631 stays; a height
// of 360 becomes 720 while 361 stays. x is kept from -10 to 800 and y from -10 to 600, ends
// included, and each falls back to 2 on its own when outside. Numeric texts are read as numbers,
// and an empty or unreadable coordinate gives 0, which is inside the range and so is not turned
// into 2.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowGeometryTest,
    ::testing::Values(GeometryCase{"nothing_stored", nullptr, {1260, 720, 0, 0}},
                      GeometryCase{"width_630_grows", pos(630, 400, 0, 0), {1260, 400, 0, 0}},
                      GeometryCase{"width_631_kept", pos(631, 400, 0, 0), {631, 400, 0, 0}},
                      GeometryCase{"height_360_grows", pos(900, 360, 0, 0), {900, 720, 0, 0}},
                      GeometryCase{"height_361_kept", pos(900, 361, 0, 0), {900, 361, 0, 0}},
                      GeometryCase{"x_bounds_kept", pos(900, 600, -10, 600), {900, 600, -10, 600}},
                      GeometryCase{"x_800_kept", pos(900, 600, 800, -10), {900, 600, 800, -10}},
                      GeometryCase{"x_800_5_reset", pos(900, 600, 800.5, 5), {900, 600, 2, 5}},
                      GeometryCase{"x_minus_10_5_reset", pos(900, 600, -10.5, 5), {900, 600, 2, 5}},
                      GeometryCase{"y_600_5_reset", pos(900, 600, 5, 600.5), {900, 600, 5, 2}},
                      GeometryCase{"y_minus_10_5_reset", pos(900, 600, 5, -10.5), {900, 600, 5, 2}},
                      GeometryCase{"texts_read_as_numbers", pos("1000", "500", "12.5", ""), {1000, 500, 12.5, 0}},
                      GeometryCase{"unreadable_values", pos(true, Json::array(), "wide", nullptr), {1260, 720, 0, 0}},
                      GeometryCase{"not_an_object", Json::array({1, 2}), {1260, 720, 0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

// Both Chinese codes share one title and English has its own. The other language fields are left
// empty, so the code alone decides here.
TEST(WindowTitle, ChineseOrNot)
{
    EXPECT_EQ(windowTitleFor(LanguageItem{"zh_CN", "", "", ""}), QStringLiteral("栎川进销存ERP管理软件"));
    EXPECT_EQ(windowTitleFor(LanguageItem{"zh_TW", "", "", ""}), QStringLiteral("栎川进销存ERP管理软件"));
    EXPECT_EQ(windowTitleFor(LanguageItem{"en", "", "", ""}), QStringLiteral("ZANVO ERP"));
}

TEST(FontScale, StoredValueWinsInEveryLanguage)
{
    EXPECT_DOUBLE_EQ(fontScaleFor("zh_CN", std::nullopt), 1.0);
    EXPECT_DOUBLE_EQ(fontScaleFor("en", std::nullopt), 0.9333333333333333);
    EXPECT_DOUBLE_EQ(fontScaleFor("en", 1.2), 1.2);
    EXPECT_DOUBLE_EQ(fontScaleFor("zh_TW", 0.8), 0.8);
}

namespace {
// Notes that the program's window has painted.
class PaintWatch : public QObject
{
public:
    // A filter on the application object sees the events of the widgets in its thread, so it can
    // be installed before the main window exists. Qt drops the filter when this object is
    // destroyed.
    explicit PaintWatch(bool &painted) : m_painted(painted) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The widget check must come before the static_cast, since non-widgets pass through here
        // too. A paint of a child counts as well, because window() leads from it to its top-level
        // widget; paints in other top-level windows are left out by the cast to MyApp.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            qobject_cast<MyApp *>(static_cast<QWidget *>(watched)->window()))
            m_painted = true;
        // The event is only observed. Returning true would swallow it, and the window would not
        // get painted.
        return false;
    }

private:
    // Refers to a flag owned by the creator, which must outlive this object.
    bool &m_painted;
};
} // namespace

// The whole start-up against the stand-in server.
class StartupTest : public HttpFixture
{
protected:
    // The base fixture goes first because the server's address is read right after it. The address
    // is put in the environment before the server area is reset, and TearDown keeps the same order
    // when it takes the address away.
    void SetUp() override
    {
        HttpFixture::SetUp();
        qputenv("ERP_DEV_API_ROOT", server.root().toUtf8());
        ServerArea::resetForTest();
        // One trade is enough: tests recognise the processed answer by the list no longer being
        // empty, and by this name.
        server.onJson("GET", "sys/login/trade", ok(Json::array({Json{{"id", 1}, {"name", "服装"}}})));
        Language::resetForTest();
        Routes::resetForTest();
        // The list is static. An entry left by an earlier test would satisfy the waits for a
        // non-empty list before the request had been answered.
        Firm::tradeList.clear();
        // These keys steer the window's place, the text scale, the language and the first-start
        // behaviour, so a value left behind would change what the tests expect of a fresh start.
        for (const char *k : {"windowPosition", "fontScaleFactor", "currLanguage", "userSysFont", "serverAreaKey"})
            Prefs::getInstance().remove(QString::fromLatin1(k));
        // A copy by value, taken before start() or a test overwrites single steps; TearDown writes
        // it back whole.
        m_kept = startupSteps();
        // Without a root for dialogs the phone's agreement gate would answer as dismissed and end
        // the program: the gate counts as agreed to before.
        Prefs::getInstance().putBool(QStringLiteral("keyGuide"), false);
        // Collects the exit codes instead of ending the test process, so a test can check that no
        // exit was asked for.
        LoginPage::exitProgram = [this](int code) { exits << code; };
    }
    // The window is destroyed first, while the routes, hooks and language it was built with are
    // still in place. What follows is process-wide and would otherwise reach the next test.
    void TearDown() override
    {
        root.reset();
        Routes::resetForTest();
        Routes::routesList.clear();
        startupSteps() = m_kept;
        // The callback set in SetUp captures this fixture, so it must be gone before the fixture
        // is destroyed.
        LoginPage::exitProgram = {};
        LoginPage::startupStep = {};
        Prefs::getInstance().remove(QStringLiteral("keyGuide"));
        Language::setSystemLocaleForTest(std::nullopt);
        Language::resetForTest();
        qunsetenv("ERP_DEV_API_ROOT");
        ServerArea::resetForTest();
        // A start overwrites both globals: an English one changes the scale, and a phone one turns
        // the desktop mode off.
        ENV::fontScale = 1.0;
        ENV::desktopMode = true;
        HttpFixture::TearDown();
    }

    // Runs start-up to its end with the given network answer. The kinds are captured by value
    // because the connectivity step can be called after this function has returned.
    void start(QList<ConnectionKind> kinds, QStringList extraArguments = {})
    {
        startupSteps().connectivity = [this, kinds] {
            // Stores the flag's value at the moment of the question, which is how a test can tell
            // afterwards whether the window had painted by then.
            connectivityAsked << windowPainted;
            return kinds;
        };
        // Leaves the mail and update services uninstalled, so their hooks stay as they were. Tests
        // that need those services call startApp themselves and put the hooks back at the end.
        startupSteps().installServices = {};
        root.reset(QCoro::waitFor(startApp(QStringList{QStringLiteral("erp-desktop")} + extraArguments)));
        ASSERT_TRUE(root);
    }

    // Must be declared before the watch, which keeps a reference to it: members are built in this
    // order and destroyed in reverse. Both exist before SetUp runs, so the first paint cannot be
    // missed.
    bool windowPainted = false;
    PaintWatch paintWatch{windowPainted};
    // Whether the window had painted, at each time start-up asked for the connectivity.
    QList<bool> connectivityAsked;
    // Owns the main window. Resetting it is how a test ends the running program.
    std::unique_ptr<MyApp> root;
    StartupSteps m_kept;
    QList<int> exits;
};

// The stored position mixes kept and replaced values: width 700 stays, height 360 is not above its
// limit and becomes 720, x 800.5 is past 800 and becomes 2, and y -10 is still in range. The
// window is therefore 700 by 720 at (2, -10).
TEST_F(StartupTest, WindowIsPlacedTitledAndShown)
{
    Prefs::getInstance().putObject("windowPosition", pos(700.0, 360.0, 800.5, -10.0));
    start({ConnectionKind::Network});
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(root->windowTitle(), QStringLiteral("栎川进销存ERP管理软件"));
    EXPECT_EQ(root->size(), QSize(700, 720));
    EXPECT_EQ(root->pos(), QPoint(2, -10));
    EXPECT_EQ(root->minimumSize(), QSize(680, 480));
    EXPECT_TRUE(Prefs::getInstance().getBool("userSysFont"));
    EXPECT_TRUE(ENV::desktopMode);
    EXPECT_DOUBLE_EQ(ENV::fontScale, 1.0);
    EXPECT_EQ(ENV::packageInfo.version, QStringLiteral("5.4.0"));
    EXPECT_TRUE(QDir(ENV::tempImageDir).exists());
    // Temporary files (mail attachments among them) go to folders of the user's own.
    EXPECT_TRUE(ENV::tempImageDir.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/"));
    // The mask leaves the group and other bits alone: a folder with mode 0700 gives 0, while 0750
    // would leave the group's read and execute bits and fail.
    for (const QString &folder : {ENV::tempDir, ENV::tempImageDir})
        EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  0)
            << folder.toStdString();
    // The home screen is the navigator's only screen.
    ASSERT_EQ(Routes::inst().navigatorKey()->depth(), 1);
    // Compares the class name as text, so the type itself need not be known here. The desktop's
    // home is a different class from the phone's LoginPage.
    EXPECT_EQ(Routes::inst().navigatorKey()->top()->metaObject()->className(), QByteArray("LoginForm"));

    // Lets the pending show, layout and paint events run before the window is looked at.
    QCoreApplication::processEvents();
    // The home form paints the whole window itself and clears the window's own background, so
    // the theme is seen in the application's palette.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor::fromRgba(0xFFF3F3F3));
    // The picture is written to the temporary folder for a person to look at; the test itself
    // checks no more than that something was rendered.
    const QImage shot = root->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(QDir::temp().filePath("erp-startup-window.png"));
}

// The phone layout starts at its login page in a phone-sized window, whatever the stored desktop
// position; start-up's connectivity step then runs once, from the page.
TEST_F(StartupTest, PhoneStartsAtTheLoginPageInAPhoneSizedWindow)
{
    // 1500 by 900 at (10, 10) is within the limits and would be kept on the desktop, so the phone
    // size below shows that the stored position was not used.
    Prefs::getInstance().putObject("windowPosition", pos(1500.0, 900.0, 10.0, 10.0));
    // With an area stored this is not a first start. The area sheet of a first start sends the
    // same trade request and would upset the count at the end.
    Prefs::getInstance().putString(QStringLiteral("serverAreaKey"), QStringLiteral("china"));
    start({ConnectionKind::Network}, {QStringLiteral("--phone")});
    EXPECT_FALSE(ENV::desktopMode);
    EXPECT_EQ(root->size(), kPhoneWindowSize);
    ASSERT_EQ(Routes::inst().navigatorKey()->depth(), 1);
    auto *page = qobject_cast<LoginPage *>(Routes::inst().navigatorKey()->top());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->startState() == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return !Firm::tradeList.isEmpty(); }, 5000));
    // Runs the event loop for about a tenth of a second more, so that a second request would have
    // time to reach the server. Counting right after the wait would miss a late repeat.
    for (int i = 0; i < 20; ++i)
        QTest::qWait(5);
    EXPECT_EQ(server.requestsTo("sys/login/trade").size(), 1);
    // An agreement gate answered as dismissed would have left an exit code here.
    EXPECT_TRUE(exits.isEmpty());
}

TEST_F(StartupTest, EnglishTitleAndScale)
{
    // Must precede the start, which picks the language. SetUp removed the stored language, so the
    // system's locale decides.
    Language::setSystemLocaleForTest(SystemLocaleParts{"en", "", "US"});
    start({ConnectionKind::Network});
    EXPECT_EQ(Language::currLan().code, QStringLiteral("en"));
    EXPECT_EQ(root->windowTitle(), QStringLiteral("ZANVO ERP"));
    EXPECT_NEAR(ENV::fontScale, 0.9333333333333333, 1e-15);
    EXPECT_EQ(root->size(), QSize(1260, 720));
    EXPECT_EQ(root->pos(), QPoint(0, 0));
}

// Asked once the login window has painted: the window shows nothing of either answer.
TEST_F(StartupTest, NetworkAsksForTheTradeList)
{
    start({ConnectionKind::Network});
    // The two waits tell two failures apart: here the request was not sent, in the next one its
    // answer did not reach the trade list.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requestsTo("sys/login/trade").isEmpty(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return !Firm::tradeList.isEmpty(); }, 5000));
    EXPECT_EQ(Firm::tradeList[0].name, QStringLiteral("服装"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(events.join('|').contains("tips:"));
    // Comparing the whole list checks two things at once: connectivity was asked exactly once, and
    // the window had already painted by then.
    EXPECT_EQ(connectivityAsked, QList<bool>{true});
}

TEST_F(StartupTest, NoNetworkShowsTipsOnceTheRootIsUpAndAsksNothing)
{
    // Not a first start: the area sheet of a first start measures the areas with the same request.
    Prefs::getInstance().putString(QStringLiteral("serverAreaKey"), QStringLiteral("china"));
    // None counts even when another kind is reported beside it, so this mixed list is treated as
    // having no network.
    start({ConnectionKind::None, ConnectionKind::Network});
    // Held back until the root navigator exists: not shown during start-up itself.
    EXPECT_TRUE(events.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !events.isEmpty(); }, 2000));
    EXPECT_EQ(events, QStringList{QStringLiteral("tips:网络连接失败！软件将无法使用，请检查手机网络。")});
    // Gives a wrongly sent request time to arrive before the server's log is checked.
    QTest::qWait(50);
    EXPECT_TRUE(server.requestsTo("sys/login/trade").isEmpty());
}

TEST_F(StartupTest, UnknownRouteShowsTheUnknownPage)
{
    start({ConnectionKind::Unknown});
    // A floating window on the desktop.
    Routes::inst().to<UnknownPage>();
    auto *page = qobject_cast<UnknownPage *>(Routes::inst().navigatorKey()->top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleText(), QStringLiteral("未知页面"));
    EXPECT_EQ(page->messageText(), QStringLiteral("页面没有找到，请升级最新版本"));
    root->grab().toImage().save(QDir::temp().filePath("erp-unknown-page.png"));
}

// Each line of the route table opens its screen by its name: the phone pushes it under that name,
// the desktop floats the screen the line builds over the main window.
TEST_F(StartupTest, EveryRouteOfTheTableOpensByName)
{
    // The arguments of the routes that cannot open without; the help video is looked for on a
    // local port where nothing answers.
    TpData partner;
    partner.id = 3;
    StatementListData statementPartner;
    statementPartner.id = 3;
    statementPartner.name = QStringLiteral("张三");
    statementPartner.type = 1;
    const QVariantMap goods{{QStringLiteral("goodsId"), 1}};
    BM sheetBill;
    sheetBill.typeId = 4;
    // The line is built with a pointer to the bill, and the sheet's arguments below carry raw
    // pointers to both. They own nothing, so the two locals must live until the last route has
    // been closed.
    const auto sheetLine = std::make_shared<CartGoods>(&sheetBill);
    sheetLine->name = QStringLiteral("衬衫");
    const QVariantMap labels{{QStringLiteral("labels"), QVariant::fromValue(QList<LabelGoods>{LabelGoods{}})}};
    // Keyed by the path as the route table spells it, with its leading slash. A path without an
    // entry is opened with an invalid QVariant, that is, without arguments.
    const QHash<QString, QVariant> arguments{
        {QStringLiteral("/HelpVideoPage"), QVariantMap{{QStringLiteral("video"), QStringLiteral("mobile_print.mp4")},
                                                       {QStringLiteral("title"), QStringLiteral("打印帮助")}}},
        {QStringLiteral("/GoodsListForm"), QVariantMap{{QStringLiteral("mall"), 0}}},
        {QStringLiteral("/SmsCodePage"), QVariantMap{{QStringLiteral("account"), QStringLiteral("13912345678")},
                                                     {QStringLiteral("purpose"), QStringLiteral("login")},
                                                     {QStringLiteral("isMobile"), true}}},
        {QStringLiteral("/InputPasswordPage"),
         QVariantMap{{QStringLiteral("title"), QStringLiteral("请输入您的新密码")}}},
        {QStringLiteral("/SkuListForm"), QVariantMap{{QStringLiteral("typeId"), 1}}},
        {QStringLiteral("/SkuInfoPage"),
         QVariantMap{{QStringLiteral("type_id"), 2}, {QStringLiteral("type_name"), QStringLiteral("颜色")}}},
        {QStringLiteral("/SubjectListForm"), QVariantMap{{QStringLiteral("parCode"), QStringLiteral("10")},
                                                         {QStringLiteral("title"), QStringLiteral("结算账户")}}},
        {QStringLiteral("/ExcelTpForm"), QVariantMap{{QStringLiteral("title"), QStringLiteral("客户")}}},
        {QStringLiteral("/GoodsBillForm"), QVariantMap{{QStringLiteral("typeId"), 4}}},
        {QStringLiteral("/MoneyBillForm"), QVariantMap{{QStringLiteral("typeId"), 14}}},
        {QStringLiteral("/ExpenseBillForm"), QVariantMap{{QStringLiteral("typeId"), 16}}},
        {QStringLiteral("/AccountBillForm"), QVariantMap{{QStringLiteral("typeId"), 17}}},
        {QStringLiteral("/StatementListForm"), QVariantMap{{QStringLiteral("tpType"), 1}}},
        {QStringLiteral("/StatementDetailForm"), QVariant::fromValue(StatementListData{})},
        {QStringLiteral("/StatementDetailPage"), QVariant::fromValue(statementPartner)},
        {QStringLiteral("/BillInfoPage"), QVariantMap{{QStringLiteral("typeId"), 14}}},
        {QStringLiteral("/GoodsTotalListForm"), QVariantMap{{QStringLiteral("totalType"), QStringLiteral("sale")}}},
        {QStringLiteral("/GoodsTotalClassForm"), QVariantMap{{QStringLiteral("totalType"), QStringLiteral("sale")}}},
        {QStringLiteral("/GoodsTotalInfoForm"),
         QVariantMap{{QStringLiteral("totalType"), QStringLiteral("销售")}, {QStringLiteral("goodsId"), 1}}},
        {QStringLiteral("/FinanceForm"), QVariantMap{{QStringLiteral("title"), QStringLiteral("利润表")}}},
        {QStringLiteral("/SaleTrendDetailPage"),
         QVariantMap{{QStringLiteral("startTime"), QDateTime(QDate(2024, 5, 4), QTime(0, 0))},
                     {QStringLiteral("endTime"), QDateTime(QDate(2024, 5, 4), QTime(23, 59, 59))},
                     {QStringLiteral("type"), QStringLiteral("day")}}},
        {QStringLiteral("/CustSaleInfoPage"),
         QVariantMap{{QStringLiteral("tpId"), 1}, {QStringLiteral("name"), QStringLiteral("张三")}}},
        {QStringLiteral("/CustomerTrendDetailPage"),
         QVariantMap{{QStringLiteral("dateType"), QStringLiteral("days")}, {QStringLiteral("date"), QStringLiteral("30")},
                     {QStringLiteral("type"), QStringLiteral("lazy")}}},
        {QStringLiteral("/BillTotalForm"), QVariantMap{{QStringLiteral("typeId"), 1}}},
        {QStringLiteral("/OrderTotalForm"), QVariantMap{{QStringLiteral("typeId"), 7}}},
        {QStringLiteral("/StockQueryInfoForm"), goods},
        {QStringLiteral("/GoodsJxcInfoForm"),
         QVariantMap{{QStringLiteral("record"), QVariant::fromValue(GoodsJxcListData{})},
                     {QStringLiteral("model"), QVariant::fromValue(std::make_shared<GoodsTotalModel>())}}},
        {QStringLiteral("/PrintBillPage"), QVariantMap{{QStringLiteral("billId"), 1}, {QStringLiteral("typeId"), 4}}},
        {QStringLiteral("/PrintEditTemplatePage"), QVariantMap{{QStringLiteral("billTypeId"), 4}}},
        {QStringLiteral("/PrintSelectTemplatePage"), QVariantMap{{QStringLiteral("billTypeId"), 4}}},
        {QStringLiteral("/PrintPageConfig"), QVariantMap{{QStringLiteral("pageType"), 0}}},
        {QStringLiteral("/GoodsInfoPage"), goods},
        {QStringLiteral("/ServiceGoodsInfoPage"), goods},
        {QStringLiteral("/StockQueryInfoPage"), goods},
        {QStringLiteral("/PriceTrackPage"), goods},
        {QStringLiteral("/CartSheetPage"), QVariant::fromValue(CartSheetArgs{false, sheetLine.get(), &sheetBill})},
        {QStringLiteral("/GoodsSharePage"), QVariantMap{{QStringLiteral("idList"), QVariantList{1}}}},
        {QStringLiteral("/PrintLabelForm"), labels},
        {QStringLiteral("/PrintLabelPage"), labels},
        {QStringLiteral("/PrintEditTemplatePage"), QVariantMap{{QStringLiteral("billTypeId"), 4}}},
        {QStringLiteral("/PrintSelectTemplatePage"), QVariantMap{{QStringLiteral("billTypeId"), 4}}},
        {QStringLiteral("/GoodsVideoPage"), QVariant::fromValue(VideoData{})},
        {QStringLiteral("/FinanceDetailPage"), QVariant::fromValue(FinanceDetailPage::Args{})},
        {QStringLiteral("/FinanceDetailForm"),
         QVariantMap{{QStringLiteral("line"), QVariant::fromValue(FinanceTotalData{})}}},
        {QStringLiteral("/PriceTrackEditPage"),
         QVariantMap{{QStringLiteral("trackData"), QVariant::fromValue(PriceTrackDetailData{})},
                     {QStringLiteral("tpData"), QVariant::fromValue(partner)},
                     {QStringLiteral("goodsId"), 1}}}};
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        // Ends the previous round's program before the next begins. Assigning the new window
        // straight away would build it while the old one was still alive, on the same static
        // routes.
        root.reset();
        Routes::resetForTest();
        start({ConnectionKind::Network}, desktop ? QStringList() : QStringList{QStringLiteral("--phone")});
        ASSERT_EQ(ENV::desktopMode, desktop);
        ServerArea::currArea().picScheme = QStringLiteral("http");
        ServerArea::currArea().picHost = QStringLiteral("127.0.0.1:9");
        RouteNavigator *nav = Routes::inst().navigatorKey();
        const QList<RouteEntry> table = appRouteTable();
        // An empty table would let the loop below pass without checking anything.
        ASSERT_FALSE(table.isEmpty());
        for (const RouteEntry &entry : table) {
            // Together with the outer trace this names the layout and the route in a failure
            // message, since all routes share the same checks.
            SCOPED_TRACE(entry.path.toStdString());
            // The template editor asks for the template right itself.
            Firm::data.modifyTemplate = true;
            if (desktop) {
                // Calls the registered builder directly, so the desktop branch tests that the line
                // builds a screen before the navigator is given it.
                QWidget *screen = Routes::routesList.value(entry.path)(nav, arguments.value(entry.path));
                ASSERT_NE(screen, nullptr);
                Routes::inst().to(screen);
                // Depth 2 is the home screen plus the one just opened. Going back at the end of
                // each round restores depth 1, so every route starts from the home screen alone.
                ASSERT_EQ(nav->depth(), 2);
                EXPECT_EQ(nav->top(), screen);
                EXPECT_EQ(nav->windowCount(), 1);
            } else {
                // Routes are opened by the name without its slash but listed with it:
                // "/GoodsInfoPage" is requested as "GoodsInfoPage", and the navigator then reports
                // "/GoodsInfoPage".
                Routes::inst().toNamed(entry.path.mid(1), arguments.value(entry.path));
                ASSERT_EQ(nav->depth(), 2);
                EXPECT_EQ(nav->routeNames().last(), entry.path);
            }
            Routes::inst().back();
            EXPECT_EQ(nav->depth(), 1);
        }
    }
    // The fixture's event log covers both layouts, so a tip raised by any of the screens fails the
    // test and is printed with it.
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

TEST_F(StartupTest, DarkThemeReachesThePalette)
{
    start({ConnectionKind::Network});
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor::fromRgba(0xFFF3F3F3));
    // The palette is checked directly after the call, with no event processing between, so the
    // theme has to be applied before setTheme returns.
    root->themeProvider()->setTheme(ThemeMode::Dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor::fromRgba(0xFF272727));
    // The palette belongs to the application and outlives the window. Going back to light and
    // removing the stored mode, which SetUp does not clear, keeps the dark theme out of later
    // tests.
    root->themeProvider()->setTheme(ThemeMode::Light);
    Prefs::getInstance().remove("sysThemeMode");
}

// A restart from a screen deep in the tree starts the navigator again at a new home screen,
// and everything built afterwards reads the stored text scale.
TEST_F(StartupTest, RestartStartsAgainAtANewHomeWithTheStoredScale)
{
    start({ConnectionKind::Network});
    RouteNavigator *nav = Routes::inst().navigatorKey();
    ASSERT_NE(root->restartWidget(), nullptr);
    // window → RestartWidget → KeyboardDismissTap → navigator
    EXPECT_NE(qobject_cast<KeyboardDismissTap *>(root->restartWidget()->content()), nullptr);
    EXPECT_EQ(nav->parentWidget(), root->restartWidget()->content());
    // A QPointer turns null when its object is destroyed, which is how the end of the test tells
    // that the old screens are really gone and not merely hidden.
    QPointer<QWidget> firstHome = nav->top();
    auto *settings = new QLabel(QStringLiteral("设置"));
    Routes::inst().to(settings);
    QPointer<QWidget> settingsAlive = settings;
    ASSERT_EQ(nav->depth(), 2);
    EXPECT_DOUBLE_EQ(ENV::fontScale, 1.0);

    // Written while the program runs. The scale was still 1.0 just above, so the 1.2 seen later
    // can come only from the restart reading the preferences again.
    Prefs::getInstance().putDouble(QStringLiteral("fontScaleFactor"), 1.2);
    // Is given a screen inside the tree, not the restart widget, which has to be found from there.
    ASSERT_TRUE(RestartWidget::restartApp(firstHome));
    QCoreApplication::processEvents();
    // Objects released with deleteLater wait for a DeferredDelete event, which processEvents does
    // not necessarily deliver when called outside a running loop. Sending these events explicitly
    // makes the null checks below dependable.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_DOUBLE_EQ(ENV::fontScale, 1.2);
    // 13 × 1.2 × 0.75 gives 11.7 points; the tolerance absorbs rounding in the font's size.
    EXPECT_NEAR(QApplication::font().pointSizeF(), 13 * 1.2 * 0.75, 0.01);
    EXPECT_TRUE(firstHome.isNull());
    EXPECT_TRUE(settingsAlive.isNull());
    ASSERT_EQ(nav->depth(), 1);
    EXPECT_EQ(nav->top()->metaObject()->className(), QByteArray("LoginForm"));
    // The navigator object survives the restart and its screens are replaced, so pointers to it
    // taken earlier stay valid.
    EXPECT_EQ(Routes::inst().navigatorKey(), nav);
    EXPECT_EQ(nav->parentWidget(), root->restartWidget()->content());
    EXPECT_TRUE(nav->isVisible());
}

namespace {
// Counts the observer's calls: didPushNext when another route covers the subscribed one,
// didPopNext when that route is gone and the subscribed one is on top again.
class CoverListener : public RouteAware
{
public:
    int covered = 0;
    int uncovered = 0;
    void didPushNext() override { ++covered; }
    void didPopNext() override { ++uncovered; }
};
} // namespace

// The root navigator reports to the application's route observer from start-up on.
TEST_F(StartupTest, RootNavigatorReportsToTheRouteObserver)
{
    start({ConnectionKind::Network});
    CoverListener home;
    // Subscribes after start-up has finished, so the counts begin at zero and the one push and one
    // pop below give exactly 1 each.
    AppRouteObserver::routeObserver().subscribe(&home, Routes::inst().navigatorKey()->top());
    Routes::inst().to(new QLabel(QStringLiteral("over")));
    EXPECT_EQ(home.covered, 1);
    Routes::inst().back();
    EXPECT_EQ(home.uncovered, 1);
}

// The services start-up installs open the e-mail settings page and read the firm's mailbox.
TEST_F(StartupTest, MailServicesReadTheFirmAndOpenTheSettingsPage)
{
    // Start-up replaces these hooks here, because startApp is called directly and not through
    // start(), which would leave the services out. The fixture does not restore them, so the test
    // does.
    const SysEmail::Hooks keptHooks = SysEmail::hooks();
    startupSteps().connectivity = [] { return QList<ConnectionKind>{ConnectionKind::Network}; };
    root.reset(QCoro::waitFor(startApp({QStringLiteral("erp-desktop")})));
    ASSERT_TRUE(root);
    Firm::data.email = QStringLiteral("sender@example.com");
    Firm::data.smtpHost = QStringLiteral("smtp.example.com");
    Firm::data.smtpPort = 994;
    Firm::data.smtpPassword = QStringLiteral("secret");
    // Carries the changed firm data into the session. The mail settings below are read from the
    // session, not from the firm's own fields.
    Firm::publishSession();
    ASSERT_TRUE(SysEmail::hooks().openEmailConfig);
    const EmailSettings s = session().mail;
    EXPECT_TRUE(s.isConfigured());
    EXPECT_EQ(s.port(), 994);
    SysEmail::hooks().openEmailConfig();
    auto *page = qobject_cast<EmailConfigPage *>(Routes::inst().navigatorKey()->top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->value(EmailConfigPage::Host), QStringLiteral("smtp.example.com"));

    // The address check asks the service, so an e-mail account can be sent its code.
    server.on("GET", "sys/login/verify_email", [](const StandinServer::Request &r) {
        // Valid for this one address and parameter name alone, so a true result also shows that
        // the address was sent as the query item "email".
        const bool valid =
            r.queryItems.contains({QStringLiteral("email"), QStringLiteral("checked@startup.example.cn")});
        return StandinServer::Reply::json(Json{{"retCode", 0}, {"data", Json{{"valid", valid}}}});
    });
    EXPECT_TRUE(QCoro::waitFor(SysEmail::verifyEmail(QStringLiteral("checked@startup.example.cn"))));
    EXPECT_EQ(server.requestsTo("sys/login/verify_email").size(), 1);

    // The window goes before the dialogs' root is cleared and the hooks are put back. Firm data
    // and session are static and not covered by the fixture's TearDown.
    root.reset();
    DialogEnv::setRoot(nullptr);
    SysEmail::hooks() = keptHooks;
    Firm::data = FirmData{};
    setSession(Session{});
}

// The update service's offer opens the update dialog over the main window, and its download
// progress reaches the dialog's bar through the event bus.
TEST_F(StartupTest, UpdateOffersReachTheUpdateDialog)
{
    // Kept for the same reason as the mail hooks: this start installs the real services, and the
    // fixture does not undo that.
    const UpgradeUtil::Hooks keptHooks = UpgradeUtil::hooks();
    startupSteps().connectivity = [] { return QList<ConnectionKind>{ConnectionKind::Network}; };
    root.reset(QCoro::waitFor(startApp({QStringLiteral("erp-desktop")})));
    ASSERT_TRUE(root);
    VersionData version;
    version.ver = QStringLiteral("5.5.0");
    version.upgradeType = 3;
    version.upgradeTips = QStringLiteral("修正打印");
    version.downloadUrl = QStringLiteral("https://example.com/erp.exe");
    UpgradeUtil::appUpgrade(version);
    // The search starts at the main window, so finding the widget also shows that the dialog was
    // opened inside it, already by the time appUpgrade returned.
    auto *body = root->findChild<UpdateWidget *>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(root->findChild<QLabel *>("updateTitle")->text(), QStringLiteral("请升级到新版本5.5.0"));
    EXPECT_EQ(root->findChild<QLabel *>("updateContent")->text(), QStringLiteral("修正打印"));
    EXPECT_EQ(body->updateButton()->text(), QStringLiteral("下载/安装"));
    EXPECT_EQ(body->closeButton(), nullptr) << "a required update cannot be closed";
    // Progress is a fraction from 0 to 1 and shown as a percentage, so 0.5 reads "50%".
    UpgradeUtil::hooks().downloadProgress(0.5);
    EXPECT_EQ(body->progressBar()->text(), QStringLiteral("50%"));

    root.reset();
    DialogEnv::setRoot(nullptr);
    UpgradeUtil::hooks() = keptHooks;
    Prefs::getInstance().remove(QStringLiteral("upgradeTips"));
}

// The firm's number and date styles, loaded through the login-state holder against the stand-in,
// reach the grid's cells from every configuration load on.
class FirmStylesTest : public StartupTest
{
protected:
    // The hooks are copied before the test starts the program, since that start installs the
    // services and may replace them.
    void SetUp() override
    {
        StartupTest::SetUp();
        m_hooks = SysEmail::hooks();
        m_language = Language::hooks();
    }
    // Number, date and grid formats are process-wide, so they go back to their defaults here. The
    // base TearDown comes last, as it undoes the set-up these steps were built on.
    void TearDown() override
    {
        root.reset();
        DialogEnv::setRoot(nullptr);
        Firm::config.reset();
        setSession(Session{});
        Currency::reset();
        TimeUtils::init();
        gridFormats() = GridFormats();
        SysEmail::hooks() = m_hooks;
        Language::hooks() = m_language;
        StartupTest::TearDown();
    }

    void loadConfig(Json styles)
    {
        // Each load starts from two decimals everywhere and lets the given styles override or add
        // keys: {"decimal_total", 3} replaces the 2. Nothing is carried over from an earlier call.
        Json config{{"decimal_qty", 2}, {"decimal_price", 2}, {"decimal_total", 2}, {"decimal_discount", 2}};
        config.update(styles);
        server.onJson("GET", "other/config/system", ok(config));
        QCoro::waitFor(Firm::loadFirmConfig());
    }

    // The shown texts of one row of a money column (the firm's decimals of totals) and a
    // date-time column, both made after the load, once the grid has prepared the row.
    QStringList shownRow(const QVariant &money, const QVariant &date)
    {
        auto m = DataColumn::make(QStringLiteral("M"), QStringLiteral("m"),
                                  DataColumnType::doubleType(BillMath::totalDecimals()));
        auto d = DataColumn::make(QStringLiteral("D"), QStringLiteral("d"), DataColumnType::dateTime());
        std::vector<DataRowPtr> rows{
            DataRow::make({DataCell(QStringLiteral("m"), money), DataCell(QStringLiteral("d"), date)})};
        // Works on the shared rows in place; the cells read below are the prepared ones.
        DataGridStateManager::initializeRows({m, d}, rows);
        return {m->formattedValueForDisplay(rows[0]->cell(QStringLiteral("m"))),
                d->formattedValueForDisplay(rows[0]->cell(QStringLiteral("d")))};
    }

private:
    SysEmail::Hooks m_hooks;
    LanguageHooks m_language;
};

TEST_F(FirmStylesTest, ReachTheGridCells)
{
    startupSteps().connectivity = [] { return QList<ConnectionKind>{ConnectionKind::Network}; };
    root.reset(QCoro::waitFor(startApp({QStringLiteral("erp-desktop")})));
    ASSERT_TRUE(root);

    // Three decimals of money, padded; "," before the decimals and "." between thousands.
    loadConfig({{"decimal_total", 3},
                {"zero_padding", true},
                {"currency_style", 3},
                {"date_format", "dd/MM/yyyy"},
                {"time_format", "hh:mm a"}});
    // 1234.5 is padded to three decimals and grouped in thousands, giving "1.234,500". The
    // afternoon hour 14:20 turns into 02:20 PM, and 5 March is written day first.
    EXPECT_EQ(shownRow(1234.5, QStringLiteral("2024-03-05T14:20:00")),
              (QStringList{QStringLiteral("1.234,500"), QStringLiteral("05/03/2024 02:20 PM")}));
    // Here "." separates thousands and "," the decimals, so the text is read as 1234.5 and shown
    // like the number above. An empty date stays empty.
    EXPECT_EQ(shownRow(QStringLiteral("1.234,5"), QString()), (QStringList{QStringLiteral("1.234,500"), QString()}))
        << "a typed number is read in the firm's style";

    // The configuration page saved other styles: the next load carries them to the grid.
    loadConfig({{"currency_style", 1}, {"date_format", "yyyy/MM/dd"}, {"time_format", "HH:mm"}});
    // This load names neither decimals nor padding, so totals are back at two places without
    // padding: the text is read as 1234.5 and shown as "1,234.5", not "1,234.50".
    EXPECT_EQ(shownRow(QStringLiteral("1,234.5"), QStringLiteral("2024-03-05T14:20:00")),
              (QStringList{QStringLiteral("1,234.5"), QStringLiteral("2024/03/05 14:20")}));
}
