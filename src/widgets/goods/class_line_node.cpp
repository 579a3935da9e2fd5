/*
 * Draws one entry of the goods-class tree: ClassLine turns indent and flags into line segments,
 * and ClassLineNode paints them beneath its name and mark, which are child widgets. Everything is
 * taken from Params at construction, so a changed class or selection needs a new entry. Without a
 * tap callback, mouse events go to QWidget's default handlers.
 */
#include "widgets/goods/class_line_node.h"

#include "widgets/card/ex_icon.h"
#include "widgets/goods/goods_style.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kChildGlyph = 58951;
// The horizontal step of one level of indent, and where an opened entry's branch starts.
constexpr double kStep = 3.6;
constexpr double kBranchX = 10.8;
constexpr double kBranchHeight = 12.96;

} // namespace

ClassLine::ClassLine(QString space, bool hasParent, bool expanded, bool notLast, bool parentLinkLine)
    : m_space(std::move(space)), m_hasParent(hasParent), m_expanded(expanded), m_notLast(notLast),
      m_parentLinkLine(parentLinkLine)
{
}

QList<QLineF> ClassLine::lines(const QSizeF &size) const
{
    // With two indent characters and a height of 40, x is 7.2: the line runs down to 20, the stub
    // reaches 10.8, the parent's line lies at 3.6, and an opened branch runs at 18 from 27.04 to
    // 40.
    const double h = size.height();
    const double x = double(m_space.size()) * kStep;
    QList<QLineF> out;
    if (m_hasParent) {
        out << QLineF(x, 0, x, h / 2) << QLineF(x, h / 2, x + kStep, h / 2);
        if (m_notLast)
            out << QLineF(x, h / 2, x, h);
        if (m_parentLinkLine)
            out << QLineF(x / 2, 0, x / 2, h);
    }
    if (m_expanded)
        out << QLineF(x + kBranchX, h - kBranchHeight, x + kBranchX, h);
    return out;
}

void ClassLine::paint(QPainter &p, const QSizeF &size) const
{
    p.save();
    p.setPen(QPen(color(), 1));
    for (const QLineF &line : lines(size))
        p.drawLine(line);
    p.restore();
}

// A missing parent id and an id of 0 both mean no parent. The callbacks are moved out of params
// here, so the body has to test m_onTap, not params.onTap.
ClassLineNode::ClassLineNode(Params params, QWidget *parent)
    : QWidget(parent), m_line(params.goodsClass.space, params.goodsClass.parId.value_or(0) != 0,
                              params.goodsClass.expand, !params.goodsClass.lastChild, params.goodsClass.parentLinkLine),
      m_selected(params.selected), m_selectedFill(params.selectedFill), m_onTap(std::move(params.onTap)),
      m_clip(std::move(params.clip))
{
    const GoodsClassData &cls = params.goodsClass;
    const int depth = int(cls.space.size());
    const QColor selectedColor = params.selectedColor.value_or(currentTheme().primary);
    // Each indent character takes a third off the text size, so depth 3 gives 12. The invalid
    // QColor makes goodsText set no colour of its own.
    const TextStyle nameStyle{13 - depth / 3.0, params.selected ? QFont::Bold : QFont::Normal,
                              params.selected ? selectedColor : QColor()};
    m_name = goodsText(cls.name, nameStyle, 2);
    m_name->setObjectName(QStringLiteral("className"));
    // Ignoring the width hint keeps a long name from pushing the mark out of the fixed width; the
    // stretch gives it the room that is left.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins((depth + 1) * 4, 12, 4, 12);
    row->setSpacing(0);
    row->addWidget(m_name, 1);
    if (cls.sonCount > 0) {
        m_mark = new ExIcon(kChildGlyph, 14, params.selected ? selectedColor : GoodsStyle::current().grey);
        m_mark->setObjectName(QStringLiteral("childMark"));
        row->addWidget(m_mark, 0, Qt::AlignVCenter);
    }
    setFixedWidth(kWidth);
    if (m_onTap) {
        // The whole entry is the tap target, the name and the mark included.
        m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (m_mark)
            m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
    }
}

void ClassLineNode::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The clip comes first so that it bounds both the fill and the lines. It is asked for on each
    // paint and can follow the entry's current size.
    if (m_clip)
        p.setClipPath(m_clip(*this));
    if (m_selected && m_selectedFill)
        p.fillRect(rect(), *m_selectedFill);
    m_line.paint(p, QSizeF(size()));
}

void ClassLineNode::mousePressEvent(QMouseEvent *event)
{
    if (!m_onTap)
        return QWidget::mousePressEvent(event);
    // Accepting the press keeps the mouse grabbed here, so the release arrives even after the
    // pointer has left; that is why the release checks the position.
    event->accept();
}

void ClassLineNode::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_onTap)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The callback may delete this entry, and m_onTap with it. The local copy stays alive
        // through the call, and no member may be touched after it.
        const auto onTap = m_onTap;
        onTap();
    }
}
