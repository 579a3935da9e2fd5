/*
 * Paints the rounded ends that close a card-styled list above and below. Both caps have a fixed
 * height and stretch in width, and both read the theme at each paint, so a repaint picks up new
 * colours.
 */
#include "widgets/card/list_circle.h"

#include "widgets/layout/box_decoration.h"
#include "widgets/theme/theme.h"

#include <QPainter>

namespace {
constexpr int kCapHeight = 10;
constexpr qreal kCapRadius = 9;
// Every top cap of the program sits 10 in from both sides.
const QMargins kTopMargin(10, 0, 10, 0);
} // namespace

ListCircleTop::ListCircleTop(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kCapHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ListCircleTop::paintEvent(QPaintEvent *)
{
    const ThemeData &t = currentTheme();
    BoxDecoration d;
    d.color = t.general.card;
    d.radius = CornerRadii::top(kCapRadius);
    d.shadows = {BoxShadow{t.general.shadow, 2, QPointF(0, -2)}};
    QPainter p(this);
    paintBoxDecoration(p, QRectF(rect().marginsRemoved(kTopMargin)), d);
}

// The margin adds to the widget's height, so the painted cap stays 10 high: a bottom margin of 10
// gives a widget 20 high.
ListCircleBottom::ListCircleBottom(QMargins margin, QWidget *parent) : QWidget(parent), m_margin(margin)
{
    setFixedHeight(kCapHeight + margin.top() + margin.bottom());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ListCircleBottom::paintEvent(QPaintEvent *)
{
    const ThemeData &t = currentTheme();
    BoxDecoration d;
    d.color = t.general.card;
    d.radius = CornerRadii::bottom(kCapRadius);
    // The shadow falls into the bottom margin; a widget paints only inside its own rectangle, so
    // without that margin there is no room for it below the cap.
    d.shadows = {BoxShadow{t.general.shadow, 5, QPointF(0, 5)}};
    QPainter p(this);
    paintBoxDecoration(p, QRectF(rect().marginsRemoved(m_margin)), d);
}
