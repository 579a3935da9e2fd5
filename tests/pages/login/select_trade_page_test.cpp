#include "pages/login/select_trade_page.h"

#include "model/firm.h"
#include "model/login_rules.h"
#include "pages/home/home_navigator.h"
#include "pages/login/login_pages_fixture.h"

namespace {

// The ids differ from the positions, so a request that carried a position instead of an id would
// be noticed: position 2 has id 9.
Json trades()
{
    return Json::array({Json{{"id", 5}, {"name", "服装鞋帽"}}, Json{{"id", 7}, {"name", "五金建材"}},
                        Json{{"id", 9}, {"name", "食品饮料"}}, Json{{"id", 11}, {"name", "其他行业"}}});
}

Json firmAnswer(qint64 retCode, const char *code)
{
    Json data{{"token", {{"token", "AT"}, {"refresh_token", "RT"}}}};
    // An empty code leaves the key out of data altogether instead of sending an empty text.
    if (*code)
        data["code"] = code;
    return Json{{"retCode", retCode}, {"msg", "ok"}, {"data", data}};
}

class SelectTradePageTest : public LoginPagesFixture
{
protected:
    void SetUp() override
    {
        LoginPagesFixture::SetUp();
        LoginRules::newlyRegistered = false;
        server.onJson("GET", "sys/login/trade", ok(trades()));
        server.onJson("GET", "sys/register/available_zone", ok("globle_zone/"));
        // Tests read these keys as absent or as holding exactly one account, so entries left by an
        // earlier run would change their outcome.
        for (const char *key : {"accountList", "rememberState"})
            Prefs::getInstance().remove(key);
    }
    void TearDown() override
    {
        LoginRules::newlyRegistered = false;
        // The desktop test installs a function that refers to a local variable of its body, which
        // is gone by now, so the function must not stay installed.
        SelectTradePage::desktopHome = {};
        for (const char *key : {"accountList", "rememberState"})
            Prefs::getInstance().remove(key);
        LoginPagesFixture::TearDown();
    }
    void openPage(SelectTradePage::Args args)
    {
        page = new SelectTradePage(std::move(args));
        open(page);
        // Before the trade list arrives there may be no trades and no buttons, which counts as
        // equal; the second condition keeps the wait from ending there.
        EXPECT_EVENTUALLY(page->tradeButtons().size() == int(Firm::tradeList.size()) && !Firm::tradeList.isEmpty());
    }
    // Depth 1 shows that no login page is left beneath the home screen.
    bool homeShown() const { return qobject_cast<HomeNavigator *>(top()) != nullptr && depth() == 1; }
    // Gives an empty text when the button's text widget is not a label, so a comparison fails
    // instead of dereferencing null.
    QString tradeName(int i) const
    {
        auto *label = qobject_cast<QLabel *>(page->tradeButtons()[i]->textWidget());
        return label ? label->text() : QString();
    }

    SelectTradePage *page = nullptr;
};

TEST_F(SelectTradePageTest, ADemoChoosesATradeOnlyAndSendsOneRequestForADoublePress)
{
    server.on("POST", "sys/login/demo", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(firmAnswer(1, ""));
        // The held reply keeps the login unfinished, so the second press falls into the time the
        // page is busy.
        r.held = true;
        return r;
    });
    openPage({});
    EXPECT_EQ(titleOf(page), "行业选择");
    EXPECT_EQ(page->tradeLine()->text(), "请选择你 体验 的行业");
    EXPECT_EQ(page->firmField(), nullptr);
    EXPECT_EQ(page->passwordField(), nullptr);
    ASSERT_EQ(page->tradeButtons().size(), 4);
    EXPECT_EQ(tradeName(0), "服装鞋帽");
    EXPECT_EQ(tradeName(3), "其他行业");
    const QSize cell = page->tradeButtons()[0]->size();
    // The cell is three times as wide as high. One pixel of rounding in the height moves the
    // product by 3, hence the tolerance: 121 by 40 passes, 124 by 40 does not.
    EXPECT_NEAR(cell.width(), 3 * cell.height(), 3);
    EXPECT_EQ(page->tradeButtons()[1]->y(), page->tradeButtons()[0]->y()) << "three to a row";
    // With three to a row, position 3 is the first button of the second row.
    EXPECT_GT(page->tradeButtons()[3]->y(), page->tradeButtons()[0]->y());
    shot("select_trade_page_demo");

