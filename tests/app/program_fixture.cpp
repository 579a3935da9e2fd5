/*
 * Runs the whole program inside a test process, operates its login screens and puts the
 * process-wide state back afterwards. SetUp points the client at the test server, clears the login
 * preferences and copies the hooks before a start can change them; TearDown closes the windows
 * first and then restores the rest. In between, a test calls startProgram or startPhoneProgram,
 * and the lookup and input helpers work on whatever screen is then on top. The clock is manual, so
 * the login helpers advance it past the account field's wait themselves.
 */
#include "app/program_fixture.h"

#include "forms/home/main_form.h"
#include "forms/login/login_form.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "pages/home/home_navigator.h"
#include "pages/login/login_page.h"
#include "support/eventually.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "util/session.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/media/media_picker.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Wiped before and after each test. forgetLogin walks the same list but spares serverAreaKey, so a
// key added here is forgotten there as well.
constexpr const char *kKeys[] = {"accountList",  "rememberState",  "password",     "device",       "accessToken",
                                 "refreshToken", "windowPosition", "currLanguage", "serverAreaKey"};

void removeKeys()
{
    for (const char *key : kKeys)
        Prefs::getInstance().remove(QString::fromLatin1(key));
}

} // namespace

void ProgramFixture::SetUp()
{
    HttpFixture::SetUp();
    qputenv("ERP_DEV_API_ROOT", server.root().toUtf8());
    // Has to run before the area is written below, since serverAreaKey is among the keys it
    // removes.
    removeKeys();
    // Not the first start: the area is chosen, so the login card is drawn at once.
    Prefs::getInstance().putString(QStringLiteral("serverAreaKey"), QStringLiteral("china"));
    ServerArea::resetForTest();
    // Copied before the connectivity step is replaced below, so TearDown gives back the steps as
    // they were found.
    m_steps = startupSteps();
    m_mail = SysEmail::hooks();
    m_language = Language::hooks();
    m_upgrade = UpgradeUtil::hooks();
    startupSteps().connectivity = [] { return QList<ConnectionKind>{ConnectionKind::Network}; };
    Language::resetForTest();
    Routes::resetForTest();
    LoginModel::resetForTest();
    resetFirm();
    ManualClock::install();
}

void ProgramFixture::TearDown()
{
    // The windows go while the hooks and the manual clock they were started with are still in
    // place.
    closeWindows();
    DialogEnv::setRoot(nullptr);
    ManualClock::uninstall();
    startupSteps() = m_steps;
    SysEmail::hooks() = m_mail;
    Language::hooks() = m_language;
    UpgradeUtil::hooks() = m_upgrade;
    UpgradeUtil::resetForTest();
    Language::resetForTest();
    LoginModel::resetForTest();
    resetFirm();
    setSession(Session{});
    removeKeys();
    qunsetenv("ERP_DEV_API_ROOT");
    ServerArea::resetForTest();
    // The program installs the picture compressor; later suites of this process pick pictures
    // without it.
    MediaPicker::setCompressor({});
    // A phone start leaves this global false, and later tests of the process expect the desktop.
    ENV::desktopMode = true;
    HttpFixture::TearDown();
}

void ProgramFixture::resetFirm()
{
    Firm::data = FirmData{};
    Firm::config.reset();
    Firm::tradeList.clear();
    Firm::moduleList = ModuleMap();
    // A signed-in firm sets the grids' number and date formats; the next test starts on the defaults.
    gridFormats() = GridFormats();
}

