/*
 * Looks the access token up in the session first and in the preferences second. A renewed token is
 * written to the preferences, and to the session if it holds one, so later lookups find it.
 */
#include "network/auth_tokens.h"

#include "util/prefs.h"
#include "util/session.h"

namespace AuthTokens {

QString accessToken()
{
    const std::optional<QString> &t = session().accessToken;
    if (t && !t->isEmpty())
        return *t;
    return rememberedAccessToken();
}

QString rememberedAccessToken()
{
    return Prefs::getInstance().getString(QStringLiteral("accessToken")).value_or(QString());
}

QString rememberedRefreshToken()
{
    return Prefs::getInstance().getString(QStringLiteral("refreshToken")).value_or(QString());
}

void storeRefreshedAccessToken(const QString &token)
{
    // Without this, the session's old token would keep winning.
    if (session().accessToken) {
        Session renewed = session();
        renewed.accessToken = token;
        setSession(std::move(renewed));
    }
    Prefs::getInstance().putString(QStringLiteral("accessToken"), token);
}

} // namespace AuthTokens
