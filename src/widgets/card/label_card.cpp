/*
 * Shows a label inside a box painted behind it. The layout margins and the painted rectangle both
 * derive from the same Params and have to agree, or the text would sit off-centre in its box.
 */
#include "widgets/card/label_card.h"

#include "util/env.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/layout/box_decoration.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QtMath>

LabelCard::LabelCard(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    auto *l = new QHBoxLayout(this);
    l->setSpacing(0);
    const int outline = m_params.borderColor ? 1 : 0;
    // With margin 2, padding 3 and an outline, the text starts 6 in; paintEvent takes off only the
    // margin, so the padding and outline lie inside the box.
    l->setContentsMargins(m_params.margin + m_params.padding + QMargins(outline, outline, outline, outline));
    m_label = buttonLabel(m_params.text, TextStyle{m_params.fontSize, QFont::Normal, m_params.color});
    m_label->setAlignment(Qt::AlignCenter);
    // The tag's line is 1.4 times its text size high.
    m_label->setMinimumHeight(qCeil(1.4 * m_params.fontSize * ENV::fontScale));
    l->addWidget(m_label, 0, Qt::AlignCenter);
    // Maximum keeps the tag from growing beyond its size hint.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

void LabelCard::paintEvent(QPaintEvent *)
{
    BoxDecoration d;
    d.color = m_params.bkColor;
    if (m_params.borderColor)
        d.border = BoxBorder::all(*m_params.borderColor, 1);
    d.radius = CornerRadii::all(m_params.borderRadius);
    QPainter p(this);
    paintBoxDecoration(p, QRectF(rect().marginsRemoved(m_params.margin)), d);
}
