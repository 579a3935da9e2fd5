#include "forms/home/right_block_widget.h"

RightBlockWidget::RightBlockWidget(QWidget *parent) : QWidget(parent) {}

RightBlockWidget::~RightBlockWidget() = default;
