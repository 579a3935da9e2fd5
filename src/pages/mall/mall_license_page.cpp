#include "pages/mall/mall_license_page.h"

#include "util/translate.h"

Result<MallLicensePage::Args> MallLicensePage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (arguments.metaType() == QMetaType::fromType<bool>())
        args.newSubmission = arguments.toBool();
    else if (arguments.toMap().contains(QStringLiteral("newSubmission")))
        args.newSubmission = arguments.toMap().value(QStringLiteral("newSubmission")).toBool();
    return args;
}

MallLicensePage::MallLicensePage(const Args &args) : PendingScreen(tt(QStringLiteral("提交营业资质材料"))), m_args(args)
{
}
