#pragma once

#include "pages/bill/cart/bill_cart_args.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// The phone goods search of one bill: goods found by text, put into a cart and handed to the bill.
// Shows its title until its own work lands.
class BillSearchGoodsPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillSearchGoodsPage";
    using Args = BillCartPageArgs;
    explicit BillSearchGoodsPage(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
