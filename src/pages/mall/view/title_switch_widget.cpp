#include "pages/mall/view/title_switch_widget.h"

TitleSwitchWidget::TitleSwitchWidget(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params)), m_status(m_params.status)
{
}
