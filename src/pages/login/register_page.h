#pragma once

#include "model/login_rules.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

class ExIconButton;
class QLabel;
class SeamTimer;
class TextEditor;

// The phone page that registers a new firm: the account (a mobile number or an e-mail address),
// a verification code checked at once, the password twice; "下一步" hands account and password
// to the trade selection page.
class RegisterPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"RegisterPage";
    using Args = NoRouteArgs;

    explicit RegisterPage(QWidget *parent = nullptr);

    TextEditor *accountField() const { return m_account; }
    TextEditor *codeField() const { return m_code; }
    TextEditor *passwordField() const { return m_password; }
    TextEditor *repeatField() const { return m_repeat; }
    ExIconButton *codeButton() const { return m_codeButton; }
    ExIconButton *nextButton() const { return m_next; }
    QString codeButtonText() const;
    int remainingSeconds() const { return m_remaining; }
    bool codeAccepted() const { return m_codeAccepted; }

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    void accountChanged(const QString &text);
    QCoro::Task<void> requestCode();
    QCoro::Task<void> tellCodeSent(QString message);
    void startCountdown(int seconds);
    void tick();
    QCoro::Task<void> checkCode(QString code);
    void next();
    // Brings the rows, the code button and "下一步" in line with the state.
    void refresh();

    TextEditor *m_account = nullptr;
    TextEditor *m_code = nullptr;
    TextEditor *m_password = nullptr;
    TextEditor *m_repeat = nullptr;
    QLabel *m_codeLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLabel *m_repeatLabel = nullptr;
    ExIconButton *m_codeButton = nullptr;
    ExIconButton *m_next = nullptr;
    SeamTimer *m_ticker = nullptr;

    LoginRules::AccountKind m_kind = LoginRules::AccountKind::None;
    bool m_codeSent = false;
    bool m_requesting = false;
    bool m_codeAccepted = false;
    int m_remaining = 0;
    int m_ticks = 0;
    int m_countdownLength = 0;
};
