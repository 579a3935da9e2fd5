/*
 * Handles signing in, registering, verification codes, password reset and the choice of server
 * zone. loginApp, registerApp and loginDemo each return a LoginResult, carrying either the firm
 * record or an error; LoginProcess must then be given that result, since it shows the error or
 * stores the login and loads the configuration. Account codes and passwords pass through
 * encryptStr before they are sent for login, registration or reset, and a failure there ends the
 * call without a request. One process-wide state holds the code-sent flag, the server zone and the
 * reset delays.
 */
#include "model/login_model.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "network/server_area.h"
#include "services/sys_email.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/json.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "util/session.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QDebug>
#include <QRegularExpression>
#include <QTimer>

namespace {

// These are how long codeSent stays set after a code was sent: 60 seconds for a phone, 120 seconds
// for an email address.
constexpr int kTelResetMs = 60 * 1000;
constexpr int kEmailResetMs = 120 * 1000;

struct State
{
    bool codeSent = false;
    QString loginZone;
    int telResetMs = kTelResetMs;
    int emailResetMs = kEmailResetMs;
};

// Created on first use and shared by all callers, so the static methods and the timer callback see
// the same flag.
State &state()
{
    static State s;
    return s;
}

// Anchoring makes the pattern cover the whole text, so a valid number inside a longer text does
// not match. Compiled expressions are kept by pattern, which suits the few fixed patterns used
// here; patterns built at run time would make the cache grow.
bool wholeMatch(const QString &pattern, const QString &text)
{
    static QHash<QString, QRegularExpression> cache;
    auto it = cache.find(pattern);
    if (it == cache.end())
        it = cache.insert(pattern, QRegularExpression(QRegularExpression::anchoredPattern(pattern)));
    return it->match(text).hasMatch();
}

std::string deviceKind()
{
    return ENV::desktopMode ? "DESKTOP" : "APP";
}

std::string languageCode()
{
    return Language::currLan().code.toStdString();
}

// Looks the key up with find, so a missing one gives JSON null and the request still carries the
// member. The map is read as it stands, which is why loginApp and registerApp await
// DeviceUtils::init first.
Json deviceValue(const char *key)
{
    const Json &map = DeviceUtils::deviceMap();
    const auto it = map.find(key);
    return it == map.end() ? Json() : *it;
}

// A JSON value as the text the screens take it for; none for null.
std::optional<QString> valueText(const Json &v)
{
    if (v.is_null())
        return std::nullopt;
    return jsonValueText(v);
}

// Sends a login-style request (its failure goes into the result, never a toast) and dismisses
// the toasts when it has completed.
QCoro::Task<LoginResult> firmRequest(QString path, Json body, LoginResult result)
{
    const auto answer = co_await apiRequest<FirmEntity>(Method::POST, std::move(path), Json::object(), std::move(body),
                                                        {.failure = FailureShown::ByCaller});
    // The passed-in result already holds the typed account and password; this adds the code and
    // then either the data or the message, never both. LoginProcess decides from these fields.
    result.retCode = answer.code;
    if (answer.ok)
        result.data = answer.data;
    else
        result.msg = answer.msg.value_or(QString());
    uiDismissToasts();
    co_return result;
}

// A result that never reached the server because the account code or password could not be
// enciphered (the deployment's key is missing).
LoginResult cipherFailure(LoginResult result, const QString &error)
{
    qWarning().noquote() << "login not sent:" << error;
    uiDismissToasts();
    // A negative code leads LoginProcess into the same branch as a refusal by the server, so the
    // message is shown there and not here.
    result.retCode = -1;
    result.msg = error;
    return result;
}

// The delay is read when the timer starts, so changed delays affect later codes only. The callback
// captures nothing and reaches the static state, so it needs no object to stay alive.
void startCodeReset(bool email)
{
    SeamTimer::singleShot(email ? state().emailResetMs : state().telResetMs, nullptr, [] { state().codeSent = false; });
}

} // namespace

// Accepts exactly eleven digits beginning with 13 to 19. A country prefix, blanks or a start such
// as 12 is refused.
bool LoginModel::matchedTel(const QString &text)
{
    return wholeMatch(QStringLiteral("((13[0-9])|(14[0-9])|(15[0-9])|(16[0-9])|(17[0-9])|(18[0-9])|(19[0-9]))[0-9]{8}"),
                      text);
}

// The part after the last dot must have 2 to 6 letters or digits, and a "+" before the "@" is
// refused. sendVerifyCode and verifySmsCode both rely on this check.
bool LoginModel::matchedEmail(const QString &text)
{
    return wholeMatch(QStringLiteral("[a-zA-Z0-9_.-]+@[a-zA-Z0-9-]+(\\.[a-zA-Z0-9-]+)*\\.[a-zA-Z0-9]{2,6}"), text);
}

