/*
 * Lists, deletes and saves shops through one path, base/shop/list, where the HTTP method selects
 * the operation. The functions are static coroutines with no state between calls, so a list loaded
 * earlier does not change after a save or delete.
 */
#include "model/shop_model.h"

#include "network/api_request.h"
#include "util/translate.h"
#include "util/ui_seam.h"

QCoro::Task<QList<ShopListData>> ShopModel::loadList(int page, int pageSize, QString q)
{
    Json query{{"page", page}, {"page_size", pageSize}};
    if (!q.isEmpty())
        query["q"] = jsonOf(q);
    const auto answer = co_await apiRequest<ShopListEntity>(Method::GET, QStringLiteral("base/shop/list"), query);
    co_return dataList(answer);
}

QCoro::Task<bool> ShopModel::deleteShop(qint64 id)
{
    Json body{{"id", id}};
    const auto answer =
        co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/shop/list"), Json::object(), std::move(body));
    co_return answer.ok;
}

QCoro::Task<std::optional<ShopListData>> ShopModel::saveInfo(QString name, std::optional<qint64> id)
{
    // Checked before the request, so an empty name never reaches the server.
    if (name.isEmpty()) {
        uiToast(tt(QStringLiteral("名称不能为空!")));
        co_return std::nullopt;
    }
    Json body = Json::object();
    body["id"] = jsonOf(id);
    body["name"] = jsonOf(name);
    const auto answer =
        co_await apiRequest<ShopListEntity>(Method::POST, QStringLiteral("base/shop/list"), Json::object(),
                                            std::move(body), {.failure = FailureShown::ByCaller});
    // The request leaves showing the failure to its caller, so this toast is what tells the user.
    if (!answer.ok) {
        uiToast(answer.msg.value_or(QString()), 4000);
        co_return std::nullopt;
    }
    const QList<ShopListData> saved = dataList(answer);
    // A successful answer without a record also gives none, but with no toast from here.
    if (saved.isEmpty())
        co_return std::nullopt;
    co_return saved.front();
}
