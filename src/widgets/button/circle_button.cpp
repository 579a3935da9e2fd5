/*
 * Turns the short parameter sets of a round button and of a raised title button into
 * ExIconButton::Params; the base class does the building, painting and click handling. Theme
 * colours are read once, at construction, and neither class keeps state of its own.
 */
#include "widgets/button/circle_button.h"

#include <QLabel>

namespace {

ExIconButton::Params circleParams(const CircleButton::Params &p)
{
    ExIconButton::Params b;
    b.icon = p.icon;
    b.iconSize = 16.5;
    b.iconColor = QColor(Qt::white);
    b.iconPadding = QMargins();
    // With no padding around the box or inside it, the face measures exactly p.size each way.
    b.padding = QMargins();
    b.width = p.size;
    b.height = p.size;
    b.backgroundColor = p.color;
    b.borderRadius = CornerRadii::all(p.size);
    b.boxShadow = {BoxShadow{QColor::fromRgba(CircleButton::kShadowColor), 6, QPointF(3, 3)}};
    b.onPressed = p.onTap;
    return b;
}

ExIconButton::Params addIconParams(const AddIconButton::Params &p)
{
    const QColor ink = currentTheme().general.highlight;
    QLabel *title = buttonLabel(p.title, TextStyle{13, QFont::Normal, ink});
    // The only gap between title and glyph: RTI puts the title first and the content layout has no
    // spacing.
    title->setContentsMargins(0, 0, 3, 0);
    ExIconButton::Params b;
    b.icon = p.icon;
    b.iconSize = 16;
    b.iconColor = ink;
    b.iconPadding = QMargins();
    b.text = title;
    b.infoStyle = ButtonInfoStyle::RTI;
    b.padding = QMargins();
    // The shadow falls outside the face, and a widget paints only within its own rectangle, so the
    // margin is the room it shows in.
    b.margin = p.margin;
    b.width = p.width;
    b.height = p.height;
    b.backgroundColor = currentTheme().primary;
    b.borderRadius = CornerRadii::all(p.radius);
    // A raised button at elevation 6: a black shadow at 38 % below it.
    b.boxShadow = {BoxShadow{QColor(0, 0, 0, 97), 6, QPointF(0, 3)}};
    b.onPressed = p.onTap;
    return b;
}

} // namespace

CircleButton::CircleButton(Params params, QWidget *parent) : ExIconButton(circleParams(params), parent)
{
    // A circle stays a circle, whatever room its row has.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

AddIconButton::AddIconButton(Params params, QWidget *parent) : ExIconButton(addIconParams(params), parent)
{
}
