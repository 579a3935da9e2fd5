#include "services/smtp_client.h"

#include <QDateTime>
#include <QLocale>
#include <QMimeDatabase>
#include <QSocketNotifier>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <coroutine>
#include <map>
#include <utility>

namespace {

QString &extraCaFile()
{
    static QString path;
    return path;
}

void ensureCurlGlobal()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

bool hasControl(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

bool plainAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// RFC 2047 encoded words, each well under the 75-character limit, split only between whole
// UTF-8 sequences, joined by folding white space.
QByteArray encodedWords(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QList<QByteArray> words;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = qMin(start + 45, utf8.size());
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        words.append("=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=");
        start = end;
    }
    return words.join("\r\n ");
}

QByteArray headerText(const QString &text)
{
    if (plainAscii(text) && text.size() <= 60)
        return text.toLatin1();
    return encodedWords(text);
}

QByteArray percentUtf8(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

QByteArray rfc2822Date(const QDateTime &when)
{
    const int offset = when.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? '-' : '+')
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) + ' ' + zone).toLatin1();
}

// One transfer: a multi handle with one easy handle, watched by socket notifiers and a timer.
class CurlTransfer
{
public:
    CurlTransfer()
    {
        ensureCurlGlobal();
        m_multi = curl_multi_init();
        m_easy = curl_easy_init();
        m_errorText[0] = '\0';
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlTransfer::socketCallback);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlTransfer::timerCallback);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
        curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorText);
    }

    ~CurlTransfer()
    {
        m_timer.stop();
        if (m_added)
            curl_multi_remove_handle(m_multi, m_easy);
        curl_easy_cleanup(m_easy);
        if (m_mime)
            curl_mime_free(m_mime);
        curl_slist_free_all(m_headers);
        curl_slist_free_all(m_recipients);
        curl_multi_cleanup(m_multi);
        for (auto &[fd, w] : m_watches) {
            delete w.read;
            delete w.write;
        }
    }

    CurlTransfer(const CurlTransfer &) = delete;
    CurlTransfer &operator=(const CurlTransfer &) = delete;

    CURL *easy() const { return m_easy; }
    curl_mime *mime()
    {
        if (!m_mime)
            m_mime = curl_mime_init(m_easy);
        return m_mime;
    }
    curl_slist *&headers() { return m_headers; }
    curl_slist *&recipients() { return m_recipients; }

    void start()
    {
        m_added = curl_multi_add_handle(m_multi, m_easy) == CURLM_OK;
        if (!m_added)
            finish(CURLE_FAILED_INIT);
    }

    QString failureText() const
    {
        const QString own = QString::fromUtf8(m_errorText).trimmed();
        return own.isEmpty() ? QString::fromUtf8(curl_easy_strerror(m_code)) : own;
    }

    // co_await transfer.done() gives the transfer's result code once curl has finished.
    auto done()
    {
        struct Awaiter
        {
            CurlTransfer *t;
            bool await_ready() const noexcept { return t->m_finished; }
            void await_suspend(std::coroutine_handle<> h) noexcept { t->m_waiter = h; }
            CURLcode await_resume() const noexcept { return t->m_code; }
        };
        return Awaiter{this};
    }

private:
    struct Watch
    {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
    };

    static int socketCallback(CURL *, curl_socket_t s, int what, void *userp, void *)
    {
        static_cast<CurlTransfer *>(userp)->watch(s, what);
        return 0;
    }

    static int timerCallback(CURLM *, long timeoutMs, void *userp)
    {
        auto *self = static_cast<CurlTransfer *>(userp);
        if (timeoutMs < 0)
            self->m_timer.stop();
        else
            self->m_timer.start(static_cast<int>(qMin<long>(timeoutMs, 24L * 3600 * 1000)));
        return 0;
    }

    // A notifier may be the one whose signal is running now: it is switched off at once and
    // deleted later.
    static void retire(QSocketNotifier *&n)
    {
        if (!n)
            return;
        n->setEnabled(false);
        n->deleteLater();
        n = nullptr;
    }

    QSocketNotifier *notifier(curl_socket_t s, QSocketNotifier::Type type)
    {
        auto *n = new QSocketNotifier(static_cast<qintptr>(s), type);
        const int flag = type == QSocketNotifier::Read ? CURL_CSELECT_IN : CURL_CSELECT_OUT;
        QObject::connect(n, &QSocketNotifier::activated, [this, s, flag] { act(s, flag); });
        return n;
    }

    void watch(curl_socket_t s, int what)
    {
        if (what == CURL_POLL_REMOVE) {
            auto it = m_watches.find(s);
            if (it != m_watches.end()) {
                retire(it->second.read);
                retire(it->second.write);
                m_watches.erase(it);
            }
            return;
        }
        Watch &w = m_watches[s];
        const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
        const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
        if (wantRead && !w.read)
            w.read = notifier(s, QSocketNotifier::Read);
        if (wantWrite && !w.write)
            w.write = notifier(s, QSocketNotifier::Write);
        if (w.read)
            w.read->setEnabled(wantRead);
        if (w.write)
            w.write->setEnabled(wantWrite);
    }

    void act(curl_socket_t s, int flags)
    {
        if (m_finished)
            return;
        int running = 0;
        curl_multi_socket_action(m_multi, s, flags, &running);
        int left = 0;
        while (CURLMsg *msg = curl_multi_info_read(m_multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_easy) {
                finish(msg->data.result);
                return;
            }
        }
    }

    void finish(CURLcode code)
    {
        m_finished = true;
        m_code = code;
        m_timer.stop();
        if (m_added) {
            curl_multi_remove_handle(m_multi, m_easy);
            m_added = false;
        }
        // Resumed from the event loop, not from inside a notifier or curl call, since the
        // awaiting coroutine destroys this transfer.
        if (auto h = std::exchange(m_waiter, {}))
            QTimer::singleShot(0, [h] { h.resume(); });
    }

    CURLM *m_multi = nullptr;
    CURL *m_easy = nullptr;
    curl_mime *m_mime = nullptr;
    curl_slist *m_headers = nullptr;
    curl_slist *m_recipients = nullptr;
    QTimer m_timer;
    std::map<curl_socket_t, Watch> m_watches;
    bool m_added = false;
    bool m_finished = false;
    CURLcode m_code = CURLE_OK;
    std::coroutine_handle<> m_waiter;
    char m_errorText[CURL_ERROR_SIZE];
};

