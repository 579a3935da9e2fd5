#include "pages/report/statement/statement_detail_page.h"

#include "util/translate.h"

Result<StatementDetailPage::Args> StatementDetailPage::Args::fromVariant(const QVariant &arguments)
{
    if (!arguments.canConvert<StatementListData>())
        return Error{QStringLiteral("the argument is no statement row")};
    Args args;
    args.data = arguments.value<StatementListData>();
    return args;
}

StatementDetailPage::StatementDetailPage(const Args &args)
    : PendingScreen(args.data.name.value_or(QString()) + tt(QStringLiteral("对账单"))), m_args(args)
{
}
