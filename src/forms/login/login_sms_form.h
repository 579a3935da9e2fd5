#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class ExIconButton;
class TextEditor;

// The code login dialog of the desktop login form for an account whose user has no password: the
// code sent to the account, then a new password twice; the password is set on the server and the
// login opens the main window.
class LoginSmsForm : public QWidget
{
    Q_OBJECT
public:
    explicit LoginSmsForm(QString account, QWidget *parent = nullptr);

    bool verified() const { return m_verified; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> checkCode(QString code);
    QCoro::Task<void> enterSystem();
    void setVerified(bool verified);

    QString m_account;
    bool m_isPhone = false;
    bool m_verified = false;
    TextEditor *m_code = nullptr;
    TextEditor *m_password = nullptr;
    TextEditor *m_repeat = nullptr;
    QWidget *m_passwordRows = nullptr;
    ExIconButton *m_enter = nullptr;
};
