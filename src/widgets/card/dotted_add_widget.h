#pragma once

#include "widgets/card/ex_icon.h"

// The dotted "add" mark of the picture lists: one glyph filling a square of `size`.
class DottedAddWidget : public ExIcon
{
    Q_OBJECT

public:
    explicit DottedAddWidget(double size, QWidget *parent = nullptr);
};
