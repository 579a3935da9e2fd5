/*
 * Holds the filter and sort of a customer list and turns them into the query of
 * "base/customer/list". Two tables of member pointers drive the ten text bounds, one for the
 * stored filter object and one for the query, so storing, reading back and asking use the same
 * fields. The remembered sort is read once, when a model is built. loadCustomerList then combines
 * it with the drawer's filter and the caller's arguments, and keeps a copy of what it asked in the
 * model's query member.
 */
#include "model/cust_list_model.h"

#include "network/api_request.h"
#include "util/prefs.h"
#include "util/time_utils.h"
#include "util/translate.h"

#include <QStringList>

#include <array>

namespace {

// Pairs a JSON key with the filter field it stands for, so that one loop can read or write all
// bounds through d.*field. A new bound needs a field and an entry in both tables below, and the
// array sizes raised with them.
struct Bound
{
    const char *key;
    QString CustomerListDrawerData::*field;
};

// Stored order of the ten bounds.
const std::array<Bound, 10> &storedBounds()
{
    static const std::array<Bound, 10> bounds{{
        {"min_debt", &CustomerListDrawerData::minDebt},
        {"max_debt", &CustomerListDrawerData::maxDebt},
        {"min_total", &CustomerListDrawerData::minTotal},
        {"max_total", &CustomerListDrawerData::maxTotal},
        {"min_bill_count", &CustomerListDrawerData::minBillCount},
        {"max_bill_count", &CustomerListDrawerData::maxBillCount},
        {"min_recent_days", &CustomerListDrawerData::minRecentDays},
        {"max_recent_days", &CustomerListDrawerData::maxRecentDays},
        {"min_discount", &CustomerListDrawerData::minDiscount},
        {"max_discount", &CustomerListDrawerData::maxDiscount},
    }};
    return bounds;
}

// Query order of the bounds (the discount range comes before the counts).
const std::array<Bound, 10> &queryBounds()
{
    static const std::array<Bound, 10> bounds{{
        {"min_debt", &CustomerListDrawerData::minDebt},
        {"max_debt", &CustomerListDrawerData::maxDebt},
        {"min_total", &CustomerListDrawerData::minTotal},
        {"max_total", &CustomerListDrawerData::maxTotal},
        {"min_discount", &CustomerListDrawerData::minDiscount},
        {"max_discount", &CustomerListDrawerData::maxDiscount},
        {"min_bill_count", &CustomerListDrawerData::minBillCount},
        {"max_bill_count", &CustomerListDrawerData::maxBillCount},
        {"min_recent_days", &CustomerListDrawerData::minRecentDays},
        {"max_recent_days", &CustomerListDrawerData::maxRecentDays},
    }};
    return bounds;
}

// Reads a required list of ids. A missing key, another type or a single bad element fails the
// whole list: [3, 4] reads, [3, 4.5] does not, and an empty list is valid.
Result<QList<qint64>> readIds(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_array())
        return makeError(QStringLiteral("%1 is not a list").arg(QLatin1String(key)));
    QList<qint64> out;
    for (const Json &v : *it) {
        if (!v.is_number_integer())
            return makeError(QStringLiteral("%1 holds a value that is no integer").arg(QLatin1String(key)));
        out.append(v.get<qint64>());
    }
    return out;
}

// Unlike a list, a date may be missing or null and then reads as none. The outer Result tells an
// unreadable date from the inner optional, which tells an absent one.
Result<std::optional<QDateTime>> readDate(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::optional<QDateTime>();
    if (!it->is_string())
        return makeError(QStringLiteral("%1 is not a text").arg(QLatin1String(key)));
    return strToDate(QString::fromStdString(it->get<std::string>()));
}

