/*
 * Supplies the goods widgets with their colours and text widgets. Colours are read from the theme
 * at the call, so a GoodsStyle already taken does not follow a later theme change.
 */
#include "widgets/goods/goods_style.h"

#include <QLabel>

GoodsStyle GoodsStyle::current()
{
    GoodsStyle s;
    s.card = currentTheme().general.card;
    return s;
}

SuperRichText *goodsText(const QString &text, const TextStyle &style, std::optional<int> maxLines,
                         TextOverflow overflow)
{
    SuperRichText::Options o;
    o.style = RichTextStyle{style.size, int(style.weight),
                            style.color.isValid() ? std::optional<QColor>(style.color) : std::nullopt};
    // Only a limit of one line or less turns wrapping off; no limit, or two lines, leaves it on.
    o.softWrap = !maxLines || *maxLines > 1;
    o.maxLines = maxLines;
    o.overflow = overflow;
    auto *t = new SuperRichText({}, text, o);
    // A long name wraps or is cut at the room it is given instead of widening its row.
    t->setMinimumWidth(1);
    t->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return t;
}

QLabel *goodsLabel(const QString &text, const TextStyle &style)
{
    auto *label = new QLabel(text);
    // Plain text keeps Qt from reading markup in a name or prefix as formatting.
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font());
    // An invalid colour means none was chosen, and the label keeps its inherited palette.
    if (style.color.isValid()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, style.color);
        label->setPalette(pal);
    }
    return label;
}
