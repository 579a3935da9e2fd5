/*
 * Fills one ExIconButton::Params with the look of a bill form's action button and turns it into a
 * named button.
 */
#include "forms/bill/common/bill_action_button.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/theme/theme.h"

#include <QLabel>

#include <algorithm>

namespace {
constexpr int kButtonWidth = 120;
constexpr qreal kEmphasisedTextSize = 13.6;
} // namespace

ExIconButton *billActionButton(const char *name, const QString &text, bool emphasised, std::function<void()> onPressed,
                               BillActionButtonOptions options)
{
    const ThemeData &theme = currentTheme();
    ExIconButton::Params p;
    QLabel *label = emphasised ? buttonLabel(text, TextStyle{kEmphasisedTextSize, QFont::Normal, QColor(Qt::white)})
                               : buttonLabel(text);
    p.text = label;
    p.backgroundColor = emphasised ? theme.deepPrimary : theme.general.canvas;
    // Set before the width, which adds the side margins: a label 130 wide gives 136, while one 100
    // wide needs 106 and stays at 120.
    p.padding = QMargins(3, 3, 3, 3);
    // The row wraps, so a longer wording widens its button rather than being cut.
    p.width = std::max(kButtonWidth, label->sizeHint().width() + p.padding.left() + p.padding.right());
    p.height = options.height;
    p.alignment = Qt::AlignCenter;
    p.tooltip = std::move(options.tooltip);
    p.onPressed = std::move(onPressed);
    // Created without a parent, so the caller must put it into a layout or otherwise take
    // ownership.
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
