/*
 * Builds the queries for the partner statement list, its sum and the overdue views, and turns the
 * partner filter into JSON and back. loadList and loadListSum start params afresh and let
 * buildParams lay the search text and drawerData over it, so both carry the same conditions when
 * called in the same state. The overdue requests are static and fill a local query, touching
 * neither the filter nor the remembered search. The sort choice is read from the preferences in
 * the constructor and written back by setSortTypeIndex.
 */
#include "model/statement_list_model.h"

#include "model/filter_record_json.h"
#include "model/report_model.h"
#include "network/api_request.h"
#include "model/model_support.h"
#include "util/prefs.h"
#include "util/translate.h"

namespace {

const QString kQueryKey = QStringLiteral("statementQuery");

Json entry(const QString &title, const QString &tips, const char *key)
{
    return Json{{"title", title.toStdString()}, {"tips", tips.toStdString()}, {"key", key}};
}

const QString kWhat = QStringLiteral("statement filter");

// The end of the day a date-only text was read at.
void toDayEnd(std::optional<QDateTime> &date)
{
    // An absent bound stays absent; 2024-03-05 00:00:00 becomes 2024-03-05 23:59:59. Only the day
    // of the old value is used, so applying it twice changes nothing.
    if (date)
        *date = QDateTime(date->date(), QTime(23, 59, 59));
}

} // namespace

// Writes the same keys fromJson reads. Dates go out as day text, so their time of day is lost here
// and fromJson has to restore it for the upper bounds.
Json TpDrawerData::toJson() const
{
    using namespace FilterJson;
    return Json{
        {"min_debt", textJson(minDebt)},
        {"max_debt", textJson(maxDebt)},
        {"status", status},
        {"level_list", idsJson(levelList)},
        {"beg_date", textJson(timeToDate(begDate))},
        {"end_date", textJson(timeToDate(endDate))},
        {"bill_beg_date", textJson(timeToDate(billBegDate))},
        {"bill_end_date", textJson(timeToDate(billEndDate))},
        {"warehouse", recordJson(warehouse)},
        {"shop_data", recordJson(shopData)},
        {"owner", recordJson(owner)},
    };
}

Result<TpDrawerData> TpDrawerData::fromJson(const Json &json)
{
    using namespace FilterJson;
    if (!json.is_object())
        return makeError(QStringLiteral("statement filter is not an object"));
    TpDrawerData d;
    for (auto [key, out] : {std::pair{"min_debt", &d.minDebt}, {"max_debt", &d.maxDebt}}) {
        if (!readText(json, key, *out))
            return wrongKind(kWhat, key);
    }
    // A missing or null status keeps the default 2, for which buildParams sends no condition. Any
    // other value that is not an integer, such as "1" or 1.0, fails the read.
    if (const auto status = json.find("status"); status != json.end() && !status->is_null()) {
        if (!status->is_number_integer())
            return wrongKind(kWhat, "status");
        d.status = status->get<qint64>();
    }
    // Unlike status, the level list must be present: a record without the key is refused.
    const auto levels = json.find("level_list");
    if (levels == json.end() || !readIntList(*levels, d.levelList))
        return wrongKind(kWhat, "level_list");
    if (!readDate(json, "beg_date", false, d.begDate) || !readDate(json, "end_date", false, d.endDate)
        || !readDate(json, "bill_beg_date", false, d.billBegDate)
        || !readDate(json, "bill_end_date", false, d.billEndDate))
        return makeError(kWhat + QStringLiteral(": a date of the wrong form"));
    // Only the two upper bounds move; the lower ones stay at the start of their day.
    toDayEnd(d.endDate);
    toDayEnd(d.billEndDate);
    auto warehouse = readRecord<WhseData>(json, "warehouse");
    if (!warehouse.ok())
        return warehouse.error();
    auto shop = readRecord<ShopListData>(json, "shop_data");
    if (!shop.ok())
        return shop.error();
    auto owner = readRecord<OwnerData>(json, "owner");
    if (!owner.ok())
        return owner.error();
    // All three results have passed ok() by now, which value() depends on.
    d.warehouse = std::move(warehouse).value();
    d.shopData = std::move(shop).value();
    d.owner = std::move(owner).value();
    return d;
}

StatementListModel::StatementListModel() : drawerData(std::make_shared<TpDrawerData>())
{
    // The preference stores a position in this table, so inserting or reordering entries changes
    // what a remembered index means: 1 reads as "debt". The table must also be filled before the
    // preference is read, because its size bounds the stored index.
    sortList = {
        entry(tt("最近交易"), tt("据最近一次成时间排序, 可发现客户流失趋势"), "recent_time"),
        entry(tt("欠款"), tt("根据客户累计欠款多少排序"), "debt"),
        entry(tt("销售金额"), tt("根据客户累计消费金额排序"), "total"),
        entry(tt("销售笔数"), tt("根据客户累计消费的次数, 或订单数排序"), "bill_count"),
        entry(tt("客户"), tt("按客户名称的拼音码排序"), "name"),
        entry(tt("创建时间"), tt("按创建客户资料时间排序"), "create_time"),
    };
    // A remembered choice outside the table, or of the wrong kind, starts over at the default.
    const std::optional<Json> stored = Prefs::getInstance().getObject(kQueryKey);
    if (!stored)
        return;
    const auto index = stored->find("sort_index");
    if (index != stored->end() && index->is_number_integer()) {
        const qint64 i = index->get<qint64>();
        // With six entries, 0 to 5 pass. The check is made on the 64-bit value, so a huge number
        // cannot wrap into range when narrowed to int. An index outside leaves before the
        // direction is read, since that belonged to the rejected choice.
        if (i >= 0 && i < sortList.size())
            m_sortTypeIndex = int(i);
        else
            return;
    }
    const auto asc = stored->find("sort_asc");
    if (asc != stored->end() && asc->is_boolean())
        sortAsc = asc->get<bool>();
}

