#include "forms/base/excel/excel_forms.h"

#include "util/translate.h"
#include "widgets/route/route_args.h"

ExcelGoodsForm::ExcelGoodsForm() : PendingScreen(tt(QStringLiteral("货品导入")))
{
}

Result<ExcelTpForm::Args> ExcelTpForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<QString> title = routeRequiredText(map, QStringLiteral("title"));
    if (!title)
        return title.error();
    args.title = *title;
    return args;
}

ExcelTpForm::ExcelTpForm(const Args &args)
    : PendingScreen(ttArgs(QStringLiteral("%s导入"), {tt(args.title)})), m_args(args)
{
}