QCoro::Task<std::optional<SearchCodeData>> LoginModel::searchCode(QString code)
{
    Json query{{"code", code.toStdString()}};
    const auto answer =
        co_await apiRequest<SearchCodeEntity>(Method::GET, QStringLiteral("sys/login/search_code"), std::move(query));
    // Failure is tested first, so none means the request failed, while a successful answer without
    // a record gives a default SearchCodeData.
    if (!answer.ok)
        co_return std::nullopt;
    co_return dataRecord(answer).value_or(SearchCodeData{});
}

// The form of the account picks the channel. The two patterns cannot both match, because an email
// address needs an "@" and a phone number allows digits only. An account of neither form returns
// false without a request.
QCoro::Task<bool> LoginModel::sendVerifyCode(QString account, QString type)
{
    QString path;
    Json query = Json::object();
    const bool email = matchedEmail(account);
    if (matchedTel(account)) {
        path = QStringLiteral("sys/login/sms_code");
        query["tel"] = account.toStdString();
    } else if (email) {
        // The address must pass this check before a code is requested; otherwise nothing is sent
        // and codeSent stays as it was.
        if (!co_await SysEmail::verifyEmail(account))
            co_return false;
        path = QStringLiteral("sys/login/email_code");
        query["email"] = account.toStdString();
    } else {
        co_return false;
    }
    query["type"] = type.toStdString();
    query["language"] = languageCode();

    const auto answer = co_await apiRequest<Json>(Method::GET, path, std::move(query));
    const bool sent = answer.ok;
    if (sent)
        state().codeSent = true;
    startCodeReset(email);
    co_return sent;
}

// None means the input was turned down here, before any request. Otherwise the answer's code is
// returned for failures too, so having a value does not mean the code was right; the caller has to
// judge it.
QCoro::Task<std::optional<qint64>> LoginModel::verifySmsCode(QString account, QString code, QString codeType)
{
    if (!matchedTel(account) && !matchedEmail(account)) {
        co_await uiTips(tt(QStringLiteral("注册账号格式不正确，请输入有效的手机号或邮箱地址")));
        co_return std::nullopt;
    }
    if (code.size() != 4) {
        co_await uiTips(tt(QStringLiteral("验证码输入不正确")));
        co_return std::nullopt;
    }
    Json query{{"user_code", account.toStdString()},
               {"sms_code", code.toStdString()},
               {"sms_type", codeType.toStdString()},
               {"language", languageCode()}};
    // The code answers by itself, whatever the verdict: nothing is shown here.
    const auto answer = co_await apiRequest<Json>(Method::GET, QStringLiteral("sys/login/verify_sms_code"),
                                                  std::move(query), std::nullopt, {.failure = FailureShown::ByCaller});
    co_return answer.code;
}

// A password takes precedence over a text-message code: when both are given, only the password is
// sent. The result keeps the code and password as typed, because LoginProcess needs them after the
// answer has arrived.
QCoro::Task<LoginResult> LoginModel::loginApp(QString code, QString password, std::optional<QString> smsCode)
{
    LoginResult result;
    result.code = code;
    result.password = password;
    uiToast(tt(QStringLiteral("正在登录，请稍后...")), 5000);
    co_await DeviceUtils::init();

    const Result<QString> codeText = encryptStr(code);
    if (!codeText.ok())
        co_return cipherFailure(std::move(result), codeText.error().message);
    Json body = Json::object();
    body["device"] = deviceKind();
    body["code"] = codeText->toStdString();
    body["device_id"] = deviceValue("deviceId");
    body["language"] = languageCode();
    if (!password.isEmpty()) {
        const Result<QString> passwordText = encryptStr(password);
        if (!passwordText.ok())
            co_return cipherFailure(std::move(result), passwordText.error().message);
        body["password"] = passwordText->toStdString();
    } else if (smsCode) {
        body["sms_code"] = smsCode->toStdString();
    }
    co_return co_await firmRequest(QStringLiteral("sys/login/app"), std::move(body), std::move(result));
}

QCoro::Task<bool> LoginModel::checkPassword(QString code, QString password)
{
    const Result<QString> codeText = encryptStr(code);
    // When the account code fails, its error is carried over, so the single test below covers
    // both. If that test passes, codeText holds a value as well and may be dereferenced.
    const Result<QString> passwordText = codeText.ok() ? encryptStr(password) : codeText;
    if (!passwordText.ok()) {
        qWarning().noquote() << "password check not sent:" << passwordText.error().message;
        uiToast(passwordText.error().message, 5000);
        co_return false;
    }
    Json body = Json::object();
    body["device"] = deviceKind();
    body["code"] = codeText->toStdString();
    body["device_id"] = deviceValue("deviceId");
    body["language"] = languageCode();
    body["password"] = passwordText->toStdString();
    // The answer's login record is not used: the session goes on with the tokens it has.
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("sys/login/app"), Json::object(),
                                                  std::move(body));
    co_return answer.ok;
}

