#include "network/answer_text.h"

#include "generated/json/base/json_byte_reader.h"
#include "network/base_entity.h"
#include "util/json_decode.h"
#include "util/json_depth.h"

Result<Json> decodeAnswerText(const QByteArray &bytes)
{
    return decodeJsonText(bytes, kMaxAnswerDepth);
}

namespace {

// A member of the envelope read as fromJson reads it: an integer code, a text message.
Result<std::optional<qint64>> codeAt(const char *at, const char *end)
{
    if (!at)
        return std::optional<qint64>();
    JsonByteReader v(at, end);
    const JsonByteReader::Kind kind = v.peek();
    if (kind == JsonByteReader::Kind::Null)
        return std::optional<qint64>();
    if (kind == JsonByteReader::Kind::Number) {
        const JsonByteReader::Number n = v.readNumber();
        if (n.type == JsonByteReader::Number::Type::Integer)
            return std::optional<qint64>(n.integer);
        if (n.type == JsonByteReader::Number::Type::BigUnsigned)
            return std::optional<qint64>(qint64(n.big));
    }
    return makeError(QStringLiteral("type '%1' is not a subtype of type 'int?'")
                         .arg(QString::fromUtf8(JsonByteReader::typeName(kind))));
}

Result<std::optional<QString>> messageAt(const char *at, const char *end)
{
    if (!at)
        return std::optional<QString>();
    JsonByteReader v(at, end);
    const JsonByteReader::Kind kind = v.peek();
    if (kind == JsonByteReader::Kind::Null)
        return std::optional<QString>();
    if (kind == JsonByteReader::Kind::String)
        return std::optional<QString>(JsonByteDetail::textOf(v.readString()));
    return makeError(QStringLiteral("type '%1' is not a subtype of type 'String?'")
                         .arg(QString::fromUtf8(JsonByteReader::typeName(kind))));
}

} // namespace

std::optional<Result<AnswerHead>> readAnswerBytes(const QByteArray &bytes, void (*read)(JsonByteReader &, void *),
                                                  void *target, const std::string &typeName)
{
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    JsonByteReader in(begin, end, kMaxAnswerDepth);
    JsonByteReader::EnvelopeKeys keys;
    try {
        in.begin();
        if (in.peek() != JsonByteReader::Kind::Object)
            return std::nullopt;
        in.watchEnvelope(&keys);
        const char *start = in.pos();
        try {
            read(in, target);
        } catch (const RecordReadError &e) {
            in.rewind(start, 0);
            in.skipValue();
            JsonConvertDetail::absorbed(typeName, e);
        } catch (const std::exception &e) {
            in.rewind(start, 0);
            in.skipValue();
            JsonConvertDetail::absorbed(typeName, RecordReadError{e.what(), "#0 JsonConvert::convert"});
        }
        in.end();
    } catch (const JsonBytesUndecided &) {
        return std::nullopt;
    }
    AnswerHead head;
    Result<std::optional<qint64>> code = codeAt(keys.retCode ? keys.retCode : keys.code, end);
    if (!code.ok())
        return Result<AnswerHead>(code.error());
    head.code = *code;
    Result<std::optional<QString>> msg = messageAt(keys.msg ? keys.msg : keys.message, end);
    if (!msg.ok())
        return Result<AnswerHead>(msg.error());
    head.msg = *msg;
    return Result<AnswerHead>(std::move(head));
}
