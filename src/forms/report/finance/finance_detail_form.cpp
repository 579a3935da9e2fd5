#include "forms/report/finance/finance_detail_form.h"

#include "util/translate.h"

FinanceDetailForm::FinanceDetailForm(Args args) : PendingScreen(tt(QStringLiteral("明细账"))), m_args(std::move(args))
{
}
