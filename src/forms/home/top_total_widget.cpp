#include "forms/home/top_total_widget.h"

TopTotalWidget::TopTotalWidget(QWidget *parent) : QWidget(parent) {}

TopTotalWidget::~TopTotalWidget() = default;
