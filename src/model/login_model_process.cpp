#include "model/login_model.h"

#include "model/firm.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"

// Kept apart from the requests: it is the one step that reaches the login-state holder's loaders.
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
    Firm::data = *result.data->data;

    Prefs &prefs = Prefs::getInstance();
    if (result.code) {
        const QString account = Firm::data.code.optional().value_or(QString());
        QList<Json> accounts = prefs.getObjectList(QStringLiteral("accountList")).value_or(QList<Json>{});
        accounts.removeIf([&account](const Json &entry) {
            return entry.is_object() && entry.contains("code") && entry["code"].is_string()
                && QString::fromStdString(entry["code"].get<std::string>()) == account;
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
    prefs.putString(QStringLiteral("accessToken"), token ? token->token.value_or(QString()) : QString());
    prefs.putString(QStringLiteral("refreshToken"), token ? token->refreshToken.value_or(QString()) : QString());

    co_await Firm::initConfigData();
    co_return *result.retCode == 1;
}
