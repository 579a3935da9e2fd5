/*
 * Wraps a caption label in a FlexList band.
 */
#include "widgets/card/grey_divider.h"

#include "widgets/button/ex_icon_button.h"

#include <QLabel>

// Builds the label before delegating, because the base needs it as a child and m_title has to keep
// the same pointer.
GreyDivider::GreyDivider(Params params, QWidget *parent)
    : GreyDivider(params, buttonLabel(params.title, params.style), parent)
{
}

GreyDivider::GreyDivider(const Params &params, QLabel *title, QWidget *parent)
    : FlexList({.children = {title},
                .mainAxisAlignment = MainAxisAlignment::start,
                .crossAxisAlignment = CrossAxisAlignment::center,
                .padding = params.padding,
                .color = currentTheme().page.pageBackground,
                .flexes = {1}},
               parent),
      m_title(title)
{
}
