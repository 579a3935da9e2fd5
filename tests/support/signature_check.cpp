#include "support/signature_check.h"

#include <QCryptographicHash>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void skipSpace(const QByteArray &b, qsizetype &i)
{
    while (i < b.size() && (b[i] == ' ' || b[i] == '\t' || b[i] == '\n' || b[i] == '\r'))
        ++i;
}

// End (one past) of the JSON string starting at i (a double quote).
qsizetype stringEnd(const QByteArray &b, qsizetype i)
{
    // The extra step after a backslash passes over the escaped byte, so an escaped quote does not
    // end the string: for the six bytes "a\"b" starting at 0 the result is 6.
    for (++i; i < b.size(); ++i) {
        if (b[i] == '\\')
            ++i;
        else if (b[i] == '"')
            return i + 1;
    }
    return -1;
}

// End (one past) of the JSON value starting at i, without interpreting it.
qsizetype valueEnd(const QByteArray &b, qsizetype i)
{
    if (i >= b.size())
        return -1;
    if (b[i] == '"')
        return stringEnd(b, i);
    if (b[i] == '{' || b[i] == '[') {
        int depth = 0;
        while (i < b.size()) {
            const char c = b[i];
            // Strings are jumped over whole, so a bracket inside one does not change depth.
            if (c == '"') {
                i = stringEnd(b, i);
                if (i < 0)
                    return -1;
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']') {
                if (--depth == 0)
                    return i + 1;
            }
            ++i;
        }
        return -1;
    }
    while (i < b.size() && b[i] != ',' && b[i] != '}' && b[i] != ' ' && b[i] != '\n')
        ++i;
    return i;
}

// key + raw value text of each member of a top-level object body; nothing for another body.
std::vector<std::u16string> bodyParts(const QByteArray &b)
{
    std::vector<std::u16string> out;
    qsizetype i = 0;
    skipSpace(b, i);
    if (i >= b.size() || b[i] != '{')
        return out;
    ++i;
    for (;;) {
        skipSpace(b, i);
        if (i >= b.size() || b[i] == '}')
            return out;
        const qsizetype keyEnd = stringEnd(b, i);
        if (keyEnd < 0)
            return {};
        // stringEnd does not look at the byte it starts on, so this parse is what rejects a key
        // without its opening quote. It also decodes escapes in the key.
        const Json key = Json::parse(b.begin() + i, b.begin() + keyEnd, nullptr, false);
        if (!key.is_string())
            return {};
        i = keyEnd;
        skipSpace(b, i);
        if (i >= b.size() || b[i] != ':')
            return {};
        ++i;
        skipSpace(b, i);
        const qsizetype end = valueEnd(b, i);
        if (end < 0)
            return {};
        // In {"a":12} the value starts at 5 and ends at 7, which gives the part a12. A string
        // value keeps its quotes.
        QByteArray raw = b.mid(i, end - i);
        if (raw == "null")
            raw = "\"\"";
        out.push_back((QString::fromStdString(key.get<std::string>()) + QString::fromUtf8(raw)).toStdU16String());
        i = end;
        skipSpace(b, i);
        if (i < b.size() && b[i] == ',')
            ++i;
    }
}

} // namespace

namespace SignatureCheck {

QString expected(const StandinServer::Request &request, const QString &constant)
{
    std::vector<std::u16string> parts;
    for (const auto &[k, v] : request.queryItems)
        if (k != QLatin1String("sign"))
            parts.push_back((k + v).toStdU16String());
    // A multipart body is not a JSON object, so only the query is covered.
    if (!request.header("Content-Type").startsWith("multipart/")) {
        auto b = bodyParts(request.body);
        parts.insert(parts.end(), b.begin(), b.end());
    }
    // Query and body parts are sorted together, so arrival order does not matter: b=2 in the query
    // and {"a":1} in the body join to a1b2.
    std::sort(parts.begin(), parts.end());
    std::u16string joined;
    for (const auto &p : parts)
        joined += p;
    const QByteArray text = (QString::fromStdU16String(joined) + constant).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper());
}

bool matches(const StandinServer::Request &request, const QString &constant)
{
    const QString sign = request.query.queryItemValue(QStringLiteral("sign"), QUrl::FullyDecoded);
    return !sign.isEmpty() && sign == expected(request, constant);
}

std::function<std::optional<StandinServer::Reply>(const StandinServer::Request &)> gate(const QString &constant)
{
    // The constant is captured by value because the returned function outlives this call.
    return [constant](const StandinServer::Request &r) -> std::optional<StandinServer::Reply> {
        if (matches(r, constant))
            return std::nullopt;
        return StandinServer::Reply::json(Json{{"retCode", -403}, {"msg", "sign error"}}, 403);
    };
}

} // namespace SignatureCheck