// Both texts are enciphered before the body is built, so a failure of either returns through
// cipherFailure with nothing sent. As in loginApp, the result keeps the typed values for
// LoginProcess.
QCoro::Task<LoginResult> LoginModel::registerApp(QString code, QString password, QString name, qint64 tradeId)
{
    LoginResult result;
    result.code = code;
    result.name = name;
    result.password = password;
    uiToast(tt(QStringLiteral("正在创建帐套，请稍后...")), 10000);
    co_await DeviceUtils::init();

    const Result<QString> codeText = encryptStr(code);
    if (!codeText.ok())
        co_return cipherFailure(std::move(result), codeText.error().message);
    const Result<QString> passwordText = encryptStr(password);
    if (!passwordText.ok())
        co_return cipherFailure(std::move(result), passwordText.error().message);
    Json body = Json::object();
    body["code"] = codeText->toStdString();
    body["password"] = passwordText->toStdString();
    body["name"] = name.toStdString();
    body["trade_id"] = tradeId;
    body["device"] = deviceKind();
    body["device_id"] = deviceValue("deviceId");
    body["os_ver"] = deviceValue("osVer");
    body["manufacturer"] = deviceValue("manufacturer");
    body["version"] = ENV::packageInfo.version.toStdString();
    body["set_pass"] = true;
    body["language"] = languageCode();
    // Whole minutes of the local offset, in hours: 5.5 at UTC+5:30.
    body["utc"] = static_cast<double>(TimeUtils::now().offsetFromUtc() / 60) / 60.0;
    co_return co_await firmRequest(QStringLiteral("sys/register/firm"), std::move(body), std::move(result));
}

QCoro::Task<LoginResult> LoginModel::loginDemo(qint64 tradeId)
{
    uiToast(tt(QStringLiteral("正在登录，请稍后...")));
    Json body = Json::object();
    body["trade_id"] = tradeId;
    body["device"] = deviceKind();
    body["language"] = languageCode();
    // Starts from an empty LoginResult: with no code in it, LoginProcess leaves the remembered
    // accounts alone.
    co_return co_await firmRequest(QStringLiteral("sys/login/demo"), std::move(body), LoginResult{});
}

// Takes the result of loginApp, registerApp or loginDemo. The checks run from no usable answer,
// through a refusal, to success, and only past them may retCode and data be dereferenced.
QCoro::Task<bool> LoginModel::LoginProcess(LoginResult result)
{
    // An answer of success without the firm record cannot be logged in with: it counts as a
    // failed answer rather than leaving an empty login state behind.
    const bool noFirm = result.retCode && *result.retCode >= 0 && (!result.data || !result.data->data);
    if (!result.retCode || noFirm) {
        co_await uiTips(tt(QStringLiteral("网络异常或服务器访问失败！")));
        co_return false;
    }
    if (*result.retCode < 0) {
        co_await uiTips(Language::trans(result.msg.value_or(QString())));
        co_return false;
    }
    uiToast(tt(QStringLiteral("正在进入系统...")), 20000);
    // Must come before the rest, which reads the account code and tokens back from Firm.
    Firm::login(*result.data->data);

    Prefs &prefs = Prefs::getInstance();
    // Set by loginApp and registerApp but not by loginDemo, so a demo login changes neither the
    // account list nor the stored device. The tokens below are stored for all three.
    if (result.code) {
        const QString account = Firm::data.code.optional().value_or(QString());
        QList<Json> accounts = prefs.getObjectList(QStringLiteral("accountList")).value_or(QList<Json>{});
        // Removing the account before putting it in front keeps the list free of duplicates,
        // newest first. With A, B, C stored, logging in as B gives B, A, C, and then D gives D, B,
        // A. The type tests come before the read because reading a missing or non-text "code"
        // would fail; entries of another shape are kept.
        accounts.removeIf([&account](const Json &entry) {
            return entry.is_object() && entry.contains("code") && entry["code"].is_string() &&
                   QString::fromStdString(entry["code"].get<std::string>()) == account;
        });
        Json entry = Json::object();
        entry["code"] = account.toStdString();
        entry["password"] = result.password.value_or(QString()).toStdString();
        accounts.prepend(std::move(entry));
        if (accounts.size() > 3)
            accounts.resize(3);
        prefs.putObjectList(QStringLiteral("accountList"), accounts);
        if (!ENV::desktopMode)
            prefs.putBool(QStringLiteral("rememberState"), true);
        prefs.putObject(QStringLiteral("device"), DeviceUtils::deviceMap());
    }
    const std::optional<FirmDataToken> &token = Firm::data.token;
    // A missing token is written as empty text, so a token left from an earlier login does not
    // survive under these keys.
    prefs.putString(QStringLiteral("accessToken"), Firm::accessToken().value_or(QString()));
    prefs.putString(QStringLiteral("refreshToken"), token ? token->refreshToken.value_or(QString()) : QString());

    co_await Firm::initConfigData();
    // The return value is not simply "logged in": code 0 with a firm record has gone through all
    // the steps above and still returns false. Only code 1 returns true.
    co_return *result.retCode == 1;
}

