#include "forms/report/price/price_track_form.h"

#include "model/goods_list_model.h"
#include "util/translate.h"
#include "widgets/route/route_args.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

Result<PriceTrackForm::Args> PriceTrackForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<std::optional<qint64>> goodsId = routeOptionalInt(map, QStringLiteral("goodsId"));
    if (!goodsId)
        return goodsId.error();
    args.goodsId = goodsId->value_or(0);
    const Result<std::optional<qint64>> tpId = routeOptionalInt(map, QStringLiteral("tpId"));
    if (!tpId)
        return tpId.error();
    args.tpId = tpId->value_or(0);
    return args;
}

PriceTrackForm::PriceTrackForm(const Args &args) : PendingScreen(tt(QStringLiteral("价格跟踪"))), m_args(args)
{
}

QCoro::Task<void> PriceTrackForm::loadData()
{
    if (m_args.goodsId <= 0)
        co_return;
    const QPointer<PriceTrackForm> self(this);
    const std::optional<GoodsInfoData> goods = co_await GoodsListModel::getGoodsInfo(m_args.goodsId);
    if (!self || !goods)
        co_return;
    m_goodsName = goods->name.value_or(QString());
    rebuild();
}

QWidget *PriceTrackForm::buildBody()
{
    QWidget *body = PendingScreen::buildBody();
    if (m_args.goodsId <= 0)
        return body;
    QString text = tt(QStringLiteral("货品")) + QStringLiteral("：") + QString::number(m_args.goodsId);
    if (!m_goodsName.isEmpty())
        text += QLatin1Char(' ') + m_goodsName;
    QLabel *goods = plainLabel(text, 14, currentTheme().page.text);
    goods->setObjectName(QStringLiteral("priceTrackGoods"));
    goods->setAlignment(Qt::AlignCenter);
    static_cast<QVBoxLayout *>(body->layout())->insertWidget(0, goods);
    return body;
}
