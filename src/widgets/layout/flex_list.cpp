/*
 * Builds one QBoxLayout from the parameters in the constructor and paints the decoration behind
 * it. Without flex factors the children go in directly and stretches spread the free room; with
 * factors each child is wrapped in a cell that carries its share. m_cells keeps the widget
 * standing for each child, in child order, for later lookups. The setters change the stored
 * parameters and repaint, and a new outline also moves the content margins; the layout is not
 * built again.
 */
#include "widgets/layout/flex_list.h"

#include <QBoxLayout>
#include <QPainter>

QString toString(FlexAxis axis)
{
    return axis == FlexAxis::row ? QStringLiteral("FlexAxis.row") : QStringLiteral("FlexAxis.column");
}

namespace {

Qt::Alignment alignOfCode(int code)
{
    if (code == 0)
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (code == 1)
        return Qt::AlignCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}

Qt::Alignment crossAlign(CrossAxisAlignment a, bool row)
{
    switch (a) {
    case CrossAxisAlignment::start:
        return row ? Qt::AlignTop : Qt::AlignLeft;
    case CrossAxisAlignment::end:
        return row ? Qt::AlignBottom : Qt::AlignRight;
    case CrossAxisAlignment::center:
        return row ? Qt::AlignVCenter : Qt::AlignHCenter;
    case CrossAxisAlignment::stretch:
        // No alignment makes QBoxLayout give the child the full cross size.
        break;
    }
    return {};
}

// Holds one child that takes a flex share: the share ignores the child's own length, so every
// cell gets exactly its part of the main axis.
QWidget *flexCell(QWidget *child, bool row, std::optional<Qt::Alignment> align)
{
    auto *cell = new QWidget;
    auto *l = new QHBoxLayout(cell);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // With an alignment the child stays at its own size inside the cell; without one it fills the
    // cell.
    if (align)
        l->addWidget(child, 0, *align);
    else
        l->addWidget(child);
    // Ignored applies to the main axis only; across it the cell still reports the child's size. In
    // a row 300 wide, factors 1 and 2 then give 100 and 200.
    if (row)
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    else
        cell->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    return cell;
}

} // namespace

FlexList::FlexList(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    // A child a caller left out (an optional part it did not build) takes no place.
    m_params.children.removeAll(nullptr);
    // Has to follow the removal of null children, as factors and alignments are matched to those
    // that remain: with children a, null, c and flexes 1, 2, 3, child c gets 2.
    layOut();
}

QMargins FlexList::innerMargins() const
{
    // The margin is part of the widget's own area, so the children must be kept clear of it as
    // well as of the padding and the outline.
    QMargins m = m_params.margin + m_params.padding;
    if (m_params.border)
        m += m_params.border->widths();
    return m;
}

