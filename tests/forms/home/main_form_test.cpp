/*
 * Drives the real main window through clicks, typing and published notices, then reads the outcome
 * back from widgets, stored preferences, recorded exit codes and the requests the test server saw.
 * The fixture first puts process-wide state (firm data, routes, dialogs, the exit hook) into a
 * known condition, and openMain then builds a form from that state, so a test must set firm data
 * before opening. Table-driven tests open a fresh form per case within one fixture, which means
 * that recorded values have to be cleared by hand between cases. Results that arrive through the
 * event loop are awaited with the EVENTUALLY checks, while plain checks cover what must already
 * hold. TearDown takes the shared state apart in a fixed order, because widgets, routes and hooks
 * refer to one another.
 */
#include "forms/home/main_form.h"

#include "util/app_exit.h"
#include "forms/home/home_tab_view.h"
#include "forms/home/home_test_support.h"
#include "forms/home/top_total_widget.h"
#include "forms/login/login_form.h"
#include "model/firm.h"
#include "model/model_fixture.h"
#include "network/server_area.h"
#include "pages/home/home_search_page.h"
#include "platform/file_opener.h"
#include "platform/signature_verifier.h"
#include "services/upgrade_util.h"
#include "support/test_paths.h"
#include "sys_routes.h"
#include "util/env.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/session.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/display/language_select.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace hometest;

