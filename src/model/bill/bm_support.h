#pragma once

// Small helpers shared by the bill model's own sources; not part of its interface.

#include "model/firm.h"
#include "util/json.h"
#include "util/pub_function.h"

#include <QString>

#include <optional>

namespace bm_support {

inline int decimalQty() { return int(Firm::cfg().decimalQty.optional().value_or(2)); }
inline int decimalPrice() { return int(Firm::cfg().decimalPrice.optional().value_or(2)); }
inline int decimalTotal() { return int(Firm::cfg().decimalTotal.optional().value_or(2)); }
inline int decimalDiscount() { return int(Firm::cfg().decimalDiscount.optional().value_or(2)); }

inline double roundQty(std::optional<double> v) { return roundTo(v.value_or(0.0), decimalQty()); }
inline double roundPrice(std::optional<double> v) { return roundTo(v.value_or(0.0), decimalPrice()); }
inline double roundTotal(std::optional<double> v) { return roundTo(v.value_or(0.0), decimalTotal()); }
inline double roundDiscount(std::optional<double> v) { return roundTo(v.value_or(0.0), decimalDiscount()); }

} // namespace bm_support
