#include "pages/login/leave_account.h"

#include "model/login_model.h"
#include "pages/login/login_page.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/soft_assert.h"
#include "widgets/route/routes.h"

void showLoginAlone()
{
    QWidget *login = ENV::desktopMode ? Routes::inst().buildNamed(QStringLiteral("LoginForm")) : new LoginPage;
    ERP_ASSERT(login, return);
    Routes::inst().removeUntil(login); // not awaited: it ends when the login screen is left
}

void leaveAccount()
{
    Prefs::getInstance().putBool(QStringLiteral("rememberState"), false);
    LoginModel::forgetTokenPair();
    ENV::showRegisterButton();
    showLoginAlone();
}