// The position in this list is what "sort_index" remembers, so moving or inserting an option
// changes the meaning of sorts already stored. The first entry, "create_time", is the one used
// when nothing readable is stored. Titles and tips are translated when the list is built.
QList<TpSortOption> customerSorts()
{
    return {
        {tt(QStringLiteral("创建时间")), tt(QStringLiteral("按创建客户资料时间排序")), QStringLiteral("create_time")},
        {tt(QStringLiteral("欠款")), tt(QStringLiteral("根据客户累计欠款多少排序")), QStringLiteral("debt")},
        {tt(QStringLiteral("最近交易")), tt(QStringLiteral("据最近一次成时间排序, 可发现客户流失趋势")),
         QStringLiteral("recent_time")},
        {tt(QStringLiteral("活跃度")), tt(QStringLiteral("按客户交易频次排序")), QStringLiteral("activity")},
        {tt(QStringLiteral("销售金额")), tt(QStringLiteral("根据客户累计消费金额排序")), QStringLiteral("total")},
        {tt(QStringLiteral("销售笔数")), tt(QStringLiteral("根据客户累计消费的次数, 或订单数排序")),
         QStringLiteral("bill_count")},
        {tt(QStringLiteral("生日")), tt(QStringLiteral("排序后,可对接近过生的客户做促销")), QStringLiteral("birthday")},
        {tt(QStringLiteral("客户")), tt(QStringLiteral("按客户名称的拼音码排序")), QStringLiteral("name")},
    };
}

} // namespace

// Writes all ten bounds even when they are empty, because fromJson refuses an object that lacks
// one of them.
Json CustomerListDrawerData::toJson() const
{
    Json j = Json::object();
    for (const Bound &b : storedBounds())
        j[b.key] = (this->*b.field).toStdString();
    j["status"] = status;
    j["label_list"] = jsonOf(labelList);
    j["level_list"] = jsonOf(levelList);
    j["beg_date"] = timeToDate(begDate).toStdString();
    j["end_date"] = timeToDate(endDate).toStdString();
    j["beg_birthday"] = timeToDate(begBirthday).toStdString();
    j["end_birthday"] = timeToDate(endBirthday).toStdString();
    return j;
}

// Fills a local filter and returns at the first bad entry, so a caller gets either a complete
// filter or an error and never a half-read one. A bound has to be text: {"min_debt": 5} fails
// where {"min_debt": "5"} goes on to the next key.
Result<CustomerListDrawerData> CustomerListDrawerData::fromJson(const Json &json)
{
    if (!json.is_object())
        return makeError(QStringLiteral("the filter is not an object"));
    CustomerListDrawerData d;
    for (const Bound &b : storedBounds()) {
        const auto it = json.find(b.key);
        if (it == json.end() || !it->is_string())
            return makeError(QStringLiteral("%1 is not a text").arg(QLatin1String(b.key)));
        d.*b.field = QString::fromStdString(it->get<std::string>());
    }
    // A missing or null status is no error and leaves the default 2, all customers.
    if (const auto it = json.find("status"); it != json.end() && !it->is_null()) {
        if (!it->is_number_integer())
            return makeError(QStringLiteral("status is not an integer"));
        d.status = it->get<qint64>();
    }
    auto labels = readIds(json, "label_list");
    if (!labels)
        return labels.error();
    d.labelList = *labels;
    auto levels = readIds(json, "level_list");
    if (!levels)
        return levels.error();
    d.levelList = *levels;
    const std::array<std::pair<const char *, std::optional<QDateTime> CustomerListDrawerData::*>, 4> dates{{
        {"beg_date", &CustomerListDrawerData::begDate},
        {"end_date", &CustomerListDrawerData::endDate},
        {"beg_birthday", &CustomerListDrawerData::begBirthday},
        {"end_birthday", &CustomerListDrawerData::endBirthday},
    }};
    for (const auto &[key, field] : dates) {
        auto date = readDate(json, key);
        if (!date)
            return date.error();
        d.*field = *date;
    }
    return d;
}

