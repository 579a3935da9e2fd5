#include "network/answer_text.h"

#include "util/json_depth.h"

Result<Json> decodeAnswerText(const QByteArray &bytes)
{
    if (!jsonNestsWithin(bytes, kMaxAnswerDepth))
        return makeError(QStringLiteral("answer nests too deeply"));
    // The parser's own message says where and why the text is no JSON; it is what the user sees.
    try {
        return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const Json::exception &e) {
        return makeError(QString::fromUtf8(e.what()));
    }
}
