#pragma once

#include "network/http_fixture.h"
#include "services/image_utils.h"
#include "util/session.h"

#include <QSet>
#include <QUrlQuery>

// The real client against the stand-in, which plays both the cloud API (signatures checked) and
// the object store under "cos/". The store answers 200 unless a test refuses a name.
class CosFixture : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        auto apiGate = SignatureCheck::gate(m_signKey);
        server.setGate([apiGate](const StandinServer::Request &r) -> std::optional<StandinServer::Reply> {
            if (r.path.startsWith(QLatin1String("cos/")))
                return std::nullopt;
            return apiGate(r);
        });
        ServerArea::list()[0].cosUrl = server.root(QStringLiteral("cos"));
        ServerArea::changeArea(ServerArea::list()[0]);
        http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
        uiSeam().dismissToasts = [this] { events << QStringLiteral("dismiss"); };
        useFirmId(42);

        server.on("GET", "other/cos/sign", [](const StandinServer::Request &r) {
            const QString name = r.query.queryItemValue("cos_name", QUrl::FullyDecoded);
            return StandinServer::Reply::json(ok(Json{{"sign", ("sig-" + name).toStdString()}}));
        });
        server.on("GET", "other/cos/sign_list", [this](const StandinServer::Request &r) {
            Json signs = Json::object();
            const QStringList names = r.query.queryItemValue("cos_name_list", QUrl::FullyDecoded).split(',');
            for (qsizetype i = 0; i < names.size() - dropSignatures; ++i)
                signs[names[i].toStdString()] = ("sig-" + names[i]).toStdString();
            return StandinServer::Reply::json(ok(Json{{"sign", signs}}));
        });
        server.onJson("DELETE", "other/cos/delete", ok());
        server.setFallback([this](const StandinServer::Request &r) {
            if (r.method == "PUT" && r.path.startsWith(QLatin1String("cos/"))) {
                const QString name = r.path.mid(4);
                auto reply = StandinServer::Reply::raw({}, refused.contains(name) ? 500 : 200);
                reply.delayMs = delayed.contains(name) ? 100 : 0;
                return reply;
            }
            return StandinServer::Reply::json(Json{{"retCode", -404}, {"msg", "none"}}, 404);
        });
    }

    void TearDown() override
    {
        useFirmId(std::nullopt);
        HttpFixture::TearDown();
    }

    // The firm id as the login state would have written it into the session.
    static void useFirmId(std::optional<qint64> id)
    {
        Session s = session();
        s.firmId = id;
        setSession(std::move(s));
    }

    QList<StandinServer::Request> puts() const
    {
        QList<StandinServer::Request> out;
        for (const auto &r : server.requests())
            if (r.method == "PUT")
                out << r;
        return out;
    }

    // "METHOD path" of every request, in arrival order; store paths shortened to "cos".
    QStringList order() const
    {
        QStringList out;
        for (const auto &r : server.requests())
            out << r.method + ' ' + (r.path.startsWith(QLatin1String("cos/")) ? QStringLiteral("cos") : r.path);
        return out;
    }

    QSet<QString> refused; // object names the store answers 500
    QSet<QString> delayed; // object names the store answers 100 ms late
    int dropSignatures = 0;
};
