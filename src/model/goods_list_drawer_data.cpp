/*
 * Converts a goods filter between the struct, the JSON object kept in the preferences and the keys
 * of a list query. toJson and fromJson are counterparts and must agree on key names and value
 * kinds, because remembered reads stored filters back through fromJson. Reading is strict: one bad
 * value rejects the whole filter, and remembered then answers the defaults. addGoodsFilter works
 * from the struct alone and leaves out whatever would not narrow the list.
 */
#include "model/goods_list_drawer_data.h"

#include "util/prefs.h"
#include "util/time_utils.h"

#include <algorithm>

namespace {

// In the firm's date format; "" for none.
Json dateJson(const std::optional<QDate> &date)
{
    // The formatter takes a date with a time, so the start of the day is supplied; readDate drops
    // the time again.
    return jsonOf(timeToDate(date ? std::optional<QDateTime>(date->startOfDay()) : std::nullopt));
}

// Reads key into out when present and not null; false for a value of the wrong kind.
bool readText(const Json &json, const char *key, QString &out)
{
    // Missing and null both count as success and leave out untouched, which is how a field keeps
    // its default.
    auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    // No conversion is tried: a stock bound stored as the number 5 instead of the text "5" is an
    // error.
    if (!it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

bool readInt(const Json &json, const char *key, qint64 &out)
{
    auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    // A fraction such as 1.0 is refused too, since only JSON integers pass.
    if (!it->is_number_integer())
        return false;
    out = it->get<qint64>();
    return true;
}

// An ISO date-time text first, then the firm's date format, so that a filter remembered as
// "yyyy-MM-dd" still reads; a text in neither form is an error.
bool readDate(const Json &json, const char *key, std::optional<QDate> &out)
{
    QString text;
    if (!readText(json, key, text))
        return false;
    const Result<std::optional<QDateTime>> read = strToDate(text);
    if (!read.ok())
        return false;
    // Text that reads well but holds no date leaves out as it was.
    if (*read)
        out = (*read)->date();
    return true;
}

} // namespace

Json GoodsListDrawerData::toJson() const
{
    Json attrs = Json::array();
    for (const AttrPackageData &a : attrList)
        attrs.push_back(a.toJson());
    // Every field is written, including those at their defaults such as a status of 2; leaving out
    // is addGoodsFilter's concern.
    return Json{{"price_map", priceMap},
                {"min_stock", minStock.toStdString()},
                {"max_stock", maxStock.toStdString()},
                {"status", status},
                {"attr_list", std::move(attrs)},
                {"beg_date", dateJson(begDate)},
                {"end_date", dateJson(endDate)},
                {"on_shelves", onShelves}};
}

void addGoodsFilter(Json &query, const GoodsListDrawerData &filter, GoodsFilterFor list)
{
    const bool goodsList = list == GoodsFilterFor::GoodsList;
    // An empty map adds neither key, so prices aren't requested for a filter without a price
    // range.
    if (filter.priceMap.is_object() && !filter.priceMap.empty()) {
        query["price_list"] = writeJsonText(filter.priceMap);
        if (goodsList)
            query["get_price"] = true;
    }
    if (!filter.minStock.isEmpty())
        query["min_stock"] = jsonOf(filter.minStock);
    if (!filter.maxStock.isEmpty())
        query["max_stock"] = jsonOf(filter.maxStock);
    // readInt accepts any integer, so this test also keeps a remembered value such as 7 out of the
    // query, where it acts like 2.
    if (filter.status == 0 || filter.status == 1)
        query["status"] = filter.status;
    if (goodsList && filter.onShelves < 2)
        query["on_shelves"] = filter.onShelves;
    if (!filter.attrList.isEmpty()) {
        Json dict = Json::object();
        // Type 4 with the values 11 and 12 becomes {"4": [11, 12]}. JSON keys must be text, hence
        // to_string; if a type occurs twice, the later entry replaces the earlier.
        for (const AttrPackageData &type : filter.attrList) {
            Json ids = Json::array();
            for (const AttrPackageDataAttrList &value : type.attrList)
                ids.push_back(jsonOf(value.id.optional()));
            dict[std::to_string(type.typeId.value_or(0))] = std::move(ids);
        }
        query["attr_dict"] = writeJsonText(dict);
    }
    // QDate replaces only day, month and year letters, so the time digits pass through as written:
    // 5 March 2024 gives "2024-03-05 00:00:00".
    if (filter.begDate)
        query["min_date"] = jsonOf(filter.begDate->toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
    if (filter.endDate)
        query["max_date"] = jsonOf(filter.endDate->toString(QStringLiteral("yyyy-MM-dd 23:59:59")));
}

Result<GoodsListDrawerData> GoodsListDrawerData::fromJson(const Json &json)
{
    if (!json.is_object())
        return makeError(QStringLiteral("goods filter is not an object"));
    // Filled locally and returned only at the end, so a caller never gets a half-read filter.
    GoodsListDrawerData d;
    if (auto it = json.find("price_map"); it != json.end() && !it->is_null()) {
        if (!it->is_object())
            return makeError(QStringLiteral("goods filter: \"price_map\" is not an object"));
        // The panel and the query read each level as a range; anything else is not a filter.
        for (const Json &range : *it)
            if (!range.is_object())
                return makeError(QStringLiteral("goods filter: a price range is not an object"));
        d.priceMap = *it;
    }
    // The first failing read ends the chain, and all of them share one message that doesn't name
    // the key.
    if (!readText(json, "min_stock", d.minStock) || !readText(json, "max_stock", d.maxStock)
        || !readInt(json, "status", d.status) || !readInt(json, "on_shelves", d.onShelves)
        || !readDate(json, "beg_date", d.begDate) || !readDate(json, "end_date", d.endDate))
        return makeError(QStringLiteral("goods filter: a value of the wrong kind"));
    if (auto it = json.find("attr_list"); it != json.end() && !it->is_null()) {
        if (!it->is_array())
            return makeError(QStringLiteral("goods filter: \"attr_list\" is not a list"));
        for (const Json &item : *it) {
            auto a = AttrPackageData::fromJson(item);
            if (!a.ok())
                return a.error();
            // The record reader passes over what it cannot read; a choice without its type or
            // value ids narrows nothing the user chose.
            const bool ids = a.value().typeId.has_value()
                             && std::all_of(a.value().attrList.cbegin(), a.value().attrList.cend(),
                                            [](const AttrPackageDataAttrList &v) { return v.id.isSet(); });
            // all_of is true for an empty list, so a type with no values at all is accepted; only
            // a missing type id or a value without its id is refused.
            if (!ids)
                return makeError(QStringLiteral("goods filter: an attribute choice without its ids"));
            d.attrList.append(std::move(a).value());
        }
    }
    return d;
}

GoodsListDrawerData GoodsListDrawerData::remembered(const QString &prefsKey)
{
    const std::optional<Json> stored = Prefs::getInstance().getObject(prefsKey);
    if (!stored)
        return {};
    Result<GoodsListDrawerData> read = fromJson(*stored);
    // The error text is dropped here, so a caller can't tell an unreadable filter from one that
    // was never stored.
    return read.ok() ? std::move(read).value() : GoodsListDrawerData{};
}
