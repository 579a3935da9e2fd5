#pragma once

#include "network/answer_slices.h"
#include "network/http_utils.h"
#include "util/json.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <type_traits>
#include <utility>

// Who shows a request's failure: the client, as its standard toast, or the caller, which finds
// it in the answer and shows it its own way (or not at all).
enum class FailureShown
{
    ByClient,
    ByCaller,
};

// How one request is sent and who shows its failure.
struct RequestOptions
{
    FailureShown failure = FailureShown::ByClient;
    bool limitTimeOut = true; // false: no time-outs, for work the server may take long over
    QPointer<CancelToken> cancel;
    HttpUtils::Headers headers; // sent as given, beside the signed request
};

// What one API request gave. It is accepted when the server answered with a code of 0 or more;
// otherwise it was refused (the server's code and message) or failed on the way (the error
// table's code and message). The answer's data is read as T whatever the verdict, so a refusal
// that explains itself in its data keeps it.
template <class T> struct ApiAnswer
{
    bool ok = false;
    std::optional<qint64> code;
    std::optional<QString> msg;
    std::optional<T> data;
    // A request that changes data was sent, and nothing that came back says whether the server
    // carried it out (the connection closed or timed out after it was written, or a 5xx came
    // without the server's code): not accepted, and not known to be refused either.
    bool outcomeUnknown = false;
};

// The one request path of the program: one signed request through the client, the query in the
// URL for every method and the body as JSON. A failure the client shows is a toast of its message
// (5 s after a transport failure or an unreadable answer, 8 s after a refusal); a refusal without
// a message shows nothing.
// A 502 or 504 answer is the client's own toast whoever shows failures, and reaches the caller as
// a refusal without code or message.
template <class T>
QCoro::Task<ApiAnswer<T>> apiRequest(Method method, QString path, Json query = Json::object(),
                                     std::optional<Json> body = std::nullopt, RequestOptions options = {})
{
    const bool clientShows = options.failure == FailureShown::ByClient;
    HttpUtils::ApiReply reply =
        co_await HttpUtils::instance().apiReply(method, std::move(path), std::move(query), std::move(body),
                                                options.limitTimeOut, options.cancel, std::move(options.headers));
    ApiAnswer<T> answer;
    answer.outcomeUnknown = reply.outcomeUnknown;
    if (reply.failure) {
        answer.code = reply.failure->code;
        answer.msg = reply.failure->msg;
        if (clientShows)
            HttpUtils::showFailure(reply.failure->msg, 5000);
        co_return answer;
    }
    // A large answer is read in slices, so that the window keeps answering meanwhile. An answer
    // that cannot be read fails as one that never came: the error table's message is shown, the
    // reader's own text goes to the log.
    Result<BaseEntity<T>> read = co_await AnswerSlices::read<T>(std::move(reply.answer));
    if (!read) {
        const BaseEntity<T> unread = HttpUtils::unreadable<T>(read.error().message);
        answer.code = unread.code;
        answer.msg = unread.msg;
        if (clientShows)
            HttpUtils::showFailure(*unread.msg, 5000);
        co_return answer;
    }
    BaseEntity<T> e = std::move(read).value();
    answer.ok = e.code && *e.code >= 0;
    answer.code = e.code;
    answer.msg = std::move(e.msg);
    answer.data = std::move(e.data);
    if (!answer.ok && clientShows && answer.msg)
        HttpUtils::showFailure(*answer.msg, 8000);
    co_return answer;
}

// Readers of an answer's "data". All but refusalObject read an accepted answer only: a refused or
// failed one gives the empty form, so that a caller never mistakes a refusal's data for a result.

namespace ApiAnswerDetail {
template <class L> std::optional<L> valueOf(const std::optional<L> &v)
{
    return v;
}
template <class L> std::optional<L> valueOf(const Required<L> &v)
{
    return v.optional();
}
template <class L> std::optional<QList<L>> valueOf(const QList<L> &v)
{
    return v;
}
template <class E> using DataOf = typename decltype(valueOf(std::declval<const E &>().data))::value_type;

// The "data" member of a whole answer object, when it has one.
inline const Json *member(const ApiAnswer<Json> &answer)
{
    if (!answer.data || !answer.data->is_object())
        return nullptr;
    const auto it = answer.data->find("data");
    return it == answer.data->end() ? nullptr : &*it;
}
} // namespace ApiAnswerDetail

// The list an answer record carries as its "data", whatever optionality the record declares;
// empty when it carries none.
template <class E> ApiAnswerDetail::DataOf<E> dataList(const ApiAnswer<E> &answer)
{
    if (!answer.ok || !answer.data)
        return {};
    return ApiAnswerDetail::valueOf(answer.data->data).value_or(ApiAnswerDetail::DataOf<E>{});
}

// The record an answer record carries as its "data"; none when it carries none.
template <class E> std::optional<ApiAnswerDetail::DataOf<E>> dataRecord(const ApiAnswer<E> &answer)
{
    if (!answer.ok || !answer.data)
        return std::nullopt;
    return ApiAnswerDetail::valueOf(answer.data->data);
}

// The "data" member of a whole answer object as it came, of any JSON type; none when absent.
inline std::optional<Json> dataValue(const ApiAnswer<Json> &answer)
{
    const Json *data = answer.ok ? ApiAnswerDetail::member(answer) : nullptr;
    return data ? std::optional<Json>(*data) : std::nullopt;
}

// The "data" member of a whole answer object when it is an object; none otherwise.
inline std::optional<Json> dataObject(const ApiAnswer<Json> &answer)
{
    const Json *data = answer.ok ? ApiAnswerDetail::member(answer) : nullptr;
    return data && data->is_object() ? std::optional<Json>(*data) : std::nullopt;
}

// The elements of the "data" member of a whole answer object when it is a list; empty otherwise.
inline QList<Json> dataRows(const ApiAnswer<Json> &answer)
{
    QList<Json> rows;
    const Json *data = answer.ok ? ApiAnswerDetail::member(answer) : nullptr;
    if (!data || !data->is_array())
        return rows;
    rows.reserve(qsizetype(data->size()));
    for (const Json &row : *data)
        rows.append(row);
    return rows;
}

// The "data" object a refusal explains itself with (a blocking bill, the rows in the way); an
// empty object for an accepted answer or a refusal without one.
inline Json refusalObject(const ApiAnswer<Json> &answer)
{
    const Json *data = answer.ok ? nullptr : ApiAnswerDetail::member(answer);
    return data && data->is_object() ? *data : Json::object();
}
