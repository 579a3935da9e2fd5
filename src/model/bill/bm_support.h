#pragma once

// Small helpers shared by the bill model's own sources; not part of its interface.

#include "model/bill/bill_math.h"
#include "model/firm.h"
#include "util/json.h"
#include "util/pub_function.h"

#include <QString>

#include <optional>

namespace bm_support {

inline double roundQty(std::optional<double> v)
{
    return roundTo(v.value_or(0.0), BillMath::qtyDecimals());
}
inline double roundPrice(std::optional<double> v)
{
    return roundTo(v.value_or(0.0), BillMath::priceDecimals());
}
using BillMath::roundTotal;
inline double roundDiscount(std::optional<double> v)
{
    return roundTo(v.value_or(0.0), BillMath::discountDecimals());
}

} // namespace bm_support
