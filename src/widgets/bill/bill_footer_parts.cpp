/*
 * Builds the label, the value button and the row that footer widgets put together. Nothing is kept
 * here: the theme is read at each call, and the value button is made without a parent, so the
 * caller has to place it in a layout or delete it.
 */
#include "widgets/bill/bill_footer_parts.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace bill_footer {
namespace {
constexpr double kLabelSize = 13;
constexpr double kGlyphSize = 18;
} // namespace

QLabel *fieldLabel(const QString &text)
{
    auto *l = plainLabel(text, kLabelSize, currentTheme().page.text, QFont::Normal);
    l->setObjectName(QStringLiteral("footerLabel"));
    return l;
}

ExIconButton *valueButton(const QString &text, bool glyph, const TextStyle &style, bool locked,
                          std::function<void()> onTap, QWidget *textWidget)
{
    ExIconButton::Params p;
    // The first match wins: with a textWidget, the text, glyph and style are ignored, and with
    // glyph set the text is.
    if (textWidget) {
        p.text = textWidget;
    } else if (glyph) {
        const QColor color = currentTheme().primary;
        p.icon = kEmptyGlyph;
        p.iconSize = kGlyphSize;
        p.iconColor = color;
        // The same colour as when enabled, so a locked glyph does not turn grey.
        p.disabledColor = color;
    } else {
        auto *label = plainLabel(text, style.size, style.color, style.weight);
        label->setObjectName(QStringLiteral("footerValueText"));
        p.text = label;
    }
    p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // A locked button gets no handler at all; onTap is dropped.
    if (!locked)
        p.onPressed = std::move(onTap);
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("footerValue"));
    return b;
}

QHBoxLayout *widgetRow(QWidget *owner, int spacing)
{
    // This installs the row on owner, which must not have a layout yet.
    auto *row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}
} // namespace bill_footer
