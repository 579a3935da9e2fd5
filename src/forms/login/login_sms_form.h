#pragma once

#include <QString>
#include <QWidget>

// The code login dialog of the desktop login form for an account whose user has no password: the
// code sent to the account, then a new password twice; the password is set on the server and the
// login opens the main window.
class LoginSmsForm : public QWidget
{
    Q_OBJECT
public:
    explicit LoginSmsForm(QString account, QWidget *parent = nullptr);

private:
    QString m_account;
};
