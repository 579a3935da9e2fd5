#include "forms/home/left_menu_widget.h"

LeftMenuWidget::LeftMenuWidget(QWidget *parent) : QWidget(parent) {}

LeftMenuWidget::~LeftMenuWidget() = default;
