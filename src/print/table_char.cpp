#include "print/table_char.h"

#include <QPainter>
#include <QPen>

namespace {

// The arms of a character, from the centre of its box.
struct Arms
{
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
};

Arms armsOf(QChar c)
{
    switch (c.unicode()) {
    case u'┃':
        return {.up = true, .down = true};
    case u'━':
        return {.left = true, .right = true};
    case u'┏':
        return {.right = true, .down = true};
    case u'┳':
        return {.left = true, .right = true, .down = true};
    case u'┓':
        return {.left = true, .down = true};
    case u'┣':
        return {.right = true, .up = true, .down = true};
    case u'╋':
        return {.left = true, .right = true, .up = true, .down = true};
    case u'┫':
        return {.left = true, .up = true, .down = true};
    case u'┗':
        return {.right = true, .up = true};
    case u'┻':
        return {.left = true, .right = true, .up = true};
    case u'┛':
        return {.left = true, .up = true};
    default:
        return {};
    }
}

constexpr double kStroke = 0.6;

} // namespace

void TableChar::paint(QPainter &painter, const QRectF &box) const
{
    const Arms arms = armsOf(m_character);
    if (!arms.left && !arms.right && !arms.up && !arms.down)
        return;
    const QPointF centre = box.center();
    painter.save();
    painter.setPen(QPen(Qt::black, kStroke));
    if (arms.left || arms.right)
        painter.drawLine(QPointF(arms.left ? box.left() : centre.x(), centre.y()),
                         QPointF(arms.right ? box.right() : centre.x(), centre.y()));
    if (arms.up || arms.down)
        painter.drawLine(QPointF(centre.x(), arms.up ? box.top() : centre.y()),
                         QPointF(centre.x(), arms.down ? box.bottom() : centre.y()));
    painter.restore();
}
