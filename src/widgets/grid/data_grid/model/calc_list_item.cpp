/*
 * Converts one formula item to and from its stored JSON object; reading checks the required keys
 * and the type first, so a bad entry gives none, never a half-filled item.
 */
#include "widgets/grid/data_grid/model/calc_list_item.h"

#include "util/json_variant.h"

Json CalcListItem::toJson() const
{
    Json json = Json::object();
    json["field"] = field.toStdString();
    json["type"] = static_cast<int>(type);
    json["val"] = jsonOfVariant(val);
    return json;
}

std::optional<CalcListItem> CalcListItem::fromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto field = json.find("field");
    const auto type = json.find("type");
    if (field == json.end() || !field->is_string() || type == json.end() || !type->is_number_integer())
        return std::nullopt;
    // Read as 64 bits so that a stored 4294967296 is refused here instead of being narrowed to 0.
    const auto kind = type->get<qint64>();
    if (kind != 0 && kind != 1)
        return std::nullopt;
    CalcListItem item;
    item.field = QString::fromStdString(field->get<std::string>());
    item.type = static_cast<CalcListType>(kind);
    // Optional: without it the item keeps an invalid QVariant.
    const auto val = json.find("val");
    if (val != json.end())
        item.val = jsonVariant(*val);
    return item;
}
