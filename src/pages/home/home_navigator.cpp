#include "pages/home/home_navigator.h"

HomeNavigator::HomeNavigator(QWidget *parent) : ScreenState(parent)
{
}

QWidget *HomeNavigator::title()
{
    return nullptr;
}

void HomeNavigator::buildFrame(bool)
{
}
