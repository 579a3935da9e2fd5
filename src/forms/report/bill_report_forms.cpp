#include "forms/report/bill_report_forms.h"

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

FinanceCashForm::FinanceCashForm() : PendingScreen(tt(QStringLiteral("资金收支")))
{
}

CustTotalListForm::CustTotalListForm() : PendingScreen(tt(QStringLiteral("客户汇总")))
{
}

SaleTrendForm::SaleTrendForm() : PendingScreen(tt(QStringLiteral("销售趋势")))
{
}

CustomerTrendForm::CustomerTrendForm() : PendingScreen(tt(QStringLiteral("客户趋势")))
{
}

PerformanceForm::PerformanceForm() : PendingScreen(tt(QStringLiteral("员工业绩")))
{
}

OverallTotalForm::OverallTotalForm() : PendingScreen(tt(QStringLiteral("综合汇总")))
{
}

AccountBalanceForm::AccountBalanceForm() : PendingScreen(tt(QStringLiteral("账户余额")))
{
}

JxcDetailTotalForm::JxcDetailTotalForm() : PendingScreen(tt(QStringLiteral("进销存明细")))
{
}

AccountDetailTotalForm::AccountDetailTotalForm() : PendingScreen(tt(QStringLiteral("账户明细")))
{
}

Result<BillTotalForm::Args> BillTotalForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<qint64> typeId = routeRequiredInt(map, QStringLiteral("typeId"));
    if (!typeId)
        return typeId.error();
    args.typeId = *typeId;
    return args;
}

BillTotalForm::BillTotalForm(const Args &args) : PendingScreen(tt(QStringLiteral("单据汇总"))), m_args(args)
{
}

Result<FinanceForm::Args> FinanceForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<QString> title = routeRequiredText(map, QStringLiteral("title"));
    if (!title)
        return title.error();
    args.title = *title;
    return args;
}

FinanceForm::FinanceForm(const Args &args) : PendingScreen(tt(args.title)), m_args(args)
{
}

Result<OrderTotalForm::Args> OrderTotalForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<qint64> typeId = routeRequiredInt(map, QStringLiteral("typeId"));
    if (!typeId)
        return typeId.error();
    args.typeId = *typeId;
    return args;
}

OrderTotalForm::OrderTotalForm(const Args &args) : PendingScreen(tt(QStringLiteral("订单汇总"))), m_args(args)
{
}
