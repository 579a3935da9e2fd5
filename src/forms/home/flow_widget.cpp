#include "forms/home/flow_widget.h"

FlowWidget::FlowWidget(QWidget *parent) : QWidget(parent) {}

FlowWidget::~FlowWidget() = default;
