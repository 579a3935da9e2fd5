#include "pages/base/owner/owner_info_page.h"

#include "util/translate.h"

Result<OwnerInfoPage::Args> OwnerInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (!arguments.isValid() || arguments.isNull())
        return args;
    if (!arguments.canConvert<OwnerData>())
        return Error{QStringLiteral("the argument is no staff record")};
    args.owner = arguments.value<OwnerData>();
    return args;
}

OwnerInfoPage::OwnerInfoPage(const Args &args) : PendingScreen(tt(QStringLiteral("员工详情"))), m_args(args)
{
}
