#include "pages/mall/promote/promote_goods_page.h"

#include "util/translate.h"

Result<PromoteGoodsPage::Args> PromoteGoodsPage::Args::fromVariant(const QVariant &)
{
    return Args{};
}

PromoteGoodsPage::PromoteGoodsPage(const Args &args) : PendingScreen(tt(QStringLiteral("添加参与的货品"))), m_args(args)
{
}
