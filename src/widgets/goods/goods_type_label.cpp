/*
 * Builds a tag card from the tip text and colour that GT gives for a goods type, or shrinks to
 * zero size when either is lacking.
 */
#include "widgets/goods/goods_type_label.h"

#include "model/bill/gt.h"
#include "widgets/card/label_card.h"

#include <QHBoxLayout>

GoodsTypeLabel::GoodsTypeLabel(Params params, QWidget *parent) : QWidget(parent)
{
    const QString tip = GT::tipOf(params.type);
    const std::optional<quint32> argb = GT::colorOf(params.type);
    // Returning before the card is made leaves m_card null; an empty tip is enough for that, even
    // when the type has a colour.
    if (tip.isEmpty() || !argb) {
        setFixedSize(0, 0);
        return;
    }
    const QColor color = QColor::fromRgba(*argb);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_card = new LabelCard({.text = tip,
                            .margin = QMargins(0, 0, 10, 0),
                            .padding = QMargins(3, 1, 3, 1),
                            .borderRadius = 4,
                            .color = color,
                            .borderColor = color});
    l->addWidget(m_card);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}
