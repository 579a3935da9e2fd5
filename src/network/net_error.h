#pragma once

#include <QString>

#include <optional>

// A transport failure of the HTTP client, by kind, with the failure it wraps (when it has one).
struct HttpFailure
{
    enum class Kind
    {
        ConnectTimeout,
        SendTimeout,
        ReceiveTimeout,
        BadCertificate,
        BadResponse,
        Cancelled,
        ConnectionError,
        Unknown
    };
    // What a failure without a code of its own wraps.
    enum class Cause
    {
        None,
        Format,
        Protocol,
        Socket,
        Other
    };

    Kind kind = Kind::Unknown;
    Cause cause = Cause::None;
    QString text;                  // for the debug console
    std::optional<int> httpStatus; // a bad response's status
    // The whole request had been written when the transfer failed: a request that changes data
    // may have been carried out although no answer came.
    bool requestSent = false;
};

// The code and (translated) message a failed request reports.
struct NetError
{
    int code = -9999;
    QString msg;
};

namespace ExceptionHandle {

// The code of a failure kind; 0 for kinds without a code of their own.
int errorCode(HttpFailure::Kind kind);
NetError handleException(const HttpFailure &failure);
// The table row for a code (-1000 .. -1007, -9999); any other code gives -9999's row.
NetError errorFor(int code);

} // namespace ExceptionHandle
