#include "pages/report/statement/expire_statement_pages.h"

#include "util/translate.h"

ExpireStatementPage::ExpireStatementPage() : PendingScreen(tt(QStringLiteral("超期应收款")))
{
}

ExpireStatementDetailPage::ExpireStatementDetailPage(const Args &args)
    : PendingScreen(tt(QStringLiteral("明细账"))), m_args(args)
{
}
