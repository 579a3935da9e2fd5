#include "platform/web_view.h"

#include "platform/web_engine_view.h"
#include "util/translate.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTextBrowser>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace {
constexpr int kFetchTimeoutMs = 15000;

QNetworkAccessManager &network()
{
    // Never destroyed: its network manager must not be torn down after the application.
    static auto *manager = new QNetworkAccessManager;
    return *manager;
}

// Shows a fetched page as it is: links stay text to read, and nothing the page refers to (pictures,
// style sheets) is fetched, from the network or from local files.
class TextBrowser : public QTextBrowser
{
public:
    explicit TextBrowser(QWidget *parent) : QTextBrowser(parent)
    {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        document()->setDocumentMargin(12);
    }

    QVariant loadResource(int, const QUrl &) override { return {}; }
};

class TextPage final : public WebViewPage
{
public:
    TextPage(TextWebView &source, QWidget *parent)
        : WebViewPage(parent), m_source(source), m_view(new TextBrowser(parent))
    {
    }

    QWidget *widget() const override { return m_view; }

    void load(const QUrl &url) override { show(url); }

    void runJavaScript(const QString &, std::function<void(const QVariant &)> done) override
    {
        // Nothing runs here; the answer still comes on a later turn, as the engine's does.
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done(QVariant()); }, Qt::QueuedConnection);
    }

private:
    QCoro::Task<void> show(QUrl url)
    {
        const QPointer<TextPage> self(this);
        Q_EMIT loadStarted();
        const Result<WebContent> content = co_await m_source.fetch(url);
        if (!self || !m_view)
            co_return;
        if (!content) {
            qDebug().noquote() << "web page: could not load" << url.toString() << "-" << content.error().message;
        } else if (content->html) {
            m_view->setHtml(content->text);
        } else {
            m_view->setPlainText(content->text);
        }
        Q_EMIT loadProgress(100);
        Q_EMIT loadFinished(content.ok());
    }

    TextWebView &m_source;
    QPointer<TextBrowser> m_view;
};

// The text view the program falls back to, with the line that says so.
class FallbackWebView final : public TextWebView
{
public:
    QString notice() const override { return tt(QStringLiteral("网页浏览组件无法启动，只显示页面的文字")); }
};

WebView *g_testView = nullptr;
} // namespace

std::optional<QUrl> WebView::addressOf(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

WebView &WebView::instance()
{
    if (g_testView)
        return *g_testView;
    if (WebView *engine = webEngineView())
        return *engine;
    return fallback();
}

WebView &WebView::fallback()
{
    static FallbackWebView view;
    return view;
}

void WebView::setForTest(WebView *view)
{
    g_testView = view;
}

WebViewPage *TextWebView::createView(QWidget *parent)
{
    return new TextPage(*this, parent);
}

QCoro::Task<Result<WebContent>> TextWebView::fetch(QUrl url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kFetchTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(network().get(request));
    co_await qCoro(reply.get()).waitForFinished();
    if (reply->error() != QNetworkReply::NoError)
        co_return makeError(reply->errorString());
    const QByteArray body = reply->readAll();
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    WebContent content;
    content.html = type.isEmpty() || type.contains(QLatin1String("html"));
    // The declared character set, else UTF-8 (which the pages of the service use).
    auto encoding = QStringConverter::encodingForHtml(body);
    if (!content.html || !encoding)
        encoding = QStringConverter::Utf8;
    QStringDecoder decode(*encoding);
    content.text = decode(body);
    co_return content;
}
