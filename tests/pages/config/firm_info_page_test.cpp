#include "pages/config/firm_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "pages/login/login_page.h"
#include "sys_routes.h"
#include "util/device_utils.h"
#include "support/login_state_support.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "util/session.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_tile.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/app_route_observer.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace {

FirmData storedFirm()
{
    FirmData f;
    f.firmName = QStringLiteral("栎川商贸");
    f.userName = QStringLiteral("老王");
    f.tel = QStringLiteral("020-1234567");
    f.tradeId = 1;
    f.tradeName = QStringLiteral("服装鞋帽");
    f.agentId = 0;
    return f;
}

const Json kTrades = Json::array({Json{{"id", 1}, {"name", "服装鞋帽"}}, Json{{"id", 2}, {"name", "食品饮料"}}});

template <class Base> class FirmInfoFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        Routes::setRoutes(appRouteTable());
        if (!ThemeProvider::inst())
            m_theme = std::make_unique<ThemeProvider>();
        m_wasDark = ENV::darkMode;
        Firm::data = storedFirm();
        Firm::tradeList.clear();
        this->server.setFallback(
            [](const StandinServer::Request &) { return StandinServer::Reply::json(HttpFixture::ok(Json::array())); });
        this->server.onJson("POST", "sys/firm/update", HttpFixture::ok());
        this->server.onJson("POST", "sys/firm/trade", HttpFixture::ok());
        this->server.onJson("GET", "sys/login/trade", HttpFixture::ok(kTrades));
        Prefs::getInstance().putBool(QStringLiteral("keyGuide"), false);
        LoginPage::startupStep = [] {};
    }

    void TearDown() override
    {
        LoginPage::startupStep = {};
        for (const char *key : {"keyGuide", "rememberState", "accessToken", "refreshToken", "sysThemeMode"})
            Prefs::getInstance().remove(QString::fromLatin1(key));
        ThemeEnv::resetDarkValue();
        ENV::darkMode = m_wasDark;
        Base::TearDown();
        Firm::tradeList.clear();
        Firm::moduleList = ModuleMap();
        m_theme.reset();
    }

    FirmInfoPage *open()
    {
        (void)Routes::inst().to<FirmInfoPage>({}, {.barrierDismissible = true, .height = 680, .width = 420});
        FirmInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = this->template visible<FirmInfoPage>(QStringLiteral("FirmInfoPage"))) &&
                          this->template visible<QWidget>(QStringLiteral("firmInfoHeading")));
        return page;
    }

    // The shown widget of the name inside the page (a redraw replaces them).
    QWidget *part(const char *name) const { return this->template visible<QWidget>(QString::fromLatin1(name)); }

    // part(), waiting for it: a redraw shows its new widgets on the next turn of the event loop.
    QWidget *waitPart(const char *name) const
    {
        QWidget *w = nullptr;
        EXPECT_EVENTUALLY((w = part(name)) != nullptr);
        return w;
    }

    QString rowTitle(const char *name) const
    {
        QWidget *row = part(name);
        ExTile *tile = row ? row->findChild<ExTile *>() : nullptr;
        return tile ? tile->titleLabel()->text() : QString();
    }

    QString headingText() const
    {
        QWidget *heading = part("firmInfoHeading");
        QLabel *label = heading ? heading->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    }

    // Answers the input dialog with text, typed over the initial one; answers its initial text.
    QString answerInput(const QString &text)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = this->template visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
        if (!field)
            return QString();
        auto *line = qobject_cast<QLineEdit *>(field->field());
        const QString initial = line->text();
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        BillScreenFixture::typeText(line, text);
        this->click(this->visible(QStringLiteral("inputOk")));
        EXPECT_EVENTUALLY(this->visible(QStringLiteral("inputField")) == nullptr);
        return initial;
    }

    QString inputTitle() const
    {
        QWidget *title = nullptr;
        EXPECT_EVENTUALLY((title = this->visible(QStringLiteral("inputTitle"))) != nullptr);
        QLabel *label =
            title ? (qobject_cast<QLabel *>(title) ? qobject_cast<QLabel *>(title) : title->findChild<QLabel *>())
                  : nullptr;
        return label ? label->text() : QString();
    }

    QList<Json> updates() const
    {
        return this->server.bodiesTo(QStringLiteral("POST"), QStringLiteral("sys/firm/update"));
    }
    QList<Json> tradeChanges() const
    {
        return this->server.bodiesTo(QStringLiteral("POST"), QStringLiteral("sys/firm/trade"));
    }

    // Picks the trade row of index in the sheet the trade entry opens.
    void pickTrade(int index)
    {
        this->click(waitPart("firmInfoTrade"));
        EXPECT_EVENTUALLY(this->template shown<QWidget>(QStringLiteral("firmInfoTradeRow")).size() == qsizetype(kTrades.size()));
        const QList<QWidget *> rows = this->template shown<QWidget>(QStringLiteral("firmInfoTradeRow"));
        ASSERT_EQ(rows.size(), kTrades.size());
        this->click(rows[index]);
    }



