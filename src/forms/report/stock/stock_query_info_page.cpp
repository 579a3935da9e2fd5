/*
 * Hands its arguments unchanged to the desktop stock form and sets only its own object name.
 */
#include "forms/report/stock/stock_query_info_page.h"

StockQueryInfoPage::StockQueryInfoPage(const Args &args) : StockQueryInfoForm(args)
{
    setObjectName(QStringLiteral("StockQueryInfoPage"));
}
