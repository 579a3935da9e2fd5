#include "network/answer_text.h"

namespace {

// Depth of brackets outside texts; stops as soon as the limit is passed.
bool nestsWithin(const QByteArray &bytes, int limit)
{
    int depth = 0;
    bool inText = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inText) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"')
            inText = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

} // namespace

Result<Json> decodeAnswerText(const QByteArray &bytes)
{
    if (!nestsWithin(bytes, kMaxAnswerDepth))
        return makeError(QStringLiteral("answer nests too deeply"));
    // The parser's own message says where and why the text is no JSON; it is what the user sees.
    try {
        return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const Json::exception &e) {
        return makeError(QString::fromUtf8(e.what()));
    }
}
