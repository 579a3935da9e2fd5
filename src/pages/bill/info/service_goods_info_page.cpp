#include "pages/bill/info/service_goods_info_page.h"

#include "model/goods_list_model.h"
#include "pages/base/goods/goods_info_page.h"
#include "util/translate.h"
#include "widgets/card/field_card.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

Result<ServiceGoodsInfoPage::Args> ServiceGoodsInfoPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariant v = arguments.toMap().value(QStringLiteral("goodsId"));
    bool ok = false;
    const qint64 id = v.toLongLong(&ok);
    if (!v.isValid() || !ok)
        return Error{QStringLiteral("goodsId is no integer")};
    return Args{id};
}

ServiceGoodsInfoPage::ServiceGoodsInfoPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("ServiceGoodsInfoPage"));
}

QWidget *ServiceGoodsInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("服务商品详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> ServiceGoodsInfoPage::loadData()
{
    const QPointer<ServiceGoodsInfoPage> self(this);
    std::optional<GoodsInfoData> goods = co_await GoodsListModel::getGoodsInfo(m_args.goodsId);
    if (!self)
        co_return;
    m_goods = std::move(goods);
    m_loaded = true;
    rebuild();
}

QWidget *ServiceGoodsInfoPage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    if (m_goods) {
        column->addWidget(FieldCard::column(goodsInfoRows(*m_goods)));
    } else {
        QLabel *note = plainLabel(m_loaded ? tt(QStringLiteral("暂无数据")) : tt(QStringLiteral("加载中...")), 13,
                                  currentTheme().page.secondaryText);
        note->setObjectName(QStringLiteral("goodsNote"));
        note->setAlignment(Qt::AlignCenter);
        column->addWidget(note);
    }
    column->addStretch(1);
    return body;
}
