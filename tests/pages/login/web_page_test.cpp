/*
 * Opens the in-app web page in a phone-sized window against a local server and checks both ways it
 * shows a page: in the web engine, or as text where the engine cannot start or its page process
 * ends. Navigator depth 1 means that only the home label is left. Loading and scripts finish
 * asynchronously, so the tests run the event loop until a condition holds before they read the
 * view. SetUp switches the shared state of ENV, Routes and DialogEnv to the phone, and TearDown
 * sets it back.
 */
#include "pages/login/web_page.h"

#include "network/http_fixture.h"
#include "pages/login/web_site_support.h"
#include "platform/web_engine_view.h"
#include "platform/web_view.h"
#include "support/recording_opener.h"
#include "support/run_until.h"
#include "support/standin_server.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "util/qstring_print.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/number_progress.h"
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

// The phone navigator in a shown window and a plain web server on 127.0.0.1 serving the maker's
// pages and their picture.
class WebPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test's body, but TearDown still runs, so it has to
        // cope with a window that was never made.
        ASSERT_TRUE(site.start());
        servePage(site, QStringLiteral("agreement.html"), QStringLiteral("用户协议"),
                  QStringLiteral("<p>第一条 服务内容</p><p>第二条 用户的权利和义务</p>"));
        ENV::desktopMode = false;
        Routes::resetForTest();
        window = std::make_unique<QWidget>();
        window->resize(400, 700);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout gives the navigator to the window as a child, so deleting the window deletes
        // the navigator too.
        layout->addWidget(Routes::inst().navigatorKey());
        Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
        window->show();
        // Checks of visibility and grabs of the window's picture need a window that is really on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(false);
    }
    void TearDown() override
    {
        // A test that stopped early may have left a reply held; it is let go before the window is
        // taken down.
        site.releaseHeld();
        // The test over a dialog ends with its lower dialog still open, so what remains is closed
        // while the window it lies on still exists.
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        window.reset();
        Routes::resetForTest();
        // The root was a plain pointer to the window, which has just been deleted.
        DialogEnv::setRoot(nullptr);
        DialogEnv::setDesktopMode(true);
        ENV::desktopMode = true;
    }

    // Null when the top screen is not a web page, which is why the tests assert the result before
    // using it.
    WebPage *top() const { return qobject_cast<WebPage *>(Routes::inst().navigatorKey()->top()); }
    WebPage *open(const QString &title, const QString &path)
    {
        Routes::inst().to<WebPage>({.title = title, .url = site.root() + path});
        return top();
    }
    // Joins every label of the bar that has text, so a second text beside the title would show up
    // in the comparison, as in "用户协议|Another title".
    QString titleShown() const
    {
        QStringList shown;
        for (auto *label : top()->appBar()->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                shown << label->text();
        return shown.join(QLatin1Char('|'));
    }

    StandinServer site;
    std::unique_ptr<QWidget> window;
};

// Points the engine at a helper process that is not there, as on a system that lacks it.
class MissingEngine
{
public:
    MissingEngine() : m_saved(qgetenv("QTWEBENGINEPROCESS_PATH"))
    {
        qputenv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
    }
    ~MissingEngine()
    {
        // qgetenv gives an empty value both for an unset variable and for one set to nothing;
        // either way the variable is unset afterwards.
        if (m_saved.isEmpty())
            qunsetenv("QTWEBENGINEPROCESS_PATH");
        else
            qputenv("QTWEBENGINEPROCESS_PATH", m_saved);
    }

private:
    QByteArray m_saved;
};

} // namespace

TEST_F(WebPageTest, TheEngineShowsThePicturesAndRunsTheScriptsUnderTheTitleItWasOpenedWith)
{
    // Without a working engine the page would fall back to text, so the test stops here with the
    // reason instead of failing on later checks.
    ASSERT_TRUE(webEngineStartProblem().isEmpty()) << webEngineStartProblem().toStdString();
    WebPage *page = open(QStringLiteral("用户协议"), QStringLiteral("agreement.html"));
    ASSERT_NE(page, nullptr);
    EXPECT_RUNNING_UNTIL(page->loaded());
    // The script has replaced the paragraph's text by "ran", and naturalWidth is the picture's own
    // 240 pixels whatever width the style gives it. A picture that failed to load would give 0.
    EXPECT_EQ(runScript(page->view(), QStringLiteral("document.getElementById('out').textContent + '|' + "
                                                     "document.images[0].naturalWidth"))
                  .toString(),
              QStringLiteral("ran|240"));
    EXPECT_EQ(site.requestsTo(QStringLiteral("pic.png")).size(), 1);
    // The picture may be painted some time after loading ends, so the window is grabbed repeatedly
    // until the picture's colour is found.
    EXPECT_RUNNING_UNTIL(grabShows(*window, kPictureColour));
    EXPECT_EQ(titleShown(), QStringLiteral("用户协议")) << "not the page's own title";
    EXPECT_TRUE(page->notice()->isHidden());
    EXPECT_TRUE(page->progressBar()->isHidden());
    window->grab().save(artefactPath(QStringLiteral("web_page_agreement_phone.png")));

    // The way back returns to the screen that opened it.
    ASSERT_NE(page->appBar(), nullptr);
    Q_EMIT page->appBar()->backRequested();
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
}

