/*
 * Presses the rows of the about page in a desktop and a phone layout and checks where each leads:
 * to the system browser, to a page in the app or nowhere. AboutFixture adds a fixed version and
 * the maker's values to a screen fixture; the shared templates open a fresh page for each row,
 * press it and compare the opener's list and the top screen. Two further tests load the version
 * history from a local server in the browser engine. Version, deployment and web view are global,
 * so whatever sets one for a test also undoes it.
 */
#include "pages/home/about_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "network/deploy_config.h"
#include "pages/login/web_page.h"
#include "pages/login/web_site_support.h"
#include "platform/web_view.h"
#include "support/recording_opener.h"
#include "support/run_until.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "widgets/picture_test_support.h"

#include <QLabel>

#include <optional>

namespace {

// Keeps the addresses asked for and answers each with a short page, without a network.
class RecordingWebView : public TextWebView
{
public:
    // Registers itself as the web view in use, so a local in the test body is enough; the
    // destructor unregisters it before the pointer can dangle.
    RecordingWebView() { WebView::setForTest(this); }
    ~RecordingWebView() override { WebView::setForTest(nullptr); }
    QCoro::Task<Result<WebContent>> fetch(QUrl url) override
    {
        fetched << url;
        co_return WebContent{QStringLiteral("page"), false};
    }
    QList<QUrl> fetched;
};

// The maker's values of a deployment, installed for the fixture's life.
class MakerValues
{
public:
    // Keeps the deployment in force and installs a changed copy, so values not set here stay those
    // of the fixture's deployment.
    MakerValues() : m_saved(DeployConfig::current())
    {
        DeployConfig c = m_saved;
        c.makerWebsiteHost = QStringLiteral("www.maker.example");
        // The blanks are for display: the row shows them, while the address it opens is
        // tel:4001234567.
        c.makerHotline = QStringLiteral("400 123 4567");
        c.makerEmail = QStringLiteral("service@maker.example");
        c.makerLegalNotice = {QStringLiteral("第一行声明"), QStringLiteral("第二行声明")};
        c.makerIcpNumber = QStringLiteral("示例ICP备00000000号");
        c.icpRegistryUrl = QStringLiteral("https://registry.example/");
        c.versionHistoryUrl = QStringLiteral("https://www.maker.example/history");
        c.agreementUrl = QStringLiteral("https://www.maker.example/agreement");
        // Phone and desktop have different privacy addresses, so a row that takes the wrong one
        // for its layout fails.
        c.privacyUrl = QStringLiteral("https://www.maker.example/privacy-phone");
        c.desktopPrivacyUrl = QStringLiteral("https://www.maker.example/privacy-desktop");
        DeployConfig::install(c);
    }
    // Restores the saved deployment whatever was installed since, such as the history address that
    // historyWithItsPictures changes.
    ~MakerValues() { DeployConfig::install(m_saved); }

private:
    DeployConfig m_saved;
};

// A null says what must not happen: with no browser address the opener must stay empty, with no
// webTitle no page may open, and webUrl is then not read. The email row has all of them null, so
// pressing it must do nothing.
struct RowCase
{
    const char *row;
    const char *browser;  // the address opened in the system browser, if any
    const char *webTitle; // the title of the in-app page opened, if any
    const char *webUrl;
};

QWidget *topScreen()
{
    return Routes::inst().navigatorKey()->top();
}

// Opens the about page (not awaited) and waits until it shows the widget named child; null when
// it did not come.
AboutPage *openedAbout(const QString &child)
{
    Routes::inst().to<AboutPage>(); // not awaited
    AboutPage *page = nullptr;
    // The assignment is part of the condition, so page holds the latest look at the top screen
    // when the wait ends.
    EXPECT_EVENTUALLY((page = qobject_cast<AboutPage *>(topScreen())) != nullptr);
    if (!page)
        return nullptr;
    // The row may appear later than the page, hence a second wait. If this one fails the page is
    // still returned; null means that the page itself did not come.
    EXPECT_EVENTUALLY(page->findChild<QWidget *>(child) != nullptr);
    return page;
}

// Presses each row on a fresh page and checks where it led.
template <class Fixture>
void checkRows(Fixture &f, RecordingOpener &opener, std::initializer_list<RowCase> rows, const QString &shotName)
{
    bool shot = false;
    for (const RowCase &row : rows) {
        SCOPED_TRACE(row.row);
        // One opener serves all the rows, so the address left by the previous row has to go.
        opener.opened.clear();
        AboutPage *page = openedAbout(QString::fromLatin1(row.row));
        // A failed ASSERT leaves this function alone: the remaining rows are skipped, but the
        // calling test goes on.
        ASSERT_NE(page, nullptr);
        if (!shot) {
            saveShot(*f.window(), shotName);
            shot = true;
        }
        QWidget *target = page->findChild<QWidget *>(QString::fromLatin1(row.row));
        ASSERT_NE(target, nullptr);
        Fixture::click(target);
        // Gives work posted by the click a turn first, because the checks that nothing opened do
        // not wait.
        QApplication::processEvents();
        if (row.webTitle) {
            WebPage *web = nullptr;
            EXPECT_EVENTUALLY((web = qobject_cast<WebPage *>(topScreen())) != nullptr);
            ASSERT_NE(web, nullptr);
            EXPECT_EQ(web->args().title, QString::fromUtf8(row.webTitle));
            EXPECT_EQ(web->args().url, QString::fromLatin1(row.webUrl));
            Routes::inst().back();
            EXPECT_EVENTUALLY(topScreen() == page);
        } else {
            // Nothing opens over the page.
            EXPECT_EQ(topScreen(), page);
        }
        if (row.browser)
            EXPECT_EQ(opener.opened, QList<QUrl>{QUrl(QString::fromLatin1(row.browser))});
        else
            EXPECT_TRUE(opener.opened.isEmpty());
        Routes::inst().back();
        // page may be deleted by now, so its pointer is compared and not followed.
        EXPECT_EVENTUALLY(topScreen() != page);
    }
}

// The texts a fresh page shows: the product line, the rows' values and the notice; then leaves it.
void checkVersionTexts()
{
    AboutPage *page = openedAbout(QStringLiteral("aboutProduct"));
    ASSERT_NE(page, nullptr);
    auto *product = page->findChild<QLabel *>(QStringLiteral("aboutProduct"));
    ASSERT_NE(product, nullptr);
    // The version is the one the fixture put into ENV::packageInfo; it shows here and again in the
    // last of the row values.
    EXPECT_EQ(product->text(), QStringLiteral("栎川进销存 v 5.4.0"));
    QStringList values;
    // The value labels share one object name, so the comparison also depends on the order in which
    // findChildren returns them.
    for (QLabel *value : page->findChildren<QLabel *>(QStringLiteral("aboutRowValue")))
        values << value->text();
    EXPECT_EQ(values, (QStringList{QStringLiteral("www.maker.example"), QStringLiteral("400 123 4567"),
                                   QStringLiteral("service@maker.example"), QStringLiteral("当前版本：5.4.0")}));
    QStringList notice;
    for (QLabel *line : page->findChildren<QLabel *>(QStringLiteral("aboutNotice")))
        notice << line->text();
    EXPECT_EQ(notice, (QStringList{QStringLiteral("第一行声明"), QStringLiteral("第二行声明")}));
    Routes::inst().back();
    EXPECT_EVENTUALLY(topScreen() != page);
}

// The version history from the maker's site, in the browser engine: its picture shows and its
// script ran, under the title of the row. Saves the window as shotName.
template <class Fixture> void historyWithItsPictures(Fixture &f, const QString &shotName)
{
    // The server lives as long as this function, so the page has to load its content before the
    // function returns.
    StandinServer site;
    ASSERT_TRUE(site.start());
    servePage(site, QStringLiteral("history.html"), QStringLiteral("版本更新历史"),
              QStringLiteral("<h3>5.4.0</h3><p>新增：手机端蓝牙打印、扫码录入</p><h3>5.3.2</h3><p>修复：若干问题</p>"));
    // The address is known once the server runs, and must be installed before the about page is
    // opened and its row pressed.
    DeployConfig deploy = DeployConfig::current();
    deploy.versionHistoryUrl = site.root() + QStringLiteral("history.html");
    DeployConfig::install(deploy);
    AboutPage *page = openedAbout(QStringLiteral("aboutHistory"));
    ASSERT_NE(page, nullptr);
    Fixture::click(page->findChild<QWidget *>(QStringLiteral("aboutHistory")));
    WebPage *web = nullptr;
    EXPECT_RUNNING_UNTIL((web = qobject_cast<WebPage *>(topScreen())) != nullptr);
    ASSERT_NE(web, nullptr);
    EXPECT_RUNNING_UNTIL(web->loaded());
    EXPECT_EQ(runScript(web->view(), QStringLiteral("document.getElementById('out').textContent")).toString(),
              QStringLiteral("ran"));
    // A loaded page need not be painted yet, so the window is grabbed until the picture's colour
    // is found in it.
    EXPECT_RUNNING_UNTIL(grabShows(*f.window(), kPictureColour));
    f.window()->grab().save(artefactPath(shotName));
    Routes::inst().back();
    EXPECT_RUNNING_UNTIL(topScreen() == page);
}

} // namespace

