/*
 * Paints one icon-font glyph centred in a fixed square. The setters only store a value and ask for
 * a repaint; the colour is worked out again at each paint, so an icon without a colour of its own
 * follows the current theme.
 */
#include "widgets/card/ex_icon.h"

#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QPainter>

#include <cmath>

ExIcon::ExIcon(int codePoint, double size, std::optional<QColor> color, QWidget *parent)
    : QWidget(parent), m_codePoint(codePoint), m_size(size), m_color(color)
{
    // Rounded up so that a fractional size is not cut: 22.5 gives a square of 23, while the font
    // keeps 22.5.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    // Lets clicks through to the button or tile that holds the icon.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor ExIcon::shownColor() const
{
    if (m_color)
        return *m_color;
    if (m_inherited)
        return *m_inherited;
    return currentTheme().components.textColor;
}

void ExIcon::setCodePoint(int codePoint)
{
    m_codePoint = codePoint;
    update();
}

void ExIcon::setColor(std::optional<QColor> color)
{
    m_color = color;
    update();
}

void ExIcon::setInheritedColor(std::optional<QColor> color)
{
    m_inherited = color;
    update();
}

QSize ExIcon::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void ExIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(IconFont::font(m_size));
    p.setPen(shownColor());
    p.drawText(rect(), Qt::AlignCenter, IconFont::glyph(m_codePoint));
}
