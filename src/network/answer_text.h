#pragma once

#include "util/json.h"
#include "util/json_depth.h"
#include "util/result.h"

#include <QByteArray>

// Decodes the text of an answer. Text that is no JSON, or nests deeper than any answer does
// (which would otherwise let a hostile answer exhaust the stack when the value is copied or
// compared), is an error.
Result<Json> decodeAnswerText(const QByteArray &bytes);

inline constexpr int kMaxAnswerDepth = kMaxJsonDepth;
