#include "pages/bill/cart/cart_sheet_page.h"

#include "util/translate.h"

Result<CartSheetPage::Args> CartSheetPage::Args::fromVariant(const QVariant &arguments)
{
    if (!arguments.canConvert<CartSheetArgs>())
        return Error{QStringLiteral("the argument is no goods line")};
    Args args{arguments.value<CartSheetArgs>()};
    if (!args.sheet.goods || !args.sheet.bm)
        return Error{QStringLiteral("the argument is no goods line")};
    return args;
}

CartSheetPage::CartSheetPage(const Args &args) : PendingScreen(args.sheet.goods->name), m_args(args)
{
}
