/*
 * Takes in the applications that visitors leave with the shop and turns them into customers. An
 * answer or a binding first finds the application by its "open_id", then settles which customer
 * belongs to it, and last writes the state and the customer link back through one shared step.
 * Registering a new customer has to come before that write, because the application copies the
 * customer's id and name. The list and the phone search only read, and the seeding puts sample
 * applications in several states into the same records.
 */
#include "demo/demo_parties.h"
#include "demo/demo_parties_kit.h"

#include "entity/base/customer_apply_entity.h"

#include <algorithm>

namespace DemoParties {

namespace {

// The applications of the shop's visitors, one kept record each ("shop_apply"), found by the
// visitor's "open_id".
const QString kApply = QStringLiteral("shop_apply");
// The states kept in an application's "reply". applyList checks its range from kNew to kRefused,
// so the values must stay consecutive.
constexpr qint64 kNew = 1;
constexpr qint64 kAdmitted = 2;
constexpr qint64 kRefused = 3;

// Scans the records and takes the first match, so an "open_id" held twice would hide the later
// application.
std::optional<Json> applyOf(DemoDb &db, const QString &openId)
{
    for (const Json &a : db.records(kApply))
        if (textOf(a, "open_id") == openId)
            return a;
    return std::nullopt;
}

// Hands back a copy: changes reach the store only when answered puts the record. The code after
// each refuse reads the optional, so it relies on refuse not returning.
Json applyOrRefuse(DemoDb &db, const Json &body)
{
    const std::optional<QString> openId = memberText(body, "open_id");
    if (!openId || openId->isEmpty())
        refuse(-1, QStringLiteral("参数错误：open_id"));
    const std::optional<Json> apply = applyOf(db, *openId);
    if (!apply)
        refuse(-1, QStringLiteral("申请不存在：%1").arg(*openId));
    return *apply;
}

// The customer whose phone is tel, if any.
std::optional<Json> customerWithTel(DemoDb &db, const QString &tel)
{
    // Without this test an empty phone would equal that of the first customer who has none.
    if (tel.trimmed().isEmpty())
        return std::nullopt;
    for (const Json &tp : partnersOf(db, kCustomerSide))
        if (textOf(tp, "tel") == tel)
            return tp;
    return std::nullopt;
}

// A new customer for an admitted visitor, named after the nickname (a name already taken gets the
// phone, or else the application's id, after it).
qint64 registerCustomer(DemoDb &db, const Json &apply, qint64 levelId)
{
    const QString nick = textOf(apply, "nick_name").trimmed();
    const QString tel = textOf(apply, "tel");
    // A nickname of blanks only counts as none, since it was trimmed above.
    QString name = nick.isEmpty() ? QStringLiteral("访客") : nick;
    const QList<Json> customers = partnersOf(db, kCustomerSide);
    const auto taken = [&](const QString &n) {
        return std::any_of(customers.cbegin(), customers.cend(), [&](const Json &tp) { return textOf(tp, "name") == n; });
    };
    // With 小林 taken and the phone 13700000001, the name becomes 小林0001; with no phone and
    // application 3 it would be 小林3.
    if (taken(name))
        name += tel.isEmpty() ? QString::number(idOf(apply)) : tel.right(4);
    // When the lengthened name is taken too, the suffix is dropped and numbers follow the bare
    // nickname: 小林2, then 小林3, until one is free.
    for (int n = 2; taken(name); ++n)
        name = (nick.isEmpty() ? QStringLiteral("访客") : nick) + QString::number(n);
    // An unknown level falls back to the default one instead of refusing the admission.
    if (!db.record(QStringLiteral("price_level"), levelId))
        levelId = kDefaultLevelId;
    // No id is set here; applyReply finds the new customer by the one putRecord returns. The 30
    // settlement days matter to the overdue reports, which pass over a customer with 0 unless the
    // query gives a period.
    Json tp{{"type", kCustomerSide},
            {"name", name.toStdString()},
            {"tel", tel.toStdString()},
            {"email", ""},
            {"comment", ""},
            {"create_time", nowText().toStdString()},
            {"debt", 0.0},
            {"ini_debt", 0.0},
            {"discount", 1.0},
            {"status", 1},
            {"sys", false},
            {"source", 1},
            {"level_id", levelId},
            {"settle_days", 30},
            {"label_ids", Json::array()}};
    return db.putRecord(kPartnerKind, std::move(tp), "name", "tel", "type");
}

// Writes the decision into the application. Without a customer, "tp_id" and "tp_name" stay as they
// were, so a refused visitor remains unlinked.
void answered(DemoDb &db, Json apply, qint64 state, std::optional<Json> customer)
{
    apply["reply"] = state;
    apply["reply_time"] = nowText().toStdString();
    if (customer) {
        apply["tp_id"] = idOf(*customer);
        apply["tp_name"] = (*customer)["name"];
    }
    db.putRecord(kApply, std::move(apply), "nick_name", "open_id");
}

// Lists the applications in one state, the new ones when "reply" is not sent. The rows are
// reversed before paging, so the first page starts with the latest.
DemoAnswer applyList(DemoCall &call)
{
    const qint64 reply = call.integer("reply", kNew);
    if (reply < kNew || reply > kRefused)
        refuse(-1, QStringLiteral("参数错误：reply"));
    QList<Json> rows;
    for (const Json &a : call.db.records(kApply))
        if (idOf(a, "reply") == reply)
            rows << shaped<CustomerApplyData>(a);
    // The latest application first.
    std::reverse(rows.begin(), rows.end());
    return pageOf(rows, call);
}

// Admits (2) or refuses (3) an application; admitting registers the visitor as a customer of the
// level sent. An application already registered or bound stays with its customer.
DemoAnswer applyReply(DemoCall &call)
{
    const Json &body = call.body();
    Json apply = applyOrRefuse(call.db, body);
    const qint64 state = memberId(body, "reply");
    if (state != kAdmitted && state != kRefused)
        badMember("reply");
    // Only a missing level gets the default here; registerCustomer deals with one that does not
    // exist.
    const qint64 levelId = present(body, "level_id") ? memberId(body, "level_id") : kDefaultLevelId;
    // A nonzero "tp_id" marks a linked application; a second admission would otherwise register a
    // second customer. One refused earlier still has 0 and can be admitted later.
    if (idOf(apply, "tp_id") != 0)
        refuse(-1, QStringLiteral("该访客已注册为客户"));
    if (state == kRefused) {
        answered(call.db, std::move(apply), kRefused, std::nullopt);
        return ok();
    }
    // Register first, then read the customer back, because answered needs its stored id and name.
    const qint64 id = registerCustomer(call.db, apply, levelId);
    answered(call.db, std::move(apply), kAdmitted, partner(call.db, id));
    return ok();
}

// Links an application to an existing customer and marks it admitted, whatever its state was.
// Unlike applyReply it does not look at "tp_id", so binding again replaces the earlier link.
DemoAnswer applyBind(DemoCall &call)
{
    const Json &body = call.body();
    Json apply = applyOrRefuse(call.db, body);
    const qint64 tpId = memberId(body, "tp_id");
    // An id of 0 or less is not looked up, and a partner of another side is refused like a missing
    // one.
    const std::optional<Json> customer = tpId > 0 ? partner(call.db, tpId) : std::nullopt;
    if (!customer || sideOf(*customer) != kCustomerSide)
        refuse(-1, QStringLiteral("客户不存在：%1").arg(tpId));
    answered(call.db, std::move(apply), kAdmitted, customer);
    return ok();
}

// The customer that already has the phone: {"id", "name"}, or an empty object.
DemoAnswer applySearch(DemoCall &call)
{
    const std::optional<Json> found = customerWithTel(call.db, call.text("tel"));
    if (!found)
        return ok(Json::object());
    return ok(Json{{"id", idOf(*found)}, {"name", (*found)["name"]}});
}

// One sample application; a tpId of 0 means that no customer is linked.
struct SeedApply
{
    const char *nick;
    std::optional<const char *> tel; // none: the visitor left no phone at all
    const char *message;
    qint64 reply;
    qint64 tpId;
};

} // namespace

// The row number n builds the id, the times and the visitor's ids: row 3 gets id 3 and
// "wx-open-3". The day is written as "0" plus n, so the list can hold at most nine rows.
void seedApplies(DemoDb &db)
{
    const QList<SeedApply> applies = {
        {"小林", "13700000001", "想看看批发价", kNew, 0},
        {"", "13912345601", "", kNew, 0},  // the phone of the customer 张伟
        {"阿花", "", "你好", kNew, 0},     // the phone left empty
        {"路人", std::nullopt, "", kNew, 0}, // no phone at all
        {"老周", "13700000005", "开个户", kRefused, 0},
        {"陈静", "13912345605", "", kAdmitted, 14},
    };
    qint64 n = 0;
    for (const SeedApply &s : applies) {
        ++n;
        Json a{{"id", n},
               {"avatar_url", ""},
               {"city", "杭州"},
               {"country", "中国"},
               {"create_time", QStringLiteral("2026-01-0%1 10:00:00").arg(n).toStdString()},
               {"firm_id", kFirmId},
               {"message", s.message},
               {"nick_name", s.nick},
               {"open_id", QStringLiteral("wx-open-%1").arg(n).toStdString()},
               {"owner_id", kAdminOwnerId},
               {"province", "浙江"},
               {"reply", s.reply},
               {"reply_time", QStringLiteral("2026-01-0%1 12:00:00").arg(n).toStdString()},
               {"tp_id", s.tpId},
               {"union_id", QStringLiteral("wx-union-%1").arg(n).toStdString()}};
        // Without a phone the member is left out altogether, which differs from the row that
        // stores an empty one.
        if (s.tel)
            a["tel"] = *s.tel;
        // The name is copied from the partner, so the partners must be in the store before this
        // runs; otherwise "tp_name" is left out.
        if (s.tpId) {
            if (const std::optional<Json> tp = partner(db, s.tpId))
                a["tp_name"] = (*tp)["name"];
        }
        db.putRecord(kApply, std::move(a), "nick_name", "open_id");
    }
}

void installApplyPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("mina/apply/list"), in, applyList);
    service.route(QStringLiteral("PUT"), QStringLiteral("mina/apply/reply"), in, applyReply);
    service.route(QStringLiteral("PUT"), QStringLiteral("mina/apply/bind"), in, applyBind);
    service.route(QStringLiteral("GET"), QStringLiteral("mina/apply/search"), in, applySearch);
}

} // namespace DemoParties
