/*
 * Draws a tab's label on one line, centred when it fits and fading out at the right when it does
 * not. The size hint asks for the full text width but the minimum width is zero, so a layout may
 * shrink the tab; paintEvent then measures the text again to pick the way of drawing.
 */
#include "widgets/tab_bar/ex_tab.h"

#include "widgets/paint/paint_style.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

ExTab::ExTab(QString text, std::optional<TextStyle> style, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_style(std::move(style))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(paintStyle().tabHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ExTab::setText(const QString &text)
{
    m_text = text;
    updateGeometry();
    update();
}

TextStyle ExTab::style() const
{
    return m_style.value_or(currentTheme().components.tabLabel);
}

QSize ExTab::sizeHint() const
{
    const QFontMetricsF fm(style().font());
    // Rounded up, since a width cut to 50 for a text of 50.2 would make paintEvent take it as too
    // long.
    return QSize(int(std::ceil(fm.horizontalAdvance(m_text))), paintStyle().tabHeight);
}

QSize ExTab::minimumSizeHint() const
{
    // A tab may get less than its text: the text then fades.
    return QSize(0, paintStyle().tabHeight);
}

void ExTab::paintEvent(QPaintEvent *)
{
    const TextStyle st = style();
    const QFontMetricsF fm(st.font());
    const qreal textWidth = fm.horizontalAdvance(m_text);
    const QColor color = st.color.isValid() ? st.color : paintStyle().text;
    const bool overflows = textWidth > width();

    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(st.font());
    if (!overflows) {
        p.setPen(color);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
        return;
    }
    // Too long: drawn from its start, its end fading out over the last stretch of the box.
    const qreal fade = qMin(paintStyle().tabFadeWidth, qreal(width()));
    // The fade is no wider than the box, so the gradient never starts left of it.
    QLinearGradient g(width() - fade, 0, width(), 0);
    g.setColorAt(0, color);
    // The end colour differs from the text colour in alpha only, so the text fades without
    // changing hue.
    QColor clear = color;
    clear.setAlpha(0);
    g.setColorAt(1, clear);
    p.setPen(QPen(QBrush(g), 1));
    p.drawText(QRectF(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}
