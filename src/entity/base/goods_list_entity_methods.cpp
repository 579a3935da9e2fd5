#include "entity/base/goods_list_entity.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Appends a member the record's map cannot hold yet (the dynamic keys are never record keys), so
// that the map is not searched for it.
void appendNew(Json &row, std::string key, Json value)
{
    row.get_ref<Json::object_t &>().emplace_back(std::move(key), std::move(value));
}

// The prefix and the id in one short text, made without temporaries.
std::string dynamicKey(std::string_view prefix, qint64 id)
{
    char buffer[32];
    const size_t n = prefix.copy(buffer, sizeof(buffer));
    const auto [end, error] = std::to_chars(buffer + n, buffer + sizeof(buffer), id);
    return error == std::errc() ? std::string(buffer, end) : std::string(prefix) + std::to_string(id);
}

} // namespace

Json GoodsListData::toGridRow(const GoodsGridColumns &columns) const
{
    // The record's members move into a map with room for every dynamic key: a map that grows
    // copies its members, their lists included, each time it moves.
    Json plain = toJson();
    Json row = Json::object();
    Json::object_t &members = row.get_ref<Json::object_t &>();
    members.reserve(plain.size() + size_t(columns.priceLevelIds.size()) + size_t(columns.attrTypeIds.size()) +
                    size_t(columns.whseIds.size()));
    for (auto &member : plain.get_ref<Json::object_t &>())
        members.emplace_back(member.first, std::move(member.second));
    if (price && !price->isEmpty()) {
        for (qint64 level : columns.priceLevelIds) {
            for (const GoodsListDataPrice &p : *price) {
                if (p.priceId == level) {
                    appendNew(row, dynamicKey("lvl_", level), jsonOf(p.price));
                    break;
                }
            }
        }
    }
    if (attrList && !attrList->isEmpty()) {
        // The names as the record's map already holds them, in the list's order.
        std::vector<const std::string *> names(size_t(attrList->size()), nullptr);
        const auto written = row.find("attr_list");
        if (written != row.end() && written->is_array() && written->size() == names.size()) {
            for (size_t i = 0; i < names.size(); ++i) {
                const Json &value = (*written)[i];
                const auto name = value.is_object() ? value.find("name") : value.end();
                if (name != value.end() && name->is_string())
                    names[i] = &name->get_ref<const std::string &>();
            }
        }
        for (qint64 type : columns.attrTypeIds) {
            std::string joined;
            bool any = false;
            for (qsizetype i = 0; i < attrList->size(); ++i) {
                if (attrList->at(i).typeId != type)
                    continue;
                if (any)
                    joined += ',';
                if (const std::string *name = names[size_t(i)])
                    joined += *name;
                else
                    joined += attrList->at(i).name.toStdString();
                any = true;
            }
            if (any)
                appendNew(row, dynamicKey("attr_", type), Json(std::move(joined)));
        }
    }
    if (whseList && !whseList->isEmpty()) {
        for (qint64 whse : columns.whseIds) {
            for (const GoodsListDataWhseList &w : *whseList) {
                if (w.whseId == whse) {
                    appendNew(row, dynamicKey("stk_", whse), jsonOf(w.qty));
                    break;
                }
            }
        }
    }
    return row;
}
