#pragma once

#include "support/standin_server.h"
#include "util/json.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// The query of a recorded request as sent, in order and decoded, without the signing keys the
// client adds ("timestamp", "sign"): "page=1&page_size=20&flag" (a key sent without a value
// stays bare).
inline QString sentQuery(const StandinServer::Request &request)
{
    QStringList kept;
    const QString raw = request.query.query(QUrl::FullyEncoded);
    for (const QString &item : raw.split(u'&', Qt::SkipEmptyParts)) {
        const QString key = QUrl::fromPercentEncoding(item.section(u'=', 0, 0).toUtf8());
        if (key == QLatin1String("timestamp") || key == QLatin1String("sign"))
            continue;
        kept << QUrl::fromPercentEncoding(item.toUtf8());
    }
    return kept.join(u'&');
}

// The body as the program's JSON writer gives it, keys in the order sent; empty without a body.
inline QString sentBody(const StandinServer::Request &request)
{
    if (request.body.isEmpty())
        return {};
    const Json body = request.bodyJson();
    return body.is_null() || body.is_discarded() ? QString::fromUtf8(request.body) : QString::fromStdString(writeJsonText(body));
}

// "GET path?query" plus " body" when there is one: one line per request, easy to compare.
inline QString sentLine(const StandinServer::Request &request)
{
    QString line = request.method + u' ' + request.path;
    const QString query = sentQuery(request);
    if (!query.isEmpty())
        line += u'?' + query;
    const QString body = sentBody(request);
    if (!body.isEmpty())
        line += u' ' + body;
    return line;
}

inline QStringList sentLines(const StandinServer &server)
{
    QStringList lines;
    for (const auto &r : server.requests())
        lines << sentLine(r);
    return lines;
}

// The recorded requests of the method to the path, in the order sent.
inline QList<StandinServer::Request> sentTo(const StandinServer &server, const char *method, const QString &path)
{
    QList<StandinServer::Request> out;
    for (const auto &r : server.requestsTo(path))
        if (r.method == QLatin1String(method))
            out << r;
    return out;
}

// The query of a recorded request as "key=value" items in their order, decoded, without the
// signing keys the client adds.
inline QStringList sentItems(const StandinServer::Request &request)
{
    QStringList out;
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
        if (key != QLatin1String("timestamp") && key != QLatin1String("sign"))
            out << key + QLatin1Char('=') + value;
    return out;
}
