#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class ExIconButton;
class TextEditor;
class TradeChoice;

// The registration dialog of the desktop login form for an account code no user has: the code
// sent to the account, then the firm's name, password, trade, area and language; a registration
// that the server accepts opens the main window. Shown 900 wide; a click outside keeps it.
class RegisterForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int width = 900;

    RegisterForm(QString account, bool isPhone, QWidget *parent = nullptr);

    bool verified() const { return m_verified; }
    int selectedTrade() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> checkCode(QString code);
    QCoro::Task<void> enterSystem();
    void setVerified(bool verified);

    QString m_account;
    bool m_isPhone = false;
    bool m_verified = false;
    bool m_busy = false;
    TextEditor *m_code = nullptr;
    TextEditor *m_firmName = nullptr;
    TextEditor *m_password = nullptr;
    QWidget *m_details = nullptr;
    TradeChoice *m_trades = nullptr;
    ExIconButton *m_enter = nullptr;
};
