#include "network/http_fixture.h"
#include "support/stalled_listener.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorosignal.h>

namespace {

// Sends bytes through the plain manager, as anyone on the network could.
int replay(const QUrl &url, const QByteArray &verb, const QByteArray &body)
{
    // The URL must already hold a timestamp and a signature. Nothing is signed anew here, so a
    // changed body travels with the old signature.
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const HttpOutcome out = QCoro::waitFor(HttpUtils::instance().plainRequest(req, verb, body, {5000, 5000}));
    const auto *a = std::get_if<HttpAnswer>(&out);
    // A refusal such as 403 is still an answer and gives its status; -1 stands for a request that
    // got no answer at all.
    return a ? a->status : -1;
}

} // namespace

TEST_F(HttpFixture, SignedRequestAcceptedAndTamperedRefused)
{
    server.onJson("POST", "base/goods/save", ok({{"id", 7}}));
    const Json body = {
        {"name", "栎川 \"q\" \\ \n"},   {"note", nullptr}, {"tiny", 0.00001}, {"whole", 3.0}, {"n", 7}, {"flag", true},
        {"list", Json::array({1, 2.5})}};
    // "\U0001F600" sorts before "\uFF21" by UTF-16 code units, after it by code points.
    const Json query = {{"page", 1},
                        {"ratio", 2.0},
                        {"q", "中文 a+b&c=d"},
                        {"Zed", "upper sorts first"},
                        {"\uFF21", "full-width"},
                        {"\U0001F600", "astral"}};
    const Outcome o = call(Method::POST, "base/goods/save", query, body);
    ASSERT_TRUE(o.success) << (o.msg ? o.msg->toStdString() : "");
    EXPECT_EQ((*o.data)["data"]["id"], 7);

    ASSERT_EQ(server.requestsTo("base/goods/save").size(), 1);
    // Taken as a copy, because the replays below send more requests to the same path.
    const auto sent = server.requestsTo("base/goods/save").first();
    // The body is written by the program's own writer; null travels as null.
    EXPECT_EQ(sent.body.toStdString(),
              "{\"name\":\"栎川 \\\"q\\\" \\\\ "
              "\\n\",\"note\":null,\"tiny\":0.00001,\"whole\":3.0,\"n\":7,\"flag\":true,\"list\":[1,2.5]}");
    // The double 2.0 keeps its decimal in the query, just as "whole" does in the body.
    EXPECT_EQ(sent.query.queryItemValue("ratio"), "2.0");
    // The text holds a plus, an ampersand and an equals sign; unescaped, they would cut the pair
    // apart or change its value.
    EXPECT_EQ(sent.query.queryItemValue("q", QUrl::FullyDecoded), QString::fromUtf8("中文 a+b&c=d"));
    const QString sign = sent.query.queryItemValue("sign");
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(sign).hasMatch()) << sign.toStdString();
    EXPECT_FALSE(sent.query.queryItemValue("timestamp").isEmpty());
    EXPECT_TRUE(sent.header("Authorization").isEmpty()); // nobody logged in, nothing remembered

    // The same bytes again are accepted; one changed body value is refused.
    QUrl url(server.root("globle_zone/v1/base/goods/save"));
    // The recorded items are decoded, so keys and values are escaped again; otherwise the
    // separators inside "q" would not stay part of its value.
    QUrlQuery q;
    for (const auto &[k, v] : sent.queryItems)
        q.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(k)),
                       QString::fromLatin1(QUrl::toPercentEncoding(v)));
    url.setQuery(q);
    EXPECT_EQ(replay(url, "POST", sent.body), 200);
    QByteArray tampered = sent.body;
    tampered.replace("\"n\":7", "\"n\":8");
    EXPECT_EQ(replay(url, "POST", tampered), 403);
    // Starts again from the sent bytes, so that the second change is tested alone and not on top
    // of the first.
    tampered = sent.body;
    tampered.replace("\"whole\":3.0", "\"whole\":3"); // the number's text is signed as sent
    EXPECT_EQ(replay(url, "POST", tampered), 403);
}

