#pragma once

#include "model/model_request.h"
#include "network/http_utils.h"
#include "util/json.h"

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

// One request of a service model through the API client, keeping a refused answer's data too
// (modelRequest drops it). With ownErrors false a failure is left
// to the client, which shows its message as a toast; with true it is handed back in the answer
// and nothing is shown.
template <class T>
QCoro::Task<ModelAnswer<T>> modelCall(Method method, QString path, Json query = Json::object(),
                                      std::optional<Json> body = std::nullopt, bool ownErrors = false,
                                      bool limitTimeOut = true)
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
    if (ownErrors)
        args.onErr = [&answer](std::optional<qint64> code, const std::optional<QString> &msg,
                               const std::optional<T> &data) {
            answer.code = code;
            answer.msg = msg;
            answer.data = data;
        };
    co_await HttpUtils::instance().requestNetwork<T>(method, std::move(path), std::move(args));
    co_return answer;
}

// The "data" member of a whole answer object read as a plain map, when it is an object.
inline std::optional<Json> dataObjectOf(const std::optional<Json> &answer)
{
    if (!answer || !answer->is_object())
        return std::nullopt;
    auto it = answer->find("data");
    if (it == answer->end() || !it->is_object())
        return std::nullopt;
    return *it;
}

// Opens a bill that blocks a change, without waiting for it to close: the desktop layout opens
// the bill form of its type ("BillForm"), the phone layout the bill page ("BillInfoPage"); both
// take {"typeId": bill type, "billId": bill id}.
void openBlockingBill(qint64 typeId, qint64 billId);

// The choice a refusal dialog closed with ("" when it was closed without one).
QString dialogChoice(const QVariant &closedWith);
