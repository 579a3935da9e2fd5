#pragma once

#include "pages/bill/cart/bill_cart_args.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// The phone goods picking page of one bill: goods browsed page by page, put into a cart and
// handed to the bill. Shows its title until its own work lands.
class BillSelectGoodsPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillSelectGoodsPage";
    using Args = BillCartPageArgs;
    explicit BillSelectGoodsPage(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
