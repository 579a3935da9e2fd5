#include "model/firm.h"

#include "util/translate.h"
#include "util/ui_seam.h"

#include <QStringList>

void ModuleMap::insert(qint64 id, ModuleData module)
{
    for (auto &item : m_items) {
        if (item.first == id) {
            item.second = std::move(module);
            return;
        }
    }
    m_items.append({id, std::move(module)});
}

const ModuleData *ModuleMap::find(qint64 id) const
{
    for (const auto &item : m_items) {
        if (item.first == id)
            return &item.second;
    }
    return nullptr;
}

const FirmDataConfig &Firm::cfg()
{
    static const FirmDataConfig defaults{};
    return config ? *config : defaults;
}

namespace {

bool listsRoute(const QString &names, const QString &route)
{
    const QStringList parts = names.split(u',');
    return parts.contains(route);
}

// Every given argument must be held, equal, by the module's map; a key the map lacks counts as
// no value (null).
bool holdsArguments(const std::optional<Json> &moduleArguments, const Json &given)
{
    if (!moduleArguments || !moduleArguments->is_object())
        return false;
    if (!given.is_object())
        return true;
    for (auto it = given.begin(); it != given.end(); ++it) {
        const auto found = moduleArguments->find(it.key());
        const Json held = found == moduleArguments->end() ? Json() : *found;
        if (held != it.value())
            return false;
    }
    return true;
}

} // namespace

ModuleData Firm::findModule(const QString &route, const std::optional<Json> &arguments)
{
    for (const auto &[id, module] : moduleList) {
        const bool onPage = listsRoute(module.pageNames, route);
        const bool onForm = listsRoute(module.formNames, route);
        if (!onPage && !onForm)
            continue;
        if (!arguments)
            return module;
        if (onPage ? holdsArguments(module.arguments, *arguments) : holdsArguments(module.formArguments, *arguments))
            return module;
    }
    return ModuleData{};
}

bool Firm::modulePower(const QString &route, const std::optional<Json> &arguments)
{
    const ModuleData module = findModule(route, arguments);
    if (!module.id)
        return true;
    if (module.power.optional().value_or(false))
        return true;
    uiToast(tt(QStringLiteral("你没有权限进入此模块！")));
    return false;
}
