#pragma once

#include "model/login_rules.h"
#include "util/life_guard.h"
#include "widgets/route/routes.h"
#include "widgets/screen/window_state.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <qcoro/qcorotask.h>

class ExIconButton;
class QLabel;
class SeamTimer;
class TextEditor;

// The home screen of the desktop layout. One account field decides the way in: the server says
// whether the account registers, logs in with a code or with its password, and the main button
// does that. Also offers the remembered accounts, remembering the password (and with it the
// automatic login at the next start), the forgotten password, the demo firms, the server area and
// the language. Closing the window ends the program.
class LoginForm : public WindowState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"LoginForm";
    using Args = NoRouteArgs;

    // The wait after the last change of the account field before the server is asked.
    static constexpr int queryDelayMs = 300;

    explicit LoginForm(QWidget *parent = nullptr);
    ~LoginForm() override;

    void onWindowClose() override;

    LoginRules::AccountMode mode() const { return m_mode; }
    // The main button's text as shown (the mode's, or the countdown's).
    QString mainButtonText() const;
    int countdown() const { return m_countdown; }
    bool isReady() const { return m_ready; }
    bool isBusy() const { return m_busy; }

    // Asks the server how the account enters and shows the answer on the main button.
    QCoro::Task<void> refreshBtnText(QString account);
    // The main action of the current mode, unless one is running already.
    QCoro::Task<void> loginSystem();

protected:
    QWidget *title() override;
    QWidget *body() override;
    QCoro::Task<void> initData() override;
    void followLanguage() override;

private:
    QCoro::Task<void> postStart();
    QCoro::Task<void> mainAction();
    void accountChanged(const QString &text);
    void pressMain();
    void startCountdown();
    void tick();
    bool countdownShown() const;
    bool demoShown() const;
    void toggleRemember();
    QCoro::Task<void> chooseAccount();
    QCoro::Task<void> forgetPassword();
    QCoro::Task<void> openDemo();
    void areaChanged();
    // Brings the built widgets in line with the state; the fields keep their focus and text.
    void redraw();
    QWidget *buildCard();

    QString m_account;
    QString m_password;
    QStringList m_accounts; // the remembered codes, newest first
    bool m_remember = false;
    bool m_isPhone = false;
    bool m_isEmail = false;
    LoginRules::AccountMode m_mode = LoginRules::AccountMode::Unknown;
    QString m_buttonText;
    bool m_codeSent = false;
    int m_countdown = 0;
    int m_ticks = 0;
    int m_tickLimit = 0;
    SeamTimer *m_ticker = nullptr;
    bool m_busy = false;
    bool m_ready = false;
    int m_pendingEdits = 0;
    bool m_passwordShown = false;

    QPointer<QWidget> m_card;
    QPointer<TextEditor> m_accountEditor;
    QPointer<ExIconButton> m_accountsButton;
    QPointer<QWidget> m_passwordRow;
    QPointer<TextEditor> m_passwordEditor;
    QPointer<ExIconButton> m_rememberButton;
    QPointer<ExIconButton> m_mainButton;
    QPointer<QLabel> m_mainLabel;
    QPointer<ExIconButton> m_demoButton;
    LifeGuard m_life;
};
