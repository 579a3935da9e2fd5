/*
 * Puts a minus button, an optional middle widget and a plus button in one row. The public
 * constructor makes both buttons and hands them to the private one, which lays out the row and
 * keeps their pointers for the accessors.
 */
#include "widgets/button/add_dec_item.h"

#include "widgets/button/ex_icon_button.h"

namespace {

ExIconButton *stepButton(int glyph, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.onPressed = std::move(onPressed);
    p.padding = QMargins(3, 3, 3, 3);
    p.iconPadding = QMargins(3, 3, 3, 3);
    p.iconSize = 26;
    return new ExIconButton(p);
}

QList<QWidget *> rowOf(ExIconButton *dec, QWidget *child, ExIconButton *add)
{
    // Without a child the row is just the two buttons, so FlexList gets no null entry from here.
    QList<QWidget *> out{dec};
    if (child)
        out.append(child);
    out.append(add);
    return out;
}

} // namespace

// Each callback is moved out of its own member, so the order in which the arguments are evaluated
// does not matter.
AddDecItem::AddDecItem(Params params, QWidget *parent)
    : AddDecItem(stepButton(kMinusGlyph, std::move(params.onDec)), params.child,
                 stepButton(kPlusGlyph, std::move(params.onAdd)), parent)
{
}

AddDecItem::AddDecItem(ExIconButton *dec, QWidget *child, ExIconButton *add, QWidget *parent)
    : FlexList({.children = rowOf(dec, child, add),
                .mainAxisAlignment = MainAxisAlignment::start,
                .mainAxisSize = MainAxisSize::max,
                .crossAxisAlignment = CrossAxisAlignment::center},
               parent),
      m_dec(dec), m_add(add)
{
}