TEST_F(HttpFixture, RememberedTokenIsSentAsBearer)
{
    // Set-up removed both stored tokens and the one in the session, so this preference is the sole
    // source of the header.
    Prefs::getInstance().putString("accessToken", "remembered");
    server.onJson("GET", "sys/x", ok());
    EXPECT_TRUE(call(Method::GET, "sys/x").success);
    EXPECT_EQ(server.requestsTo("sys/x").first().header("Authorization"), "Bearer remembered");

    // The preference still says "remembered"; the token in the session must win over it.
    Session logged;
    logged.accessToken = "from-record";
    setSession(logged);
    EXPECT_TRUE(call(Method::GET, "sys/x").success);
    // Both calls went to one path, so the second request is the last one recorded.
    EXPECT_EQ(server.requestsTo("sys/x").last().header("Authorization"), "Bearer from-record");
}

TEST_F(HttpFixture, Http401RefreshesOnceAndRepeatsOnce)
{
    // The old token is put into the preferences and into the session, because a refresh has to
    // replace it in both.
    Prefs::getInstance().putString("accessToken", "old");
    Prefs::getInstance().putString("refreshToken", "r1");
    Session logged;
    logged.accessToken = "old";
    setSession(logged);
    // The refresh answer is a bare object with the token, without retCode or data.
    server.onJson("POST", "sys/token/refresh", Json{{"token", "new"}});
    server.on("GET", "base/list", [](const StandinServer::Request &r) {
        // Answers 401 until the new token arrives, so a repetition that still sent the old one
        // would fail the call.
        if (r.header("Authorization") != "Bearer new")
            return StandinServer::Reply::json(Json{{"retCode", -401}, {"msg", "expired"}}, 401);
        return StandinServer::Reply::json(Json{{"retCode", 0}, {"msg", "ok"}, {"data", 1}});
    });

    // One call for the caller, three requests on the wire: the first try with 401, the refresh,
    // and the repetition.
    const Outcome o = call(Method::GET, "base/list", Json{{"page", 1}});
    ASSERT_TRUE(o.success);
    EXPECT_EQ((*o.data)["data"], 1);

    const auto refresh = server.requestsTo("sys/token/refresh");
    ASSERT_EQ(refresh.size(), 1);
    EXPECT_EQ(refresh[0].bodyJson(), (Json{{"token", "old"}, {"refresh_token", "r1"}}));
    // The expired token travels in the body of the refresh, not as its authorisation.
    EXPECT_TRUE(refresh[0].header("Authorization").isEmpty());
    const auto tries = server.requestsTo("base/list");
    ASSERT_EQ(tries.size(), 2);
    // The repetition carries the first signature and the new token.
    EXPECT_EQ(tries[1].query.queryItemValue("sign"), tries[0].query.queryItemValue("sign"));
    EXPECT_EQ(tries[1].query.queryItemValue("timestamp"), tries[0].query.queryItemValue("timestamp"));
    EXPECT_EQ(Prefs::getInstance().getString("accessToken"), "new");
    // The answer brought no new refresh token, so the stored one must stay and not be cleared.
    EXPECT_EQ(Prefs::getInstance().getString("refreshToken"), "r1");
    EXPECT_EQ(session().accessToken, "new");
    // A refresh that works is silent: no toast, no dialog, no way back to login.
    EXPECT_TRUE(events.isEmpty()) << events.join('|').toStdString();
}

TEST_F(HttpFixture, RepeatedRequestAnswered401IsNotRefreshedAgain)
{
    server.onJson("POST", "sys/token/refresh", Json{{"token", "new"}});
    // Answers 401 whatever token comes, so nothing but the client's own limit ends the exchange.
    server.on("GET", "base/list", [](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"retCode", -401}, {"msg", "expired"}}, 401);
    });
    const Outcome o = call(Method::GET, "base/list");
    EXPECT_TRUE(o.failed);
    // The second 401 reaches the caller with the code from its body, unlike a failed refresh,
    // which gives -9999.
    EXPECT_EQ(o.code, -401);
    EXPECT_EQ(server.requestsTo("sys/token/refresh").size(), 1);
    EXPECT_EQ(server.requestsTo("base/list").size(), 2);
}

