#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class ExIconButton;
class TextEditor;

// The password reset dialog behind "忘记密码": the code sent to the account, then the new password
// twice. Closes with the new password (a QString) after the server took it, with nothing
// otherwise. Shown 600 wide.
class ResetPassForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int width = 600;

    explicit ResetPassForm(QString account, QWidget *parent = nullptr);

    bool verified() const { return m_verified; }

private:
    QCoro::Task<void> checkCode(QString code);
    QCoro::Task<void> confirm();
    void setVerified(bool verified);
    // Gives the remembered entry of the account its new password; the list is stored again
    // whether or not the account is in it.
    void renewRememberedAccount(const QString &password) const;

    QString m_account;
    bool m_isPhone = false;
    bool m_verified = false;
    TextEditor *m_code = nullptr;
    TextEditor *m_password = nullptr;
    TextEditor *m_repeat = nullptr;
    QWidget *m_passwordRows = nullptr;
};
