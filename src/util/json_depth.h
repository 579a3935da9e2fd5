#pragma once

#include <QByteArrayView>

// Deeper than any answer or stored value of the program nests. A parsed value nested much deeper
// would exhaust the stack when it is copied, compared or written, so such text is refused before
// it is parsed.
inline constexpr int kMaxJsonDepth = 512;

// Whether the brackets of JSON text, counted outside texts, nest at most `limit` deep. Cheap: one
// pass, stopping as soon as the limit is passed; says nothing of whether the text is valid JSON.
bool jsonNestsWithin(QByteArrayView text, int limit = kMaxJsonDepth);
