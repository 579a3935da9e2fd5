/*
 * Two toolbar buttons that are plain ExIconButtons with a fixed look. A free function fills the
 * parameters from the theme and the toolbar colours, and the constructor hands them to the base
 * class, so the colours are those in force when the button is made.
 */
#include "widgets/button/add_base_button.h"

#include "util/translate.h"
#include "widgets/button/toolbar_colors.h"

#include <QLabel>

namespace {

ExIconButton::Params addParams(std::function<void()> onTap)
{
    const ThemeData &t = currentTheme();
    // One colour for glyph and caption, so that the two match.
    const QColor ink = t.general.highlight;
    ExIconButton::Params b;
    b.icon = AddBaseButton::kGlyph;
    b.iconSize = 18;
    b.iconColor = ink;
    b.color = ink;
    b.text = buttonLabel(tt(QStringLiteral("新增")), TextStyle{14.2, QFont::Normal, ink});
    b.infoStyle = ButtonInfoStyle::RIT;
    b.backgroundColor = RGB::deepPrimary;
    b.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    b.padding = QMargins(10, 3, 5, 3);
    // Only a dark theme sets a border; otherwise the field keeps its default.
    if (t.dark)
        b.borderColor = QColor::fromRgba(AddBaseButton::kDarkBorder);
    b.onPressed = std::move(onTap);
    return b;
}

ExIconButton::Params filterParams(std::function<void()> onTap)
{
    ExIconButton::Params b;
    b.icon = FilterButton::kGlyph;
    b.iconSize = 20;
    b.alignment = Qt::AlignRight | Qt::AlignVCenter;
    b.padding = QMargins(5, 3, 5, 3);
    b.backgroundColor = ToolbarColors::fill();
    b.borderColor = ToolbarColors::outline();
    // The button has no caption, so the tooltip is what names it.
    b.tooltip = tt(QStringLiteral("筛选"));
    b.onPressed = std::move(onTap);
    return b;
}

} // namespace

// The base class needs its parameters before any member exists, which is why a free function
// builds them.
AddBaseButton::AddBaseButton(std::function<void()> onTap, QWidget *parent)
    : ExIconButton(addParams(std::move(onTap)), parent)
{
}

FilterButton::FilterButton(std::function<void()> onTap, QWidget *parent)
    : ExIconButton(filterParams(std::move(onTap)), parent)
{
}
