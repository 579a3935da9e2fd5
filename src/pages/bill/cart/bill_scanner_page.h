#pragma once

#include "pages/bill/cart/bill_cart_args.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// The phone camera scanner of one bill's goods. Shows its title until its own work lands.
class BillScannerPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillScannerPage";
    using Args = BillCartPageArgs;
    explicit BillScannerPage(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
