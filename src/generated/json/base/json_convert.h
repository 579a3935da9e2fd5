#pragma once

#include "util/json.h"

#include <optional>

// Turns a decoded answer into the typed value its caller names. The record dispatcher supplies
// the conversion for every registered record type; a request for the raw JSON gets the value.
namespace JsonConvert {

template <class M>
std::optional<M> fromJsonAsT(const Json &value);

template <>
inline std::optional<Json> fromJsonAsT<Json>(const Json &value)
{
    return value;
}

} // namespace JsonConvert
