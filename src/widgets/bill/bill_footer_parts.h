#pragma once

#include <QString>

#include <functional>

class ExIconButton;
class QHBoxLayout;
class QLabel;
class QWidget;
struct TextStyle;

// The parts every footer widget of a bill form is made of: a label and a tappable value, in a row.
namespace bill_footer {
// Drawn in place of an empty value that may still be set.
inline constexpr int kEmptyGlyph = 0xE6A9;

// A footer widget's label ("付款：" and the like), in the footer's label style.
QLabel *fieldLabel(const QString &text);

// The tappable value: textWidget when given, else the text in the given style, or the empty-value
// glyph when glyph is set. A locked value is drawn the same and takes no taps. The widgets' tap
// handlers start coroutines that run on by themselves.
ExIconButton *valueButton(const QString &text, bool glyph, const TextStyle &style, bool locked,
                          std::function<void()> onTap, QWidget *textWidget = nullptr);

// The row a footer widget lays its parts out in.
QHBoxLayout *widgetRow(QWidget *owner, int spacing);
} // namespace bill_footer
