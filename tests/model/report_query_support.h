#pragma once

#include "model/sent_request.h"
#include "network/http_fixture.h"

#include <QStringList>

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
