#include "print/label_template_panel.h"

#include <QPainter>

LabelSliderRange labelSliderRange(double min, double max)
{
    return {min, max < min ? min : max};
}

LabelTemplatePanel::LabelTemplatePanel(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
}

void LabelTemplatePanel::paintEvent(QPaintEvent *) {}