TEST_F(WebPageTest, TheBarShowsWhileThePageLoads)
{
    site.on("GET", "slow.html", [](const StandinServer::Request &) {
        StandinServer::Reply reply = StandinServer::Reply::raw("<p>later</p>", 200, "text/html; charset=utf-8");
        // Holding the reply stops the load halfway, so the bar can be checked without a race until
        // releaseHeld lets it finish.
        reply.held = true;
        return reply;
    });
    WebPage *page = open(QStringLiteral("版本更新历史"), QStringLiteral("slow.html"));
    ASSERT_NE(page, nullptr);
    EXPECT_RUNNING_UNTIL(site.heldCount() == 1);
    EXPECT_TRUE(page->progressBar()->isVisible());
    EXPECT_FALSE(page->loaded());
    site.releaseHeld();
    EXPECT_RUNNING_UNTIL(page->loaded());
    EXPECT_TRUE(page->progressBar()->isHidden());
    EXPECT_EQ(shownText(page->view()), QStringLiteral("later"));
}

// The view stays on the maker's site: a link elsewhere, in the page or for a new window, opens in
// the system browser; a link on the site is followed in the view; other schemes go nowhere.
TEST_F(WebPageTest, LinksToOtherSitesOpenInTheSystemBrowser)
{
    // The same server under another host name: to the view it is a different site, while a visit
    // made by mistake would still be recorded by site.
    const QString elsewhere = QStringLiteral("http://localhost:%1/elsewhere.html").arg(site.port());
    const QString popup = QStringLiteral("http://localhost:%1/window.html").arg(site.port());
    site.on("GET", "links.html", [&](const StandinServer::Request &) {
        return StandinServer::Reply::raw(
            QStringLiteral("<html><body><a id=\"same\" href=\"second.html\">s</a><a id=\"other\" href=\"%1\">o</a>"
                           "<a id=\"window\" target=\"_blank\" href=\"%2\">w</a>"
                           "<a id=\"file\" href=\"file:///etc/hostname\">f</a></body></html>")
                .arg(elsewhere, popup)
                .toUtf8(),
            200, "text/html; charset=utf-8");
    });
    site.on("GET", "second.html", [](const StandinServer::Request &) {
        return StandinServer::Reply::raw("<p>second</p>", 200, "text/html; charset=utf-8");
    });
    // Records the addresses handed to the system browser, which the test then compares.
    RecordingOpener opener;
    WebPage *page = open(QStringLiteral("帮助"), QStringLiteral("links.html"));
    ASSERT_NE(page, nullptr);
    EXPECT_RUNNING_UNTIL(page->loaded());
    // The trailing 1 gives the script a plain value to answer with, as click() itself returns
    // nothing.
    const auto click = [&](const char *id) {
        runScript(page->view(), QStringLiteral("document.getElementById('%1').click(); 1").arg(QLatin1String(id)));
    };

    click("other");
    EXPECT_RUNNING_UNTIL(opener.opened.size() == 1);
    click("window");
    EXPECT_RUNNING_UNTIL(opener.opened.size() == 2);
    // Each click was waited for before the next, so the order of the two addresses is fixed.
    EXPECT_EQ(opener.opened, (QList<QUrl>{QUrl(elsewhere), QUrl(popup)}));
    click("file");
    // A link that goes nowhere gives nothing to wait for. Asking the page for its path shows that
    // it is still the same one and can still run scripts.
    EXPECT_EQ(runScript(page->view(), QStringLiteral("location.pathname")).toString(), QStringLiteral("/links.html"));

    click("same");
    EXPECT_RUNNING_UNTIL(shownText(page->view()) == QStringLiteral("second"));
    EXPECT_EQ(opener.opened.size(), 2) << "neither the file link nor the site's own";
    EXPECT_TRUE(site.requestsTo(QStringLiteral("elsewhere.html")).isEmpty());
    EXPECT_TRUE(site.requestsTo(QStringLiteral("window.html")).isEmpty());
}