void FlexList::layOut()
{
    const bool row = m_params.axis == FlexAxis::row;
    m_layout = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(innerMargins());
    const Qt::Alignment cross = crossAlign(m_params.crossAxisAlignment, row);
    const QList<QWidget *> &children = m_params.children;
    const QList<int> &flexes = m_params.flexes;
    const QList<int> &aligns = m_params.aligns;

    if (flexes.isEmpty()) {
        // The free room goes where the main-axis alignment puts it.
        const MainAxisAlignment a = m_params.mainAxisAlignment;
        // A zero factor is left out, because a stretch item of factor 0 could still take room when
        // nothing else in the layout stretches.
        const auto stretch = [&](int factor) {
            if (factor > 0)
                m_layout->addStretch(factor);
        };
        // The three weights share out the free room. With 3 children and 60 pixels free,
        // spaceAround has weights 1, 2, 2, 1 and gives 10, 20, 20, 10; spaceEvenly gives four gaps
        // of 15; spaceBetween gives two gaps of 30.
        const int lead = a == MainAxisAlignment::end || a == MainAxisAlignment::center                ? 1
                         : a == MainAxisAlignment::spaceAround || a == MainAxisAlignment::spaceEvenly ? 1
                                                                                                      : 0;
        const int between = a == MainAxisAlignment::spaceBetween || a == MainAxisAlignment::spaceEvenly ? 1
                            : a == MainAxisAlignment::spaceAround                                       ? 2
                                                                                                        : 0;
        // The start alignment has this trailing stretch as its only one, which holds the children
        // together at the front.
        const int trail = a == MainAxisAlignment::end || a == MainAxisAlignment::spaceBetween ? 0 : 1;
        stretch(lead);
        for (int i = 0; i < children.size(); ++i) {
            if (i > 0)
                stretch(between);
            m_layout->addWidget(children[i], 0, cross);
            m_cells.append(children[i]);
        }
        // A single spread child sits at the start, as a spread row of one does.
        if (a == MainAxisAlignment::spaceBetween && children.size() == 1)
            stretch(1);
        else
            stretch(trail);
    } else {
        for (int i = 0; i < children.size(); ++i) {
            // The index wraps round: flexes 1, 2 over three children give 1, 2, 1.
            const int flex = flexes[i % flexes.size()];
            std::optional<Qt::Alignment> align;
            if (!aligns.isEmpty())
                align = alignOfCode(aligns[i % aligns.size()]);
            QWidget *cell = flexCell(children[i], row, align);
            cell->setParent(this);
            // An aligned child sits in a box that fills the cross axis as well.
            m_layout->addWidget(cell, flex, align ? Qt::Alignment() : cross);
            // Separators are not recorded here, so an index into m_cells remains a child index.
            m_cells.append(cell);
            if (m_params.separator && i + 1 < children.size()) {
                // A separator function may return null, which leaves that one gap without a
                // widget.
                if (QWidget *sep = m_params.separator())
                    m_layout->addWidget(sep, 0, cross);
            }
        }
    }

    const QMargins outside = m_params.margin;
    // The margin is added because it lies inside the widget: a width of 100 with 8 on each side
    // fixes the widget at 116.
    if (m_params.width)
        setFixedWidth(*m_params.width + outside.left() + outside.right());
    if (m_params.height)
        setFixedHeight(*m_params.height + outside.top() + outside.bottom());
    // Maximum makes the size hint the upper limit, so the box does not grow beyond its children. A
    // given width or height overrides this on its axis.
    const QSizePolicy::Policy main =
        m_params.mainAxisSize == MainAxisSize::max ? QSizePolicy::Expanding : QSizePolicy::Maximum;
    if (row)
        setSizePolicy(m_params.width ? QSizePolicy::Fixed : main,
                      m_params.height ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    else
        setSizePolicy(m_params.width ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                      m_params.height ? QSizePolicy::Fixed : main);
}

QList<QWidget *> FlexList::laidOut() const
{
    // Stretches are layout items without a widget and are passed over.
    QList<QWidget *> out;
    for (int i = 0; i < m_layout->count(); ++i)
        if (QWidget *w = m_layout->itemAt(i)->widget())
            out.append(w);
    return out;
}

int FlexList::flexOf(int child) const
{
    if (child < 0 || child >= m_cells.size())
        return 0;
    // The layout position differs from the child index once stretches or separators stand between,
    // hence the lookup by widget. Children laid out without factors were added with stretch 0.
    return m_layout->stretch(m_layout->indexOf(m_cells[child]));
}

QWidget *FlexList::cellOf(int child) const
{
    return child >= 0 && child < m_cells.size() ? m_cells[child] : nullptr;
}

void FlexList::setColor(std::optional<QColor> color)
{
    m_params.color = color;
    update();
}

void FlexList::setBorder(std::optional<BoxBorder> border)
{
    m_params.border = border;
    // The outline's width is part of the content margins, so the children shift when it changes.
    m_layout->setContentsMargins(innerMargins());
    update();
}

void FlexList::paintEvent(QPaintEvent *)
{
    BoxDecoration d;
    d.color = m_params.color;
    d.border = m_params.border;
    d.radius = m_params.borderRadius.value_or(CornerRadii{});
    d.shadows = m_params.boxShadow;
    if (d.isEmpty())
        return;
    QPainter p(this);
    // The decoration stops at the margin, which stays unpainted apart from shadows that reach into
    // it.
    paintBoxDecoration(p, QRectF(rect().marginsRemoved(m_params.margin)), d);
}