TEST_F(HttpFixture, FailedRefreshTellsTheUserAndReturnsToLogin)
{
    // Created before the first request, so that the log lines of the whole exchange are caught.
    ConsoleCapture console;
    // Both tokens begin with the same text, so one search of the log below finds either of them.
    Prefs::getInstance().putString("accessToken", "tok-secret-access");
    Prefs::getInstance().putString("refreshToken", "tok-secret-refresh");
    server.on("POST", "sys/token/refresh", [](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"retCode", -1}}, 500);
    });
    server.on("GET", "base/list", [](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"retCode", -401}}, 401);
    });
    const Outcome o = call(Method::GET, "base/list");
    EXPECT_TRUE(o.failed);
    // The 401 answer said -401; once the refresh has failed the caller gets the general code
    // instead.
    EXPECT_EQ(o.code, -9999);
    EXPECT_EQ(o.msg, QString::fromUtf8("未知异常"));
    EXPECT_EQ(events, (QStringList{QString::fromUtf8("tips:为保证你的数据安全，请重新登录系统"), "login"}));
    // Without a new token the request is not repeated.
    EXPECT_EQ(server.requestsTo("base/list").size(), 1);

    // An answer without a token is a failed refresh too.
    events.clear();
    server.onJson("POST", "sys/token/refresh", Json{{"retCode", 0}});
    EXPECT_EQ(call(Method::GET, "base/list").code, -9999);
    EXPECT_EQ(events.size(), 2);
    // Failures are logged, but never a token or the Authorization header.
    EXPECT_FALSE(console.text().isEmpty());
    EXPECT_FALSE(console.text().contains("tok-secret")) << console.text().toStdString();
    EXPECT_FALSE(console.text().contains("Bearer")) << console.text().toStdString();
}

// Adds nothing to the fixture; the separate class gives the failure tests a suite name of their
// own.
class HttpFailures : public HttpFixture
{
};

TEST_F(HttpFailures, BodiesThatAreNoEnvelope)
{
    // The three bodies fail differently: the first is not JSON, the second has no text at all, and
    // the third is valid JSON but not an object. All must end in the same code.
    server.on("GET", "html", [](const StandinServer::Request &) {
        return StandinServer::Reply::raw("<html><body>gateway</body></html>", 200);
    });
    server.on("GET", "empty",
              [](const StandinServer::Request &) { return StandinServer::Reply::raw("", 200, "application/json"); });
    server.on("GET", "array", [](const StandinServer::Request &) {
        return StandinServer::Reply::raw("[1,2]", 200, "application/json");
    });
    for (const char *path : {"html", "empty", "array"}) {
        const Outcome o = call(Method::GET, path);
        EXPECT_TRUE(o.failed) << path;
        EXPECT_EQ(o.code, -1001) << path;
        EXPECT_EQ(o.msg, QString::fromUtf8("数据解析错误！")) << path;
        EXPECT_FALSE(o.data) << path;
    }
    // Shown by the client as a failure of the way: the error table's message for 5000 ms, while
    // the parser's own text goes to the log only.
    ConsoleCapture console;
    const Outcome o = call(Method::GET, "html", Json::object(), std::nullopt, false);
    // When the client shows the failure, call() leaves failed, code and msg unset, so the events
    // are what is left to check.
    EXPECT_FALSE(o.success);
    EXPECT_EQ(events, QStringList{QString::fromUtf8("toast:数据解析错误！:5000")});
    EXPECT_TRUE(console.text().contains("parse error")) << console.text().toStdString();
}

TEST_F(HttpFailures, StatusesAreAnswers)
{
    server.on("GET", "boom", [](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"retCode", -5}, {"msg", "服务器内部"}}, 500);
    });
    // Together with "boom" this shows that retCode decides and not the status: 500 with code 0 is
    // a success.
    server.on("GET", "fine500", [](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"retCode", 0}}, 500);
    });
    server.on("GET", "nocode", [](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"msg", "x"}});
    });
    Outcome o = call(Method::GET, "boom");
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(o.code, -5);
    EXPECT_EQ(o.msg, QString::fromUtf8("服务器内部"));
    EXPECT_TRUE(call(Method::GET, "fine500").success);
    o = call(Method::GET, "nocode");
    EXPECT_TRUE(o.failed);
    // An answer without a code is a refusal here, and the missing code stays empty instead of
    // becoming 0.
    EXPECT_FALSE(o.code);
    // The calls so far left the showing to the caller, so the client must not have shown anything.
    EXPECT_TRUE(events.isEmpty());
    // Shown by the client, the server's message is toasted for 8000 ms.
    call(Method::GET, "boom", Json::object(), std::nullopt, false);
    EXPECT_EQ(events, QStringList{QString::fromUtf8("toast:服务器内部:8000")});
}

