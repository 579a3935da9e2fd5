/*
 * Turns the bill list filter into the JSON record that is remembered and reads that record back.
 * Both directions leave the fields common to such filters to the FilterJson helpers and handle
 * here the ones this filter adds. Reading stops at the first value that does not fit and returns
 * an error, so a half-read filter does not reach the caller. A key added to toJson() needs its
 * counterpart in fromJson().
 */
#include "model/bill_list_drawer_data.h"

#include "model/filter_record_json.h"

using namespace FilterJson;

namespace {

const QString kWhat = QStringLiteral("bill filter");

Error wrongKind(const char *key)
{
    return FilterJson::wrongKind(kWhat, key);
}

template <class R> Result<QList<R>> readRecords(const Json &json, const char *key)
{
    return FilterJson::readRecords<R>(json, key, kWhat);
}

} // namespace

Json BillListDrawerData::toJson() const
{
    Json typeIds = Json::array();
    // An absent id is written as null, not skipped, because a first item of none stands for every
    // type: [none, 4] must come back as [null, 4], not as [4].
    for (const std::optional<qint64> &id : typeIdList)
        typeIds.push_back(id ? Json(*id) : Json(nullptr));
    Json json = commonJson(*this, std::move(typeIds));
    json["beg_create_time"] = textJson(timeToDateTime(begCreateTime));
    json["end_create_time"] = textJson(timeToDateTime(endCreateTime));
    json["beg_send_time"] = textJson(timeToDateTime(begSendTime));
    json["end_send_time"] = textJson(timeToDateTime(endSendTime));
    json["warehouse_ex"] = recordJson(warehouseEx);
    json["goods_comment"] = textJson(goodsComment);
    json["sn_code"] = textJson(snCode);
    json["batch_code"] = textJson(batchCode);
    json["custom_str"] = textJson(customStr);
    json["invoice"] = invoice ? Json(*invoice) : Json(nullptr);
    return json;
}

Result<BillListDrawerData> BillListDrawerData::fromJson(const Json &json)
{
    if (!json.is_object())
        return makeError(QStringLiteral("bill filter is not an object"));
    BillListDrawerData d;
    if (std::optional<Error> wrong = readCommon(json, d, kWhat))
        return *wrong;
    auto warehouseEx = readRecord<WhseData>(json, "warehouse_ex");
    // The error has to be ruled out before value() is taken.
    if (!warehouseEx.ok())
        return warehouseEx.error();
    d.warehouseEx = std::move(warehouseEx).value();

    const auto types = json.find("type_id_list");
    // Unlike invoice below, this key is required; a missing list fails the whole record.
    if (types == json.end() || !types->is_array())
        return wrongKind("type_id_list");
    for (const Json &item : *types) {
        if (item.is_null())
            d.typeIdList.append(std::nullopt);
        else if (item.is_number_integer())
            d.typeIdList.append(item.get<qint64>());
        else
            return wrongKind("type_id_list");
    }
    for (auto [key, out] : {std::pair{"goods_comment", &d.goodsComment},
                            {"sn_code", &d.snCode},
                            {"batch_code", &d.batchCode},
                            {"custom_str", &d.customStr}}) {
        if (!readText(json, key, *out))
            return wrongKind(key);
    }

    if (!readDate(json, "beg_create_time", true, d.begCreateTime)
        || !readDate(json, "end_create_time", true, d.endCreateTime)
        || !readDate(json, "beg_send_time", true, d.begSendTime)
        || !readDate(json, "end_send_time", true, d.endSendTime))
        return makeError(QStringLiteral("bill filter: a time of the wrong form"));

    // Absent and null both leave invoice empty, which asks for all bills; 0 is a choice of its
    // own.
    if (const auto invoice = json.find("invoice"); invoice != json.end() && !invoice->is_null()) {
        if (!invoice->is_number_integer())
            return wrongKind("invoice");
        d.invoice = invoice->get<qint64>();
    }
    return d;
}