    press(page->tradeButtons()[2]);
    EXPECT_EQ(page->selectedTrade(), 2);
    press(page->enterButton());
    press(page->enterButton());
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    EXPECT_TRUE(page->busy());
    server.releaseHeld();
    EXPECT_EVENTUALLY(homeShown());
    // The login state's loaders end before the next test.
    settle(int(server.requests().size()));
    EXPECT_EQ(sentTo("sys/login/demo"), 1);
    // The pressed button was at position 2, whose trade has id 9.
    EXPECT_EQ(onlyRequest("sys/login/demo").bodyJson()["trade_id"], 9);
    EXPECT_EQ(sentTo("sys/register/available_zone"), 0) << "a demo takes the area's default zone";
    EXPECT_FALSE(LoginRules::newlyRegistered);
    EXPECT_FALSE(Prefs::getInstance().getObjectList("accountList")) << "a demo login is not remembered";
}

TEST_F(SelectTradePageTest, ARegistrationWithoutAFirmNameRegistersUnderTheAccount)
{
    server.onJson("POST", "sys/register/firm", firmAnswer(1, "13912345678"));
    openPage({.account = "13912345678", .password = "abc123"});
    EXPECT_EQ(page->tradeLine()->text(), "请选择你 所属 的行业");
    ASSERT_NE(page->passwordField(), nullptr);
    EXPECT_EQ(page->passwordField()->text(), "abc123");
    EXPECT_EQ(page->firmField()->text(), "");
    shot("select_trade_page_register");
    press(page->enterButton());
    EXPECT_EVENTUALLY(homeShown());
    // The login state's loaders end before the next test.
    settle(int(server.requests().size()));
    EXPECT_TRUE(LoginRules::newlyRegistered);
    // Comparing lists also fixes the order of the query parameters.
    EXPECT_EQ(queryOf(onlyRequest("sys/register/available_zone")), (QStringList{"language=zh_CN", "code=13912345678"}));
    const Json body = onlyRequest("sys/register/firm").bodyJson();
    // The firm field was left empty, so the account takes its place as the name.
    EXPECT_EQ(body["name"], "13912345678");
    EXPECT_EQ(body["trade_id"], 5) << "the first trade when none was chosen";
    const auto remembered = Prefs::getInstance().getObjectList("accountList");
    // Stops the test here when nothing was stored, since the next line dereferences the result.
    ASSERT_TRUE(remembered && remembered->size() == 1);
    EXPECT_EQ(remembered->front(), (Json{{"code", "13912345678"}, {"password", "abc123"}}));
    EXPECT_TRUE(Prefs::getInstance().getBool("rememberState"));
}

TEST_F(SelectTradePageTest, OnTheDesktopAnAcceptedLoginOpensTheMainWindowAlone)
{
    server.onJson("POST", "sys/login/demo", firmAnswer(1, ""));
    // The main window stands in as a label, as the composition root installs the real one.
    QPointer<QLabel> main;
    // The QPointer becomes null if the label is deleted, so the check after settling also proves
    // that the window is still alive.
    SelectTradePage::desktopHome = [&main]() -> QWidget * {
        main = new QLabel("main");
        return main;
    };
    openPage({});
    // Switched only once the page is open, so the flag affects what entering does and not how the
    // page is built.
    ENV::desktopMode = true;
    press(page->enterButton());
    EXPECT_EVENTUALLY(!main.isNull());
    settle(int(server.requests().size()));
    ASSERT_FALSE(main.isNull());
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), main.data());
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
}

