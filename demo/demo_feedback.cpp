// The users' comments on the software: each one is kept as sent, with who sent it and when.
#include "demo/demo_accounts.h"
#include "demo/demo_json.h"

#include <QDateTime>

namespace DemoAccounts {

namespace {

constexpr const char *kKind = "feedback";

DemoAnswer keepFeedback(DemoCall &call)
{
    using namespace DemoJson;
    const Json &b = call.body();
    const std::optional<QString> content = textOf(b, "content");
    if (!content)
        badMember("content");
    Json kept{
        {"content", content->toStdString()},
        {"image", textOf(b, "image").value_or(QString()).toStdString()},
        {"link_info", textOf(b, "link_info").value_or(QString()).toStdString()},
        {"user_id", call.who().userId},
        {"firm_id", call.who().firmId},
        {"create_time", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString()}};
    call.db.putRecord(QString::fromLatin1(kKind), std::move(kept));
    return ok();
}

} // namespace

void installFeedbackPaths(DemoService &service)
{
    service.route(QStringLiteral("POST"), QStringLiteral("other/config/feedback"), DemoAccess::SignedIn, keepFeedback);
}

} // namespace DemoAccounts
