#pragma once

#include "network/http_utils.h"
#include "util/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// What one request of a service model gave: whether the server accepted it (a code of 0 or more)
// and the answer read as the asked type, the failure's message otherwise.
template <class T> struct ModelAnswer
{
    bool ok = false;
    std::optional<T> data;
    std::optional<qint64> code;
    std::optional<QString> msg;
};

// How a model's request treats a failure: left to the client's standard toast, or handed back
// to the model, which shows it its own way.
enum class FailureShown
{
    ByClient,
    ByModel,
};

// One request through the client. The query travels in the URL for every method, the body as JSON.
template <class T>
QCoro::Task<ModelAnswer<T>> modelRequest(Method method, QString path, Json query = Json::object(),
                                          std::optional<Json> body = std::nullopt,
                                          FailureShown failure = FailureShown::ByClient, bool limitTimeOut = true)
{
    ModelAnswer<T> answer;
    RequestArgs<T> args;
    args.getParam = std::move(query);
    args.postParam = std::move(body);
    args.limitTimeOut = limitTimeOut;
    args.onSuccess = [&answer](const std::optional<T> &data, qint64 code) {
        answer.ok = true;
        answer.data = data;
        answer.code = code;
    };
    if (failure == FailureShown::ByModel) {
        args.onErr = [&answer](std::optional<qint64> code, const std::optional<QString> &msg, const std::optional<T> &) {
            answer.code = code;
            answer.msg = msg;
        };
    }
    co_await HttpUtils::instance().requestNetwork<T>(method, std::move(path), std::move(args));
    co_return answer;
}

namespace ModelDetail {
template <class L> const L *valueOf(const std::optional<L> &v) { return v ? &*v : nullptr; }
template <class L> const L *valueOf(const Required<L> &v) { return v.isSet() ? &v.get() : nullptr; }
template <class L> const QList<L> *valueOf(const QList<L> &v) { return &v; }
} // namespace ModelDetail

// The "data" a wrapper answer carries (a list or a record), when the request succeeded and it
// carries one.
template <class E> auto dataOf(const ModelAnswer<E> &answer) -> decltype(ModelDetail::valueOf(answer.data->data))
{
    if (!answer.ok || !answer.data)
        return nullptr;
    return ModelDetail::valueOf(answer.data->data);
}

// The list a wrapper answer carries, empty when it carries none or the request failed.
template <class E>
auto listOf(const ModelAnswer<E> &answer) -> std::remove_cvref_t<decltype(*ModelDetail::valueOf(answer.data->data))>
{
    if (const auto *list = dataOf(answer))
        return *list;
    return {};
}
