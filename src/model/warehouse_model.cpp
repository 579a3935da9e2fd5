/*
 * Lists, saves and deletes the firm's warehouses and keeps the shared Firm::warehouseList up to
 * date. Reads pass through tryLoadList, which tells a failure from an empty page. A successful
 * save or delete starts reloadFirmList without waiting for it, so the shared list lags behind for
 * a moment. The save also reads that list to spot a name already in use.
 */
#include "model/warehouse_model.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "util/translate.h"
#include "util/ui_seam.h"

QCoro::Task<QList<WhseData>> WarehouseModel::loadList()
{
    return loadList(ListArgs{});
}

QCoro::Task<std::optional<WhseData>> WarehouseModel::saveWhseInfo(QString name)
{
    return saveWhseInfo(std::move(name), SaveArgs{});
}

QCoro::Task<QList<WhseData>> WarehouseModel::loadList(ListArgs args)
{
    // A failure turns into an empty list here; a caller that must tell the two apart uses
    // tryLoadList.
    co_return (co_await tryLoadList(std::move(args))).value_or(QList<WhseData>());
}

QCoro::Task<std::optional<QList<WhseData>>> WarehouseModel::tryLoadList(ListArgs args)
{
    Json query{{"page", args.page}, {"page_size", args.pageSize}};
    if (args.id)
        query["id"] = *args.id;
    if (!args.q.isEmpty())
        query["q"] = jsonOf(args.q);
    // The key is sent only when true; false leaves it out.
    if (args.skipPower)
        query["skip_power"] = true;
    const auto answer = co_await apiRequest<WhseEntity>(Method::GET, QStringLiteral("base/warehouse/list"), query);
    if (!answer.ok)
        co_return std::nullopt;
    co_return dataList(answer);
}

// A successful answer with no rows does replace the list, with an empty one.
QCoro::Task<void> WarehouseModel::reloadFirmList()
{
    ListArgs args;
    args.pageSize = 1000;
    // A failed reload keeps the list the firm had.
    if (auto list = co_await tryLoadList(args))
        Firm::warehouseList = std::move(*list);
}

QCoro::Task<bool> WarehouseModel::deleteData(qint64 id)
{
    Json body{{"id_list", Json::array({id})}};
    const auto answer = co_await apiRequest<Json>(Method::DELETE, QStringLiteral("base/warehouse/list"), Json::object(),
                                                  std::move(body), {.failure = FailureShown::ByCaller});
    if (!answer.ok) {
        co_await uiTips(answer.msg.value_or(QString()));
        co_return false;
    }
    // Not awaited: right after true is returned, Firm::warehouseList may still hold the deleted
    // warehouse.
    reloadFirmList();
    co_return true;
}

QCoro::Task<std::optional<WhseData>> WarehouseModel::saveWhseInfo(QString name, SaveArgs args)
{
    if (name.isEmpty()) {
        uiToast(tt(QStringLiteral("仓库名称不能为空!")));
        co_return std::nullopt;
    }
    bool sameName = false;
    for (const WhseData &whse : Firm::warehouseList) {
        // A warehouse being changed does not clash with itself: saving id 3 under its own name
        // asks nothing, while a new one, without an id, clashes with every equal name. Only the
        // names in the shared list are compared.
        if (whse.name == name && (!args.id || whse.id != args.id))
            sameName = true;
    }
    // The question is asked only for a clash, and declining it ends the save before anything is
    // sent.
    if (sameName && !co_await uiConfirm(tt(QStringLiteral("已经存在相同名称的仓库，确认继续保存吗？"))))
        co_return std::nullopt;

    // New and changed warehouses take the same POST; the id in the body is what sets them apart.
    const Json body{{"id", jsonOf(args.id)},
                    {"name", jsonOf(name)},
                    {"tel", jsonOf(args.tel)},
                    {"status", args.status},
                    {"address", jsonOf(args.address)}};
    const auto answer = co_await apiRequest<WhseEntity>(Method::POST, QStringLiteral("base/warehouse/list"),
                                                        Json::object(), body, {.failure = FailureShown::ByCaller});
    if (!answer.ok) {
        uiToast(answer.msg.value_or(QString()), 4000);
        co_return std::nullopt;
    }
    // Started before the answer is looked at, so the shared list is refreshed even when the answer
    // holds no warehouse and the result is none.
    reloadFirmList();
    const QList<WhseData> saved = dataList(answer);
    if (saved.isEmpty())
        co_return std::nullopt;
    co_return saved.front();
}