TEST_F(SelectTradePageTest, AWeakPasswordIsToldAndTakesTheFocus)
{
    openPage({.account = "a@b.cn", .password = ""});
    type(page->firmField(), "My Shop");
    // Six characters are long enough, but there is no digit, so the rule on letters and digits
    // refuses it.
    type(page->passwordField(), "abcdef");
    // Typing left off in the password field. Moving the focus away first makes the later focus
    // check depend on the page moving it back.
    page->firmField()->focusField();
    press(page->enterButton());
    EXPECT_EVENTUALLY(dialogText() == "须包含字母和数字，至少6个字符");
    closeDialog();
    EXPECT_EVENTUALLY(page->passwordField()->field()->hasFocus());
    EXPECT_FALSE(page->busy());
    EXPECT_EQ(sentTo("sys/register/firm"), 0);
    EXPECT_EQ(sentTo("sys/register/available_zone"), 0);
}

TEST_F(SelectTradePageTest, ARefusalLeavesThePageForAnotherTry)
{
    server.onJson("POST", "sys/register/firm", Json{{"retCode", -3}, {"msg", "账号已存在"}});
    openPage({.account = "a@b.cn", .password = "abc123"});
    type(page->firmField(), "My Shop");
    press(page->enterButton());
    EXPECT_EVENTUALLY(seam->tips.contains("账号已存在"));
    // The busy state has to end after a refusal, or the button could not be used for another try.
    EXPECT_EVENTUALLY(!page->busy());
    EXPECT_EQ(top(), page);
    EXPECT_EQ(onlyRequest("sys/register/firm").bodyJson()["name"], "My Shop");
    EXPECT_FALSE(Prefs::getInstance().getObjectList("accountList"));
}

TEST_F(SelectTradePageTest, WithoutTradesEnteringSendsNothingAndAsksForTheListAgain)
{
    server.onJson("GET", "sys/login/trade", Json{{"retCode", -1}, {"msg", "忙"}});
    // openPage is not used here because it waits for a list that is not empty, and this answer
    // brings none.
    page = new SelectTradePage({});
    open(page);
    EXPECT_EVENTUALLY(sentTo("sys/login/trade") == 1);
    QApplication::processEvents();
    EXPECT_TRUE(page->tradeButtons().isEmpty());
    server.onJson("GET", "sys/login/trade", ok(trades()));
    press(page->enterButton());
    EXPECT_EVENTUALLY(page->tradeButtons().size() == 4);
    // One request came from opening the page and one from the press, which fetched the list
    // instead of logging in.
    EXPECT_EQ(sentTo("sys/login/trade"), 2);
    EXPECT_EQ(sentTo("sys/login/demo"), 0);
    EXPECT_EQ(top(), page);
}

TEST(SelectTradePageArgs, AbsentTextsAreEmptyAndOtherKindsRefused)
{
    // An invalid QVariant is accepted and means a demo: both texts are empty.
    const auto demo = SelectTradePage::Args::fromVariant(QVariant());
    ASSERT_TRUE(demo.ok());
    EXPECT_TRUE(demo->account.isEmpty() && demo->password.isEmpty());
    const auto reg = SelectTradePage::Args::fromVariant(QVariantMap{{"account", "a@b.cn"}, {"password", "abc123"}});
    ASSERT_TRUE(reg.ok());
    EXPECT_EQ(reg->account, "a@b.cn");
    EXPECT_EQ(reg->password, "abc123");
    // QVariant could turn this number into text, so the refusal shows that the kind of the value
    // is checked and not merely whether it converts.
    EXPECT_FALSE(SelectTradePage::Args::fromVariant(QVariantMap{{"account", 13912345678LL}}).ok());
    EXPECT_FALSE(SelectTradePage::Args::fromVariant(QVariantMap{{"password", true}}).ok());
}

} // namespace
