#pragma once

#include <QWidget>

class QLabel;

// The desktop login form: the home screen of the root navigator and the screen a failed token
// renewal returns to. For now it shows the product name only.
class LoginForm : public QWidget
{
    Q_OBJECT
public:
    explicit LoginForm(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    QLabel *m_name;
};
