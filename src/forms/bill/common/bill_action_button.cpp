#include "forms/bill/common/bill_action_button.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/theme/theme.h"

#include <QLabel>

namespace {
constexpr int kButtonWidth = 120;
constexpr qreal kEmphasisedTextSize = 13.6;
} // namespace

ExIconButton *billActionButton(const char *name, const QString &text, bool emphasised, std::function<void()> onPressed,
                               BillActionButtonOptions options)
{
    const ThemeData &theme = currentTheme();
    ExIconButton::Params p;
    p.text = emphasised ? buttonLabel(text, TextStyle{kEmphasisedTextSize, QFont::Normal, QColor(Qt::white)})
                        : buttonLabel(text);
    p.backgroundColor = emphasised ? theme.deepPrimary : theme.general.canvas;
    p.width = kButtonWidth;
    p.height = options.height;
    p.padding = QMargins(3, 3, 3, 3);
    p.alignment = Qt::AlignCenter;
    p.tooltip = std::move(options.tooltip);
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
