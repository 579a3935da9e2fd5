#include "forms/report/statement/expire_statement_forms.h"

#include "util/translate.h"

ExpireStatementListForm::ExpireStatementListForm() : PendingScreen(tt(QStringLiteral("超期应收款统计")))
{
}

ExpireStatementDetailForm::ExpireStatementDetailForm(const Args &args)
    : PendingScreen(args.data.name + tt(QStringLiteral("超期明细"))), m_args(args)
{
}