namespace {

// Lets installAPP get past the signature check with a file that holds no real installer.
class AcceptingVerifier : public SignatureVerifier
{
public:
    Result<void> verifyInstaller(const QString &) override { return {}; }
};

// Reports success without launching anything, so a test can reach the state where an installer has
// started and no process is run.
class QuietOpener : public FileOpener
{
public:
    bool open(const QUrl &) override { return true; }
};

// The main window as the program shows it: the root navigator in a 1260 x 720 window, the real
// client against the stand-in, real dialogs, and an exit that only records its code.
class MainFormTest : public ModelFixture
{
protected:
    // The base set-up runs first and the base tear-down last, so everything done here lies within
    // the model fixture's lifetime.
    void SetUp() override
    {
        ModelFixture::SetUp();
        ENV::desktopMode = true;
        Routes::resetForTest();
        UpgradeUtil::resetForTest();
        // The label checks compare against these exact names. Administrator rights and agent 0 are
        // the combination under which both the totals widget and the online support button appear.
        Firm::data.firmName = QStringLiteral("甲公司");
        Firm::data.shopName = QStringLiteral("总店");
        Firm::data.userName = QStringLiteral("张三");
        Firm::data.admin = true;
        Firm::data.agentId = 0;
        // Opening the main form leads to a request to this path, so the answer has to be
        // registered before any test calls openMain.
        server.onJson("GET", "sys/login/version", ok(Json{{"ver", ""}, {"upgrade_type", 0}}));
        // The old hook is saved before it is replaced. The new one captures this fixture, so it
        // must not stay installed once the fixture is gone.
        m_previousExit = appExit();
        appExit() = [this](int code) { exitCodes << code; };
        for (const char *key : kKeys)
            Prefs::getInstance().remove(QString::fromLatin1(key));

        m_root = std::make_unique<QWidget>();
        m_root->resize(1260, 720);
        auto *layout = new QVBoxLayout(m_root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // Adding the navigator to the layout makes m_root its Qt parent although Routes still
        // hands it out, which is why TearDown deals with the navigator before it deletes m_root.
        layout->addWidget(Routes::inst().navigatorKey());
        m_root->show();
        m_root->activateWindow();
        // The focus checks and simulated keys need an active window. A failure here skips the test
        // body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_root.get()));
        DialogEnv::setRoot(m_root.get());
        DialogEnv::setDesktopMode(true);
    }

    void TearDown() override
    {
        server.releaseHeld();
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        // Lets the closed dialogs finish while the navigator and the root window still exist.
        QApplication::processEvents();
        m_root->layout()->removeWidget(Routes::inst().navigatorKey());
        Routes::resetForTest();
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        // processEvents leaves deferred deletions pending when no event loop is running, so they
        // are sent explicitly here, while the root window is still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        // The recording hook points into this fixture and has to go before the fixture is
        // destroyed.
        appExit() = m_previousExit;
        UpgradeUtil::resetForTest();
        // The objects a test installs are locals of its body, so these pointers must not be
        // carried into the next test.
        SignatureVerifier::setForTest(nullptr);
        FileOpener::setForTest(nullptr);
        // routesList is shared by the whole process, so exactly the paths that addRoute noted are
        // taken out.
        for (const QString &path : m_addedRoutes)
            Routes::routesList.remove(path);
        for (const char *key : kKeys)
            Prefs::getInstance().remove(QString::fromLatin1(key));
        ModelFixture::TearDown();
    }

    // Opens the main window as login does and waits for its first frame.
    MainForm *openMain()
    {
        // The form is handed to the navigator, which replaces its earlier routes with it; callers
        // get a borrowed pointer.
        auto *form = new MainForm;
        Routes::inst().removeUntil(form);
        // In a table-driven test the previous case's form may still be waiting for deletion.
        // Flushing it here keeps old widgets out of later lookups.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EVENTUALLY(form->isVisible() && form->findChild<QWidget *>(QStringLiteral("mainStatusBar")));
        QApplication::processEvents();
        return form;
    }

    // Registers a page under a slash plus its name, so "TestGoodsForm" becomes "/TestGoodsForm".
    // The builder gets neither the parent nor the argument of the route, and the path is noted for
    // removal in TearDown.
    void addRoute(const QString &name, std::function<QWidget *()> build)
    {
        const QString path = QLatin1Char('/') + name;
        Routes::routesList.insert(path, [build](QWidget *, const QVariant &) { return build(); });
        m_addedRoutes << path;
    }

    // Puts a permitted module into the firm's list, replacing an entry with the same id. The route
    // is given without its leading slash, matching the name passed to addRoute.
    static void addModule(qint64 id, const QString &name, const QString &route)
    {
        ModuleData m;
        m.id = id;
        m.name = name;
        m.formNames = route;
        m.power = true;
        Firm::moduleList.insert(id, m);
    }

    // Finds the first descendant with this name that is not hidden within the form. Several
    // widgets may share a name, so hidden ones are passed over instead of ending the search.
    // Visibility is judged relative to the form, and a null result means that nothing is shown
    // under the name.
    template <class W = QWidget> static W *part(const QWidget *form, const char *name)
    {
        for (W *w : form->findChildren<W *>(QString::fromLatin1(name)))
            if (w->isVisibleTo(form))
                return w;
        return nullptr;
    }

    static QString labelText(const QWidget *form, const char *name)
    {
        const QWidget *w = part(form, name);
        const auto *label = w ? (qobject_cast<const QLabel *>(w) ? qobject_cast<const QLabel *>(w)
                                                                 : w->findChild<QLabel *>())
                              : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }

    // Asks for the controller at each use instead of keeping a reference, because TearDown
    // replaces the controller object.
    static FormTabController &tabs() { return FormRoutes::formTabController(); }

    // The object a close stores, as start-up reads it back.
    static std::optional<Json> storedPosition() { return Prefs::getInstance().getObject(QStringLiteral("windowPosition")); }

    // These preferences are removed both before and after each test, so a value left by an
    // interrupted run cannot influence the next one.
    static constexpr const char *kKeys[] = {"windowPosition", "rememberState", "password", "accountList"};

    // Gets one entry per exit call, so comparing with a list holding a single 0 also proves that
    // the exit was requested just once.
    QList<int> exitCodes;
    // Held by pointer so that TearDown can choose the moment of destruction, after routes and
    // pending deletions are dealt with.
    std::unique_ptr<QWidget> m_root;
    AppExit m_previousExit;
    QStringList m_addedRoutes;
};

TEST_F(MainFormTest, ShowsTheFirmTheUserAndThePartsTheirRightsAllow)
{
    struct Case
    {
        const char *name;
        bool admin;
        qint64 agentId;
    };
    // The two rights steer different parts: admin decides on the totals widget, agentId on online
    // support. The first case expects one totals widget and a support button, the second expects
    // neither.
    for (const Case &c : {Case{"administrator without agent", true, 0}, Case{"clerk of agent 5", false, 5}}) {
        SCOPED_TRACE(c.name);
        Firm::data.admin = c.admin;
        Firm::data.agentId = c.agentId;
        MainForm *form = openMain();
        ASSERT_TRUE(form);

        EXPECT_EQ(labelText(form, "firmName"), QStringLiteral("甲公司"));
        // findChildren also counts hidden widgets, so 0 means the widget was not created at all,
        // not merely hidden.
        EXPECT_EQ(form->findChildren<TopTotalWidget *>().size(), c.admin ? 1 : 0);
        EXPECT_EQ(part(form, "onlineSupport") != nullptr, c.agentId == 0);
        for (const char *button : {"firmLogo", "languageSelect", "homeSearch", "themeSwitch", "sysConfig"})
            EXPECT_NE(part(form, button), nullptr) << button;
        EXPECT_EQ(part(form, "themeSwitch")->toolTip(), QStringLiteral("切换暗黑模式和白色模式"));
        EXPECT_EQ(part(form, "sysConfig")->toolTip(), QStringLiteral("系统设置"));

        EXPECT_EQ(labelText(form, "statusArea"), QStringLiteral("区域：") + ServerArea::currArea().title);
        EXPECT_EQ(labelText(form, "statusShop"), QStringLiteral("机构：总店"));
        EXPECT_EQ(labelText(form, "statusUser"), QStringLiteral("操作员：张三"));
        EXPECT_EQ(labelText(form, "logoutButton"), QStringLiteral("  退出登录"));
        EXPECT_EQ(part(form, "logoutButton")->toolTip(), QStringLiteral("退出当前登录账号，删除记住的密码，重新登录"));

        // The home tab, alone, selected and fixed.
        ASSERT_EQ(tabs().count(), 1);
        // The two trailing spaces belong to the title and are part of the comparison.
        EXPECT_EQ(tabs().tabs()[0].title, QStringLiteral("首页  "));
        EXPECT_FALSE(tabs().tabs()[0].closable);
        EXPECT_EQ(tabs().selectedIndex(), std::optional<int>(0));
        EXPECT_EQ(form->tabView()->closeButtonAt(0), nullptr);
        EXPECT_FALSE(form->tabView()->closeAllButton()->isVisibleTo(form));
        shot(m_root.get(), QStringLiteral("main_form_%1").arg(c.admin ? "admin" : "clerk"));
    }
}

TEST_F(MainFormTest, AfterTheFirstFrameFocusAndToastsGoAndTheUpdateCheckRuns)
{
    // Focus and a toast are set up beforehand so that opening the form has something to clear.
    auto *field = new QLineEdit(m_root.get());
    field->show();
    field->setFocus();
    // Without this precondition the final null-focus check could pass even if the form did
    // nothing.
    ASSERT_EQ(QApplication::focusWidget(), field);
    Toast::show(QStringLiteral("登录成功"));
    ASSERT_FALSE(ToastHost::toasts().isEmpty());

    openMain();
    // Waiting for the request also gives the first-frame work time to run, so the toast and focus
    // can be checked directly afterwards.
    EXPECT_EVENTUALLY_EQ(server.requestsTo("sys/login/version").size(), 1);
    EXPECT_TRUE(ToastHost::toasts().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(MainFormTest, ClosingTheWindowAsksStoresThePositionAndExits)
{
    struct Case
    {
        const char *name;
        bool installerStarted;
        std::optional<bool> answer; // none: no question is asked
        bool exits;
        bool stored;
    };
    const QList<Case> cases{
        {"no keeps everything", false, false, false, false},
        {"yes stores and exits", false, true, true, true},
        {"after the installer started", true, std::nullopt, true, false},
    };
    AcceptingVerifier verifier;
    QuietOpener opener;
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through all the cases, so codes from the previous case have to be
        // dropped.
        exitCodes.clear();
        // A recognisable earlier value: 900 x 600 at (1, 1) differs from the 1260 x 720 window, so
        // an untouched entry can be told from a rewritten one.
        const Json before{{"width", 900.0}, {"height", 600.0}, {"x", 1.0}, {"y", 1.0}};
        Prefs::getInstance().putObject(QStringLiteral("windowPosition"), before);
        // The started state is reset in TearDown and not between cases, so this case has to stay
        // last in the table.
        if (c.installerStarted) {
            SignatureVerifier::setForTest(&verifier);
            FileOpener::setForTest(&opener);
            const QString installer = dir.filePath(QStringLiteral("setup.exe"));
            QFile f(installer);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("MZ");
            // Closing flushes the bytes to disk before installAPP is given the path.
            f.close();
            UpgradeUtil::installAPP(installer);
            ASSERT_TRUE(UpgradeUtil::installStarted());
        }
        MainForm *form = openMain();
        m_root->move(40, 30);
        QApplication::processEvents();

        // A false result means the close event was refused: the window stays, and any exit has to
        // come through the hook.
        EXPECT_FALSE(m_root->close()) << "the close button only reports";
        if (c.answer)
            answerQuestion(QStringLiteral("确认退出系统吗？"), *c.answer);
        else
            EXPECT_EQ(openQuestion(), nullptr);
        QApplication::processEvents();

        EXPECT_EQ(exitCodes, c.exits ? QList<int>{0} : QList<int>{});
        // The window stays visible even in the exiting cases, because the hook records the code
        // without ending the program.
        EXPECT_TRUE(m_root->isVisible());
        EXPECT_TRUE(form->isVisible());
        const std::optional<Json> stored = storedPosition();
        ASSERT_TRUE(stored);
        // Neither declining nor an installer start may touch the stored position, so the whole
        // object must still equal the earlier value.
        if (!c.stored) {
            EXPECT_EQ(*stored, before);
            continue;
        }
        // The numbers have to be stored as floating point, 1260.0 and not 1260, even though the
        // widget's own values are integers.
        for (const char *key : {"width", "height", "x", "y"})
            EXPECT_TRUE((*stored)[key].is_number_float()) << key;
        // Compared with the position the window reports rather than with (40, 30), since a window
        // system may place it elsewhere.
        EXPECT_EQ(windowGeometryOf(stored),
                  (WindowGeometry{double(m_root->width()), double(m_root->height()), double(m_root->x()),
                                  double(m_root->y())}));
        EXPECT_EQ(windowGeometryOf(stored).width, 1260);
        EXPECT_EQ(windowGeometryOf(stored).height, 720);
    }
}

TEST_F(MainFormTest, LogoutForgetsTheRememberedLoginAndReturnsToTheLoginForm)
{
    Prefs &prefs = Prefs::getInstance();
    prefs.putBool(QStringLiteral("rememberState"), true);
    prefs.putString(QStringLiteral("password"), QStringLiteral("secret"));
    prefs.putString(QStringLiteral("accessToken"), QStringLiteral("remembered-access"));
    prefs.putString(QStringLiteral("refreshToken"), QStringLiteral("remembered-refresh"));
    prefs.putString(QStringLiteral("accountList"), QStringLiteral("[\"13800000000\"]"));
    FirmData record = Firm::data;
    // The session tokens differ from the remembered ones, so the checks can tell whether each pair
    // was cleared.
    record.token = FirmDataToken{};
    record.token->token = QStringLiteral("session-access");
    record.token->refreshToken = QStringLiteral("session-refresh");
    Firm::login(record);
    ASSERT_EQ(Firm::accessToken(), std::optional<QString>(QStringLiteral("session-access")));
    // As start-up installs it.
    uiSeam().toLogin = [] { Routes::inst().removeUntil(new LoginForm); };

    // QPointer turns null when its object is deleted, which is how the checks below see that the
    // form and the tab's content are really gone.
    QPointer<MainForm> form = openMain();
    QPointer<QLineEdit> openForm = new QLineEdit;
    tabs().add(openForm, QStringLiteral("A"));
    QApplication::processEvents();
    click(part(form, "logoutButton"));
    EXPECT_EVENTUALLY(qobject_cast<LoginForm *>(Routes::inst().navigatorKey()->top()) != nullptr);
    // Leaving the form only queues its deletion, so the queue is flushed before the null checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(openForm.isNull());
    // Holds whether logout empties the tab list or leaves entries behind, as long as no entry
    // still has live content.
    for (const FormTab &tab : tabs().tabs())
        EXPECT_TRUE(tab.content.isNull()) << tab.title.toStdString();

    // The default is true, so this passes only if false was actually stored; a missing key would
    // fail.
    EXPECT_FALSE(prefs.getBool(QStringLiteral("rememberState"), true));
    EXPECT_EQ(prefs.getString(QStringLiteral("password")).value_or(QStringLiteral("<none>")), QString());
    EXPECT_EQ(prefs.getString(QStringLiteral("accessToken")), std::nullopt);
    EXPECT_EQ(prefs.getString(QStringLiteral("refreshToken")), std::nullopt);
    EXPECT_EQ(prefs.getString(QStringLiteral("accountList")), std::optional<QString>(QStringLiteral("[\"13800000000\"]")));
    EXPECT_FALSE(Firm::data.token.has_value());
    EXPECT_EQ(Firm::accessToken(), std::nullopt);
    EXPECT_EQ(Firm::data.firmName, QStringLiteral("甲公司")) << "the rest of the login state stays";

    // Checks the logout on the wire as well: a later request must carry no session token in its
    // header.
    server.onJson("GET", "sys/x", ok());
    EXPECT_TRUE(call(Method::GET, QStringLiteral("sys/x")).success);
    EXPECT_TRUE(server.requestsTo("sys/x").first().header("Authorization").isEmpty());
}

TEST_F(MainFormTest, RenamingTheFirmKeepsTheNameOnlyWhenTheServerTookIt)
{
    struct Case
    {
        const char *name;
        bool cancel;
        QString typed;
        std::optional<Json> answer;
        QString sent;
        QString kept;
    };
    // Two extra characters are typed after these fifty, so 52 go in and exactly the first 50 must
    // be sent and kept.
    const QString fifty = QString(50, QChar(u'名'));
    const QList<Case> cases{
        {"accepted", false, "乙公司", ok(), "乙公司", "乙公司"},
        {"cut at 50 characters", false, fifty + "多余", ok(), fifty, fifty},
        {"refused", false, "丙公司", Json{{"retCode", -1}, {"msg", "名称已被使用"}}, "丙公司", "甲公司"},
        {"cancelled", true, "丁公司", std::nullopt, QString(), "甲公司"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same name and an empty request list, so neither a rename nor a
        // request of the previous case can satisfy its checks.
        Firm::data.firmName = QStringLiteral("甲公司");
        server.clearRequests();
        if (c.answer)
            server.onJson("POST", "sys/firm/update", *c.answer);
        MainForm *form = openMain();
        click(part(form, "firmName"));
        EXPECT_EVENTUALLY(m_root->findChild<TextEditor *>(QStringLiteral("inputField")) != nullptr);
        // The newest dialog is the last one in the list. The empty check avoids calling last() on
        // an empty list when no dialog opened.
        DialogRoute *dialog = DialogRoute::openRoutes().isEmpty() ? nullptr : DialogRoute::openRoutes().last();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialogText(dialog).contains(QStringLiteral("请输入您的公司名或机构名")));
        auto *field = dialog->findChild<TextEditor *>(QStringLiteral("inputField"));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), QStringLiteral("甲公司"));
        EXPECT_EVENTUALLY(field->field()->hasFocus());
        // Selects the prefilled name so that typing replaces it; otherwise the new name would be
        // added to 甲公司.
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        typeText(field->field(), c.typed);
        if (c.cancel)
            click(dialog->findChild<QWidget *>(QStringLiteral("inputCancel")));
        else
            QTest::keyClick(field->field(), Qt::Key_Return);

        // Only the refused case has an answer and a kept name that differs from the sent one: 丙公司
        // is sent while 甲公司 stays.
        if (c.answer && c.kept != c.sent)
            EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("名称已被使用"))) << "the refusal is shown";
        if (c.answer) {
            EXPECT_EVENTUALLY_EQ(server.requestsTo("sys/firm/update").size(), 1);
            // Comparing the whole body also proves that nothing but the name is sent.
            EXPECT_EQ(server.requestsTo("sys/firm/update").first().bodyJson(), (Json{{"name", c.sent.toStdString()}}));
        }
        // The label may change only after the answer arrives, so it is awaited here and read once
        // more after further events, to catch a late change.
        EXPECT_EVENTUALLY_EQ(labelText(form, "firmName"), c.kept);
        QApplication::processEvents();
        EXPECT_EQ(Firm::data.firmName, c.kept);
        EXPECT_EQ(labelText(form, "firmName"), c.kept);
        if (!c.answer)
            EXPECT_TRUE(server.requestsTo("sys/firm/update").isEmpty());
    }
}

