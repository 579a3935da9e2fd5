#include "model/module_model.h"

#include "network/api_request.h"
#include "util/language.h"

#include <algorithm>

QString ModuleModel::displayName(const ModuleData &module)
{
    const FirmDataConfig &config = Firm::cfg();
    // Without a loaded configuration the firm's own names are unknown: the server's name serves.
    if (module.id == 105 && config.colorTypeName.isSet())
        return config.colorTypeName.get();
    if (module.id == 106 && config.sizeTypeName.isSet())
        return config.sizeTypeName.get();
    return Language::trans(module.sourceName.value_or(QString()));
}

QCoro::Task<ModuleMap> ModuleModel::loadModuleList()
{
    co_return (co_await tryModuleList()).value_or(ModuleMap());
}

QCoro::Task<std::optional<ModuleMap>> ModuleModel::tryModuleList()
{
    const auto &tradeId = Firm::data.tradeId.optional();
    Json query{{"trade_id", jsonOf(tradeId)}};
    const auto answer =
        co_await apiRequest<ModuleEntity>(Method::GET, QStringLiteral("sys/module/list"), std::move(query));
    if (!answer.ok)
        co_return std::nullopt;
    ModuleMap modules;
    for (ModuleData module : dataList(answer)) {
        module.name = displayName(module);
        const qint64 id = module.id.value_or(0);
        modules.insert(id, std::move(module));
    }
    co_return modules;
}

QCoro::Task<QList<RoleData>> ModuleModel::loadRoleList()
{
    const auto answer = co_await apiRequest<RoleEntity>(Method::GET, QStringLiteral("sys/module/role"));
    QList<RoleData> roles = dataList(answer);
    for (RoleData &role : roles)
        role.name = Language::trans(role.sourceName.value_or(QString()));
    co_return roles;
}

QCoro::Task<bool> ModuleModel::moveToOften(qint64 moduleId, bool often)
{
    Json body{{"module_id", moduleId}, {"often", often}};
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("sys/module/to_often"), Json::object(), std::move(body));
    co_return answer.ok;
}

QCoro::Task<bool> ModuleModel::saveOftenModule(QList<qint64> moduleIds)
{
    Json body{{"module_id_list", jsonOf(moduleIds)}};
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("sys/module/often"), Json::object(), std::move(body));
    co_return answer.ok;
}

QList<ModuleData> ModuleModel::oftenModules()
{
    QList<ModuleData> list;
    for (const auto &[id, module] : Firm::moduleList)
        if (module.sortId)
            list.append(module);
    std::stable_sort(list.begin(), list.end(),
                     [](const ModuleData &a, const ModuleData &b) { return *a.sortId < *b.sortId; });
    return list;
}
