/*
 * Makes a text button out of ExIconButton by passing it a ready box, the label with its padding,
 * as the text and leaving the glyph unset. The box has to exist before the base class is
 * constructed, so the public constructor runs buildLabel and delegates to the private one, which
 * feeds the box to iconParams and keeps the label within it.
 */
#include "widgets/button/ex_button.h"

#include "widgets/text/size_text.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Start for centre-left, centre for centre, end for anything else.
Qt::Alignment textAlignOf(Qt::Alignment a)
{
    // The whole flag set is compared: a caller has to pass AlignVCenter along with AlignLeft to
    // get the left edge, as menuEntry does.
    if (a == (Qt::AlignLeft | Qt::AlignVCenter))
        return Qt::AlignLeft;
    if (a == Qt::AlignCenter)
        return Qt::AlignHCenter;
    return Qt::AlignRight;
}

} // namespace

// The label inside the padding, where the button's fill and outline are drawn around it.
ExButton::Built ExButton::buildLabel(const ExButton::Params &p)
{
    const Qt::Alignment align = textAlignOf(p.alignment);
    QWidget *label = nullptr;
    if (p.autoSize) {
        label = new SizeText({.data = p.text, .style = p.style, .minFontSize = 9, .textAlign = align});
    } else {
        QLabel *plain = buttonLabel(p.text, p.style);
        plain->setAlignment(align | Qt::AlignVCenter);
        label = plain;
    }
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setSpacing(0);
    // The outline takes its pixel inside the box, as the padding does.
    layout->setContentsMargins(p.padding + QMargins(1, 1, 1, 1));
    layout->addWidget(label);
    return {box, label};
}

ExIconButton::Params ExButton::iconParams(const Params &p, QWidget *box)
{
    ExIconButton::Params q;
    q.text = box;
    q.onPressed = p.onPressed;
    q.onLongPress = p.onLongPress;
    // The box already holds the padding, and the base class would add it twice more. With padding
    // 6 the text starts 6 + 1 = 7 pixels inside the box.
    q.padding = QMargins();
    q.alignment = p.alignment;
    q.backgroundColor = p.color;
    q.borderColor = p.borderColor;
    q.borderWidth = 1;
    q.borderRadius = CornerRadii::all(p.radius);
    // With no padding outside the box, these sizes include the label's padding and the outline.
    q.width = p.width;
    q.height = p.height;
    return q;
}

ExButton::ExButton(Params params, QWidget *parent) : ExButton(params, buildLabel(params), parent)
{
}

ExButton::ExButton(const Params &params, Built built, QWidget *parent)
    : ExIconButton(iconParams(params, built.box), parent), m_text(params.text), m_label(built.label),
      m_textAlign(textAlignOf(params.alignment))
{
}

ExButton *ExButton::menuEntry(const QString &text, const TextStyle &style, int height, QMargins padding,
                              std::function<void()> onPressed)
{
    Params p;
    p.text = text;
    p.style = style;
    // iconParams always passes an outline colour, so an entry without a border needs a transparent
    // one.
    p.borderColor = Qt::transparent;
    p.color = QColor(Qt::transparent);
    p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    p.height = height;
    p.padding = padding;
    p.onPressed = std::move(onPressed);
    return new ExButton(std::move(p));
}