TEST_F(MainFormTest, RefreshRedrawsTheBarsAndKeepsTheOpenForms)
{
    MainForm *form = openMain();
    QPointer<QWidget> home = tabs().tabs()[0].content;
    QPointer<QLineEdit> openForm = new QLineEdit;
    tabs().add(openForm, QStringLiteral("A"));
    tabs().select(1);
    QApplication::processEvents();
    // Typed text is state that a rebuilt widget would lose, so finding it again after the refresh
    // proves the same form was kept.
    QTest::keyClicks(openForm, QStringLiteral("typed"));
    QPointer<HomeTabView> view = form->tabView();

    Firm::data.firmName = QStringLiteral("新公司");
    Firm::data.shopName = QStringLiteral("分店");
    Firm::data.userName = QStringLiteral("李四");
    // A home tab built with these rights would have no totals widget. Still finding one at the end
    // therefore shows that the refresh did not build the tab anew.
    Firm::data.admin = false;
    StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
    QApplication::processEvents();

    EXPECT_EQ(labelText(form, "firmName"), QStringLiteral("新公司"));
    EXPECT_EQ(labelText(form, "statusShop"), QStringLiteral("机构：分店"));
    EXPECT_EQ(labelText(form, "statusUser"), QStringLiteral("操作员：李四"));
    ASSERT_FALSE(view.isNull());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(tabs().count(), 2);
    // Compares the widget's identity, since an equal-looking replacement would not count as
    // keeping the tab.
    EXPECT_EQ(tabs().tabs()[0].content, home.data());
    ASSERT_FALSE(openForm.isNull());
    EXPECT_EQ(openForm->text(), QStringLiteral("typed"));
    EXPECT_EQ(view->contentArea()->currentWidget(), openForm.data());
    EXPECT_EQ(form->findChildren<TopTotalWidget *>().size(), 1) << "the home tab is made once";
}

