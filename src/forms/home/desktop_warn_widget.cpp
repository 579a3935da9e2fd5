#include "forms/home/desktop_warn_widget.h"

DesktopWarnWidget::DesktopWarnWidget(QWidget *parent) : QWidget(parent) {}

DesktopWarnWidget::~DesktopWarnWidget() = default;
