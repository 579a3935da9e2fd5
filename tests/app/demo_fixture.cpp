#include "app/demo_fixture.h"

#include "forms/home/main_form.h"
#include "forms/login/login_form.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "network/deploy_config.h"
#include "support/eventually.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "util/session.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QWindow>

namespace {

// The account field asks the server this long after its last change.
constexpr int kAccountWaitMs = 300;

constexpr const char *kKeys[] = {"accountList",  "rememberState",  "password",     "device",       "accessToken",
                                 "refreshToken", "windowPosition", "currLanguage", "serverAreaKey"};

void resetFirm()
{
    Firm::data = FirmData{};
    Firm::config.reset();
    Firm::tradeList.clear();
    Firm::moduleList = ModuleMap();
}

} // namespace

void DemoFixture::SetUp()
{
    HttpFixture::SetUp();
    ASSERT_TRUE(m_dir.isValid());
    auto opened = DemoDb::open(m_dir.filePath(QStringLiteral("demo.sqlite")));
    ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
    m_db = std::move(opened).value();
    // The service checks what the client signs with the deployment in use.
    const DeployConfig &d = DeployConfig::current();
    m_service = std::make_unique<DemoService>(*m_db, d.signKey, d.aesKey.toUtf8(), d.aesIv.toUtf8());
    m_service->install(server);
    server.setFallback([this](const StandinServer::Request &r) {
        StandinServer::Reply reply = m_service->answer(r);
        if (reply.status == 404)
            unanswered << r.method + u' ' + r.path;
        return reply;
    });

    qputenv("ERP_DEV_API_ROOT", server.root().toUtf8());
    for (const char *key : kKeys)
        Prefs::getInstance().remove(QString::fromLatin1(key));
    // Not the first start: the area is chosen, so the login card is drawn at once.
    Prefs::getInstance().putString(QStringLiteral("serverAreaKey"), QStringLiteral("china"));
    ServerArea::resetForTest();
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

void DemoFixture::TearDown()
{
    ToastHost::dismissAll();
    for (DialogRoute *route : DialogRoute::openRoutes())
        route->close();
    QApplication::processEvents();
    root.reset();
    Routes::resetForTest();
    FormRoutes::setFormTabController(std::make_unique<FormTabController>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    for (const char *key : kKeys)
        Prefs::getInstance().remove(QString::fromLatin1(key));
    qunsetenv("ERP_DEV_API_ROOT");
    ServerArea::resetForTest();
    ENV::desktopMode = true;
    HttpFixture::TearDown();
    // The server is stopped with the fixture; the service and its database go after it.
    server.setFallback({});
    m_service.reset();
    m_db.reset();
}

LoginForm *DemoFixture::startProgram()
{
    root.reset();
    Routes::resetForTest();
    FormRoutes::setFormTabController(std::make_unique<FormTabController>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

void DemoFixture::closeProgram()
{
    ToastHost::dismissAll();
    for (DialogRoute *route : DialogRoute::openRoutes())
        route->close();
    QApplication::processEvents();
    root.reset();
    Routes::resetForTest();
    FormRoutes::setFormTabController(std::make_unique<FormTabController>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetFirm();
    setSession(Session{});
    for (const char *key : kKeys)
        if (QLatin1String(key) != QLatin1String("serverAreaKey"))
            Prefs::getInstance().remove(QString::fromLatin1(key));
    server.clearRequests();
}

QWidget *DemoFixture::top() const
{
    return Routes::inst().navigatorKey()->top();
}

QLineEdit *DemoFixture::field(const char *name) const
{
    QWidget *editor = part(name);
    return editor ? editor->findChild<QLineEdit *>() : nullptr;
}

QString DemoFixture::mainButtonText() const
{
    QWidget *button = part("loginMain");
    const QLabel *label = button ? button->findChild<QLabel *>() : nullptr;
    return label ? label->text() : QString();
}

void DemoFixture::click(QWidget *w)
{
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void DemoFixture::clickThroughWindow(QWidget *w)
{
    ASSERT_TRUE(w);
    QWidget *window = w->window();
    ASSERT_TRUE(window->windowHandle());
    const QPoint at = w->mapTo(window, w->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

void DemoFixture::type(QLineEdit *line, const QString &text)
{
    ASSERT_TRUE(line);
    click(line);
    QTest::keyClicks(line, text);
}

QString DemoFixture::shot(QWidget *w, const QString &name)
{
    if (!w)
        return {};
    // Layouts asked for by the last change are done first.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../artefacts");
    if (!QDir().mkpath(dir))
        return {};
    const QString file = QDir(dir).absoluteFilePath(name + QStringLiteral(".png"));
    return w->grab().save(file) ? file : QString();
}

bool DemoFixture::mainWindowShown() const
{
    auto *main = qobject_cast<MainForm *>(top());
    return main && main->isVisible() && main->findChild<QWidget *>(QStringLiteral("mainStatusBar"));
}

void DemoFixture::waitForMainWindow()
{
    EXPECT_EVENTUALLY(mainWindowShown());
    EXPECT_EVENTUALLY(!server.requestsTo("home/block/desktop_warn").isEmpty() &&
                      !server.requestsTo("sys/login/version").isEmpty());
}

void DemoFixture::logIn(const QString &account, const QString &password)
{
    EXPECT_EVENTUALLY(field("loginAccount") != nullptr);
    if (!field("loginAccount"))
        return;
    type(field("loginAccount"), account);
    // The server is asked once the field has been still for a while.
    ManualClock::advance(kAccountWaitMs);
    EXPECT_EVENTUALLY(mainButtonText() == QStringLiteral("登录") && field("loginPassword"));
    if (!field("loginPassword"))
        return;
    type(field("loginPassword"), password);
    click(part("loginMain"));
}
