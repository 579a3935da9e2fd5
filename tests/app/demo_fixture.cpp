#include "app/demo_fixture.h"

#include "forms/home/left_menu_widget.h"
#include "network/deploy_config.h"
#include "support/eventually.h"
#include "widgets/button/ex_icon_button.h"
#include "util/session.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWindow>

void DemoFixture::SetUp()
{
    ProgramFixture::SetUp();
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
}

void DemoFixture::TearDown()
{
    ProgramFixture::TearDown();
    // The server is stopped with the fixture; the service and its database go after it.
    server.setFallback({});
    m_service.reset();
    m_db.reset();
}

void DemoFixture::closeProgram()
{
    closeWindows();
    resetFirm();
    setSession(Session{});
    forgetLogin();
    server.clearRequests();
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

QString DemoFixture::shot(QWidget *w, const QString &name)
{
    if (!w)
        return {};
    // Layouts asked for by the last change are done first.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    const QString file = artefactPath(name + QStringLiteral(".png"));
    return w->grab().save(file) ? file : QString();
}

void DemoFixture::logIn(const QString &account, const QString &password)
{
    if (typeLogin(account, password))
        click(part("loginMain"));
}

LeftMenuWidget *DemoFixture::leftMenu() const
{
    return part<LeftMenuWidget>("leftMenu");
}

QWidget *DemoFixture::openMenuGroup(int group)
{
    LeftMenuWidget *menu = leftMenu();
    EXPECT_TRUE(menu);
    if (!menu)
        return nullptr;
    for (auto *button : menu->findChildren<ExIconButton *>(QStringLiteral("menuGroup")))
        if (button->isVisible() && button->property("group").toInt() == group) {
            click(button);
            break;
        }
    EXPECT_EVENTUALLY(menu->shownPanel() != nullptr);
    return menu->shownPanel();
}

void DemoFixture::pressMenuEntry(int group, const QString &entry)
{
    QWidget *panel = openMenuGroup(group);
    ASSERT_TRUE(panel);
    auto *button = panel->findChild<ExIconButton *>(entry);
    ASSERT_TRUE(button) << entry.toStdString() << " is not in the pop-out";
    click(button);
}
