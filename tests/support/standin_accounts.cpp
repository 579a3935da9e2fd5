#include "support/standin_accounts.h"

#include "support/standin_cipher.h"

#include <utility>

namespace {

using Reply = StandinServer::Reply;
using Request = StandinServer::Request;

// With null data the "data" member is left out altogether, so answer() is a bare success.
// loginApp, loginDemo and registerFirm pass 1 as retCode; the other handlers keep 0.
Reply answer(Json data = nullptr, qint64 retCode = 0)
{
    Json out{{"retCode", retCode}, {"msg", "ok"}};
    if (!data.is_null())
        out["data"] = std::move(data);
    return Reply::json(out);
}

Reply refusal(qint64 retCode, const char *msg)
{
    return Reply::json(Json{{"retCode", retCode}, {"msg", msg}});
}

// A missing item reads as an empty string, so callers cannot tell it from one sent empty.
QString queryText(const Request &r, const char *key)
{
    return r.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

// A body that is no object, a missing key and a value that is no string all give nullopt, so
// callers need no checks of their own before asking.
std::optional<QString> bodyText(const Json &body, const char *key)
{
    if (!body.is_object() || !body.contains(key) || !body[key].is_string())
        return std::nullopt;
    return QString::fromStdString(body[key].get<std::string>());
}

// The newline keeps pairs apart that would otherwise join to the same text, such as "ab" with "c"
// and "a" with "bc".
QString sentKey(const QString &account, const QString &purpose)
{
    return account + u'\n' + purpose;
}

// Both the trade list route and loginDemo use this, so an id added here is at once accepted for a
// demo login. The ids have gaps: 3, for one, is refused.
const Json kTrades = Json::array({Json{{"id", 1}, {"name", "服装鞋帽"}}, Json{{"id", 2}, {"name", "食品饮料"}},
                                  Json{{"id", 5}, {"name", "五金建材"}}, Json{{"id", 8}, {"name", "其他行业"}}});

// A firm configuration with every value the client requires, in the service's defaults.
Json firmConfig(qint64 firmId)
{
    return Json{{"batch_goods_flow", 0},    {"birthday_ahead", 7},         {"color_type_name", "颜色"},
                {"decimal_discount", 2},    {"decimal_end_zero", true},    {"decimal_price", 2},
                {"decimal_qty", 2},         {"decimal_total", 2},          {"default_class_id", 1},
                {"default_owner_id", 1},    {"default_price_level_id", 1}, {"default_spl_id", 1},
                {"default_cust_id", 1},     {"default_unit_id", 1},        {"default_whse_id", 1},
                {"firm_id", firmId},        {"open_send_flow", false},     {"permit_minus_stock", 1},
                {"size_type_name", "尺码"}, {"spec_type_name", "规格"},    {"open_batch", false},
                {"open_sn", false},         {"zero_price_tips", 0},        {"utc", 8}};
}

// Demo accounts are built with an empty code and get a fixed name instead.
std::string userNameOf(const StandinAccounts::Account &a)
{
    return a.code.isEmpty() ? std::string("体验用户") : a.code.toStdString();
}

} // namespace

StandinAccounts::StandinAccounts(QByteArray aesKey, QByteArray aesIv) : m_key(std::move(aesKey)), m_iv(std::move(aesIv))
{
    // The second account has an empty password, which means none was set: searchCode reports
    // set_password as false, and it can log in with a sent code only.
    m_accounts = {{QLatin1String(knownAccount), QLatin1String(knownPassword), 1, 1, QStringLiteral("演示商户"), 1},
                  {QLatin1String(noPasswordAccount), QString(), 2, 1, QStringLiteral("演示商户"), 1}};
}

// Routes that depend on accounts, codes or tokens go to member functions; the onJson ones answer
// the same text whatever was sent.
void StandinAccounts::install(StandinServer &server)
{
    server.onJson("GET", "sys/login/trade", Json{{"retCode", 0}, {"msg", "ok"}, {"data", kTrades}});
    server.on("GET", "sys/login/search_code", [this](const Request &r) { return searchCode(r); });
    server.on("GET", "sys/login/sms_code", [this](const Request &r) { return sendCode(r, "tel"); });
    server.on("GET", "sys/login/email_code", [this](const Request &r) { return sendCode(r, "email"); });
    server.onJson("GET", "sys/login/verify_email", Json{{"retCode", 0}, {"msg", "ok"}, {"data", {{"valid", true}}}});
    server.on("GET", "sys/login/verify_sms_code", [this](const Request &r) { return verifyCode(r); });
    server.on("POST", "sys/login/app", [this](const Request &r) { return loginApp(r); });
    server.on("POST", "sys/login/demo", [this](const Request &r) { return loginDemo(r); });
    server.on("POST", "sys/register/firm", [this](const Request &r) { return registerFirm(r); });
    server.onJson("GET", "sys/register/available_zone", Json{{"retCode", 0}, {"msg", "ok"}, {"data", "globle_zone/"}});
    server.on("POST", "sys/login/reset_password", [this](const Request &r) { return resetPassword(r); });

    // What a fresh login reads before the main window opens; the rest of the firm is empty.
    server.on("GET", "sys/firm/info", [this](const Request &r) { return firmInfo(r); });
    server.on("GET", "other/config/system", [this](const Request &r) { return firmSystemConfig(r); });
    for (const char *list : {"other/help/list", "sys/module/list", "base/warehouse/list", "base/price/level",
                             "base/attr/type", "other/config/bill", "other/config/base_field", "home/block/list"})
        server.onJson("GET", QLatin1String(list), Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json::array()}});
    // These answer without a "data" member, unlike the lists above, which send an empty array.
    for (const char *object :
         {"other/config/default_goods_info", "other/config/default_bill_info", "other/config/mall"})
        server.onJson("GET", QLatin1String(object), Json{{"retCode", 0}, {"msg", "ok"}});
    // The main window's first requests: the home tab's totals and warnings, and the update check.
    server.onJson("GET", "home/block/desktop_total", Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json::object()}});
    server.onJson("GET", "home/block/desktop_warn", Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json::object()}});
    server.onJson("GET", "sys/login/version",
                  Json{{"retCode", 0}, {"msg", "ok"}, {"data", {{"ver", ""}, {"upgrade_type", 0}}}});
}