// The tokens are held in three places, the stored preferences, Firm and the session, and all must
// be cleared together or one could bring the old login back. The session is copied first so that
// its other members survive.
void LoginModel::forgetTokenPair()
{
    Prefs &prefs = Prefs::getInstance();
    prefs.remove(QStringLiteral("accessToken"));
    prefs.remove(QStringLiteral("refreshToken"));
    Firm::data.token.reset();
    Session next = session();
    next.accessToken.reset();
    setSession(std::move(next));
}

QCoro::Task<bool> LoginModel::resetPassword(QString code, QString password)
{
    Json plain = Json::object();
    plain["code"] = code.toStdString();
    plain["password"] = password.toStdString();
    // Account code and password are enciphered together as one JSON text, so the request has a
    // single "info" member instead of two separate ones as in a login.
    const Result<QString> info = encryptStr(QString::fromStdString(writeJsonText(plain)));
    if (!info.ok()) {
        qWarning().noquote() << "password reset not sent:" << info.error().message;
        uiToast(info.error().message, 5000);
        co_return false;
    }
    Json body{{"info", info->toStdString()}, {"language", languageCode()}};
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("sys/login/reset_password"),
                                                  Json::object(), std::move(body), {.failure = FailureShown::ByCaller});
    // The request leaves failures to its caller, so this toast is where the user learns of a
    // refusal.
    if (!answer.ok)
        uiToast(answer.msg.value_or(QString()), 5000);
    co_return answer.ok;
}

QCoro::Task<void> LoginModel::setAvailableZone(QString code)
{
    const Area &area = ServerArea::currArea();
    // Without an account code no zone can be asked for, so the current area's plain base address
    // is used. The stored loginZone is not cleared.
    if (code.isEmpty()) {
        HttpUtils::instance().setBaseUrl(ServerArea::apiBaseOf(area));
        co_return;
    }
    Json query{{"language", languageCode()}, {"code", code.toStdString()}};
    const auto answer =
        co_await apiRequest<Json>(Method::GET, QStringLiteral("sys/register/available_zone"), std::move(query));
    // On failure both the base address and the stored zone stay as they were.
    if (!answer.ok)
        co_return;
    // The zone goes between the area's address and the version part. A null or missing value
    // becomes empty text, which leaves just those two joined.
    state().loginZone = valueText(dataValue(answer).value_or(Json())).value_or(QString());
    // The area may have changed while the answer was on its way.
    const Area &now = ServerArea::currArea();
    HttpUtils::instance().setBaseUrl(now.apiUrl + state().loginZone + now.apiVersion);
}

QCoro::Task<std::optional<QString>> LoginModel::getMainCode()
{
    const auto answer = co_await apiRequest<Json>(Method::GET, QStringLiteral("sys/login/main_code"));
    if (!answer.ok)
        co_return std::nullopt;
    // None can mean a failed request or a successful answer whose value is null; callers cannot
    // tell the two apart.
    co_return valueText(dataValue(answer).value_or(Json()));
}

// The answer is not examined and nothing is returned, so callers learn only that the request has
// finished.
QCoro::Task<void> LoginModel::cancelRegister(QString reason)
{
    Json body{{"reason", 0}, {"reason_tips", reason.toStdString()}};
    co_await apiRequest<Json>(Method::POST, QStringLiteral("sys/register/cancel_register"), Json::object(),
                              std::move(body));
}

bool LoginModel::codeSent()
{
    return state().codeSent;
}

QString LoginModel::loginZone()
{
    return state().loginZone;
}

// Call this before sendVerifyCode, since the delay is taken when the timer is started.
void LoginModel::setCodeResetDelaysForTest(int telMs, int emailMs)
{
    state().telResetMs = telMs;
    state().emailResetMs = emailMs;
}

// Replacing the whole state also restores the normal delays, so shortened ones must be set again
// afterwards.
void LoginModel::resetForTest()
{
    state() = State{};
}
