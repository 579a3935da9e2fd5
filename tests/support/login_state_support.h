#pragma once

#include "model/firm.h"
#include "util/prefs.h"
#include "util/session.h"

#include <gtest/gtest.h>

// A logged-in state with a remembered login and a token pair, as the program has one after a login.
inline void giveRememberedLogin()
{
    Prefs &prefs = Prefs::getInstance();
    prefs.putBool(QStringLiteral("rememberState"), true);
    prefs.putString(QStringLiteral("accessToken"), QStringLiteral("AT"));
    prefs.putString(QStringLiteral("refreshToken"), QStringLiteral("RT"));
    FirmDataToken token;
    token.token = QStringLiteral("AT");
    token.refreshToken = QStringLiteral("RT");
    Firm::data.token = token;
    Session withToken = session();
    withToken.accessToken = QStringLiteral("AT");
    setSession(withToken);
}

// Nothing of the login is kept: the next start asks for one, and no token lets a request in.
inline void expectNoLoginKept()
{
    Prefs &prefs = Prefs::getInstance();
    EXPECT_FALSE(prefs.getBool(QStringLiteral("rememberState"), true));
    EXPECT_FALSE(prefs.getString(QStringLiteral("accessToken")).has_value());
    EXPECT_FALSE(prefs.getString(QStringLiteral("refreshToken")).has_value());
    EXPECT_FALSE(Firm::data.token.has_value());
    EXPECT_FALSE(session().accessToken.has_value());
}