std::optional<QString> StandinAccounts::lastCode(const QString &account, const QString &purpose) const
{
    const QStringList sent = m_sent.value(sentKey(account, purpose));
    if (sent.isEmpty())
        return std::nullopt;
    return sent.last();
}

// The pointer leads into m_accounts, so an append by registerFirm can invalidate it; use it before
// the list grows. Null means the code is unknown.
const StandinAccounts::Account *StandinAccounts::account(const QString &code) const
{
    for (const Account &a : m_accounts) {
        if (a.code == code)
            return &a;
    }
    return nullptr;
}

// Shares the const search and gives back a writable pointer, which is how resetPassword changes
// the stored account in place.
StandinAccounts::Account *StandinAccounts::find(const QString &code)
{
    return const_cast<Account *>(std::as_const(*this).account(code));
}

std::optional<QString> StandinAccounts::decipher(const Json &value) const
{
    return decipherSent(value, m_key, m_iv);
}

// The prefix "Bearer " is seven bytes long, hence mid(7), and its case must match. The result is
// the account as it was copied at login, so later changes in m_accounts do not show in it.
std::optional<StandinAccounts::Account> StandinAccounts::sessionOf(const Request &r) const
{
    const QByteArray bearer = r.header("Authorization");
    if (!bearer.startsWith("Bearer "))
        return std::nullopt;
    const auto it = m_sessions.constFind(QString::fromUtf8(bearer.mid(7)));
    if (it == m_sessions.constEnd())
        return std::nullopt;
    return *it;
}

