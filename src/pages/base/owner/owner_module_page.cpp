#include "pages/base/owner/owner_module_page.h"

#include "util/translate.h"

Result<OwnerModulePage::Args> OwnerModulePage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (!arguments.isValid() || arguments.isNull())
        return args;
    if (!arguments.canConvert<QList<ModuleData>>())
        return Error{QStringLiteral("the argument is no list of modules")};
    args.chosen = arguments.value<QList<ModuleData>>();
    return args;
}

OwnerModulePage::OwnerModulePage(const Args &args)
    : PendingScreen(tt(QStringLiteral("请勾选能使用的模块"))), m_args(args)
{
}
