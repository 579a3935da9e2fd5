/*
 * Sets up to two labels in a row, choosing their texts and styles by which prices are present.
 */
#include "widgets/goods/goods_price_widget.h"

#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/goods/goods_style.h"

#include <QHBoxLayout>
#include <QLabel>

GoodsPriceWidget::GoodsPriceWidget(Params params, QWidget *parent) : QWidget(parent)
{
    const TextStyle style = params.style.value_or(TST::miniPrimary());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const bool priced = params.price.has_value();
    // With list price 12 and price 9, a struck 12 precedes 9; with list price 0 or none, 9 stands
    // alone. Without a price the first label is created in any case, unstruck and in the main
    // style, ahead of the unpriced text. A price of 0 counts as priced.
    if (params.originPrice.value_or(0) != 0 || !priced) {
        const TextStyle struck{11, QFont::Normal, GoodsStyle::current().grey};
        m_origin = goodsLabel(params.originPrefix + roundToCurrency(params.originPrice), priced ? struck : style);
        if (priced) {
            QFont f = m_origin->font();
            f.setStrikeOut(true);
            m_origin->setFont(f);
        }
        m_origin->setObjectName(QStringLiteral("originPrice"));
        m_origin->setContentsMargins(0, 0, 5, 0);
        row->addWidget(m_origin);
    }
    m_price =
        goodsLabel(priced ? params.pricePrefix + roundToCurrency(params.price) : tt(QStringLiteral("未定价")), style);
    m_price->setObjectName(QStringLiteral("price"));
    row->addWidget(m_price);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}