// Both grid values have to be present to count; a direction without a column falls back to the
// model's sort. An index outside the list passes an empty key to addSort instead of reading past
// the end.
void putListSort(Json &query, const std::optional<bool> &gridSortAsc, const std::optional<QString> &gridSortField,
                 bool sortAsc, const QList<TpSortOption> &sortList, int sortIndex)
{
    if (!gridSortAsc || !gridSortField) {
        const QString key = sortIndex >= 0 && sortIndex < sortList.size() ? sortList[sortIndex].key : QString();
        addSort(query, sortAsc, key);
    } else {
        addSort(query, gridSortAsc, gridSortField);
    }
}

// Sets the defaults first, so every early return and every skipped entry leaves a usable sort.
// Index and direction are judged separately: with 8 options, a stored index of 8 leaves 0 while a
// valid "sort_asc" beside it is still taken.
void readListSort(const QString &key, qsizetype optionCount, int &sortIndex, bool &sortAsc)
{
    sortIndex = 0;
    sortAsc = false;
    const std::optional<Json> o = Prefs::getInstance().getObject(key);
    if (!o)
        return;
    if (const auto it = o->find("sort_index"); it != o->end() && it->is_number_integer()) {
        // An index the option list does not have would pick no sort key at all.
        const qint64 i = it->get<qint64>();
        // The range is checked on the 64-bit value, before the cast to int could cut a huge number
        // down to a valid-looking one.
        if (i >= 0 && i < optionCount)
            sortIndex = int(i);
    }
    if (const auto it = o->find("sort_asc"); it != o->end() && it->is_boolean())
        sortAsc = it->get<bool>();
}

// The option list is built in the initializer, before the body runs, since its size is the limit
// for the remembered index.
CustListModel::CustListModel(QObject *parent) : QObject(parent), sortList(customerSorts())
{
    readListSort(QStringLiteral("custListQuery"), sortList.size(), sortIndex, sortAsc);
}

// The text and the arguments are taken by value, so they live in the coroutine's frame while the
// request is awaited.
QCoro::Task<std::optional<QList<CustomerData>>> CustListModel::loadCustomerList(qint64 page, qint64 pageSize,
                                                                                QString searchStr, CustListArgs args)
{
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    putListSort(q, args.gridSortAsc, args.gridSortField, sortAsc, sortList, sortIndex);
    // A label id of 0 means no label, just like an absent one.
    if (args.labelId && *args.labelId != 0)
        q["label_id"] = *args.labelId;
    if (!searchStr.isEmpty())
        q["q"] = searchStr.toStdString();
    // Empty bounds are left out of the query; the others are sent as the text they hold, without a
    // check that they are numbers.
    for (const Bound &b : queryBounds()) {
        const QString &text = drawerData.*b.field;
        if (!text.isEmpty())
            q[b.key] = text.toStdString();
    }
    // Status 2 stands for all and is expressed by sending no status; 0 and 1 are sent.
    if (drawerData.status < 2)
        q["status"] = drawerData.status;
    if (!drawerData.levelList.isEmpty())
        q["level_list"] = joinIds(drawerData.levelList).toStdString();
    if (!drawerData.labelList.isEmpty())
        q["label_list"] = joinIds(drawerData.labelList).toStdString();
    if (drawerData.begDate)
        q["min_date"] = timeToDate(drawerData.begDate).toStdString();
    if (drawerData.endDate)
        q["max_date"] = timeToDate(drawerData.endDate).toStdString();
    if (drawerData.begBirthday)
        q["min_birthday"] = birthdayToStr(drawerData.begBirthday).toStdString();
    if (drawerData.endBirthday)
        q["max_birthday"] = birthdayToStr(drawerData.endBirthday).toStdString();
    // Has to come after the filter's status, which it overwrites under the same key. With a filter
    // of 1 and an argument of 0 the query carries 0.
    if (args.status)
        q["status"] = *args.status;
    // Copied before q is moved into the request. The copy is kept even when the request then
    // fails.
    query = q;

    const auto answer =
        co_await apiRequest<CustomerEntity>(Method::GET, QStringLiteral("base/customer/list"), std::move(q));
    if (!answer.ok)
        co_return std::nullopt;
    co_return dataList(answer);
}
