#pragma once

#include "network/http_fixture.h"
#include "services/sys_email.h"
#include "services/upgrade_util.h"
#include "sys_routes.h"
#include "util/language.h"

#include <QLineEdit>
#include <QStringList>

#include <memory>

class LoginForm;
class LoginPage;

// The desktop program from its start against the test server: real screens, real dialogs, the
// real client. Keeps the preferences and hooks a start changes and gives them back afterwards.
// The derived fixture puts its service behind the server after SetUp.
class ProgramFixture : public HttpFixture
{
protected:
    // The account field asks the server this long after its last change.
    static constexpr int kAccountWaitMs = 300;

    void SetUp() override;
    void TearDown() override;

    // Starts the program as its main does; its first screen is the login form.
    LoginForm *startProgram();
    // Starts the phone layout ("--phone") past the agreement gate; its first screen is the login
    // page, ready for input.
    LoginPage *startPhoneProgram();
    // Types the account and the password into the phone login page, presses its main button and
    // waits for the phone home.
    void logInPhone(const QString &account, const QString &password);
    // Closes the dialogs and the program's window.
    void closeWindows();
    // Forgets the login, so that the next start is a first login again.
    static void forgetLogin();
    static void resetFirm();

    // Types the account into the login form and, once the form asks for a password, the
    // password; false when the form never asked.
    bool typeLogin(const QString &account, const QString &password);
    // The main window is up and has asked for what its home tab shows.
    void waitForMainWindow();
    bool mainWindowShown() const;

    QWidget *top() const;
    // A shown part of the top screen by its object name.
    template <class W = QWidget> W *part(const char *name) const
    {
        QWidget *screen = top();
        if (!screen)
            return nullptr;
        for (W *w : screen->findChildren<W *>(QString::fromLatin1(name)))
            if (w->isVisibleTo(screen))
                return w;
        return nullptr;
    }
    QLineEdit *field(const char *name) const;
    // The login form's main button's label as shown: the way the account enters.
    QString mainButtonText() const;

    // A press and release at the centre of w.
    static void click(QWidget *w);
    static void type(QLineEdit *line, const QString &text);

    std::unique_ptr<MyApp> root;
    // Requests the server had no path for, as "METHOD path".
    QStringList unanswered;

private:
    StartupSteps m_steps;
    SysEmail::Hooks m_mail;
    LanguageHooks m_language;
    UpgradeUtil::Hooks m_upgrade;
};
