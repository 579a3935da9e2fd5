#include "network/auth_tokens.h"

#include "util/prefs.h"

namespace AuthTokens {

TokenSource &source()
{
    static TokenSource s;
    return s;
}

QString accessToken()
{
    if (source().recordAccessToken) {
        const auto t = source().recordAccessToken();
        if (t && !t->isEmpty())
            return *t;
    }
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
    if (source().recordAccessToken && source().recordAccessToken().has_value() && source().setRecordAccessToken)
        source().setRecordAccessToken(token);
    Prefs::getInstance().putString(QStringLiteral("accessToken"), token);
}

} // namespace AuthTokens
