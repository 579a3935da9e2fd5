#include "pages/report/statement/statement_list_page.h"

#include "util/translate.h"

StatementListPage::StatementListPage() : PendingScreen(tt(QStringLiteral("客户对账")))
{
}
