/*
 * Draws a dashed outline around a child that fills the whole box, so the child paints over the
 * dashes where the two overlap.
 */
#include "widgets/paint/dashed_container.h"

#include <QPainter>
#include <QVBoxLayout>

DashedContainer::DashedContainer(QWidget *child, Options options, QWidget *parent)
    : QWidget(parent), m_child(child), m_options(std::move(options))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_child)
        layout->addWidget(m_child);
}

void DashedContainer::setOptions(const Options &options)
{
    m_options = options;
    update();
}

DashPathPainter DashedContainer::painter() const
{
    QPen pen(m_options.color, m_options.strokeWidth);
    // Each dash is a line of its own with two ends; any other cap would reach half a stroke into
    // the gaps.
    pen.setCapStyle(Qt::FlatCap);
    return DashPathPainter(pen, m_options.gap, m_options.dash, m_options.radius, m_options.shape);
}

void DashedContainer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    painter().paint(p, QSizeF(size()));
}
