#pragma once

#include "forms/report/stock/stock_query_info_form.h"

// The phone layout's stock of one goods, in a small form until the full page lands: what the
// desktop stock detail shows, pushed as a page.
class StockQueryInfoPage : public StockQueryInfoForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockQueryInfoPage";
    using Args = StockQueryInfoForm::Args;

    explicit StockQueryInfoPage(const Args &args);
};