private:
    std::unique_ptr<ThemeProvider> m_theme;
    bool m_wasDark = false;
};

using FirmInfoPageTest = FirmInfoFixture<BillScreenFixture>;
using FirmInfoPhoneTest = FirmInfoFixture<PhoneScreenFixture>;

// The firm name and the contact go as typed, an empty text too; an account name needs a text.
TEST_F(FirmInfoPageTest, EachTextIsSentAndStoredOnceTheServerTookIt)
{
    const struct
    {
        const char *entry;
        const char *title;
        QString typed;
        std::optional<Json> body; // none: nothing is sent
        std::function<QString()> stored;
        QString storedAfter;
    } rows[] = {
        {"firmInfoHeading", "请输入您的公司名或机构名", QString(), Json{{"name", ""}},
         [] { return Firm::data.firmName; }, QString()},
        {"firmInfoHeading", "请输入您的公司名或机构名", QStringLiteral("新名字"), Json{{"name", "新名字"}},
         [] { return Firm::data.firmName; }, QStringLiteral("新名字")},
        {"firmInfoTel", "请输入您商户的联系方式", QString(), Json{{"tel", ""}},
         [] { return Firm::data.tel.value_or(QStringLiteral("none")); }, QString()},
        {"firmInfoUserName", "请输入名称", QString(), std::nullopt, [] { return Firm::data.userName; },
         QStringLiteral("老王")},
        {"firmInfoUserName", "请输入名称", QStringLiteral("小李"), Json{{"user_name", "小李"}},
         [] { return Firm::data.userName; }, QStringLiteral("小李")},
    };
    FirmInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    shot(QStringLiteral("firm_info_desktop"));
    EXPECT_EQ(headingText(), QStringLiteral("  栎川商贸"));
    EXPECT_EQ(rowTitle("firmInfoTel"), QStringLiteral("联系方式：020-1234567"));
    EXPECT_EQ(rowTitle("firmInfoTrade"), QStringLiteral("所属行业：服装鞋帽"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title + row.typed.toStdString());
        server.clearRequests();
        click(waitPart(row.entry));
        EXPECT_EQ(inputTitle(), QString::fromUtf8(row.title));
        answerInput(row.typed);
        if (row.body) {
            EXPECT_EVENTUALLY(updates().size() == 1);
            EXPECT_EQ(updates().value(0), *row.body);
        } else {
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            EXPECT_TRUE(updates().isEmpty());
        }
        EXPECT_EVENTUALLY_EQ(row.stored(), row.storedAfter);
        // The session the mail sender reads follows the firm name at once.
        EXPECT_EQ(session().mail.firmName, Firm::data.firmName);
    }
    EXPECT_EVENTUALLY(headingText() == QStringLiteral("  新名字"));
    EXPECT_EVENTUALLY(rowTitle("firmInfoUserName") == QStringLiteral("小李"));
    EXPECT_EQ(rowTitle("firmInfoTel"), QStringLiteral("联系方式："));

    // A refusal changes nothing.
    server.onJson("POST", "sys/firm/update", Json{{"retCode", -1}, {"msg", "名称已被使用"}});
    click(waitPart("firmInfoHeading"));
    EXPECT_EQ(answerInput(QStringLiteral("别的名字")), QStringLiteral("新名字"));
    EXPECT_EVENTUALLY(updates().size() == 2);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(Firm::data.firmName, QStringLiteral("新名字"));
    EXPECT_EQ(headingText(), QStringLiteral("  新名字"));
}

