#pragma once

#include "widgets/button/ex_icon_button.h"

// A round button with a white glyph on its colour and a soft shadow to the lower right.
class CircleButton : public ExIconButton
{
    Q_OBJECT

public:
    struct Params
    {
        int size = 30;
        QColor color;
        int icon = 0;
        std::function<void()> onTap;
    };

    static constexpr QRgb kShadowColor = 0x22000000;

    explicit CircleButton(Params params, QWidget *parent = nullptr);
};

// A raised primary-coloured button with a title and a glyph after it.
class AddIconButton : public ExIconButton
{
    Q_OBJECT

public:
    struct Params
    {
        std::optional<int> width;
        int height = 30;
        QString title;
        int icon = 0;
        std::function<void()> onTap;
        QMargins margin{10, 10, 10, 10};
        double radius = 8;
    };

    explicit AddIconButton(Params params, QWidget *parent = nullptr);
};
