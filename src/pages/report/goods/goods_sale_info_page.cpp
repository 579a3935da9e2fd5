#include "pages/report/goods/goods_sale_info_page.h"

#include "model/goods_total_model.h"
#include "util/translate.h"

#include <QLabel>
#include <QVBoxLayout>

Result<GoodsSaleInfoPage::Args> GoodsSaleInfoPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("the goods detail is opened only with its goods and statistics model")};
}

GoodsSaleInfoPage::GoodsSaleInfoPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("GoodsSaleInfoPage"));
}

GoodsSaleInfoPage::~GoodsSaleInfoPage() = default;

QWidget *GoodsSaleInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("货品销售详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *GoodsSaleInfoPage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(new QLabel(m_args.goodsName.value_or(QString())));
    column->addStretch(1);
    return body;
}