// The about page of version 5.4.0 with the maker's values, in the layout Base gives.
template <class Base> class AboutFixture : public Base
{
protected:
    void SetUp() override
    {
        // Has to come first: it installs the deployment that MakerValues copies and later puts
        // back.
        Base::SetUp();
        m_version = ENV::packageInfo.version;
        ENV::packageInfo.version = QStringLiteral("5.4.0");
        m_maker.emplace(); // over the deployment the fixture installs
    }
    void TearDown() override
    {
        ENV::packageInfo.version = m_version;
        // Ends the maker's values before Base takes down its own set-up, the reverse of the order
        // in SetUp.
        m_maker.reset();
        Base::TearDown();
    }

public:
    // Public, like click below, because the check templates are free functions outside the class.
    QWidget *window() const { return Base::root(); }
    using Base::click;

private:
    QString m_version;
    // Optional, so that its life can begin after Base::SetUp() and end before Base::TearDown(),
    // which a plain member could not do.
    std::optional<MakerValues> m_maker;
};

class AboutPageDesktopTest : public AboutFixture<BillScreenFixture>
{
};

class AboutPagePhoneTest : public AboutFixture<PhoneScreenFixture>
{
protected:
    void SetUp() override
    {
        AboutFixture::SetUp();
        // Comes after the base SetUp, so this phone size replaces any the window was given there.
        root()->resize(390, 844);
    }
};

