#include "pages/report/goods/goods_jxc_info_page.h"

#include "model/goods_total_model.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/card/field_card.h"
#include "widgets/editor/item_editor.h"

#include <QLabel>
#include <QVBoxLayout>

Result<GoodsJxcInfoPage::Args> GoodsJxcInfoPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("the in/out detail is opened only with its record and statistics model")};
}

GoodsJxcInfoPage::GoodsJxcInfoPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("GoodsJxcInfoPage"));
}

GoodsJxcInfoPage::~GoodsJxcInfoPage() = default;

QWidget *GoodsJxcInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("进销存详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *GoodsJxcInfoPage::buildBody()
{
    const GoodsJxcListData &r = m_args.record;
    const auto item = [](const QString &title, const QString &value, const char *name) {
        ItemText::Params p;
        p.title = title + QStringLiteral("：");
        p.value = value;
        p.padding = QMargins(0, 6, 0, 6);
        auto *w = new ItemText(std::move(p));
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    QString period;
    if (m_args.model && m_args.model->drawerData)
        period = timeToDate(m_args.model->drawerData->begDate) + QStringLiteral(" ~ ") +
                 timeToDate(m_args.model->drawerData->endDate);
    const QString unit = r.unitName.value_or(QString());
    QList<QWidget *> rows;
    rows << item(tt(QStringLiteral("货品")), r.goodsName.value_or(QString()), "jxcGoods")
         << item(tt(QStringLiteral("日期")), period, "jxcPeriod")
         << item(tt(QStringLiteral("期初")), roundToQty(r.upQty) + unit, "jxcUp")
         << item(tt(QStringLiteral("进货")), roundToQty(r.purQty) + unit, "jxcPur")
         << item(tt(QStringLiteral("销售")), roundToQty(r.saleQty) + unit, "jxcSale")
         << item(tt(QStringLiteral("调拨")), roundToQty(r.transQty) + unit, "jxcTrans")
         << item(tt(QStringLiteral("调整")), roundToQty(r.adjQty) + unit, "jxcAdj")
         << item(tt(QStringLiteral("期末")), roundToQty(r.finalQty) + unit, "jxcFinal");
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(FieldCard::column(rows));
    column->addStretch(1);
    return body;
}
