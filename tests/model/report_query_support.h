#pragma once

#include "network/http_fixture.h"

#include <QStringList>

// The query a request carried, as "key=value" items joined by "&" in the order sent, without the
// transport's own "timestamp" and "sign".
inline QString sentQuery(const StandinServer::Request &request)
{
    QStringList items;
    for (const auto &[key, value] : request.queryItems) {
        if (key == u"timestamp" || key == u"sign")
            continue;
        items << key + u'=' + value;
    }
    return items.join(u'&');
}

// The query of the one request sent to path; empty (and a failure) when there was not exactly one.
inline QString onlyQueryTo(const StandinServer &server, const QString &path)
{
    const auto sent = server.requestsTo(path);
    EXPECT_EQ(sent.size(), 1) << path.toStdString();
    return sent.isEmpty() ? QString() : sentQuery(sent.last());
}

inline QString lastQueryTo(const StandinServer &server, const QString &path)
{
    const auto sent = server.requestsTo(path);
    EXPECT_FALSE(sent.isEmpty()) << path.toStdString();
    return sent.isEmpty() ? QString() : sentQuery(sent.last());
}
