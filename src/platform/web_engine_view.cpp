// The one file that includes the browser engine, built as a module of its own that the program
// loads when it first shows a page (web_engine_loader.cpp): its headers are heavy, and its
// libraries, linked into the program, would be loaded and set up at every start before the login
// window. The rest of the program reaches it through web_view.h only.
#include "platform/web_engine_view.h"

#include "platform/file_opener.h"
#include "platform/web_view.h"

#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

int defaultPort(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

// A link to another site goes to the system browser; only web, mail and phone links leave the
// program, so a page cannot have local files or programs opened.
void openOutside(const QUrl &url)
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                     QStringLiteral("tel")};
    if (!schemes.contains(url.scheme().toLower())) {
        qDebug().noquote() << "web page: not followed:" << url.toString();
        return;
    }
    FileOpener::instance().open(url);
}

class EnginePage;

// Where a link asked for in a new window goes: the address is followed as a link's would be,
// and the window is never shown.
class NewWindowCatcher final : public QWebEnginePage
{
public:
    NewWindowCatcher(QWebEngineProfile *profile, EnginePage *owner);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override;

private:
    QPointer<EnginePage> m_owner;
};

// The view's page stays on the site it was opened on: what the page itself navigates to on
// another site opens in the system browser instead.
class EnginePage final : public QWebEnginePage
{
public:
    EnginePage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {}

    void open(const QUrl &url)
    {
        m_home = url;
        load(url);
    }

    void follow(const QUrl &url)
    {
        if (sameOrigin(url, m_home))
            load(url);
        else
            openOutside(url);
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        // Frames inside the page, the program's own load, its redirects and the page's own history.
        if (!isMainFrame || type == NavigationTypeTyped || type == NavigationTypeRedirect ||
            type == NavigationTypeReload || type == NavigationTypeBackForward)
            return true;
        if (sameOrigin(url, m_home))
            return true;
        openOutside(url);
        return false;
    }

    QWebEnginePage *createWindow(WebWindowType) override { return new NewWindowCatcher(profile(), this); }

private:
    QUrl m_home;
};

NewWindowCatcher::NewWindowCatcher(QWebEngineProfile *profile, EnginePage *owner)
    : QWebEnginePage(profile, owner), m_owner(owner)
{
}

bool NewWindowCatcher::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    if (m_owner)
        m_owner->follow(url);
    deleteLater();
    return false;
}

class EngineView final : public WebViewPage
{
public:
    explicit EngineView(QWidget *parent) : WebViewPage(parent), m_view(new QWebEngineView(parent))
    {
        // Nothing the maker's pages show is kept on disk: the profile is the engine's
        // off-the-record default.
        m_page = new EnginePage(QWebEngineProfile::defaultProfile(), m_view);
        m_page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        m_view->setPage(m_page);
        connect(m_page, &QWebEnginePage::loadStarted, this, &WebViewPage::loadStarted);
        connect(m_page, &QWebEnginePage::loadProgress, this, &WebViewPage::loadProgress);
        connect(m_page, &QWebEnginePage::loadFinished, this, &WebViewPage::loadFinished);
        connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                    if (status == QWebEnginePage::NormalTerminationStatus)
                        return;
                    Q_EMIT engineFailed(
                        QStringLiteral("the page process ended (status %1, code %2)").arg(int(status)).arg(code));
                });
    }

    QWidget *widget() const override { return m_view; }

    void load(const QUrl &url) override
    {
        if (m_page)
            m_page->open(url);
    }

    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override
    {
        if (!m_page) {
            done(QVariant());
            return;
        }
        m_page->runJavaScript(script, [done = std::move(done)](const QVariant &value) { done(value); });
    }

private:
    QPointer<QWebEngineView> m_view;
    QPointer<EnginePage> m_page;
};

bool hasGraphicsDevice()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") ||
        platform == QLatin1String("vnc"))
        return false;
#ifdef Q_OS_LINUX
    return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
#else
    return true;
#endif
}

// Read by the engine when it first starts, so set before the first view.
void prepareStart()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
#ifdef Q_OS_UNIX
    // The engine's sandbox refuses to run as root; for any other user it stays on.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    if (!hasGraphicsDevice()) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--disable-gpu"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
        if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
    }
}

class EngineWebView final : public WebView
{
public:
    WebViewPage *createView(QWidget *parent) override
    {
        prepareStart();
        return new EngineView(parent);
    }
};

} // namespace

// The module's entry, kWebEngineViewsEntry.
extern "C" Q_DECL_EXPORT WebView *erpWebEngineViews()
{
    static EngineWebView engine;
    return &engine;
}