TEST_F(MainFormTest, TitleButtonsOpenTheSearchAndTheSettingsAsFloatingWindows)
{
    addModule(101, QStringLiteral("货品列表"), QStringLiteral("TestGoodsForm"));
    addModule(301, QStringLiteral("客户管理"), QStringLiteral("TestCustomerForm"));
    addRoute(QStringLiteral("TestGoodsForm"), [] { return new QLabel(QStringLiteral("goods")); });
    // A plain label replaces the settings page and is recognised by its object name, so the test
    // depends on the navigation and not on the real page.
    addRoute(QStringLiteral("SysConfigPage"), [] {
        auto *page = new QLabel(QStringLiteral("settings"));
        page->setObjectName(QStringLiteral("testSysConfig"));
        return page;
    });
    MainForm *form = openMain();
    RouteNavigator *nav = Routes::inst().navigatorKey();

    click(part(form, "sysConfig"));
    EXPECT_EVENTUALLY(nav->top() && nav->top()->objectName() == QStringLiteral("testSysConfig"));
    EXPECT_EQ(nav->windowCount(), 1);
    // The settings window has to be gone before the search opens, so that the later window count
    // concerns the search alone.
    Routes::inst().back();
    EXPECT_EVENTUALLY_EQ(nav->windowCount(), 0);

    click(part(form, "homeSearch"));
    EXPECT_EVENTUALLY(qobject_cast<HomeSearchPage *>(nav->top()) != nullptr);
    auto *search = qobject_cast<HomeSearchPage *>(nav->top());
    ASSERT_TRUE(search);
    // A module hit opens the module's form as a tab, once the search window has gone.
    server.onJson("GET", "home/search/list",
                  ok(Json{{"功能模块", Json::array({Json{{"id", 101},
                                                         {"name", "货品列表"},
                                                         {"page_names", ""},
                                                         {"form_names", "TestGoodsForm"}}})}}));
    // The answer above has to be registered before typing, because typing is what triggers the
    // search.
    typeText(search->searchField()->field(), QStringLiteral("货品"));
    EXPECT_EVENTUALLY_EQ(search->hitButtons().size(), 1);
    ASSERT_EQ(search->hitButtons().size(), 1);
    // Two characters are typed but one request is expected, so the search must not ask once per
    // character.
    EXPECT_EQ(server.requestsTo(QStringLiteral("home/search/list")).size(), 1);
    click(search->hitButtons().first());
    EXPECT_EVENTUALLY(tabs().count() == 2);
    EXPECT_EQ(nav->windowCount(), 0);
    EXPECT_EQ(tabs().tabs()[1].title, QStringLiteral("货品列表"));
    // The home tab holds index 0, so the new form is index 1. The controller and the visible tab
    // bar are checked separately because they have to agree.
    EXPECT_EQ(tabs().selectedIndex(), std::optional<int>(1));
    EXPECT_EQ(form->tabView()->tabBar()->currentIndex(), 1);
}

