#include "pages/base/customer/info_label_page.h"

#include "util/translate.h"

Result<InfoLabelPage::Args> InfoLabelPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("opened typed only")};
}

InfoLabelPage::InfoLabelPage(const Args &args) : PendingScreen(args.title), m_args(args)
{
}
