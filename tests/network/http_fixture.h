#pragma once

#include "network/api_request.h"
#include "network/auth_tokens.h"
#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "network/server_area.h"
#include "support/signature_check.h"
#include "support/standin_server.h"
#include "util/prefs.h"
#include "util/session.h"
#include "util/ui_seam.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QStringList>

#include <qcoro/qcorotask.h>
#include "support/test_paths.h"

// Collects what reaches the debug console while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        s_lines = {};
        m_previous = qInstallMessageHandler(&ConsoleCapture::handler);
    }
    ~ConsoleCapture() { qInstallMessageHandler(m_previous); }
    QString text() const { return s_lines.join('\n'); }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &msg) { s_lines << msg; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// The real client against the stand-in on 127.0.0.1, which checks every signature. Toasts,
// dialogs and the way back to login are recorded in order.
class HttpFixture : public ::testing::Test
{
protected:
    struct Outcome
    {
        bool success = false;
        bool failed = false;
        std::optional<qint64> code;
        std::optional<QString> msg;
        std::optional<Json> data;
    };

    void SetUp() override
    {
        auto cfg = loadDeployConfig(testDataPath(QStringLiteral("/network/deployment.json")));
        ASSERT_TRUE(cfg.ok()) << cfg.error().message.toStdString();
        m_signKey = cfg->signKey;
        DeployConfig::install(*cfg);
        ServerArea::resetForTest();
        ASSERT_TRUE(server.start());
        server.setPathPrefix(QStringLiteral("globle_zone/v1/"));
        server.setGate(SignatureCheck::gate(m_signKey));
        http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
        Prefs::getInstance().remove(QStringLiteral("accessToken"));
        Prefs::getInstance().remove(QStringLiteral("refreshToken"));
        forgetSessionToken();
        uiSeam().toast = [this](const QString &m, int ms) { events << QStringLiteral("toast:%1:%2").arg(m).arg(ms); };
        uiSeam().showTips = [this](const QString &m, const UiTipsOptions &) -> QCoro::Task<void> {
            events << QStringLiteral("tips:") + m;
            co_return;
        };
        uiSeam().toLogin = [this] { events << QStringLiteral("login"); };
    }

    void TearDown() override
    {
        uiSeam() = UiSeam{};
        forgetSessionToken();
        http().setStandardTimeoutMs(15000);
        http().setResponseTestTimeoutMs(8000);
    }

    static HttpUtils &http() { return HttpUtils::instance(); }

    // Makes the stand-in the picture host (plain http) of the area in use, so that no picture is
    // ever fetched from a real host.
    void servePicturesFromStandin()
    {
        ServerArea::list()[0].picScheme = "http";
        ServerArea::list()[0].picHost = QString("127.0.0.1:%1").arg(server.port());
        ServerArea::changeArea(ServerArea::list()[0]);
    }

    // The picture host answers "goods/1/wide.png" with a white picture of 40 x 20 and
    // "goods/1/broken.png" with bytes that are no picture.
    void serveGoodsPhotos()
    {
        servePicturesFromStandin();
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        server.on("GET", "goods/1/wide.png",
                  [png](const auto &) { return StandinServer::Reply::raw(png, 200, "image/png"); });
        server.on("GET", "goods/1/broken.png",
                  [](const auto &) { return StandinServer::Reply::raw("not a picture", 200, "image/png"); });
    }

    Outcome call(Method method, const QString &path, Json query = Json::object(),
                 std::optional<Json> body = std::nullopt, bool withErr = true, bool limit = true,
                 CancelToken *cancel = nullptr)
    {
        Outcome o;
        RequestOptions options;
        options.failure = withErr ? FailureShown::ByCaller : FailureShown::ByClient;
        options.limitTimeOut = limit;
        options.cancel = cancel;
        const ApiAnswer<Json> a =
            QCoro::waitFor(apiRequest<Json>(method, path, std::move(query), std::move(body), std::move(options)));
        if (a.ok) {
            o.success = true;
            o.code = a.code;
            o.data = a.data;
        } else if (withErr) {
            o.failed = true;
            o.code = a.code;
            o.msg = a.msg;
            o.data = a.data;
        }
        return o;
    }

    // Each test starts without a logged-in token; the rest of the session is left to the tests.
    static void forgetSessionToken()
    {
        Session s = session();
        s.accessToken.reset();
        setSession(std::move(s));
    }

    static Json ok(Json data = Json::object())
    {
        return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
    }

    StandinServer server;
    QStringList events;
    QString m_signKey;
};

// The query keys a request carried, without the signing keys the client adds.
inline QStringList queryKeys(const StandinServer::Request &r)
{
    QStringList keys;
    for (const auto &[k, v] : r.queryItems) {
        if (k != QStringLiteral("timestamp") && k != QStringLiteral("sign"))
            keys << k;
    }
    return keys;
}