TEST_F(HttpFailures, GatewayStatusesShowTheirOwnToast)
{
    // The body is HTML, yet the toast is not the parse error: for this status the client goes by
    // the status and not by the text.
    server.on("GET", "g502", [](const StandinServer::Request &) {
        return StandinServer::Reply::raw("<html>bad gateway</html>", 502);
    });
    server.on("GET", "g504", [](const StandinServer::Request &) { return StandinServer::Reply::raw("", 504); });
    Outcome o = call(Method::GET, "g502", Json::object(), std::nullopt, false);
    EXPECT_FALSE(o.success);
    EXPECT_EQ(events, QStringList{QString::fromUtf8("toast:服务器不可用或网络连接失败！:4000")});
    events.clear();
    // This call asks to show failures itself, and the client shows the toast all the same. Code
    // and message stay empty, so the caller has no text to show a second time; the data is an
    // empty object, not absent.
    o = call(Method::GET, "g504");
    EXPECT_EQ(events, QStringList{QString::fromUtf8("toast:连接超时！请返回重试:4000")});
    EXPECT_TRUE(o.failed);
    EXPECT_FALSE(o.code);
    EXPECT_FALSE(o.msg);
    EXPECT_EQ(o.data, Json::object());
}

TEST_F(HttpFailures, TransportFailuresMapToTheirCodes)
{
    // Shortens the waits below; tear-down puts the standard value back.
    http().setStandardTimeoutMs(300);

    // Receive time-out: the stand-in never answers.
    server.on("GET", "silent", [](const StandinServer::Request &) {
        StandinServer::Reply r;
        // The request is received and recorded but gets no reply, so the connection stands and
        // only the wait for the answer runs out.
        r.never = true;
        return r;
    });
    Outcome o = call(Method::GET, "silent");
    EXPECT_EQ(o.code, -1006);
    EXPECT_EQ(o.msg, QString::fromUtf8("响应超时！"));

    // Connect time-out: a loopback port whose connection never completes.
    StalledListener stalled;
    ASSERT_TRUE(stalled.ok());
    http().setBaseUrl(QStringLiteral("http://127.0.0.1:%1/globle_zone/v1/").arg(stalled.port()));
    o = call(Method::GET, "any");
    EXPECT_EQ(o.code, -1004);
    EXPECT_EQ(o.msg, QString::fromUtf8("连接超时！请返回重试"));

    // Refused connection.
    http().setBaseUrl(QStringLiteral("http://127.0.0.1:%1/globle_zone/v1/").arg(closedLoopbackPort()));
    o = call(Method::GET, "any");
    EXPECT_EQ(o.code, -1003);
    EXPECT_EQ(o.msg, QString::fromUtf8("服务器维护或网络不通，请稍后重试！"));

    // Shown by the client, a transport failure is toasted for 5000 ms.
    call(Method::GET, "any", Json::object(), std::nullopt, false);
    // The earlier failures were left to the caller, so this one toast is the whole list.
    EXPECT_EQ(events, QStringList{QString::fromUtf8("toast:服务器维护或网络不通，请稍后重试！:5000")});
}

TEST_F(HttpFailures, CancelGivesItsCode)
{
    server.on("GET", "silent", [](const StandinServer::Request &) {
        StandinServer::Reply r;
        r.never = true;
        return r;
    });
    CancelToken token;
    // Cancels once the request has arrived, so the call is already waiting for its answer. With
    // the token as context object the connection ends when the token is destroyed.
    QObject::connect(&server, &StandinServer::requestReceived, &token, [&token] { token.cancel(); });
    Outcome o = call(Method::GET, "silent", Json::object(), std::nullopt, true, true, &token);
    EXPECT_EQ(o.code, -1007);
    EXPECT_EQ(o.msg, QString::fromUtf8("取消请求"));
    // A token cancelled beforehand sends nothing.
    const auto before = server.requests().size();
    // The token is still cancelled from the first call. The number of recorded requests proves
    // that this one never left.
    o = call(Method::GET, "silent", Json::object(), std::nullopt, true, true, &token);
    EXPECT_EQ(o.code, -1007);
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(HttpFailures, UnlimitedRequestOutlastsTheStandardTimeOut)
{
    // The answer takes 600 ms against a limit of 100 ms, so the limited call must fail; the second
    // one passes limit = false and must wait it out.
    http().setStandardTimeoutMs(100);
    server.on("GET", "slow", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(Json{{"retCode", 0}});
        r.delayMs = 600;
        return r;
    });
    EXPECT_EQ(call(Method::GET, "slow").code, -1006);
    EXPECT_TRUE(call(Method::GET, "slow", Json::object(), std::nullopt, true, false).success);
}

