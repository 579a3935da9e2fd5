#pragma once

#include "network/http_utils.h"
#include "util/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

// Small steps the service models share: one request whose failure the HTTP client shows, the
// list an answer record carries, and the query form of date-times.
namespace ServiceRequest {

// The answer read as E, or none after a failure (which the HTTP client has shown as a toast).
template <class E>
QCoro::Task<std::optional<E>> send(Method method, QString path, Json query = Json::object(),
                                   std::optional<Json> body = std::nullopt, bool limitTimeOut = true)
{
    std::optional<E> kept;
    RequestArgs<E> args;
    args.getParam = std::move(query);
    args.postParam = std::move(body);
    args.limitTimeOut = limitTimeOut;
    args.onSuccess = [&kept](const std::optional<E> &data, qint64) { kept = data ? *data : E{}; };
    co_await HttpUtils::instance().requestNetwork<E>(method, std::move(path), std::move(args));
    co_return kept;
}

// Whether the request succeeded, the answer not looked into.
inline QCoro::Task<bool> succeeds(Method method, QString path, Json query = Json::object(),
                                  std::optional<Json> body = std::nullopt)
{
    bool ok = false;
    RequestArgs<Json> args;
    args.getParam = std::move(query);
    args.postParam = std::move(body);
    args.onSuccess = [&ok](const std::optional<Json> &, qint64) { ok = true; };
    co_await HttpUtils::instance().requestNetwork<Json>(method, std::move(path), std::move(args));
    co_return ok;
}

template <class T> QList<T> plainList(const QList<T> &list) { return list; }
template <class T> QList<T> plainList(const std::optional<QList<T>> &list) { return list.value_or(QList<T>{}); }
template <class T> QList<T> plainList(const Required<QList<T>> &list)
{
    return list.isSet() ? list.get() : QList<T>{};
}

// The "data" list of an answer record; empty when there is no answer or it carries none.
template <class E> auto dataList(const std::optional<E> &answer) -> decltype(plainList(answer->data))
{
    if (!answer)
        return {};
    return plainList(answer->data);
}

// The "data" member of a plain answer map when it is an object, else an empty object.
inline Json dataMap(const std::optional<Json> &answer)
{
    if (answer && answer->is_object()) {
        const auto it = answer->find("data");
        if (it != answer->end() && it->is_object())
            return *it;
    }
    return Json::object();
}

} // namespace ServiceRequest
