#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ExIconButton;
class QLabel;
class QStackedWidget;
class TextEditor;

// The first screen of the phone layout: a start-up notice, the agreement gate on the first start,
// the area choice while none is stored, the automatic login, and otherwise one account field
// whose account decides what the main button does (register, log in with a code, log in with a
// password). An accepted login makes the phone home the only screen.
class LoginPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"LoginPage";
    using Args = NoRouteArgs;

    // After a password login found the password field empty, the field gets the focus this late.
    static constexpr int passwordFocusDelayMs = 500;

    // Start-up's step after the gate and the area choice (the connectivity check and the trade
    // list); the composition root installs it.
    static inline std::function<void()> startupStep;
    // Ends the program when the user does not agree; none: the application quits with the code.
    static inline std::function<void(int code)> exitProgram;

    explicit LoginPage(QWidget *parent = nullptr);
    ~LoginPage() override;

    // Decides the account mode for text (the account query) and shows it.
    QCoro::Task<void> refreshBtnText(QString text);

    // 0 while starting (the notice), 1 once the login screen shows.
    int startState() const { return m_startState; }
    // The main button's text as Chinese source text.
    QString modeText() const { return m_modeText; }
    std::optional<QString> rememberedPassword() const { return m_rememberedPassword; }

    TextEditor *accountEditor() const { return m_account; }
    TextEditor *passwordEditor() const { return m_password; }
    QWidget *passwordRow() const { return m_passwordRow; }
    ExIconButton *mainButton() const { return m_mainButton; }
    ExIconButton *forgetButton() const { return m_forgetButton; }
    ExIconButton *pickerButton() const { return m_pickerButton; }
    ExIconButton *demoButton() const { return m_demoButton; }

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;
    void onShow() override;

private:
    struct Remembered
    {
        QString code;
        QString password;
    };

    QCoro::Task<void> initSplash();
    // The agreement gate; false when the program is ending.
    QCoro::Task<bool> initGuide();
    QCoro::Task<void> selectServerArea();
    QCoro::Task<void> goLogin();
    QCoro::Task<void> loginApp(QString code, QString password, std::optional<QString> smsCode = std::nullopt);
    QCoro::Task<void> loginSystem();
    QCoro::Task<void> forgetPassword();
    QCoro::Task<void> pickAccount();
    void accountChanged(const QString &text);
    void setModeText(const QString &mode);
    void quit();

    QWidget *buildLogin();
    void applyTexts();
    void applyMode();
    bool showGuide();

    QList<Remembered> m_accounts;
    std::optional<QString> m_rememberedPassword;
    std::optional<bool> m_showGuide;
    QString m_modeText;
    bool m_isMobile = false;
    bool m_isEmail = false;
    int m_startState = 0;
    QString m_startAccount;

    QStackedWidget *m_stack = nullptr;
    QLabel *m_splash = nullptr;
    TextEditor *m_account = nullptr;
    TextEditor *m_password = nullptr;
    QWidget *m_passwordRow = nullptr;
    ExIconButton *m_mainButton = nullptr;
    ExIconButton *m_forgetButton = nullptr;
    ExIconButton *m_pickerButton = nullptr;
    ExIconButton *m_demoButton = nullptr;
    QLabel *m_mainLabel = nullptr;
    QLabel *m_forgetLabel = nullptr;
    QLabel *m_demoLabel = nullptr;
};