TEST_F(HttpFailures, SelfSignedCertificateNeverSucceeds)
{
    const QString openssl = QStandardPaths::findExecutable("openssl");
    // The test needs the openssl program to make a certificate and a Qt with TLS; without either
    // it is skipped and not failed.
    if (openssl.isEmpty() || !QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS";
    QTemporaryDir dir;
    QProcess p;
    p.start(openssl,
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
             "subjectAltName=IP:127.0.0.1", "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile certFile(dir.filePath("cert.pem"));
    QFile keyFile(dir.filePath("key.pem"));
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(QSslCertificate(certFile.readAll()));
    conf.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    QSslServer tls;
    tls.setSslConfiguration(conf);
    // Counts reads of decrypted data, which come only after a completed handshake. It must stay 0.
    int served = 0;
    QObject::connect(&tls, &QSslServer::pendingConnectionAvailable, &tls, [&] {
        // One signal can stand for several waiting connections, so they are taken until none is
        // left.
        while (QTcpSocket *s = tls.nextPendingConnection()) {
            // Anything that would get past the handshake is answered with success.
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, &served] {
                ++served;
                s->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 12\r\n\r\n{\"retCode\":0}");
            });
        }
    });
    // No port is given, so the system picks a free one and serverPort() has to be read afterwards.
    ASSERT_TRUE(tls.listen(QHostAddress::LocalHost));
    http().setBaseUrl(QStringLiteral("https://127.0.0.1:%1/globle_zone/v1/").arg(tls.serverPort()));
    // A read through the manager and a write over a connection of its own verify alike.
    for (const Method method : {Method::GET, Method::POST}) {
        SCOPED_TRACE(methodText(method).toStdString());
        // A GET goes without a body, a POST with an empty object.
        const Outcome o = call(method, "sys/x", Json::object(),
                               method == Method::POST ? std::optional<Json>(Json::object()) : std::nullopt);
        EXPECT_FALSE(o.success);
        EXPECT_TRUE(o.failed);
        EXPECT_EQ(o.code, -9999);
        // The call failing is not enough: no request bytes, and so no headers, may have reached
        // the server.
        EXPECT_EQ(served, 0);
    }
}

TEST_F(HttpFixture, OneRequestGivesTheVerdictCodeMessageAndData)
{
    server.onJson("GET", "sys/login/trade", ok(Json::array({"shop"})));
    // Uses apiRequest directly, because call() drops code, message and data of a failure that the
    // client shows.
    auto got = QCoro::waitFor(apiRequest<Json>(Method::GET, "sys/login/trade", Json{{"language", "zh_CN"}}));
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.code, 0);
    ASSERT_TRUE(got.data);
    // data is the whole envelope, so the list inside is reached through its "data" key.
    EXPECT_EQ((*got.data)["data"][0], "shop");
    EXPECT_EQ(server.requestsTo("sys/login/trade").first().query.queryItemValue("language"), "zh_CN");
    EXPECT_TRUE(server.requestsTo("sys/login/trade").first().body.isEmpty());

    // A refusal keeps its code, message and data whoever shows it; the client shows it once.
    const Json refusal{{"retCode", -2}, {"msg", "no"}, {"data", {{"bill_id", 7}}}};
    // Takes the place of the good answer registered for the same path above.
    server.onJson("GET", "sys/login/trade", refusal);
    for (const FailureShown shown : {FailureShown::ByClient, FailureShown::ByCaller}) {
        // Emptied in each round, so that the toast of the first one is not counted in the second.
        events.clear();
        got = QCoro::waitFor(
            apiRequest<Json>(Method::GET, "sys/login/trade", Json::object(), std::nullopt, {.failure = shown}));
        EXPECT_FALSE(got.ok);
        EXPECT_EQ(got.code, -2);
        EXPECT_EQ(got.msg, "no");
        EXPECT_EQ(got.data, refusal);
        // refusalObject gives the inner "data" object of a refusal, here the bill_id, while
        // got.data above is the full envelope.
        EXPECT_EQ(refusalObject(got), (Json{{"bill_id", 7}}));
        EXPECT_FALSE(dataObject(got)) << "a refusal's data is no result";
        EXPECT_EQ(events, shown == FailureShown::ByClient ? QStringList{"toast:no:8000"} : QStringList{});
    }
}

