#include "pages/login/sms_code_page.h"

SmsCodePage::SmsCodePage(Args args, QWidget *parent) : ScreenState(parent), m_args(std::move(args))
{
}

Result<SmsCodePage::Args> SmsCodePage::Args::fromVariant(const QVariant &)
{
    return Args{};
}

QWidget *SmsCodePage::title()
{
    return nullptr;
}

void SmsCodePage::buildFrame(bool)
{
}
