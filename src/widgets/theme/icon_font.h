#pragma once

#include <QFont>
#include <QString>

// The program's icon font "iconfont": icons are chosen by their code point in that font, and
// this one table maps each code point used to a glyph of the Material Design icon font shipped
// as "assets/fonts/MaterialIcons.ttf".
class IconFont
{
public:
    // The shipped glyph of an icon code point; an unknown code point gives the text of a
    // question-mark-in-circle glyph so that a missing entry is visible, not blank.
    static QString glyph(int codePoint);
    // Whether the table has the code point.
    static bool has(int codePoint);
    // The icon font at a size in device-independent pixels; registers the font on first use.
    static QFont font(double sizePx);
};