void StatementListModel::setSortTypeIndex(int index)
{
    // Must run before the index is overwritten, as it compares with the old one. From index 0
    // descending, choosing 0 gives ascending, choosing 0 again descending, and choosing 3
    // descending.
    sortAsc = index == m_sortTypeIndex ? !sortAsc : false;
    m_sortTypeIndex = index;
    Prefs::getInstance().putObject(kQueryKey, Json{{"sort_index", index}, {"sort_asc", sortAsc}});
}

// Adds to params without clearing it, so callers assign a fresh object first. Otherwise a
// condition since removed from the filter would linger from the previous request.
void StatementListModel::buildParams(int tpType, const std::optional<QString> &searchText)
{
    // An absent text and an empty one differ: absent keeps the remembered search, empty replaces
    // it and so drops "q" from the query.
    if (searchText)
        search = *searchText;
    params["tp_type"] = tpType;
    if (!search.isEmpty())
        params["q"] = search.toStdString();
    const TpDrawerData &d = *drawerData;
    if (!d.minDebt.isEmpty())
        params["min_debt"] = d.minDebt.toStdString();
    if (!d.maxDebt.isEmpty())
        params["max_debt"] = d.maxDebt.toStdString();
    if (d.begDate)
        params["min_date"] = queryTime(*d.begDate);
    if (d.endDate)
        params["max_date"] = queryTime(*d.endDate);
    if (d.status < 2)
        params["status"] = d.status;
    if (!d.levelList.isEmpty())
        params["level_list"] = joinIds(d.levelList).toStdString();
    if (d.billBegDate)
        params["bill_start_date"] = queryTime(*d.billBegDate);
    if (d.billEndDate)
        params["bill_end_date"] = queryTime(*d.billEndDate);
    // Warehouse id 0 counts as no choice and is left out, while owner and shop ids are sent
    // whatever their value.
    if (const auto id = idOf(d.warehouse); id && *id != 0)
        params["whse_id"] = *id;
    if (const auto id = idOf(d.owner))
        params["owner_id"] = *id;
    if (const auto id = idOf(d.shopData))
        params["shop_id"] = *id;
}

QCoro::Task<QList<StatementListData>> StatementListModel::loadList(int page, int pageSize, int tpType,
                                                                   StatementListQuery query)
{
    params = Json{{"page", page}, {"page_size", pageSize}};
    buildParams(tpType, query.search);
    // The grid's sort counts only when both field and direction are given; with just one of them
    // the choice from sortList applies. Index 1 with sortAsc false, for example, sorts by "debt"
    // descending.
    if (!query.gridSortField || !query.gridSortAsc) {
        const std::string key = sortList.value(m_sortTypeIndex).value("key", std::string());
        addSort(params, sortAsc, QString::fromStdString(key));
    } else {
        addSort(params, query.gridSortAsc, query.gridSortField);
    }
    // The client is handed its own copy, so a sum request started beside this one keeps apart.
    const auto answer =
        co_await apiRequest<StatementListEntity>(Method::GET, QStringLiteral("report/statement/list"), params);
    co_return dataList(answer);
}

QCoro::Task<Json> StatementListModel::loadListSum(int tpType, std::optional<QString> searchText)
{
    // Carries no paging or sort. It replaces params, so the query of an earlier list request is no
    // longer there afterwards.
    params = Json::object();
    buildParams(tpType, searchText);
    co_return dataObject(co_await apiRequest<Json>(Method::GET, QStringLiteral("report/statement/list/sum"), params))
        .value_or(Json::object());
}

QCoro::Task<QList<StatementExpireData>> StatementListModel::loadExpireList(std::optional<int> expireDays, int page,
                                                                           int pageSize, StatementListQuery query)
{
    Json q{{"page", page}, {"page_size", pageSize}};
    // Only an absent number leaves the key out; 0 is sent as a value.
    if (expireDays)
        q["expire_days"] = *expireDays;
    // An absent search means no search here: being static, this cannot fall back on the text the
    // model remembers.
    if (query.search && !query.search->isEmpty())
        q["q"] = query.search->toStdString();
    addSort(q, query.gridSortAsc, query.gridSortField);
    const auto answer = co_await apiRequest<StatementExpireEntity>(
        Method::GET, QStringLiteral("report/statement/expire_list"), std::move(q));
    co_return dataList(answer);
}

QCoro::Task<Json> StatementListModel::loadExpireSum(std::optional<int> expireDays, std::optional<QString> searchText)
{
    // Takes the same search and day limit as loadExpireList, so the sum fits that list only when
    // both get the same arguments.
    Json q = Json::object();
    if (searchText && !searchText->isEmpty())
        q["q"] = searchText->toStdString();
    if (expireDays)
        q["expire_days"] = *expireDays;
    co_return dataObject(
        co_await apiRequest<Json>(Method::GET, QStringLiteral("report/statement/expire_list/sum"), std::move(q)))
        .value_or(Json::object());
}

QCoro::Task<QList<StatementExpireData>> StatementListModel::loadExpireBill(std::optional<int> expireDays, int page,
                                                                           int pageSize, qint64 tpId)
{
    // Narrowed to one partner by tp_id. No sort is sent, so the order of the bills is left to the
    // server.
    Json q{{"page", page}, {"page_size", pageSize}, {"tp_id", tpId}};
    if (expireDays)
        q["expire_days"] = *expireDays;
    const auto answer = co_await apiRequest<StatementExpireEntity>(
        Method::GET, QStringLiteral("report/statement/expire_bill"), std::move(q));
    co_return dataList(answer);
}
