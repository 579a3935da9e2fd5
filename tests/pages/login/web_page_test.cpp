#include "pages/login/web_page.h"

#include "network/http_fixture.h"
#include "support/eventually.h"
#include "support/standin_server.h"
#include "util/env.h"
#include "util/qstring_print.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/picture_test_support.h"
#include "widgets/route/routes.h"
#include "widgets/screen/page_parts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <memory>

namespace {

// The phone navigator in a shown window and a plain web server on 127.0.0.1.
class WebPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.start());
        ENV::desktopMode = false;
        Routes::resetForTest();
        window = std::make_unique<QWidget>();
        window->resize(400, 700);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Routes::inst().navigatorKey());
        Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(false);
    }
    void TearDown() override
    {
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        window.reset();
        Routes::resetForTest();
        DialogEnv::setRoot(nullptr);
        DialogEnv::setDesktopMode(true);
        ENV::desktopMode = true;
    }

    WebPage *top() const { return qobject_cast<WebPage *>(Routes::inst().navigatorKey()->top()); }

    StandinServer site;
    std::unique_ptr<QWidget> window;
};

} // namespace

TEST_F(WebPageTest, ShowsThePageTextUnderItsTitleAndFetchesNothingElse)
{
    site.on("GET", "agreement.html", [](const StandinServer::Request &) {
        return StandinServer::Reply::raw(
            "<html><head><meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"style.css\">"
            "<script>document.write('ran')</script></head>"
            "<body><h1>用户协议</h1><p>第一条 服务内容</p><img src=\"pic.png\"></body></html>",
            200, "text/html; charset=utf-8");
    });
    Routes::inst().to<WebPage>({.title = QStringLiteral("用户协议"), .url = site.root() + "agreement.html"});
    ASSERT_NE(top(), nullptr);
    EXPECT_EVENTUALLY(top()->loaded());
    const QString shown = top()->view()->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("第一条 服务内容"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("ran")));
    bool titled = false;
    for (auto *label : top()->findChildren<QLabel *>())
        titled = titled || label->text() == QStringLiteral("用户协议");
    EXPECT_TRUE(titled);
    saveShot(*window, QStringLiteral("web_page"));
    QApplication::processEvents();
    EXPECT_EQ(site.requests().size(), 1) << "neither the picture nor the style sheet";

    // The way back returns to the screen that opened it.
    ASSERT_NE(top()->appBar(), nullptr);
    Q_EMIT top()->appBar()->backRequested();
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
}

TEST_F(WebPageTest, AnAddressThatCannotBeShownLeavesItEmpty)
{
    for (const QString &address : {QStringLiteral("http://exa mple.com/%zz"), QStringLiteral(""),
                                   QStringLiteral("file:///etc/passwd"), QStringLiteral("agreement.html")}) {
        SCOPED_TRACE(address.toStdString());
        ConsoleCapture console;
        Routes::inst().to<WebPage>({.title = QStringLiteral("隐私政策"), .url = address});
        ASSERT_NE(top(), nullptr);
        EXPECT_EVENTUALLY(top()->loaded());
        EXPECT_TRUE(top()->view()->toPlainText().isEmpty());
        EXPECT_TRUE(console.text().contains(QStringLiteral("not a web address"))) << console.text().toStdString();
        Routes::inst().back();
    }
    EXPECT_TRUE(site.requests().isEmpty());
}

// Over an open dialog the page lies above it, and leaving it leaves the dialog open.
TEST_F(WebPageTest, OverADialogItsBackClosesOnlyItself)
{
    site.on("GET", "privacy.html",
            [](const StandinServer::Request &) { return StandinServer::Reply::raw("<p>隐私</p>", 200, "text/html"); });
    auto *gate = new QWidget(window.get());
    DialogRoute *beneath = DialogRoute::open(gate, gate, DialogRoute::Options{.barrierDismissible = false});
    ASSERT_NE(beneath, nullptr);
    auto shown = WebPage::showOver({.title = QStringLiteral("隐私政策"), .url = site.root() + "privacy.html"});
    ASSERT_EQ(DialogRoute::openRoutes().size(), 2);
    auto *page = qobject_cast<WebPage *>(DialogRoute::openRoutes().last()->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->loaded());
    EXPECT_TRUE(page->view()->toPlainText().contains(QStringLiteral("隐私")));
    ASSERT_NE(page->appBar(), nullptr);
    Q_EMIT page->appBar()->backRequested();
    EXPECT_EVENTUALLY(shown.isReady());
    EXPECT_FALSE(beneath->isClosed());
}
