// What the firm centre changes of the firm, and the cancellation of the account.
#include "demo/demo_accounts.h"
#include "demo/demo_json.h"

#include <QDateTime>
#include <QSqlQuery>

namespace DemoAccounts {

namespace {

// The firm's public contact and logo, one record per firm; the firm's name and trade are columns
// of the firm table, a user's name one of the account table.
const QString kCentreKind = QStringLiteral("firm_centre");
// A firm whose account was cancelled, one record per firm: its users log in no more.
const QString kCancelledKind = QStringLiteral("firm_cancelled");
// A code checked right this long ago still proves that the caller holds the main account.
constexpr qint64 kProofSeconds = 10 * 60;
constexpr qsizetype kTextLength = 50;
constexpr qsizetype kLogoLength = 200; // an object name: folder, firm id and a file name

Json keptCentre(DemoDb &db, qint64 firmId)
{
    return db.record(kCentreKind, firmId).value_or(Json{{"id", firmId}});
}

std::optional<QString> tradeName(qint64 tradeId)
{
    for (const Json &t : trades())
        if (t.value("id", Json(0)).get<qint64>() == tradeId)
            return QString::fromStdString(t.value("name", std::string()));
    return std::nullopt;
}

// Only the given members change; a member of another type refuses the whole change.
DemoAnswer updateFirm(DemoCall &call)
{
    const Json &b = call.body();
    const DemoUser &user = call.who();
    // The texts are held to the lengths the firm centre lets the user type.
    const auto text = [&b](const char *key, qsizetype maxLength) -> std::optional<QString> {
        if (!DemoJson::memberOf(b, key))
            return std::nullopt;
        const std::optional<QString> value = DemoJson::textOf(b, key);
        if (!value)
            DemoJson::badMember(key);
        if (value->size() > maxLength)
            refuse(-1, QStringLiteral("%1 过长").arg(QString::fromLatin1(key)));
        return value;
    };
    const std::optional<QString> name = text("name", kTextLength);
    const std::optional<QString> userName = text("user_name", kTextLength);
    const std::optional<QString> tel = text("tel", kTextLength);
    const std::optional<QString> logo = text("logo", kLogoLength);
    if (!name && !userName && !tel && !logo)
        refuse(-1, QStringLiteral("参数错误"));
    // An account keeps a name; the firm's may be blank, as its owner chooses.
    if (userName && userName->trimmed().isEmpty())
        refuse(-1, QStringLiteral("名称不能为空"));
    if (name)
        call.db.exec(QStringLiteral("UPDATE firm SET name = ? WHERE id = ?"), {*name, user.firmId});
    if (userName)
        call.db.exec(QStringLiteral("UPDATE account SET name = ? WHERE user_id = ?"), {*userName, user.userId});
    if (tel || logo) {
        Json kept = keptCentre(call.db, user.firmId);
        if (tel)
            kept["tel"] = tel->toStdString();
        if (logo)
            kept["logo"] = logo->toStdString();
        call.db.putRecord(kCentreKind, std::move(kept));
    }
    return ok();
}

DemoAnswer changeTrade(DemoCall &call)
{
    const Json &b = call.body();
    const std::optional<qint64> trade = DemoJson::integerOf(b, "trade_id");
    if (!trade)
        DemoJson::badMember("trade_id");
    if (!tradeName(*trade))
        refuse(-1, QStringLiteral("行业不存在"));
    call.db.exec(QStringLiteral("UPDATE firm SET trade_id = ? WHERE id = ?"), {*trade, call.who().firmId});
    return ok();
}

// The cancellation itself carries no proof, so the service asks for one of its own: the caller
// is the firm's administrator and checked a "restore" code of the main account right lately.
DemoAnswer cancelRegister(DemoCall &call)
{
    const DemoUser &user = call.who();
    const Json &b = call.body();
    const QString reason = bodyText(b, "reason_tips");
    if (reason.trimmed().isEmpty())
        refuse(-1, QStringLiteral("请输入注销原因"));
    if (!user.admin)
        refuse(-1, QStringLiteral("只有管理员才能注销商户"));
    const QVariant proof =
        call.db.scalar(QStringLiteral("SELECT seq FROM sent_code WHERE account = ? AND purpose = 'restore' AND "
                                      "verified > ? ORDER BY seq DESC LIMIT 1"),
                       {mainAccount(call.db), QDateTime::currentSecsSinceEpoch() - kProofSeconds});
    if (!proof.isValid())
        refuse(-2, QStringLiteral("请先验证验证码"));
    call.db.exec(QStringLiteral("UPDATE sent_code SET verified = 0 WHERE account = ?"),
                 {mainAccount(call.db)});
    call.db.putRecord(kCancelledKind, Json{{"id", user.firmId},
                                           {"reason", bodyInt(b, "reason")},
                                           {"reason_tips", reason.toStdString()},
                                           {"time", QDateTime::currentSecsSinceEpoch()}});
    // Every session of the firm ends with it.
    call.db.exec(QStringLiteral("DELETE FROM session WHERE user_id IN (SELECT user_id FROM account WHERE firm_id = ?)"),
                 {user.firmId});
    return ok();
}

} // namespace

void addFirmCentreFields(DemoDb &db, qint64 firmId, qint64 tradeId, Json &record)
{
    const Json kept = keptCentre(db, firmId);
    record["logo"] = kept.value("logo", std::string());
    if (kept.contains("tel"))
        record["tel"] = kept["tel"];
    if (const std::optional<QString> name = tradeName(tradeId))
        record["trade_name"] = name->toStdString();
}

bool firmCancelled(DemoDb &db, qint64 firmId)
{
    return db.record(kCancelledKind, firmId).has_value();
}

void installFirmCentrePaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    service.route(QStringLiteral("POST"), QStringLiteral("sys/firm/update"), in, updateFirm);
    service.route(QStringLiteral("POST"), QStringLiteral("sys/firm/trade"), in, changeTrade);
    service.route(QStringLiteral("POST"), QStringLiteral("sys/register/cancel_register"), in, cancelRegister);
}

} // namespace DemoAccounts
