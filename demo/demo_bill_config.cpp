// The settings of one bill type as its editor saves them: the names, the number prefix and serial
// and the feature switches, kept on the bill type's configuration, which the configuration read
// answers from then on.
#include "demo/demo_accounts.h"
#include "demo/demo_json.h"

namespace DemoAccounts {

namespace {

constexpr const char *kKind = "bill_config";

DemoAnswer saveBillConfig(DemoCall &call)
{
    using namespace DemoJson;
    const Json &b = call.body();
    const std::optional<qint64> type = integerOf(b, "type_id");
    if (!type)
        badMember("type_id");
    std::optional<Json> kept = call.db.record(QString::fromLatin1(kKind), *type);
    if (!kept)
        refuse(-1, QStringLiteral("单据类型不存在"));
    const QString prefix = textOf(b, "prefix").value_or(QString());
    if (prefix.size() > 10)
        refuse(-1, QStringLiteral("编号前缀不能超过10个字符长度"));
    const QString name = textOf(b, "type_name").value_or(QString());
    if (name.size() > 50)
        refuse(-1, QStringLiteral("单据类型名称不能超过50个字符长度"));
    const QString status = textOf(b, "status_name").value_or(QString());
    const bool threeSteps = *type >= 3 && *type <= 6;
    qsizetype names = 0;
    for (const QString &piece : status.split(QLatin1Char(',')))
        if (!piece.trimmed().isEmpty())
            ++names;
    if (names != (threeSteps ? 3 : 2))
        badMember("status_name");
    const std::optional<qint64> serial = integerOf(b, "max_number");
    if (serial && *serial < 0)
        badMember("max_number");

    Json &c = *kept;
    c["max_number"] = serial.value_or(0);
    c["prefix"] = prefix.toStdString();
    c["type_name"] = name.toStdString();
    c["short_name"] = textOf(b, "short_name").value_or(QString()).toStdString();
    c["status_name"] = status.toStdString();
    for (const char *flag : {"show_debt", "show_discount", "show_expenses", "show_pay", "show_send", "show_attach",
                             "show_other", "multi_stock", "show_rate_spec"}) {
        const Json *v = memberOf(b, flag);
        if (!v)
            continue; // a switch not sent keeps its value
        if (!v->is_boolean())
            badMember(flag);
        c[flag] = v->get<bool>();
    }
    call.db.putRecord(QString::fromLatin1(kKind), std::move(c), "type_name", "prefix");
    return ok();
}

} // namespace

void installBillConfigPaths(DemoService &service)
{
    service.route(QStringLiteral("POST"), QStringLiteral("other/config/bill"), DemoAccess::SignedIn, saveBillConfig);
}

} // namespace DemoAccounts
