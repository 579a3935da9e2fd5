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
    Json value = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        return makeError(QStringLiteral("answer is no JSON text"));
    return value;
}
