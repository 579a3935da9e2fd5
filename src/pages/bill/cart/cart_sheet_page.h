#pragma once

#include "model/bill/cart_goods.h"
#include "util/result.h"
#include "widgets/screen/pending_screen.h"

#include <QStringView>
#include <QVariant>

// The entry sheet of one goods line of a phone bill: its quantities by variant, colour, size or
// batch, its line kind, comment, warehouse and discount. Opened by the line itself (by name, with
// a CartSheetArgs) and edits the line in place. Shows its title until its own work lands.
class CartSheetPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CartSheetPage";
    struct Args
    {
        CartSheetArgs sheet;
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit CartSheetPage(const Args &args);

    const Args &args() const { return m_args; }

private:
    Args m_args;
};
