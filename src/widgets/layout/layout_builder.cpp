/*
 * Turns a written tree of entries into nested QBoxLayouts. Each entry holds a function that acts
 * on a box, and nothing touches a layout until build runs these functions in the order written. A
 * nested box is built at the moment its parent reaches it.
 */
#include "widgets/layout/layout_builder.h"

namespace Layouting {

LayoutItem::LayoutItem(QWidget *widget) : m_apply([widget](QBoxLayout &b) { b.addWidget(widget); }) {}

LayoutItem::LayoutItem(QLayout *layout) : m_apply([layout](QBoxLayout &b) { b.addLayout(layout); }) {}

// The box is copied into the function, as a nested box is usually a temporary that ends with the
// expression, possibly before build runs.
LayoutItem::LayoutItem(const Box &box) : m_apply([box](QBoxLayout &b) { b.addLayout(box.build()); }) {}

LayoutItem::LayoutItem(Stretch stretch) : m_apply([stretch](QBoxLayout &b) { b.addStretch(stretch.factor); }) {}

LayoutItem::LayoutItem(Space space) : m_apply([space](QBoxLayout &b) { b.addSpacing(space.size); }) {}

LayoutItem::LayoutItem(Spacing spacing) : m_apply([spacing](QBoxLayout &b) { b.setSpacing(spacing.size); }) {}

LayoutItem::LayoutItem(Margins m)
    : m_apply([m](QBoxLayout &b) { b.setContentsMargins(m.left, m.top, m.right, m.bottom); })
{
}

LayoutItem flex(int factor, QWidget *widget)
{
    return LayoutItem([factor, widget](QBoxLayout &b) { b.addWidget(widget, factor); });
}

LayoutItem align(Qt::Alignment alignment, QWidget *widget)
{
    return LayoutItem([alignment, widget](QBoxLayout &b) { b.addWidget(widget, 0, alignment); });
}

QBoxLayout *Box::build() const
{
    auto *layout = new QBoxLayout(m_direction);
    // The zeros come before the entries, so that a Margins or Spacing entry can replace them.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto &item : m_items)
        item.applyTo(*layout);
    return layout;
}

void Box::attachTo(QWidget *widget) const
{
    widget->setLayout(build());
}

QWidget *Box::emerge(QWidget *parent) const
{
    auto *w = new QWidget(parent);
    attachTo(w);
    return w;
}

} // namespace Layouting
