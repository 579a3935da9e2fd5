/*
 * Sends the goods class requests and turns their answers into plain values for the caller.
 * Reading, adding, renaming and deleting share one path and differ by HTTP method, while the move
 * to the top has a path of its own. No state is kept between calls, so a caller that displays
 * classes has to load them again to see a change.
 */
#include "model/goods_class_model.h"

#include "network/api_request.h"
#include "util/translate.h"
#include "util/ui_seam.h"

namespace {

const QString kPath = QStringLiteral("base/goods_class/list");

} // namespace

QCoro::Task<QList<GoodsClassData>> GoodsClassModel::loadList(std::optional<qint64> parId)
{
    Json query = Json::object();
    // Without a parent the key is left out of the query altogether, not sent as 0.
    if (parId)
        query["par_id"] = *parId;
    co_return dataList(co_await apiRequest<GoodsClassEntity>(Method::GET, kPath, std::move(query)));
}

QCoro::Task<QList<GoodsClassData>> GoodsClassModel::loadItemList(qint64 parId, std::optional<int> page,
                                                                 std::optional<int> pageSize)
{
    Json query{{"par_id", parId}};
    // A pageSize given without a page is ignored: neither key is sent.
    if (page) {
        query["page"] = *page;
        query["page_size"] = jsonOf(pageSize.has_value() ? std::optional<qint64>(*pageSize) : std::nullopt);
    }
    co_return dataList(co_await apiRequest<GoodsClassEntity>(Method::GET, kPath, std::move(query)));
}

QCoro::Task<std::optional<GoodsClassData>> GoodsClassModel::getClass(qint64 id)
{
    Json params = Json{{"id", id}};
    const auto rows = dataList(co_await apiRequest<GoodsClassEntity>(Method::GET, kPath, std::move(params)));
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

QCoro::Task<std::optional<GoodsClassData>> GoodsClassModel::addClass(qint64 parId, QString name,
                                                                     std::optional<qint64> currId)
{
    Json body{{"par_id", parId}, {"curr_id", jsonOf(currId)}, {"name", jsonOf(name)}, {"ret_value", true}};
    auto a = co_await apiRequest<GoodsClassEntity>(Method::POST, kPath, Json::object(), std::move(body),
                                                   {.failure = FailureShown::ByCaller});
    // The request leaves its failure to this method, so the message is shown here. The caller gets
    // no value in this case and also when an accepted answer holds no rows.
    if (!a.ok) {
        if (a.msg)
            co_await uiTips(*a.msg);
        co_return std::nullopt;
    }
    const auto rows = dataList(a);
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

QCoro::Task<bool> GoodsClassModel::editClass(qint64 id, QString name)
{
    Json payload = Json{{"id", id}, {"name", jsonOf(name)}};
    const auto answer = co_await apiRequest<Json>(Method::PUT, kPath, Json::object(), std::move(payload));
    co_return answer.ok;
}

QCoro::Task<QString> GoodsClassModel::delClass(qint64 id)
{
    Json payload = Json{{"id", id}};
    auto a = co_await apiRequest<Json>(Method::DELETE, kPath, Json::object(), std::move(payload),
                                       {.failure = FailureShown::ByCaller});
    if (a.ok)
        co_return QString();
    // An empty text means deleted, so a failure that came without a message needs a text of its
    // own.
    if (!a.msg || a.msg->isEmpty())
        co_return tt(QStringLiteral("删除失败！"));
    co_return *a.msg;
}

QCoro::Task<void> GoodsClassModel::topClass(qint64 id, qint64 parId)
{
    Json payload = Json{{"id", id}, {"par_id", parId}};
    // The answer is dropped: the caller learns only that the request has finished.
    co_await apiRequest<Json>(Method::POST, QStringLiteral("base/goods_class/top"), Json::object(), std::move(payload));
}
