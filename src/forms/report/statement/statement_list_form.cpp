#include "forms/report/statement/statement_list_form.h"

#include "util/translate.h"
#include "widgets/route/route_args.h"

Result<StatementListForm::Args> StatementListForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<qint64> tpType = routeRequiredInt(map, QStringLiteral("tpType"));
    if (!tpType)
        return tpType.error();
    args.tpType = *tpType;
    return args;
}

StatementListForm::StatementListForm(const Args &args)
    : PendingScreen(args.tpType == 1 ? tt(QStringLiteral("客户对账单")) : tt(QStringLiteral("供应商对账单"))),
      m_args(args)
{
}