// Building the record also opens a session. The counter rises first, so each call gets a new token
// pair with a shared number, and earlier tokens stay valid: a second login does not end the first.
// Only the access token is entered in m_sessions.
Json StandinAccounts::firmRecord(const Account &a)
{
    ++m_tokens;
    const std::string access = "standin-access-" + std::to_string(m_tokens);
    m_sessions.insert(QString::fromStdString(access), a);
    Json firm{{"firm_id", a.firmId},
              {"firm_name", a.firmName.toStdString()},
              {"shop_id", 1},
              {"shop_name", "总店"},
              {"trade_id", a.tradeId},
              {"user_id", a.userId},
              {"user_name", userNameOf(a)},
              {"admin", true},
              {"login", true},
              {"modify_bill", true},
              {"modify_sale_price", true},
              {"view_cost_price", true},
              {"view_other_bill", true},
              {"set_password", !a.password.isEmpty()},
              {"delete_bill", true},
              {"receipt_bill", true},
              {"place_bill", true},
              {"modify_template", true},
              {"modify_goods", true},
              {"modify_tp", true},
              {"agent_id", 0},
              {"token", {{"token", access}, {"refresh_token", "standin-refresh-" + std::to_string(m_tokens)}}}};
    if (!a.code.isEmpty())
        firm["code"] = a.code.toStdString();
    return firm;
}

// An unknown code is a success without data, not a refusal, so the client has to look for the
// missing member.
StandinServer::Reply StandinAccounts::searchCode(const Request &r) const
{
    const Account *a = account(queryText(r, "code"));
    if (!a)
        return answer();
    return answer(
        Json{{"id", a->userId}, {"firm_id", a->firmId}, {"set_password", !a->password.isEmpty()}, {"sys", false}});
}

// accountKey is the query item that holds the account, "tel" or "email". Both routes fill the same
// store, so verifyCode needs no notion of how a code was sent.
StandinServer::Reply StandinAccounts::sendCode(const Request &r, const char *accountKey)
{
    const QString account = queryText(r, accountKey);
    const QString purpose = queryText(r, "type");
    if (account.isEmpty() || purpose.isEmpty())
        return refusal(-1, "参数错误");
    // Appended instead of replaced, because verifyCode tells an outdated code from one that was
    // never sent.
    m_sent[sentKey(account, purpose)].append(m_codeToSend);
    return answer();
}

StandinServer::Reply StandinAccounts::verifyCode(const Request &r) const
{
    const QStringList sent = m_sent.value(sentKey(queryText(r, "user_code"), queryText(r, "sms_type")));
    const QString code = queryText(r, "sms_code");
    // The newest code is tried first, since contains would match it too. After sending 1111 and
    // then 2222, 2222 passes, 1111 is refused with -1 and 3333 with -2. Nothing is removed, so a
    // code can be verified again.
    if (!sent.isEmpty() && sent.last() == code)
        return answer();
    if (sent.contains(code))
        return refusal(-1, "验证码已过期");
    return refusal(-2, "验证码错误");
}

StandinServer::Reply StandinAccounts::loginApp(const Request &r)
{
    const Json body = r.bodyJson();
    // value() throws on a body that is not an object, so the type is tested first; a missing key
    // becomes a null value for decipher.
    const std::optional<QString> code = decipher(body.is_object() ? body.value("code", Json()) : Json());
    if (!code)
        return refusal(-1, "账号无法识别");
    Account *a = find(*code);
    if (!a)
        return refusal(-3, "账号不存在");
    // The mere presence of "password" picks the way in: once it is sent, sms_code is not looked
    // at, even if the password cannot be deciphered.
    if (body.contains("password")) {
        const std::optional<QString> password = decipher(body["password"]);
        // The test for an empty stored password keeps an account without one from being entered
        // with an empty password, which would otherwise compare equal.
        if (!password || a->password.isEmpty() || *password != a->password)
            return refusal(-4, "账号或密码错误");
    } else {
        const std::optional<QString> smsCode = bodyText(body, "sms_code");
        // Only the newest code sent for the purpose "login" counts. If none was sent, lastCode
        // gives nullopt, which is unequal to any string, so the login is refused.
        if (!smsCode || lastCode(a->code, QStringLiteral("login")) != *smsCode)
            return refusal(-2, "验证码错误");
    }
    return answer(firmRecord(*a), 1);
}

