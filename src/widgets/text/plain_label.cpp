/*
 * Makes labels that show text literally, and one that elides while painting. ElidedLabel leaves
 * text() whole and works out the cut from the current width at each paint, so widening it brings
 * the words back.
 */
#include "widgets/text/plain_label.h"

#include "widgets/theme/theme.h"

#include <QPainter>

QLabel *plainLabel(const QString &text, qreal size, QColor color, QFont::Weight weight)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(sysFont(size, weight));
    if (color.isValid()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, color);
        label->setPalette(pal);
    }
    return label;
}

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // By default QLabel guesses the format, and the inherited size hints would measure text that
    // looks like markup as rich text.
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    // Only the minimum changes; the inherited size hint still asks for the whole text.
    return m_asksWholeWidth ? whole : QSize(0, whole.height());
}

void ElidedLabel::setAsksWholeWidth(bool on)
{
    m_asksWholeWidth = on;
    updateGeometry();
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shown);
}
