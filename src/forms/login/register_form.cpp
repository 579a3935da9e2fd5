#include "forms/login/register_form.h"

RegisterForm::RegisterForm(QString account, bool isPhone, QWidget *parent)
    : QWidget(parent), m_account(std::move(account)), m_isPhone(isPhone)
{
}
