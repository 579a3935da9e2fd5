#include "pages/login/input_password_page.h"

InputPasswordPage::InputPasswordPage(Args args, QWidget *parent) : ScreenState(parent), m_args(std::move(args))
{
}

Result<InputPasswordPage::Args> InputPasswordPage::Args::fromVariant(const QVariant &)
{
    return Args{};
}

QWidget *InputPasswordPage::title()
{
    return nullptr;
}

void InputPasswordPage::buildFrame(bool)
{
}
