#pragma once

#include <QString>
#include <QWidget>

// The password reset dialog behind "忘记密码": the code sent to the account, then the new password
// twice. Closes with the new password (a QString) after the server took it, with nothing
// otherwise. Shown 600 wide.
class ResetPassForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int width = 600;

    explicit ResetPassForm(QString account, QWidget *parent = nullptr);

private:
    QString m_account;
};