TEST_F(WebPageTest, AnAddressThatCannotBeShownLeavesItEmpty)
{
    // In order: a space in the host with a broken percent code, an empty address, a local file,
    // and a relative name without scheme or host.
    for (const QString &address : {QStringLiteral("http://exa mple.com/%zz"), QStringLiteral(""),
                                   QStringLiteral("file:///etc/passwd"), QStringLiteral("agreement.html")}) {
        SCOPED_TRACE(address.toStdString());
        // A new capture for each address, so each one has to bring its own message.
        ConsoleCapture console;
        Routes::inst().to<WebPage>({.title = QStringLiteral("隐私政策"), .url = address});
        ASSERT_NE(top(), nullptr);
        EXPECT_RUNNING_UNTIL(top()->loaded());
        EXPECT_TRUE(shownText(top()->view()).isEmpty());
        EXPECT_TRUE(console.text().contains(QStringLiteral("not a web address"))) << console.text().toStdString();
        // Returns to the home label, so that top() finds the next address's page in the next
        // round.
        Routes::inst().back();
    }
    // The relative name exists on the site, yet it was not completed to an address there and
    // fetched.
    EXPECT_TRUE(site.requests().isEmpty());
}

// Over an open dialog the page lies above it, and leaving it leaves the dialog open.
TEST_F(WebPageTest, OverADialogItsBackClosesOnlyItself)
{
    auto *gate = new QWidget(window.get());
    DialogRoute *beneath = DialogRoute::open(gate, gate, DialogRoute::Options{.barrierDismissible = false});
    ASSERT_NE(beneath, nullptr);
    // The result becomes ready when the page is left. The page is opened as a second dialog route,
    // so it is looked up among the open routes and not in the navigator.
    auto shown = WebPage::showOver({.title = QStringLiteral("用户协议"), .url = site.root() + "agreement.html"});
    ASSERT_EQ(DialogRoute::openRoutes().size(), 2);
    auto *page = qobject_cast<WebPage *>(DialogRoute::openRoutes().last()->page());
    ASSERT_NE(page, nullptr);
    EXPECT_RUNNING_UNTIL(page->loaded());
    EXPECT_TRUE(shownText(page->view()).contains(QStringLiteral("第一条 服务内容")));
    ASSERT_NE(page->appBar(), nullptr);
    Q_EMIT page->appBar()->backRequested();
    EXPECT_RUNNING_UNTIL(shown.isReady());
    EXPECT_FALSE(beneath->isClosed());
}

// Where the engine cannot start, the page is fetched once and shown as its text under a line that
// says so: nothing in it runs and nothing it refers to is loaded.
TEST_F(WebPageTest, WhereTheEngineCannotStartThePageIsShownAsText)
{
    // In place before the page is opened and until the test ends, so the engine is missing for the
    // whole life of the page.
    MissingEngine missing;
    ConsoleCapture console;
    WebPage *page = open(QStringLiteral("用户协议"), QStringLiteral("agreement.html"));
    ASSERT_NE(page, nullptr);
    EXPECT_RUNNING_UNTIL(page->loaded());
    const QString shown = shownText(page->view());
    EXPECT_TRUE(shown.contains(QStringLiteral("第一条 服务内容"))) << shown.toStdString();
    // This is the paragraph as the server sent it; in the engine the script would have changed it
    // to "ran".
    EXPECT_TRUE(shown.contains(QStringLiteral("the script did not run")));
    EXPECT_TRUE(page->notice()->isVisible());
    EXPECT_EQ(page->notice()->text(), QStringLiteral("网页浏览组件无法启动，只显示页面的文字"));
    EXPECT_TRUE(console.text().contains(QStringLiteral("helper process"))) << console.text().toStdString();
    EXPECT_EQ(titleShown(), QStringLiteral("用户协议"));
    // Lets a request for the picture go out, if one was started, before the requests are counted.
    QApplication::processEvents();
    EXPECT_EQ(site.requests().size(), 1) << "the page only, not its picture";
    window->grab().save(artefactPath(QStringLiteral("web_page_agreement_text_view.png")));
}

// When the engine's page process ends, the page is shown again, as text, with the same line.
TEST_F(WebPageTest, WhenTheEnginesPageProcessEndsThePageIsShownAsText)
{
    ASSERT_TRUE(webEngineStartProblem().isEmpty());
    WebPage *page = open(QStringLiteral("用户协议"), QStringLiteral("agreement.html"));
    ASSERT_NE(page, nullptr);
    EXPECT_RUNNING_UNTIL(page->loaded());
    // The line must be hidden now, or waiting for it below would prove nothing.
    ASSERT_TRUE(page->notice()->isHidden());
    // The engine's own address for ending the page's process.
    page->view()->load(QUrl(QStringLiteral("chrome://kill")));
    // The page has already loaded once, so waiting for loaded() alone could end on that first
    // load; the line is awaited first because it marks the change to text.
    EXPECT_RUNNING_UNTIL(page->notice()->isVisible());
    EXPECT_RUNNING_UNTIL(page->loaded());
    EXPECT_NE(qobject_cast<QTextBrowser *>(page->view()->widget()), nullptr);
    EXPECT_TRUE(shownText(page->view()).contains(QStringLiteral("第一条 服务内容")));
    // The engine fetched the page once, and showing it as text fetched it again.
    EXPECT_EQ(site.requestsTo(QStringLiteral("agreement.html")).size(), 2);
}
