#include "forms/report/finance/finance_cash_form.h"

#include "util/translate.h"

FinanceCashForm::FinanceCashForm() : PendingScreen(tt(QStringLiteral("资金收支")))
{
}