// Pixels of `area` (in the window picture) that differ from `background`, in its top third and in
// its bottom third.
std::pair<int, int> inkAtTopAndBottom(const QImage &window, const QRect &area, QRgb background)
{
    // Rows are counted in thirds rounded down, with the rest ignored. For a height of 20, a third
    // is 6: rows 0 to 5 count as top, rows 14 to 19 as bottom, and the 8 between are skipped. The
    // area's coordinates index the picture directly, so it needs one pixel per widget unit and an
    // area inside the picture.
    int top = 0, bottom = 0;
    const int third = area.height() / 3;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = window.pixel(x, y);
            // Sums the differences of the three colour channels. A grey shift of 20 per channel
            // gives 60 and is still taken as background, while 21 gives 63 and counts as ink.
            const int diff = qAbs(qRed(c) - qRed(background)) + qAbs(qGreen(c) - qGreen(background)) +
                             qAbs(qBlue(c) - qBlue(background));
            if (diff <= 60)
                continue;
            if (y < area.top() + third)
                ++top;
            else if (y > area.bottom() - third)
                ++bottom;
        }
    return {top, bottom};
}

TEST_F(MainFormTest, TitleButtonsAreDrawnWholeAndTheFlagOpensTheLanguages)
{
    MainForm *form = openMain();
    QWidget *window = m_root.get();
    // Pending layout requests are delivered first, so that the picture and the geometry read later
    // describe the same settled layout.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    const QImage picture = window->grab().toImage();
    const auto inWindow = [window](const QWidget *w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };

    // The free space after the firm's name puts the buttons at the strip's right end.
    EXPECT_LT(inWindow(part(form, "firmName")).left(), window->width() / 4);
    // Allows a margin of just under 30 pixels between the last button and the window's right edge.
    EXPECT_GT(inWindow(part(form, "sysConfig")).right(), window->width() - 30);
    // Each button keeps the size its content asks for and lies wholly in the title strip.
    for (const char *name : {"languageSelect", "homeSearch", "onlineSupport", "themeSwitch", "sysConfig"}) {
        SCOPED_TRACE(name);
        QWidget *button = part(form, name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->size(), button->sizeHint());
        // visibleRegion leaves out whatever ancestors clip, so equality with the full rectangle
        // means no part of the button is cut off.
        EXPECT_EQ(button->visibleRegion(), QRegion(button->rect()));
        EXPECT_LE(inWindow(button).bottom(), currentTheme().page.windowTitleHeight);
    }
    // The round buttons' glyphs are drawn over their whole height, not cut at the middle.
    for (const char *name : {"homeSearch", "onlineSupport", "themeSwitch", "sysConfig"}) {
        SCOPED_TRACE(name);
        auto *button = part<ExIconButton>(form, name);
        ASSERT_NE(button, nullptr);
        ExIcon *glyph = button->glyph();
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->visibleRegion(), QRegion(glyph->rect()));
        // The button's own fill serves as background, so only the glyph's drawing is counted and
        // not the round face behind it.
        const auto [top, bottom] = inkAtTopAndBottom(picture, inWindow(glyph), button->shownFill()->rgb());
        EXPECT_GT(top, 0);
        EXPECT_GT(bottom, 0);
    }

    // The chooser shows the flag of the language in use, whole, on a face of its own.
    auto *chooser = part<LanguageSelect>(form, "languageSelect");
    ASSERT_NE(chooser, nullptr);
    auto *flag = chooser->findChild<LoadAssetImage *>(QStringLiteral("languageFlag"));
    ASSERT_NE(flag, nullptr);
    // The expected path goes through a second LoadAssetImage, so both sides are resolved in the
    // same way.
    EXPECT_EQ(flag->assetPath(), LoadAssetImage(LanguageSelect::flagAsset(Language::currLan().flag)).assetPath());
    EXPECT_FALSE(flag->image().isNull()) << flag->assetPath().toStdString();
    EXPECT_EQ(flag->visibleRegion(), QRegion(flag->rect()));
    // This rectangle serves both for sampling colours in the picture and for aiming the click at
    // the end.
    const QRect face = inWindow(chooser);
    // Sampled 2 pixels left of the chooser, where the bare title strip shows.
    const QRgb strip = picture.pixel(face.left() - 2, face.center().y());
    const auto [top, bottom] = inkAtTopAndBottom(picture, inWindow(flag), strip);
    // The number of pixels in one third of the flag. A 30 x 18 flag gives 6 * 30 = 180, so more
    // than 162 must differ from the strip, which leaves room for a few pixels of similar colour.
    const int third = (flag->height() / 3) * flag->width();
    EXPECT_GT(top, third * 9 / 10) << "the flag's top is drawn";
    EXPECT_GT(bottom, third * 9 / 10) << "the flag's bottom is drawn";
    EXPECT_NE(picture.pixel(face.left() + 3, face.center().y()), strip) << "the chooser's face stands out";
    EXPECT_EQ(chooser->button()->toolTip(), Language::currLan().name);
    picture.copy(0, 0, window->width(), currentTheme().page.windowTitleHeight)
        .scaled(window->width() * 2, currentTheme().page.windowTitleHeight * 2)
        .save(artefactPath(QStringLiteral("main_form_title_bar.png")));

    // A click where the window shows the flag opens the languages.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, face.center());
    // Searched from the window and not from the form, so the sheet is found wherever in the window
    // it is placed.
    QWidget *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = part(window, "languageSheet")) != nullptr);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->findChildren<ExIconButton *>(QStringLiteral("languageEntry")).size(), Language::lanList().size());
}

} // namespace