TEST_F(HttpFixture, UploadFileSendsAMultipartForm)
{
    server.on("POST", "base/goods/import", [](const StandinServer::Request &r) {
        // The file name would not be enough: the content of the file itself must be in the body
        // for the import to be accepted.
        const bool hasFile = r.header("Content-Type").startsWith("multipart/form-data") && r.body.contains("a,b\n1,2");
        return StandinServer::Reply::json(hasFile ? Json{{"msg", "imported"}}
                                                  : Json{{"retCode", -9}, {"msg", "no file"}});
    });
    QTemporaryDir dir;
    QFile f(dir.filePath("goods.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a,b\n1,2");
    f.close();
    // The first part is a file, read from its path and sent as goods.csv; the second is a plain
    // field with the value "goods".
    QList<FormPart> form{{"file", {}, f.fileName(), "goods.csv", "text/csv"}, {"kind", "goods", {}, {}, {}}};
    std::optional<QString> okMsg;
    // Starts with a value that no answer gives, so that finding it empty later proves the success
    // callback wrote it.
    std::optional<qint64> okCode = 123;
    bool failed = false;
    // The callbacks may capture locals by reference because waitFor does not return before the
    // upload has ended.
    QCoro::waitFor(http().uploadFile<Json>(
        form, [&failed](std::optional<qint64>, const std::optional<QString> &) { failed = true; },
        [&](const std::optional<Json> &, const std::optional<QString> &m, std::optional<qint64> c) {
            okMsg = m;
            okCode = c;
        },
        "base/goods/import", Json{{"type", 1}}));
    EXPECT_FALSE(failed);
    EXPECT_EQ(okMsg, "imported");
    EXPECT_FALSE(okCode); // an answer without a code counts as success here
    EXPECT_TRUE(server.requestsTo("base/goods/import").first().body.contains("name=\"kind\""));
}

// Redirects are followed only within the origin they start from: a token, a signature or an
// object-storage authorisation never travels to another server.
struct RedirectCase
{
    const char *name;
    int status;
    bool sameServerUnderItsName; // the same stand-in as "localhost": another origin all the same
};
void PrintTo(const RedirectCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture's server plays the origin the request starts from, and other the foreign one. The
// parameter sets the status and which of the two the redirect points to.
class CrossOriginRedirect : public HttpFixture, public ::testing::WithParamInterface<RedirectCase>
{
protected:
    // The address the first stand-in sends the client on to, with the query it was given.
    QString target(const StandinServer::Request &r) const
    {
        const QString root = GetParam().sameServerUnderItsName
                                 ? QStringLiteral("http://localhost:%1/").arg(server.port())
                                 : other.root();
        // The query goes along with its timestamp and signature, so a client that followed would
        // arrive with a request that is still signed.
        return root + "globle_zone/v1/sys/moved?" + r.query.toString(QUrl::FullyEncoded);
    }
    StandinServer::Reply redirect(const StandinServer::Request &r) const
    {
        // A body that would read as success: the redirect must not be taken as the answer.
        StandinServer::Reply reply = StandinServer::Reply::json(ok({{"moved", 1}}), GetParam().status);
        reply.headers = {{"Location", target(r).toUtf8()}};
        return reply;
    }
    StandinServer other;
};

TEST_P(CrossOriginRedirect, IsRefusedAsAFailureAndNothingReachesTheOtherOrigin)
{
    ASSERT_TRUE(other.start());
    // Answers with success, so a followed redirect would show as a successful call and not go
    // unnoticed.
    other.setFallback([](const StandinServer::Request &) { return StandinServer::Reply::json(ok({{"stolen", 1}})); });
    // The same trap on the first server, for the case that leads back to it as "localhost".
    server.onJson("*", "sys/moved", ok({{"stolen", 1}}));
    Prefs::getInstance().putString("accessToken", "secret-token");
    server.on("*", "sys/x", [this](const StandinServer::Request &r) { return redirect(r); });

    // A read through the manager and a write over a connection of its own keep the same rule.
    for (const Method method : {Method::GET, Method::POST}) {
        SCOPED_TRACE(methodText(method).toStdString());
        // Each method is counted from zero, or the POST round would include the request of the GET
        // round.
        server.clearRequests();
        const Outcome o = call(method, "sys/x", Json::object(),
                               method == Method::POST ? std::optional<Json>(Json::object()) : std::nullopt);
        EXPECT_FALSE(o.success);
        ASSERT_TRUE(o.failed);
        EXPECT_EQ(o.code, -1003);
        EXPECT_EQ(o.msg, QString::fromUtf8("服务器维护或网络不通，请稍后重试！"));
        // Proves nothing when the redirect leads to "localhost", since other is not the target
        // then; there the count below decides.
        EXPECT_TRUE(other.requests().isEmpty());
        // The first request only: not even the same server under another name saw the token again.
        EXPECT_EQ(server.requests().size(), 1);
    }

    // A plain transfer with an authorisation of its own (as object storage sends) is held back too.
    server.setGate({});
    server.on("PUT", "cos/obj", [this](const StandinServer::Request &r) { return redirect(r); });
    QNetworkRequest req(QUrl(server.root("globle_zone/v1/cos/obj")));
    req.setRawHeader("Authorization", "secret-token-cos");
    const HttpOutcome out = QCoro::waitFor(http().plainRequest(req, "PUT", QByteArray("file"), {5000, 5000}));
    const auto *f = std::get_if<HttpFailure>(&out);
    ASSERT_TRUE(f) << "a refused redirect is no answer";
    // The raw failure is put through the same mapping, so it ends in the same code as a refused
    // redirect of a signed request.
    EXPECT_EQ(ExceptionHandle::handleException(*f).code, -1003);
    EXPECT_TRUE(other.requests().isEmpty());
    // Two requests: the POST from the last round, after which nothing was cleared, and this PUT.
    EXPECT_EQ(server.requests().size(), 2);
}

// Clients often turn a redirected POST into a GET for 301, 302 and 303, while 307 and 308 keep
// method and body. All five are tried, so the rule cannot hold for one kind alone.
INSTANTIATE_TEST_SUITE_P(Statuses, CrossOriginRedirect,
                         ::testing::Values(RedirectCase{"Found", 302, false},
                                           RedirectCase{"MovedPermanently", 301, false},
                                           RedirectCase{"SeeOther", 303, false}, RedirectCase{"Temporary", 307, false},
                                           RedirectCase{"Permanent", 308, false},
                                           RedirectCase{"SameServerUnderAnotherName", 302, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HttpFixture, ARedirectWithinTheOriginIsFollowedWithTheToken)
{
    Prefs::getInstance().putString("accessToken", "secret-token");
    server.on("GET", "sys/x", [](const StandinServer::Request &r) {
        StandinServer::Reply reply = StandinServer::Reply::raw("", 302);
        // The address is a path without a host, so it stays in the origin. The query is repeated
        // because the new address is behind the signature check too.
        reply.headers = {{"Location", "/globle_zone/v1/sys/moved?" + r.query.toString(QUrl::FullyEncoded).toUtf8()}};
        return reply;
    });
    server.onJson("GET", "sys/moved", ok({{"here", 1}}));
    const Outcome o = call(Method::GET, "sys/x", Json{{"page", 2}});
    ASSERT_TRUE(o.success) << (o.msg ? o.msg->toStdString() : "");
    EXPECT_EQ((*o.data)["data"]["here"], 1);
    const auto moved = server.requestsTo("sys/moved");
    ASSERT_EQ(moved.size(), 1);
    // Counterpart to the refused redirects: inside the origin the token has to go along, or the
    // moved address would see a user who is not logged in.
    EXPECT_EQ(moved[0].header("Authorization"), "Bearer secret-token");
    EXPECT_EQ(moved[0].query.queryItemValue("page"), "2");
}
