#pragma once

#include "util/json.h"
#include "util/result.h"

#include <QByteArrayView>

// Decodes the JSON text of an answer (or of a record read from one). Text that is no JSON, or
// nests deeper than `limit` (which would otherwise let a hostile text exhaust the stack when the
// value is copied or compared), is an error; the parser's own message says where and why the text
// is no JSON, and it is what the user sees.
Result<Json> decodeJsonText(QByteArrayView text, int limit);
