#pragma once

#include "entity/base/customer_address_entity.h"
#include "entity/other/logistics_entity.h"
#include "util/life_guard.h"

#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class BM;
class QWidget;

// The delivery choices of a bill that the desktop footer and the phone delivery block share: the
// delivery address picked from the customer's addresses (added and edited on the way) and the
// tracking of the courier number.
namespace delivery {

struct AddressChoice
{
    // Asked when the customer has no address yet (the whole question, the customer named).
    QString noAddressQuestion;
    // Reload the customer's addresses first, which makes the default one the bill's address.
    bool reloadFirst = false;
    int sheetWidth = 500;
    std::optional<qreal> editorHeight;
};

// Lets the user choose the bill's delivery address. Without a customer it only says so. redraw
// runs (while owner lives) after an address was added or edited in the sheet. True when the
// bill's address was set anew: a first address added, or a choice made in the sheet.
QCoro::Task<bool> chooseAddress(BM &bill, Alive owner, AddressChoice choice, std::function<void()> redraw);

// One row of the address sheet: receiver and phone, the address under them, "缺省" at the end of
// the default address.
QWidget *addressTile(const CustomerAddressData &address);

// Asks the cloud where the bill's courier number is; the answer's company becomes the bill's
// logistics company. The tracking record, or none (the request has told the user why).
QCoro::Task<std::optional<LogisticsData>> trackCourier(BM &bill);

// Opens the tracking page on a record (not awaited).
void openCourierPage(LogisticsData record);

} // namespace delivery
