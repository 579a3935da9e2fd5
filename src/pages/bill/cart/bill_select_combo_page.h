#pragma once

#include "pages/bill/cart/bill_cart_args.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>

// The phone combo picking of one bill: combos chosen and expanded into member lines. Shows its
// title until its own work lands.
class BillSelectComboPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillSelectComboPage";
    using Args = BillCartPageArgs;
    explicit BillSelectComboPage(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
