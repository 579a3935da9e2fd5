#pragma once

#include <QString>
#include <QWidget>

// The registration dialog of the desktop login form for an account code no user has: the code
// sent to the account, then the firm's name, password, trade, area and language; a registration
// that the server accepts opens the main window. Shown 900 wide; a click outside keeps it.
class RegisterForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int width = 900;

    RegisterForm(QString account, bool isPhone, QWidget *parent = nullptr);

private:
    QString m_account;
    bool m_isPhone = false;
};
