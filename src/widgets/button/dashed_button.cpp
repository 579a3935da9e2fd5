/*
 * Wraps an ExIconButton in a dashed outline and places the pair in a layout with the caller's
 * margin. The button is made first because the container takes it as an argument; the layout then
 * makes the container a child of this widget.
 */
#include "widgets/button/dashed_button.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/paint/dashed_container.h"
#include "widgets/paint/paint_style.h"

#include <QVBoxLayout>

namespace {

constexpr int kPlusGlyph = 59104;

} // namespace

DashedButton::DashedButton(Params params, QWidget *parent) : QWidget(parent)
{
    const PaintStyle s = paintStyle();
    ExIconButton::Params b;
    // Glyph and title exclude each other: with a title, icon stays unset and the button builds no
    // glyph.
    if (!params.title)
        b.icon = kPlusGlyph;
    b.text = params.title;
    b.onPressed = std::move(params.onPressed);
    b.padding = QMargins();
    b.iconPadding = QMargins(3, 3, 3, 3);
    b.iconSize = 20;
    b.alignment = Qt::AlignCenter;
    // As the padding is empty, this is the height of the button's face and not only of its label
    // box.
    b.height = params.height;
    m_button = new ExIconButton(std::move(b));

    m_container = new DashedContainer(m_button, {.color = s.dashedButtonColor,
                                                 .strokeWidth = s.dashStroke,
                                                 .gap = s.dashGap,
                                                 .dash = s.dash,
                                                 .radius = s.dashedButtonRadius,
                                                 .shape = DashShape::Rectangle});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(params.margin);
    layout->setSpacing(0);
    if (params.alignment)
        layout->addWidget(m_container, 0, *params.alignment);
    else
        layout->addWidget(m_container);
}
