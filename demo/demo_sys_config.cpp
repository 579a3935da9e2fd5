// The two lists the system configuration page chooses from: the currency symbols and the time
// zones. Both are fixed tables of the service, searched by "q" in any of their texts and paged by
// "page" and "page_size" (the time zones come as one page of up to 1000).
#include "demo/demo_accounts.h"
#include "demo/demo_json.h"

namespace DemoAccounts {

namespace {

// Id 0 stands for a symbol the user types.
Json currencies()
{
    const struct
    {
        qint64 id;
        const char *code;
        const char *name;
    } rows[] = {{0, "", "custom"},  {1, "¥", "人民币"},   {2, "$", "美元"},   {3, "€", "欧元"},
                {4, "£", "英镑"},   {5, "HK$", "港币"},   {6, "NT$", "新台币"}, {7, "₩", "韩元"},
                {8, "₹", "卢比"},   {9, "฿", "泰铢"},     {10, "RM", "马来西亚林吉特"}, {11, "₫", "越南盾"}};
    Json out = Json::array();
    for (const auto &r : rows)
        out.push_back(Json{{"id", r.id}, {"code", r.code}, {"name", r.name}, {"status", 1}});
    return out;
}

Json timeZones()
{
    const struct
    {
        qint64 id;
        const char *name;
        const char *code;
        double utc;
    } rows[] = {{1, "北京", "Asia/Shanghai", 8.0},        {2, "香港", "Asia/Hong_Kong", 8.0},
                {3, "东京", "Asia/Tokyo", 9.0},           {4, "曼谷", "Asia/Bangkok", 7.0},
                {5, "新德里", "Asia/Kolkata", 5.5},       {6, "迪拜", "Asia/Dubai", 4.0},
                {7, "伦敦", "Europe/London", 0.0},        {8, "巴黎", "Europe/Paris", 1.0},
                {9, "圣保罗", "America/Sao_Paulo", -3.0}, {10, "纽约", "America/New_York", -5.0},
                {11, "洛杉矶", "America/Los_Angeles", -8.0}, {12, "悉尼", "Australia/Sydney", 10.0}};
    Json out = Json::array();
    for (const auto &r : rows)
        out.push_back(Json{{"id", r.id}, {"name", r.name}, {"code", r.code}, {"utc", r.utc}, {"status", 1}});
    return out;
}

// The rows holding the search text in one of the keys, then one page of them.
DemoAnswer searchedPage(DemoCall &call, const Json &table, std::initializer_list<const char *> keys, int maxSize)
{
    const QString q = call.text("q").trimmed();
    QList<Json> rows;
    for (const Json &row : table) {
        bool hit = q.isEmpty();
        for (const char *key : keys)
            hit = hit || DemoJson::textOf(row, key).value_or(QString()).contains(q, Qt::CaseInsensitive);
        if (hit)
            rows << row;
    }
    const qint64 page = call.integer("page", 1);
    const qint64 size = call.integer("page_size", maxSize);
    if (page < 1)
        DemoJson::badMember("page");
    if (size < 1 || size > maxSize)
        DemoJson::badMember("page_size");
    Json out = Json::array();
    for (const Json &row : pageRows(rows, int(page), int(size)))
        out.push_back(row);
    return ok(std::move(out));
}

} // namespace

void installSysConfigPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("sys/firm/currency/list"), in,
                  [](DemoCall &call) { return searchedPage(call, currencies(), {"code", "name"}, 100); });
    service.route(QStringLiteral("GET"), QStringLiteral("sys/firm/time_zone"), in,
                  [](DemoCall &call) { return searchedPage(call, timeZones(), {"name", "code"}, 1000); });
}

} // namespace DemoAccounts
