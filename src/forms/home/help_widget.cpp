#include "forms/home/help_widget.h"

HelpWidget::HelpWidget(QWidget *parent) : QWidget(parent) {}

HelpWidget::~HelpWidget() = default;
