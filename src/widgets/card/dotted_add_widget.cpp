/*
 * Fixes the glyph and passes no colour, so ExIcon's fallback colours apply.
 */
#include "widgets/card/dotted_add_widget.h"

namespace {
constexpr int kDottedAddGlyph = 59049;
}

DottedAddWidget::DottedAddWidget(double size, QWidget *parent) : ExIcon(kDottedAddGlyph, size, std::nullopt, parent)
{
}
