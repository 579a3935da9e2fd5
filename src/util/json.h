#pragma once

#include <nlohmann/json.hpp>

// The one JSON value type of the program: keeps member order and integers apart from reals,
// as the wire format, the record writers and the request signature need.
using Json = nlohmann::ordered_json;