QByteArray domainOf(const QString &address)
{
    const qsizetype at = address.lastIndexOf('@');
    const QString d = at < 0 ? QString() : address.mid(at + 1).trimmed();
    return d.isEmpty() || !plainAscii(d) ? QByteArray("localhost") : d.toLatin1();
}

} // namespace

void SmtpClient::setExtraCaFileForTest(const QString &path)
{
    extraCaFile() = path;
}

Result<QList<QByteArray>> SmtpClient::headerLines(const SmtpMessage &m)
{
    if (hasControl(m.fromAddress) || hasControl(m.to) || m.fromAddress.trimmed().isEmpty() || m.to.trimmed().isEmpty())
        return makeError(QStringLiteral("Invalid mail address"));
    QList<QByteArray> lines;
    const QByteArray from = "<" + m.fromAddress.toUtf8() + ">";
    lines.append("From: " + (m.fromName.isEmpty() ? from : headerText(m.fromName) + " " + from));
    lines.append("To: " + m.to.toUtf8());
    lines.append("Subject: " + headerText(m.subject));
    lines.append("Date: " + rfc2822Date(QDateTime::currentDateTime()));
    lines.append("Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" +
                 domainOf(m.fromAddress) + ">");
    return lines;
}

QCoro::Task<Result<void>> SmtpClient::send(SmtpMessage m)
{
    auto headers = headerLines(m);
    if (!headers)
        co_return headers.error();
    QUrl url;
    url.setScheme(QStringLiteral("smtps"));
    url.setHost(m.host.trimmed(), QUrl::StrictMode);
    url.setPort(m.port);
    if (!url.isValid() || url.host().isEmpty() || m.port <= 0 || m.port > 65535)
        co_return makeError(QStringLiteral("Invalid SMTP server address: %1:%2").arg(m.host).arg(m.port));

    CurlTransfer t;
    CURL *e = t.easy();
    const QByteArray urlText = url.toString(QUrl::FullyEncoded).toUtf8();
    const QByteArray user = m.user.toUtf8();
    const QByteArray password = m.password.toUtf8();
    const QByteArray mailFrom = "<" + m.fromAddress.toUtf8() + ">";
    const QByteArray ca = extraCaFile().toUtf8();
    curl_easy_setopt(e, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "smtps");
    curl_easy_setopt(e, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(e, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(e, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(e, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 15000L);
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, 30L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 30L);

    t.recipients() = curl_slist_append(t.recipients(), ("<" + m.to.toUtf8() + ">").constData());
    curl_easy_setopt(e, CURLOPT_MAIL_RCPT, t.recipients());
    for (const QByteArray &line : headers.value())
        t.headers() = curl_slist_append(t.headers(), line.constData());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers());

    curl_mime *mime = t.mime();
    curl_mimepart *text = curl_mime_addpart(mime);
    QString body = m.body;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\n', QStringLiteral("\r\n"));
    const QByteArray bodyUtf8 = body.toUtf8();
    curl_mime_data(text, bodyUtf8.constData(), static_cast<size_t>(bodyUtf8.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");

    if (!m.attachmentPath.isEmpty()) {
        curl_mimepart *file = curl_mime_addpart(mime);
        if (curl_mime_filedata(file, m.attachmentPath.toLocal8Bit().constData()) != CURLE_OK)
            co_return makeError(QStringLiteral("Cannot read the attachment %1").arg(m.attachmentPath));
        curl_mime_filename(file, nullptr);
        const QByteArray type =
            QMimeDatabase().mimeTypeForFile(m.attachmentName, QMimeDatabase::MatchExtension).name().toLatin1();
        curl_mime_type(file, type.constData());
        curl_mime_encoder(file, "base64");
        // Our own disposition, so that a name outside ASCII survives (RFC 2231, with an encoded
        // word for older readers).
        QByteArray quoted = headerText(m.attachmentName).replace("\r\n ", " ");
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        const QByteArray disposition = "Content-Disposition: attachment; filename=\"" + quoted +
                                       "\"; filename*=UTF-8''" + percentUtf8(m.attachmentName);
        curl_slist *partHeaders = curl_slist_append(nullptr, disposition.constData());
        curl_mime_headers(file, partHeaders, 1);
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, mime);

    t.start();
    const CURLcode code = co_await t.done();
    if (code != CURLE_OK)
        co_return makeError(t.failureText(), static_cast<int>(code));
    co_return Result<void>{};
}