void ProgramFixture::closeWindows()
{
    ToastHost::dismissAll();
    for (DialogRoute *route : DialogRoute::openRoutes())
        route->close();
    // Lets the closed dialogs work off their pending events before the window beneath them is
    // destroyed.
    QApplication::processEvents();
    root.reset();
    Routes::resetForTest();
    FormRoutes::setFormTabController(std::make_unique<FormTabController>());
    // Without a running event loop, processEvents leaves deferred deletions pending; asking for
    // that event type by name deletes the widgets now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProgramFixture::forgetLogin()
{
    for (const char *key : kKeys)
        if (QLatin1String(key) != QLatin1String("serverAreaKey"))
            Prefs::getInstance().remove(QString::fromLatin1(key));
}

// Can be called again within a test to play the next start: the old window and its routes go
// first, while the preferences stay, which lets the new start find a remembered login. The result
// is null, with a failure recorded, when the first screen is not the login form.
LoginForm *ProgramFixture::startProgram()
{
    root.reset();
    Routes::resetForTest();
    FormRoutes::setFormTabController(std::make_unique<FormTabController>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // waitFor blocks until the startup coroutine is done. The list stands for the command line,
    // with the program's name first.
    root.reset(QCoro::waitFor(startApp({QStringLiteral("erp-desktop")})));
    EXPECT_TRUE(root);
    // The pointer rests in the window's corner, wherever an earlier test left it: a list that
    // opens under it would take it for the user pointing there.
    if (root)
        QTest::mouseMove(root.get(), QPoint(1, 1));
    auto *form = qobject_cast<LoginForm *>(top());
    EXPECT_TRUE(form);
    return form;
}

LoginPage *ProgramFixture::startPhoneProgram()
{
    root.reset();
    Routes::resetForTest();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Prefs::getInstance().putBool(QStringLiteral("keyGuide"), false);
    root.reset(QCoro::waitFor(startApp({QStringLiteral("erp-desktop"), QStringLiteral("--phone")})));
    EXPECT_TRUE(root);
    EXPECT_FALSE(ENV::desktopMode);
    LoginPage *page = nullptr;
    // Each poll looks the page up again and stores it. If the page appears but never reaches start
    // state 1, the failure is recorded and the page is still returned.
    EXPECT_EVENTUALLY((page = qobject_cast<LoginPage *>(top())) != nullptr && page->startState() == 1);
    return page;
}

void ProgramFixture::logInPhone(const QString &account, const QString &password)
{
    LoginPage *page = startPhoneProgram();
    ASSERT_NE(page, nullptr);
    QTest::keyClicks(page->accountEditor()->field(), account);
    // The password row shows only after the account was asked about, and that waits for the manual
    // clock.
    ManualClock::advance(kAccountWaitMs);
    EXPECT_EVENTUALLY(page->modeText() == QStringLiteral("登录") && page->passwordRow()->isVisible());
    QTest::keyClicks(page->passwordEditor()->field(), password);
    click(page->mainButton());
    EXPECT_EVENTUALLY(qobject_cast<HomeNavigator *>(top()) != nullptr);
}

QWidget *ProgramFixture::top() const
{
    return Routes::inst().navigatorKey()->top();
}

QLineEdit *ProgramFixture::field(const char *name) const
{
    QWidget *editor = part(name);
    return editor ? editor->findChild<QLineEdit *>() : nullptr;
}

// Empty while the button or its label is missing, so a wait for a certain text simply goes on
// polling.
QString ProgramFixture::mainButtonText() const
{
    QWidget *button = part("loginMain");
    const QLabel *label = button ? button->findChild<QLabel *>() : nullptr;
    return label ? label->text() : QString();
}

void ProgramFixture::click(QWidget *w)
{
    // Ends this helper only: the calling test goes on with the failure recorded.
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void ProgramFixture::type(QLineEdit *line, const QString &text)
{
    ASSERT_TRUE(line);
    // The click gives the line the focus. Nothing is cleared, so the keys add to text already
    // there.
    click(line);
    QTest::keyClicks(line, text);
}

bool ProgramFixture::typeLogin(const QString &account, const QString &password)
{
    EXPECT_EVENTUALLY(field("loginAccount") != nullptr);
    if (!field("loginAccount"))
        return false;
    type(field("loginAccount"), account);
    // The server is asked once the field has been still for a while.
    ManualClock::advance(kAccountWaitMs);
    EXPECT_EVENTUALLY(mainButtonText() == QStringLiteral("登录") && field("loginPassword"));
    // EXPECT_EVENTUALLY records a timeout but does not stop, so the missing field is caught here
    // and told to the caller.
    if (!field("loginPassword"))
        return false;
    type(field("loginPassword"), password);
    return true;
}

bool ProgramFixture::mainWindowShown() const
{
    auto *main = qobject_cast<MainForm *>(top());
    return main && main->isVisible() && main->findChild<QWidget *>(QStringLiteral("mainStatusBar"));
}

void ProgramFixture::waitForMainWindow()
{
    EXPECT_EVENTUALLY(mainWindowShown());
    // Waiting for both requests keeps a test from resetting the firm or clearing the request list
    // while they are still to be sent.
    EXPECT_EVENTUALLY(!server.requestsTo("home/block/desktop_warn").isEmpty() &&
                      !server.requestsTo("sys/login/version").isEmpty());
}
