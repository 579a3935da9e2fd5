#include "pages/login/select_trade_page.h"

SelectTradePage::SelectTradePage(Args args, QWidget *parent) : ScreenState(parent), m_args(std::move(args))
{
}

Result<SelectTradePage::Args> SelectTradePage::Args::fromVariant(const QVariant &)
{
    return Args{};
}

QWidget *SelectTradePage::title()
{
    return nullptr;
}

void SelectTradePage::buildFrame(bool)
{
}
