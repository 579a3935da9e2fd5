#pragma once

#include "widgets/layout/flex_list.h"

// A card-coloured panel holding a row or column of children; as long as its content.
class CardPanel : public FlexList
{
    Q_OBJECT

public:
    struct Params
    {
        QList<QWidget *> children;
        FlexAxis axis = FlexAxis::row;
        MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
        CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
        QMargins margin;
        QMargins padding;
        std::optional<CornerRadii> borderRadius; // none: square corners
        QList<int> flexes;
        std::optional<QColor> color; // none: the theme's card colour
        std::optional<int> width;
        std::optional<int> height;
        QList<BoxShadow> boxShadow;
        std::optional<BoxBorder> border;
    };

    explicit CardPanel(Params params, QWidget *parent = nullptr);
};

// The card of the phone lists: children spread to both ends on the card colour, rounded 9,
// with the theme's soft shadow.
class CardContainer : public FlexList
{
    Q_OBJECT

public:
    struct Params
    {
        QList<QWidget *> children;
        FlexAxis axis = FlexAxis::row;
        CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
        MainAxisSize mainAxisSize = MainAxisSize::max;
        QMargins margin;
        QMargins padding;
        std::optional<CornerRadii> borderRadius; // none: 9 on every corner
        QList<int> flexes;
        std::optional<QColor> color; // none: the theme's card colour
        std::optional<int> width;
    };

    explicit CardContainer(Params params, QWidget *parent = nullptr);
};
