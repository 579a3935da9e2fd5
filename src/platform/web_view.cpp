#include "platform/web_view.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace {
constexpr int kFetchTimeoutMs = 15000;

class NetworkWebView final : public WebView
{
public:
    QCoro::Task<Result<WebContent>> fetch(QUrl url) override
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setTransferTimeout(kFetchTimeoutMs);
        std::unique_ptr<QNetworkReply> reply(m_manager.get(request));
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

private:
    QNetworkAccessManager m_manager;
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
    // Never destroyed: its network manager must not be torn down after the application.
    static auto *view = new NetworkWebView;
    return *view;
}

void WebView::setForTest(WebView *view)
{
    g_testView = view;
}
