/*
 * Opens the help video page through its named route, with desktop mode off, and checks what it
 * plays, how it is laid out and that closing it frees the player. The fixture installs a
 * deployment, redirects the picture host and puts a home screen under the navigator, so a depth of
 * 1 means that nothing lies over home. Toasts are caught in a list through the UI seam, where the
 * second test finds the message for a refused route.
 */
#include "pages/help/help_video_page.h"

#include "network/deploy_config.h"
#include "network/server_area.h"
#include "support/test_paths.h"
#include "sys_routes.h"
#include "util/env.h"
#include "util/qstring_print.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/media/ex_video_player.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMediaPlayer>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

class HelpVideoPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto cfg = loadDeployConfig(testDataPath(QStringLiteral("/network/deployment.json")));
        ASSERT_TRUE(cfg.ok());
        DeployConfig::install(*cfg);
        ServerArea::resetForTest();
        ServerArea::init();
        // The picture host of the area on a local port where nothing answers.
        ServerArea::currArea().picScheme = QStringLiteral("http");
        // Changed after init(), so that it lands on the area in force. The video's address is then
        // this host, "/sys/help/" and the file name.
        ServerArea::currArea().picHost = QStringLiteral("127.0.0.1:9");
        uiSeam().toast = [this](const QString &m, int) { toasts << m; };
        ENV::desktopMode = false;
        Routes::resetForTest();
        Routes::setRoutes(appRouteTable());
        window = std::make_unique<QWidget>();
        (new QVBoxLayout(window.get()))->addWidget(Routes::inst().navigatorKey());
        window->resize(400, 700);
        Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The layout made the navigator a child of the window, so it is deleted here with its
        // screens, before the routes are reset.
        window.reset();
        Routes::resetForTest();
        Routes::routesList.clear();
        ENV::desktopMode = true;
        // The toast handler holds a pointer to this fixture and must not outlive it.
        uiSeam() = UiSeam{};
        ServerArea::resetForTest();
    }

    QWidget *top() const { return Routes::inst().navigatorKey()->top(); }

    std::unique_ptr<QWidget> window;
    QStringList toasts;
};

// Opened by name with the video and its title, the page plays the help folder's video alone and
// its close button goes back.
TEST_F(HelpVideoPageTest, OpensByNameAndPlaysTheHelpVideoAlone)
{
    // Kept and not awaited: it becomes ready when the page closes, which is checked at the end.
    auto closed = Routes::inst().toNamed(QStringLiteral("HelpVideoPage"),
                                         QVariantMap{{QStringLiteral("video"), QStringLiteral("mobile_print.mp4")},
                                                     {QStringLiteral("title"), QStringLiteral("打印帮助")}});
    auto *page = qobject_cast<HelpVideoPage *>(top());
    ASSERT_NE(page, nullptr);
    // Lets pending layout work run before positions are compared.
    QApplication::processEvents();
    EXPECT_EQ(page->args().title, QStringLiteral("打印帮助"));
    ASSERT_NE(page->player(), nullptr);
    EXPECT_EQ(page->player()->url(), QStringLiteral("http://127.0.0.1:9/sys/help/mobile_print.mp4"));
    EXPECT_EQ(page->player()->player()->source(), QUrl(QStringLiteral("http://127.0.0.1:9/sys/help/mobile_print.mp4")));
    EXPECT_EQ(page->player()->geometry(), page->rect()) << "the video fills the page";
    EXPECT_EQ(page->appBar(), nullptr);
    for (const QLabel *label : page->findChildren<QLabel *>())
        EXPECT_NE(label->text(), QStringLiteral("打印帮助")) << "the title is not shown";
    ExIconButton *close = page->closeButton();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    EXPECT_EQ(close->geometry().topRight(), page->rect().topRight());
    // The picture is written just when ERP_SHOT_DIR is set; no check depends on it.
    if (const QString dir = qEnvironmentVariable("ERP_SHOT_DIR"); !dir.isEmpty())
        window->grab().save(dir + "/help_video_page.png");

    // Closing the page releases its player.
    const QPointer<QMediaPlayer> player = page->player()->player();
    // The page may be deleted after this click, so its player is followed by a QPointer, which
    // turns null on deletion. That can come in a later turn of the event loop, hence the wait.
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isReady(); }, 3000));
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.isNull(); }, 3000));
}

// Without "video" no screen is pushed and a toast explains it. The returned task still finishes,
// with an invalid value, so a caller awaiting it is not left hanging.
TEST_F(HelpVideoPageTest, NoVideoNamedOpensNothing)
{
    auto none = Routes::inst().toNamed(QStringLiteral("HelpVideoPage"),
                                       QVariantMap{{QStringLiteral("title"), QStringLiteral("打印帮助")}});
    QApplication::processEvents();
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
    EXPECT_EQ(toasts, QStringList{QStringLiteral("模块没有找到或不支持在此处使用")});
    EXPECT_FALSE(QCoro::waitFor(std::move(none)).isValid());
}
