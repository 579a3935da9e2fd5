#include "util/json_decode.h"

#include "util/json_depth.h"

Result<Json> decodeJsonText(QByteArrayView text, int limit)
{
    if (!jsonNestsWithin(text, limit))
        return makeError(QStringLiteral("answer nests too deeply"));
    try {
        return Json::parse(text.data(), text.data() + text.size());
    } catch (const Json::exception &e) {
        return makeError(QString::fromUtf8(e.what()));
    }
}
