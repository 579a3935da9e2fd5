#pragma once

#include <QString>

#include <functional>
#include <optional>

// The transport's one view of the logged-in user's token pair. The login-state holder feeds it
// (it holds the token record of the login answer); until it does, and for whatever it lacks, the
// remembered preferences "accessToken" and "refreshToken" are used.
struct TokenSource
{
    // The access token of the logged-in record; none when there is no token record.
    std::function<std::optional<QString>()> recordAccessToken;
    // Writes a refreshed access token into the logged-in record (called only when it has one).
    std::function<void(const QString &token)> setRecordAccessToken;
};

namespace AuthTokens {

TokenSource &source();

// The token a request is authorised with: the record's, else the remembered one, else empty.
QString accessToken();
// The remembered pair, sent to renew the access token (empty texts when absent).
QString rememberedAccessToken();
QString rememberedRefreshToken();
// Keeps a renewed access token in the record (when there is one) and the preferences.
void storeRefreshedAccessToken(const QString &token);

} // namespace AuthTokens
