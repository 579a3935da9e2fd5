#include "pages/base/goods/goods_info_page.h"

#include "model/goods_list_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/card/field_card.h"
#include "widgets/editor/item_editor.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QWidget *infoRow(const QString &title, const QString &value, const char *name)
{
    ItemText::Params p;
    p.title = title;
    p.value = value;
    p.padding = QMargins(0, 6, 0, 6);
    auto *row = new ItemText(std::move(p));
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

template <class T> QString names(const QList<T> &list)
{
    QStringList out;
    for (const T &item : list)
        if (!item.name.isEmpty())
            out << item.name;
    return out.join(QStringLiteral("、"));
}

} // namespace

QList<QWidget *> goodsInfoRows(const GoodsInfoData &goods)
{
    const bool service = goods.type == 1;
    QList<QWidget *> rows;
    rows << infoRow(tt(QStringLiteral("编号")), goods.code.value_or(QString()), "goodsCode")
         << infoRow(tt(QStringLiteral("名称")), goods.name.value_or(QString()), "goodsName");
    if (!service)
        rows << infoRow(tt(QStringLiteral("条码")), goods.barcode.value_or(QString()), "goodsBarcode");
    rows << infoRow(tt(QStringLiteral("单位")), goods.unitName.value_or(QString()), "goodsUnit")
         << infoRow(tt(QStringLiteral("分类")), goods.className.value_or(QString()), "goodsClass")
         << infoRow(tt(QStringLiteral("规格")), names(goods.spec), "goodsSpecs");
    if (!service) {
        if (!goods.color.isEmpty())
            rows << infoRow(tt(QStringLiteral("颜色")), names(goods.color), "goodsColors");
        if (!goods.size.isEmpty())
            rows << infoRow(tt(QStringLiteral("尺码")), names(goods.size), "goodsSizes");
        rows << infoRow(tt(QStringLiteral("库存")), roundToQty(goods.stockQty), "goodsStock");
    }
    rows << infoRow(tt(QStringLiteral("状态")),
                    goods.status.value_or(1) == 1 ? tt(QStringLiteral("启用")) : tt(QStringLiteral("停用")),
                    "goodsStatus")
         << infoRow(tt(QStringLiteral("备注")), goods.comment, "goodsComment")
         << infoRow(tt(QStringLiteral("说明")), goods.description.value_or(QString()), "goodsDescription");
    return rows;
}

Result<GoodsInfoPage::Args> GoodsInfoPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariant v = arguments.toMap().value(QStringLiteral("goodsId"));
    bool ok = false;
    const qint64 id = v.toLongLong(&ok);
    if (!v.isValid() || !ok)
        return Error{QStringLiteral("goodsId is no integer")};
    return Args{id};
}

QCoro::Task<std::optional<GoodsListData>> GoodsInfoPage::show(Args args)
{
    const QVariant result = co_await Routes::inst().to<GoodsInfoPage>(std::move(args), {.barrierDismissible = true});
    if (result.metaType() != QMetaType::fromType<GoodsListData>())
        co_return std::nullopt;
    co_return result.value<GoodsListData>();
}

GoodsInfoPage::GoodsInfoPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("GoodsInfoPage"));
}

QWidget *GoodsInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("货品详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> GoodsInfoPage::loadData()
{
    const QPointer<GoodsInfoPage> self(this);
    std::optional<GoodsInfoData> goods = co_await GoodsListModel::getGoodsInfo(m_args.goodsId);
    if (!self)
        co_return;
    m_goods = std::move(goods);
    m_loaded = true;
    rebuild();
}

QWidget *GoodsInfoPage::buildBody()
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
