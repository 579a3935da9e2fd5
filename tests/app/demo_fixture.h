#pragma once

#include "demo/demo_service.h"
#include "network/http_fixture.h"
#include "services/sys_email.h"
#include "services/upgrade_util.h"
#include "sys_routes.h"
#include "util/language.h"

#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class LoginForm;

// The desktop program from its start against the demo service on a fresh database in a
// temporary folder: real screens, real dialogs, the real client, signatures checked. Every
// request the service has no path for is kept in `unanswered`.
class DemoFixture : public HttpFixture
{
protected:
    // The demo firm's accounts, as the service seeds them.
    static constexpr const char *kAdmin = "13800000001";
    static constexpr const char *kClerk = "13800000002";
    static constexpr const char *kPassword = "demo1234";

    void SetUp() override;
    void TearDown() override;

    // Starts the program as its main does; its first screen is the login form.
    LoginForm *startProgram();
    // Types the account and the password into the login form and presses its main button.
    void logIn(const QString &account, const QString &password);
    // The main window is up and has asked for what its home tab shows.
    void waitForMainWindow();
    bool mainWindowShown() const;
    // Closes the program and forgets the login, so that the next start is a first login again.
    void closeProgram();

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
    QString mainButtonText() const;

    // A press and release at the centre of w.
    static void click(QWidget *w);
    // A press and release at the centre of w delivered through its window, as the mouse does, so
    // that whatever lies on top there takes it.
    static void clickThroughWindow(QWidget *w);
    static void type(QLineEdit *line, const QString &text);

    // Keeps a picture of w as a test artefact: in $ERP_SHOT_DIR when set, else in the build
    // folder's "artefacts". Returns the file written (empty when none could be).
    static QString shot(QWidget *w, const QString &name);

    // Requests the service had no path for, as "METHOD path".
    QStringList unansweredPaths() const { return unanswered; }

    DemoDb &db() { return *m_db; }

    std::unique_ptr<MyApp> root;
    QStringList unanswered;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DemoDb> m_db;
    std::unique_ptr<DemoService> m_service;
    StartupSteps m_steps;
    SysEmail::Hooks m_mail;
    LanguageHooks m_language;
    UpgradeUtil::Hooks m_upgrade;
};
