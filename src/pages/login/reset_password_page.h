#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

class ExIconButton;
class TextEditor;

// The phone page on which the logged-in user changes the password: it sends the new one for the
// logged-in account, renews that account's remembered login and closes. An account that has a
// password gives it first, and the service confirms it before the new one is sent, so that an
// open session alone cannot take the account; an account without one sets its first here.
class ResetPasswordPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ResetPasswordPage";
    using Args = NoRouteArgs;

    explicit ResetPasswordPage(QWidget *parent = nullptr);

    // The current password's field; none when the account has no password yet.
    TextEditor *currentField() const { return m_current; }
    TextEditor *passwordField() const { return m_password; }
    TextEditor *repeatField() const { return m_repeat; }
    ExIconButton *confirmButton() const { return m_confirm; }

    // Gives the remembered login of account in "accountList" the new password; the list is left
    // as it is when no entry has that account.
    static void renewRemembered(const QString &account, const QString &password);

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QCoro::Task<void> confirm();

    TextEditor *m_current = nullptr;
    TextEditor *m_password = nullptr;
    TextEditor *m_repeat = nullptr;
    ExIconButton *m_confirm = nullptr;
};
