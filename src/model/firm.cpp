#include "model/firm.h"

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
