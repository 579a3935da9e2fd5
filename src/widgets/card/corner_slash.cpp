/*
 * Draws a diagonal line across a table's corner cell and lays up to two add buttons over it. There
 * is no layout: each resize runs place(), which sets the line, the glyph sizes and the button
 * positions from the new size. A button exists only if its callback was given, so its pointer may
 * be null.
 */
#include "widgets/card/corner_slash.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/paint/line_painter.h"

#include <QLabel>

namespace {

// The label text is empty, which leaves the plus glyph as the visible content; the explanation is
// in the tooltip.
ExIconButton *addButton(const QString &tooltip, std::function<void()> onTap, QWidget *parent)
{
    ExIconButton::Params p;
    p.icon = CornerSlash::kPlusGlyph;
    p.iconColor = QColor::fromRgba(CornerSlash::kButtonGrey);
    p.color = QColor::fromRgba(CornerSlash::kButtonGrey);
    p.text = buttonLabel(QString(), TextStyle{13});
    p.padding = QMargins(3, 3, 3, 3);
    p.iconPadding = QMargins(3, 3, 3, 3);
    p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    p.borderRadius = CornerRadii::all(30);
    p.tooltip = tooltip;
    p.onPressed = std::move(onTap);
    auto *b = new ExIconButton(p, parent);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

} // namespace

CornerSlash::CornerSlash(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    m_slash = new CustomPaintBox(nullptr, {}, this);
    if (m_params.onAddPriceType)
        m_priceType = addButton(tt(QStringLiteral("点击添加报价类型，也可去【销售】->【报价类型】模块进行处理")),
                                m_params.onAddPriceType, this);
    if (m_params.onAddSpec)
        m_spec = addButton(tt(QStringLiteral("点击添加新规格，也可去【货品】->【单位规格】模块进行处理")),
                           m_params.onAddSpec, this);
}

void CornerSlash::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// The line's end point depends on the cell size, so a new painter is made each time. The buttons
// are raised to stay above the slash.
void CornerSlash::place()
{
    const QSize room = size();
    m_slash->setGeometry(rect());
    m_slash->setPainter(
        std::make_unique<DrawLine>(QPointF(0, 0), QPointF(room.width(), room.height()), m_params.lineColor));
    const double glyph = glyphSize(room.height());
    if (m_priceType) {
        // Set before the size hint is read, so that the hint is asked for with the new glyph size;
        // a cell 50 high gives a glyph of 20.
        m_priceType->setIconSize(glyph);
        const QSize s = m_priceType->sizeHint();
        // Leaves 2 free on the right: in a cell 100 wide, a button 26 wide starts at x 72.
        m_priceType->setGeometry(room.width() - 2 - s.width(), 0, s.width(), s.height());
        m_priceType->raise();
    }
    if (m_spec) {
        m_spec->setIconSize(glyph);
        const QSize s = m_spec->sizeHint();
        // Reaches 5 past the left edge and 2 past the bottom, where the parent clips it: in a cell
        // 50 high, a button 26 high runs from y 26 to 52.
        m_spec->setGeometry(-5, room.height() + 2 - s.height(), s.width(), s.height());
        m_spec->raise();
    }
}