TEST_F(FirmInfoPageTest, AFirmServedByAnAgentHasNoCustomerServiceButton)
{
    const struct
    {
        qint64 agentId;
        QStringList buttons;
    } rows[] = {
        {0,
         {"firmInfoHelp", "firmInfoFeedback", "firmInfoWechat", "firmInfoSysConfig", "firmInfoAccountInit",
          "firmInfoStaff"}},
        {5, {"firmInfoHelp", "firmInfoFeedback", "firmInfoSysConfig", "firmInfoAccountInit", "firmInfoStaff"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.agentId);
        Firm::data.agentId = row.agentId;
        FirmInfoPage *page = open();
        ASSERT_NE(page, nullptr);
        QStringList names;
        for (ExIconButton *b : page->functionButtons())
            names << b->objectName();
        EXPECT_EQ(names, row.buttons);
        Routes::inst().back();
        EXPECT_EVENTUALLY(visible<FirmInfoPage>(QStringLiteral("FirmInfoPage")) == nullptr);
    }
}

// The trade shows at once; the firm keeps its old one when the server refuses the change.
TEST_F(FirmInfoPageTest, TheSameTradeStillAsksAndPostsAndARefusedTradeGoesBack)
{
    FirmInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    pickTrade(0);
    EXPECT_EQ(question(),
              QStringLiteral("修改后会导致各类特性进行改变，确认修改你商户所属行业从【服装鞋帽】为【服装鞋帽】吗？"));
    answerQuestion(true);
    EXPECT_EVENTUALLY(tradeChanges().size() == 1);
    EXPECT_EQ(tradeChanges().value(0), (Json{{"trade_id", 1}}));

    server.on("POST", "sys/firm/trade", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "行业不存在"}});
        r.held = true;
        return r;
    });
    pickTrade(1);
    EXPECT_EQ(question(),
              QStringLiteral("修改后会导致各类特性进行改变，确认修改你商户所属行业从【服装鞋帽】为【食品饮料】吗？"));
    answerQuestion(true);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    EXPECT_EQ(Firm::data.tradeId.get(), 2);
    EXPECT_EVENTUALLY(rowTitle("firmInfoTrade") == QStringLiteral("所属行业：食品饮料"));
    server.releaseHeld();
    EXPECT_EVENTUALLY(rowTitle("firmInfoTrade") == QStringLiteral("所属行业：服装鞋帽"));
    EXPECT_EQ(Firm::data.tradeId.get(), 1);
    EXPECT_EQ(Firm::data.tradeName, std::optional<QString>(QStringLiteral("服装鞋帽")));
    EXPECT_EQ(tradeChanges().value(1), (Json{{"trade_id", 2}}));
    // The list was asked for once in the run.
    EXPECT_EQ(server.requestsTo(QStringLiteral("sys/login/trade")).size(), 1);
}

TEST_F(FirmInfoPageTest, TheThemeButtonTwiceRestoresTheThemeAndThePageColourFollows)
{
    Prefs::getInstance().putInt(QStringLiteral("sysThemeMode"), 1);
    ThemeEnv::resetDarkValue();
    FirmInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    const auto barColour = [this] {
        QWidget *bar = part("firmInfoTitleBar");
        return bar ? bar->palette().color(QPalette::Window).rgba() : 0u;
    };
    const struct
    {
        bool dark;
        int mode;
        QRgb colour;
    } steps[] = {{true, 2, 0xFF272727}, {false, 1, 0xFF2979FF}};
    EXPECT_EQ(barColour(), 0xFF2979FFu);
    for (const auto &step : steps) {
        SCOPED_TRACE(step.mode);
        click(waitPart("firmInfoThemeButton"));
        EXPECT_EQ(ENV::darkMode, step.dark);
        EXPECT_EQ(Prefs::getInstance().getInt(QStringLiteral("sysThemeMode")), std::optional<int>(step.mode));
        EXPECT_EQ(FirmInfoPage::pageColor().rgba(), step.colour);
        EXPECT_EVENTUALLY_EQ(barColour(), step.colour);
        if (step.dark)
            shot(QStringLiteral("firm_info_dark"));
    }
}

