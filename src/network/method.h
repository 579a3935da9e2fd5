#pragma once

#include <QByteArray>

// The request methods of the cloud API, each sent as the HTTP method of the same name.
enum class Method
{
    Get,
    Post,
    Put,
    Patch,
    Delete,
    Head
};

inline QByteArray methodText(Method m)
{
    switch (m) {
    case Method::Get:
        return QByteArrayLiteral("GET");
    case Method::Post:
        return QByteArrayLiteral("POST");
    case Method::Put:
        return QByteArrayLiteral("PUT");
    case Method::Patch:
        return QByteArrayLiteral("PATCH");
    case Method::Delete:
        return QByteArrayLiteral("DELETE");
    case Method::Head:
        return QByteArrayLiteral("HEAD");
    }
    return QByteArrayLiteral("GET");
}
