/*
 * Maps the Params of the two card types onto FlexList::Params, filling in the card defaults on the
 * way; FlexList does the layout and painting. An unset colour is taken from the theme in force
 * when the card is built.
 */
#include "widgets/card/card_panel.h"

#include "widgets/theme/theme.h"

namespace {

// Takes its length from the content through MainAxisSize::min. The shadow and border are the
// caller's, and an unset radius becomes a default CornerRadii.
FlexList::Params panelParams(CardPanel::Params p)
{
    return {.children = std::move(p.children),
            .axis = p.axis,
            .mainAxisAlignment = p.mainAxisAlignment,
            .mainAxisSize = MainAxisSize::min,
            .crossAxisAlignment = p.crossAxisAlignment,
            .padding = p.padding,
            .margin = p.margin,
            .color = p.color.value_or(currentTheme().general.card),
            .width = p.width,
            .height = p.height,
            .border = p.border,
            .borderRadius = p.borderRadius.value_or(CornerRadii{}),
            .boxShadow = p.boxShadow,
            .flexes = p.flexes};
}

// The spacing and the shadow are fixed here and cannot be set through the Params. An unset radius
// gives 9 on every corner, while one given as zero is kept.
FlexList::Params containerParams(CardContainer::Params p)
{
    return {.children = std::move(p.children),
            .axis = p.axis,
            .mainAxisAlignment = MainAxisAlignment::spaceBetween,
            .mainAxisSize = p.mainAxisSize,
            .crossAxisAlignment = p.crossAxisAlignment,
            .padding = p.padding,
            .margin = p.margin,
            .color = p.color.value_or(currentTheme().general.card),
            .width = p.width,
            .borderRadius = p.borderRadius.value_or(CornerRadii::all(9)),
            .boxShadow = {BoxShadow{currentTheme().general.shadow, 10, {}}},
            .flexes = p.flexes};
}

} // namespace

CardPanel::CardPanel(Params params, QWidget *parent) : FlexList(panelParams(std::move(params)), parent)
{
}

CardContainer::CardContainer(Params params, QWidget *parent) : FlexList(containerParams(std::move(params)), parent)
{
}
