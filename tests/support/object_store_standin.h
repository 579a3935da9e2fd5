#pragma once

#include "support/signature_check.h"
#include "support/standin_server.h"

#include <QString>
#include <QStringList>
#include <QUrlQuery>

// The stand-in as both the cloud API, whose signatures it checks, and the object store under
// "cos/" (and any other unsigned prefix, such as a picture host): every name asked for is signed,
// deletes are accepted, uploads answer 200 and anything not answered otherwise is a 404.
inline void serveObjectStore(StandinServer &server, const QString &signKey,
                             QStringList unsignedPrefixes = {QStringLiteral("cos/")})
{
    auto apiGate = SignatureCheck::gate(signKey);
    server.setGate([apiGate, unsignedPrefixes](const StandinServer::Request &r) -> std::optional<StandinServer::Reply> {
        for (const QString &prefix : unsignedPrefixes)
            if (r.path.startsWith(prefix))
                return std::nullopt;
        return apiGate(r);
    });
    const auto answer = [](Json data) { return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}}; };
    server.on("GET", "other/cos/sign_list", [answer](const StandinServer::Request &r) {
        Json signs = Json::object();
        for (const QString &name : r.query.queryItemValue("cos_name_list", QUrl::FullyDecoded).split(','))
            signs[name.toStdString()] = ("sig-" + name).toStdString();
        return StandinServer::Reply::json(answer(Json{{"sign", signs}}));
    });
    server.on("GET", "other/cos/sign", [answer](const StandinServer::Request &r) {
        const QString name = r.query.queryItemValue("cos_name", QUrl::FullyDecoded);
        return StandinServer::Reply::json(answer(Json{{"sign", ("sig-" + name).toStdString()}}));
    });
    server.onJson("DELETE", "other/cos/delete", answer(Json::object()));
    server.setFallback([](const StandinServer::Request &r) {
        if (r.method == "PUT" && r.path.startsWith(QLatin1String("cos/")))
            return StandinServer::Reply::raw({}, 200);
        return StandinServer::Reply::json(Json{{"retCode", -404}, {"msg", "none"}}, 404);
    });
}
