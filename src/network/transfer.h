#pragma once

#include "network/net_error.h"

#include <QByteArray>

#include <optional>
#include <variant>

// Connect and receive time-outs of one transfer; none means wait without limit.
struct TransferLimits
{
    std::optional<int> connectMs;
    std::optional<int> receiveMs;
};

// What came back: an answer with any HTTP status, or a transport failure.
struct HttpAnswer
{
    int status = 0;
    QByteArray body;
};
using HttpOutcome = std::variant<HttpAnswer, HttpFailure>;