TEST_F(FirmInfoPageTest, TheStaffEntryClosesTheWindowAndOpensTheStaffTab)
{
    ModuleData staff;
    staff.id = 602;
    staff.name = QStringLiteral("职员");
    staff.formNames = QStringLiteral("OwnerListForm");
    staff.pageNames = QStringLiteral("OwnerListPage");
    staff.namedRoutes = false;
    staff.power = true;
    Firm::moduleList.insert(602, staff);
    FormRoutes::setFormTabController(std::make_unique<FormTabController>());
    FirmInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    click(waitPart("firmInfoStaff"));
    EXPECT_EVENTUALLY(visible<FirmInfoPage>(QStringLiteral("FirmInfoPage")) == nullptr);
    FormTabController &tabs = FormRoutes::formTabController();
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.tabs()[0].title, QStringLiteral("职员"));
    EXPECT_EQ(QString::fromLatin1(tabs.selectedContent()->metaObject()->className()), QStringLiteral("OwnerListForm"));
    FormRoutes::setFormTabController(std::make_unique<FormTabController>());
}

TEST_F(FirmInfoPageTest, SwitchingAccountLeavesOnlyTheLoginFormAndNoToken)
{
    giveRememberedLogin();
    FirmInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    click(waitPart("firmInfoSwitch"));
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() &&
                      QString::fromLatin1(Routes::inst().navigatorKey()->top()->metaObject()->className()) ==
                          QStringLiteral("LoginForm"));
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
    EXPECT_FALSE(Routes::inst().back());
    expectNoLoginKept();
}

TEST_F(FirmInfoPhoneTest, TheMenuOpensTheDrawerTheChatFailsAsToldAndTheStaffListIsPushed)
{
    QStringList heard;
    QObject listener;
    for (const char *event : {"showHomeDrawer", "refreshHomeDrawer"})
        StateNotify::inst().listen(QString::fromLatin1(event), &listener,
                                   [&heard, event](const QVariant &) { heard << QString::fromLatin1(event); });
    FirmInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    shot(QStringLiteral("firm_info_phone"));
    EXPECT_EQ(part("firmInfoCloseButton"), nullptr);
    click(waitPart("firmInfoDrawerButton"));
    EXPECT_EQ(heard, (QStringList{QStringLiteral("showHomeDrawer"), QStringLiteral("refreshHomeDrawer")}));
    for (const char *event : {"showHomeDrawer", "refreshHomeDrawer"})
        StateNotify::inst().cancel(QString::fromLatin1(event), &listener);

    // No WeChat on this system: the chat does not open, and the user is told.
    click(waitPart("firmInfoWechat"));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("微信打开失败，请确认是否安装和启动了微信")));

    click(waitPart("firmInfoStaff"));
    EXPECT_EVENTUALLY(phoneTop() &&
                      QString::fromLatin1(phoneTop()->metaObject()->className()) == QStringLiteral("OwnerListPage"));
}

// On a phone the page colours the status bar while it shows, and gives the plain bar to a page
// pushed over it.
TEST_F(FirmInfoPhoneTest, TheStatusBarFollowsThePagesOverIt)
{
    DeviceUtils::setDesktopForTest(false);
    const auto restore = qScopeGuard([] {
        ThemeEnv::applyStatusBar = {};
        DeviceUtils::setDesktopForTest(std::nullopt);
    });
    QList<StatusBarStyle> applied;
    ThemeEnv::applyStatusBar = [&applied](const StatusBarStyle &s) { applied << s; };
    AppRouteObserver::routeObserver().observe(PageRoutes::inst().navigatorKey());
    FirmInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(applied.isEmpty());
    EXPECT_EQ(applied.last().statusBar.rgba(), 0xFF2979FFu);
    EXPECT_TRUE(applied.last().whiteForeground);

    (void)Routes::inst().to(new QLabel(QStringLiteral("above")));
    EXPECT_EVENTUALLY(!applied.last().whiteForeground);
    EXPECT_EQ(applied.last().statusBar.rgba(), 0xFFF3F3F3u);
    Routes::inst().back();
    EXPECT_EVENTUALLY(applied.last().whiteForeground);
    EXPECT_EQ(applied.last().statusBar.rgba(), 0xFF2979FFu);
}

TEST_F(FirmInfoPhoneTest, SwitchingAccountLeavesOnlyTheLoginPageAndNoToken)
{
    giveRememberedLogin();
    FirmInfoPage *page = open();
    ASSERT_NE(page, nullptr);
    click(waitPart("firmInfoSwitch"));
    EXPECT_EVENTUALLY(qobject_cast<LoginPage *>(phoneTop()) != nullptr);
    EXPECT_EQ(PageRoutes::inst().navigatorKey()->depth(), 1);
    EXPECT_FALSE(PageRoutes::inst().back());
    expectNoLoginKept();
}

} // namespace
