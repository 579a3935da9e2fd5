#include "forms/login/reset_pass_form.h"

ResetPassForm::ResetPassForm(QString account, QWidget *parent) : QWidget(parent), m_account(std::move(account))
{
}
