/*
 * Turns each selectable button's own Params into the Params of its ExButton or ExIconButton base,
 * so that the base classes do the drawing and the press handling. Selection and theme are read
 * while the button is being built, and nothing here recolours it afterwards. The wrapping variant
 * builds its label first and then hands the same pointer to the base and to its own member.
 */
#include "widgets/button/select_button.h"

#include <QHBoxLayout>
#include <QLabel>

// On the dark theme both states give the same text colour, so there the fill alone marks the
// selection.
TextStyle SelectButton::textStyle(bool selected)
{
    const ThemeData &t = currentTheme();
    // On the dark theme the selected text keeps the default colour, which reads on deep primary.
    const QColor color = selected && !t.dark ? QColor(Qt::white) : t.components.textColor;
    return TextStyle{13, QFont::Normal, color};
}

QColor SelectButton::fillColor(bool selected)
{
    return selected ? RGB::deepPrimary : currentTheme().general.canvas;
}

namespace {

// Designated initialisers must keep the order in which ExButton::Params declares its fields; a new
// entry has to go in at its declared place or this does not compile.
ExButton::Params selectParams(const SelectButton::Params &p)
{
    return {.text = p.text,
            .style = SelectButton::textStyle(p.selected),
            .borderColor = currentTheme().general.divider,
            .padding = QMargins(6, 3, 6, 3),
            .radius = 6,
            .color = SelectButton::fillColor(p.selected),
            .onPressed = p.onTap,
            .width = p.width,
            .height = p.height,
            .alignment = Qt::AlignCenter};
}

ExIconButton::Params selectIconParams(const SelectIconButton::Params &p)
{
    ExIconButton::Params b;
    b.text = p.text;
    b.onPressed = p.onTap;
    b.backgroundColor = p.selected ? RGB::primary : currentTheme().general.card;
    b.padding = QMargins(4, 4, 4, 4);
    b.margin = QMargins(2, 2, 2, 2);
    b.overlayColor = QColor(Qt::transparent);
    b.height = p.height;
    return b;
}

// Escaping has to come before the line breaks are put in, or the <br> tags would be escaped too
// and show as text: "a<b", newline, "c" becomes "a&lt;b<br>c". The text goes in by a single arg()
// call, so a "%1" typed in it stays as it is.
QLabel *wrapLabel(const WrapTextButton::Params &p)
{
    const ThemeData &t = currentTheme();
    // Wrapped lines stand 1.5 text heights apart.
    auto *label = new QLabel(QStringLiteral("<div style=\"line-height:150%\">%1</div>")
                                 .arg(p.text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setFont(TextStyle{13}.font());
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, p.selected ? t.general.highlight : t.components.textColor);
    label->setPalette(pal);
    label->setContentsMargins(p.padding);
    return label;
}

} // namespace

SelectButton::SelectButton(Params params, QWidget *parent) : ExButton(selectParams(params), parent)
{
}

SelectIconButton::SelectIconButton(Params params, QWidget *parent) : ExIconButton(selectIconParams(params), parent)
{
    // The content's own texts take this font and colour unless they set their own.
    setFont(TextStyle{13}.font());
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, params.selected ? RGB::deepPrimary : QColor::fromRgba(0xFFA5A5A5));
    setPalette(pal);
    // The content may be any widget; the cast gives null for one that is not a QLabel, which then
    // keeps its own alignment.
    if (auto *label = qobject_cast<QLabel *>(textWidget()))
        label->setAlignment(Qt::AlignCenter);
}

WrapTextButton::WrapTextButton(Params params, QWidget *parent) : WrapTextButton(params, wrapLabel(params), parent)
{
}

// The lambda runs before the base and the members exist, so it may use only the arguments.
WrapTextButton::WrapTextButton(const Params &params, QLabel *label, QWidget *parent)
    : ExIconButton(
          [&] {
              ExIconButton::Params b;
              b.text = label;
              b.onPressed = params.onTap;
              // The label already carries the caller's padding as its contents margins; padding
              // here would add to it.
              b.padding = QMargins();
              b.backgroundColor = params.selected ? RGB::deepPrimary : currentTheme().general.canvas;
              return b;
          }(),
          parent),
      m_label(label)
{
}
