#include "forms/report/finance/account_balance_form.h"

#include "util/translate.h"

AccountBalanceForm::AccountBalanceForm() : PendingScreen(tt(QStringLiteral("账户余额")))
{
}