StandinServer::Reply StandinAccounts::loginDemo(const Request &r)
{
    const Json body = r.bodyJson();
    // A missing or non-integer id becomes 0, which is not in kTrades, so it ends in the same
    // refusal as an unknown trade.
    const qint64 tradeId = body.is_object() && body.contains("trade_id") && body["trade_id"].is_number_integer()
                               ? body["trade_id"].get<qint64>()
                               : 0;
    bool known = false;
    for (const Json &t : kTrades)
        known = known || t["id"].get<qint64>() == tradeId;
    if (!known)
        return refusal(-1, "行业不存在");
    // The demo account is not added to m_accounts and lives on only in its session. Trade 5 gives
    // the number 1005, so each trade has its own.
    Account demo{QString(), QString(), 0, 1000 + tradeId, QStringLiteral("体验商户"), tradeId};
    return answer(firmRecord(demo), 1);
}

StandinServer::Reply StandinAccounts::registerFirm(const Request &r)
{
    const Json body = r.bodyJson();
    if (!body.is_object())
        return refusal(-1, "参数错误");
    const std::optional<QString> code = decipher(body.value("code", Json()));
    const std::optional<QString> password = decipher(body.value("password", Json()));
    const std::optional<QString> name = bodyText(body, "name");
    if (!code || !password || !name || name->isEmpty() || !body.contains("trade_id") ||
        !body["trade_id"].is_number_integer())
        return refusal(-1, "参数错误");
    // Tested before an id is taken, so a refused duplicate does not use one up.
    if (account(*code))
        return refusal(-5, "账号已注册");
    // One number serves as both user id and firm id, since each registration creates a new firm
    // with its first user.
    const qint64 id = m_nextId++;
    m_accounts.append({*code, *password, id, id, *name, body["trade_id"].get<qint64>()});
    return answer(firmRecord(m_accounts.last()), 1);
}

StandinServer::Reply StandinAccounts::resetPassword(const Request &r)
{
    const Json body = r.bodyJson();
    // "info" is a single enciphered text whose plain form is a JSON object with code and password.
    // Parsing without exceptions turns bad text into a discarded value, which bodyText answers
    // with nullopt.
    const std::optional<QString> info = decipher(body.is_object() ? body.value("info", Json()) : Json());
    const Json pair = info ? Json::parse(info->toStdString(), nullptr, false) : Json();
    const std::optional<QString> code = bodyText(pair, "code");
    const std::optional<QString> password = bodyText(pair, "password");
    // An empty password is refused because an empty stored one stands for none set.
    if (!code || !password || password->isEmpty())
        return refusal(-1, "参数错误");
    Account *a = find(*code);
    if (!a)
        return refusal(-3, "账号不存在");
    // Sessions hold their own copies of the account, so tokens issued before the reset keep
    // working.
    a->password = *password;
    return answer();
}

StandinServer::Reply StandinAccounts::firmInfo(const Request &r) const
{
    // The token alone decides whose firm is answered; the query is not read.
    const std::optional<Account> a = sessionOf(r);
    if (!a)
        return refusal(-1, "登录已失效，请重新登录");
    // Repeats part of what firmRecord sent at login but issues no token, so it can be read any
    // number of times without changing state.
    return answer(Json{{"admin", true},
                       {"firm_id", a->firmId},
                       {"firm_name", a->firmName.toStdString()},
                       {"login", true},
                       {"modify_bill", true},
                       {"modify_sale_price", true},
                       {"shop_id", 1},
                       {"shop_name", "总店"},
                       {"trade_id", a->tradeId},
                       {"user_name", userNameOf(*a)},
                       {"view_cost_price", true},
                       {"view_other_bill", true},
                       {"delete_bill", true},
                       {"receipt_bill", true},
                       {"place_bill", true},
                       {"modify_template", true},
                       {"modify_goods", true},
                       {"modify_tp", true}});
}

StandinServer::Reply StandinAccounts::firmSystemConfig(const Request &r) const
{
    const std::optional<Account> a = sessionOf(r);
    if (!a)
        return refusal(-1, "登录已失效，请重新登录");
    // Only firm_id differs between answers, so accounts of the same firm read the same
    // configuration.
    return answer(firmConfig(a->firmId));
}
