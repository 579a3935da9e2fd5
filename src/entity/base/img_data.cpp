/*
 * Converts an image description to JSON and back, and builds one from a stored name. The reader
 * checks one member after another and returns at the first that does not fit, so a caller gets
 * either a complete record or a single error.
 */
#include "entity/base/img_data.h"

#include <cstdint>
#include <vector>

namespace {

// A text or null; anything else is an error.
Result<std::optional<QString>> readOptionalText(const Json &json, const char *key)
{
    // A missing key and a null value read the same, as no text; an empty string stays a present,
    // empty text.
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::optional<QString>();
    if (!it->is_string())
        return makeError(QStringLiteral("ImgData: \"%1\" is no text").arg(QLatin1String(key)));
    return std::optional<QString>(QString::fromStdString(it->get_ref<const std::string &>()));
}

} // namespace

ImgData ImgData::net(const QString &storedName)
{
    ImgData d;
    d.source = ImgSource::net;
    d.path = storedName;
    d.fileKey = storedName;
    return d;
}

Json ImgData::toJson() const
{
    Json out = Json::object();
    out["source"] = static_cast<int>(source);
    out["path"] = jsonOf(path);
    out["file_key"] = fileKey.toStdString();
    // Present but empty bytes are written as a binary value of length 0 and absent bytes as null,
    // so the two stay apart after reading back.
    if (bytes)
        out["bytes"] = Json::binary(std::vector<std::uint8_t>(bytes->cbegin(), bytes->cend()));
    else
        out["bytes"] = nullptr;
    out["ex_name"] = jsonOf(exName);
    out["select"] = select;
    return out;
}

Result<ImgData> ImgData::fromJson(const Json &json)
{
    if (!json.is_object())
        return makeError(QStringLiteral("ImgData is read from a JSON object"));
    ImgData d;

    const auto source = json.find("source");
    if (source == json.end() || !source->is_number_integer())
        return makeError(QStringLiteral("ImgData: \"source\" is missing or no integer"));
    // The code is read as 64 bits and range-checked before the cast, so a large number is refused,
    // not cut down to a valid code.
    const auto code = source->get<std::int64_t>();
    if (code < 0 || code > 3)
        return makeError(QStringLiteral("ImgData: source code %1 is outside 0 to 3").arg(code));
    d.source = static_cast<ImgSource>(code);

    auto path = readOptionalText(json, "path");
    if (!path.ok())
        return path.error();
    d.path = *path;

    const auto fileKey = json.find("file_key");
    if (fileKey == json.end() || !fileKey->is_string())
        return makeError(QStringLiteral("ImgData: \"file_key\" is missing or no text"));
    d.fileKey = QString::fromStdString(fileKey->get_ref<const std::string &>());

    const auto bytes = json.find("bytes");
    if (bytes != json.end() && !bytes->is_null()) {
        if (!bytes->is_binary())
            return makeError(QStringLiteral("ImgData: \"bytes\" is no byte array"));
        const auto &b = bytes->get_binary();
        // QByteArray copies the data here, so the record does not depend on the JSON value
        // afterwards.
        d.bytes = QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
    }

    auto exName = readOptionalText(json, "ex_name");
    if (!exName.ok())
        return exName.error();
    d.exName = *exName;

    const auto select = json.find("select");
    if (select == json.end() || !select->is_boolean())
        return makeError(QStringLiteral("ImgData: \"select\" is missing or no boolean"));
    d.select = select->get<bool>();
    return d;
}

bool ImgData::isNotEmpty() const
{
    // Bytes count by being present, even at length 0, while a path must hold text; the file key
    // has no say.
    return (path && !path->isEmpty()) || bytes.has_value();
}