TEST_F(AboutPageDesktopTest, RowsOpenTheBrowserSaveTheHistoryAndTheEmailDoesNothing)
{
    // Both recorders are in place before the first page opens and outlast the last press, so the
    // addresses are kept here and not really opened.
    RecordingOpener opener;
    RecordingWebView web;
    checkVersionTexts();

    checkRows(*this, opener,
              {
                  {"aboutWebsite", "https://www.maker.example/", nullptr, nullptr},
                  {"aboutHotline", "tel:4001234567", nullptr, nullptr},
                  {"aboutEmail", nullptr, nullptr, nullptr},
                  {"aboutHistory", nullptr, "版本更新历史", "https://www.maker.example/history"},
                  {"aboutAgreement", "https://www.maker.example/agreement", nullptr, nullptr},
                  {"aboutPrivacy", "https://www.maker.example/privacy-desktop", nullptr, nullptr},
                  {"aboutIcp", "https://registry.example/", nullptr, nullptr},
              },
              QStringLiteral("about_page_desktop"));
}

// Website and history lead where they do on the desktop, but the agreement and the privacy notice
// open inside the app, the latter with the phone address.
TEST_F(AboutPagePhoneTest, TheAgreementAndPrivacyOpenInTheAppAndTheVersionShowsTwice)
{
    RecordingOpener opener;
    RecordingWebView web;
    checkVersionTexts();

    checkRows(*this, opener,
              {
                  {"aboutWebsite", "https://www.maker.example/", nullptr, nullptr},
                  {"aboutEmail", nullptr, nullptr, nullptr},
                  {"aboutHistory", nullptr, "版本更新历史", "https://www.maker.example/history"},
                  {"aboutAgreement", nullptr, "用户协议", "https://www.maker.example/agreement"},
                  {"aboutPrivacy", nullptr, "隐私政策", "https://www.maker.example/privacy-phone"},
              },
              QStringLiteral("about_page_phone"));
}

TEST_F(AboutPageDesktopTest, TheVersionHistoryShowsWithItsPictures)
{
    historyWithItsPictures(*this, QStringLiteral("version_history_desktop.png"));
}

TEST_F(AboutPagePhoneTest, TheVersionHistoryShowsWithItsPictures)
{
    // Takes the same steps as the desktop test, in the phone fixture's narrow window.
    historyWithItsPictures(*this, QStringLiteral("version_history_phone.png"));
}
