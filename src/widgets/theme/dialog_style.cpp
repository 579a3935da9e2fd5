/*
 * Copies colours and the two radii from a full theme into the dialog style; fields not assigned
 * here, such as grey or the toast paddings, keep their current values.
 */
#include "widgets/theme/dialog_style.h"

#include "widgets/theme/theme.h"

void DialogStyle::applyTheme(const ThemeData &theme)
{
    primary = theme.primary;
    deepPrimary = theme.deepPrimary;
    text = theme.components.textColor;
    hint = theme.general.hint;
    dialogBackground = theme.general.dialogBackground;
    card = theme.general.card;
    scaffoldBackground = theme.general.scaffoldBackground;
    canvas = theme.general.canvas;
    divider = theme.components.dividerLine;
    outline = theme.scheme.outline;
    dialogRadius = theme.components.dialogRadius;
    fieldRadius = theme.components.inputBorderRadius;
}
