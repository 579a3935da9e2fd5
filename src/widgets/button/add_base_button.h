#pragma once

#include "widgets/button/ex_icon_button.h"

// The "新增" button of the list forms' toolbars: a plus glyph and the text on deep primary.
class AddBaseButton : public ExIconButton
{
    Q_OBJECT

public:
    static constexpr int kGlyph = 0xE6E0;
    static constexpr QRgb kDarkBorder = 0xFF191919;

    explicit AddBaseButton(std::function<void()> onTap, QWidget *parent = nullptr);
};

// The filter button of the list forms' toolbars.
class FilterButton : public ExIconButton
{
    Q_OBJECT

public:
    static constexpr int kGlyph = 0xE61F;

    explicit FilterButton(std::function<void()> onTap, QWidget *parent = nullptr);
};
