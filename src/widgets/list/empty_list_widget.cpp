/*
 * Builds the picture shown in place of an empty list: an icon-font glyph over a title, with fixed
 * gaps around them. The constructor takes the glyph's size and colour from the theme in force, and
 * Glyph then paints with these stored values.
 */
#include "widgets/list/empty_list_widget.h"

#include "util/translate.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// One glyph of the icon font, painted in a square of its size.
class Glyph : public QWidget
{
public:
    Glyph(int codePoint, int size, QColor colour, QWidget *parent)
        : QWidget(parent), m_text(IconFont::glyph(codePoint)), m_size(size), m_colour(colour)
    {
        setFixedSize(size, size);
    }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(IconFont::font(m_size));
        p.setPen(m_colour);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    int m_size;
    QColor m_colour;
};
} // namespace

QWidget *EmptyListWidget::defaultTitle(qreal size)
{
    auto *label = new QLabel(tt(QStringLiteral("没有数据")));
    label->setFont(sysFont(size));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, currentTheme().page.secondaryText);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A title passed in is taken over by this widget; without one, defaultTitle makes a label that
// gets its parent further down.
EmptyListWidget::EmptyListWidget(QWidget *title, int icon, QWidget *parent)
    : QWidget(parent), m_title(title ? title : defaultTitle())
{
    const PageStyle &st = currentTheme().page;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *glyph = new Glyph(icon, st.emptyIconSize, st.emptyIcon, this);
    m_icon = glyph;
    auto *iconBox = new QHBoxLayout;
    // The margin of 20 on the right alone puts the glyph 10 left of the middle: in a width of 300
    // the two stretches centre it in 280, at 140 instead of 150.
    iconBox->setContentsMargins(0, 60, 20, 40);
    iconBox->addStretch();
    iconBox->addWidget(glyph);
    iconBox->addStretch();
    col->addLayout(iconBox);

    m_title->setParent(this);
    col->addWidget(m_title, 0, Qt::AlignHCenter);
    col->addSpacing(40);
}
