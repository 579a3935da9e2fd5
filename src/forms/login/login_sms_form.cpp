#include "forms/login/login_sms_form.h"

LoginSmsForm::LoginSmsForm(QString account, QWidget *parent) : QWidget(parent), m_account(std::move(account))
{
}
