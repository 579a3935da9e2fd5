#include "pages/base/customer/points_list_page.h"

#include "util/translate.h"

Result<PointsListPage::Args> PointsListPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("opened typed only")};
}

PointsListPage::PointsListPage(const Args &args) : PendingScreen(tt(QStringLiteral("积分明细"))), m_args(args)
{
}
