// The design of the shop's category page, one kept record per firm (kind kSelectionKind, the firm's
// id as the record's id): "firm_id", "style" and the groups under "ls", as the page reads them.
// A firm that never saved one answers "data" null. The save sends the groups under "list".
#include "demo/demo_json.h"
#include "demo/demo_mall.h"

namespace DemoMall {

namespace {

using namespace DemoJson;

const QString kSelectionKind = QStringLiteral("mall_selection");

// The groups of a save, each checked: an id, a kind 0 (goods class), 1 (attribute) or 2 (system
// class) and a name that may be empty.
Json groupsOf(const Json &body)
{
    const Json *list = memberOf(body, "list");
    if (!list || !list->is_array())
        badMember("list");
    Json out = Json::array();
    for (const Json &group : objectsOf(body, "list")) {
        const std::optional<qint64> id = integerOf(group, "list_id");
        const std::optional<qint64> type = integerOf(group, "list_type");
        if (!id)
            badMember("list_id");
        if (!type || *type < 0 || *type > 2)
            badMember("list_type");
        out.push_back(Json{{"list_id", *id},
                           {"list_name", textOf(group, "list_name").value_or(QString()).toStdString()},
                           {"list_type", *type}});
    }
    return out;
}

} // namespace

void installSelectionPaths(DemoService &service)
{
    const QString path = QStringLiteral("mall/selection/info");
    service.route(QStringLiteral("GET"), path, DemoAccess::SignedIn, [](DemoCall &call) {
        std::optional<Json> kept = call.db.record(kSelectionKind, call.who().firmId);
        if (!kept)
            return ok(nullptr);
        kept->erase("id");
        return ok(std::move(*kept));
    });
    service.route(QStringLiteral("POST"), path, DemoAccess::SignedIn, [](DemoCall &call) {
        const Json &body = call.body();
        const std::optional<qint64> style = integerOf(body, "style");
        if (!style || *style < 0 || *style > 2)
            badMember("style");
        Json kept = Json::object();
        kept["id"] = call.who().firmId;
        kept["firm_id"] = call.who().firmId;
        kept["ls"] = groupsOf(body);
        kept["style"] = *style;
        kept["user_id"] = call.who().userId;
        call.db.putRecord(kSelectionKind, std::move(kept), nullptr, nullptr);
        return ok();
    });
}

} // namespace DemoMall
