#pragma once

#include "util/json.h"

#include <string>

// Writes JSON text with the program's own forms: reals by realToText ("3.0", "1e-7"), texts with
// only the double quote, the backslash and control characters escaped (other characters as UTF-8),
// no spaces. Used for every body sent and every signed value.
std::string writeJsonText(const Json &value);

// The escaped body of a text, without the surrounding quotes.
std::string escapeJsonString(const std::string &text);
