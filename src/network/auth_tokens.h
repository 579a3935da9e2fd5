#pragma once

#include <QString>

// The transport's one view of the logged-in user's token pair: the session's access token (see
// util/session.h), and for whatever it lacks the remembered preferences "accessToken" and
// "refreshToken".
namespace AuthTokens {

// The token a request is authorised with: the session's, else the remembered one, else empty.
QString accessToken();
// The remembered pair, sent to renew the access token (empty texts when absent).
QString rememberedAccessToken();
QString rememberedRefreshToken();
// Keeps a renewed access token in the session (when the login gave it one) and the preferences.
void storeRefreshedAccessToken(const QString &token);

} // namespace AuthTokens
