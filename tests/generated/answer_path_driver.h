#pragma once

#include "entity/base/unit_entity.h"
#include "generated/json/base/json_convert.h"
#include "network/answer_text.h"
#include "network/base_entity.h"

#include <QByteArray>

#include <any>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

// Runs one answer text through the answer path of one record type by that type's row of the
// registry (its reader and writer), so that nothing here is built once per type: decode, the
// envelope with its data read as the type, and on failure the error envelope. Whatever is read
// must write JSON that reads and writes again to the same JSON.
namespace AnswerPathDriver {

// What one input of the fuzz target holds: its first two bytes choose the row (big-endian, modulo
// the number of rows), the rest is the answer text.
struct Input
{
    const RecordRow *row = nullptr; // none for an input shorter than the choice
    QByteArray answer;              // a view into the input's bytes, not a copy: a read past its
                                    // end is the sanitizer's to see
};

inline constexpr qsizetype kChoiceBytes = 2;

inline Input split(const QByteArray &bytes)
{
    if (bytes.size() < kChoiceBytes || recordRowCount() == 0)
        return {};
    const std::size_t choice = std::size_t(std::uint8_t(bytes[0])) << 8 | std::uint8_t(bytes[1]);
    return {&recordRows()[choice % recordRowCount()],
            QByteArray::fromRawData(bytes.constData() + kChoiceBytes, bytes.size() - kChoiceBytes)};
}

// A value read as the row's class as the dispatcher reads a record: only an object is read, and a
// reader that refuses it (RecordReadError) gives nothing. Any other exception is a fault of the
// reader and goes to the caller.
inline std::optional<std::any> readAs(const RecordRow &row, const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    try {
        return row.factory(value);
    } catch (const RecordReadError &) {
        return std::nullopt;
    }
}

// What a record read from the value writes must read back and write the same again (records need
// not be equal: a two-member key fills an absent display copy from the source copy).
inline std::string checkRecord(const RecordRow &row, const Json &value)
{
    const std::optional<std::any> read = readAs(row, value);
    if (!read)
        return {};
    const Json written = row.writer(*read);
    const std::optional<std::any> again = readAs(row, written);
    if (!again)
        return "a written record does not read back";
    if (row.writer(*again) != written)
        return "a written record reads back different";
    return {};
}

inline std::string checkAnswer(const RecordRow &row, const Result<Json> &decoded)
{
    // The envelope's code and message are read alike for every type (BaseEntity<Json> is that
    // part of BaseEntity<X>); an answer it refuses gets the error envelope, which holds nothing.
    const Result<BaseEntity<Json>> envelope =
        decoded.ok() ? BaseEntity<Json>::fromJson(*decoded) : makeError(QStringLiteral("数据解析错误！"));
    if (!envelope.ok()) {
        const BaseEntity<Json> error = BaseEntity<Json>::error(envelope.error().message);
        if (error.data || error.json)
            return "error envelope carries data";
    }
    if (!decoded.ok())
        return {};
    // The answer read as the row's class, as its envelope's data; read even when the envelope is
    // refused, since a reader must cope with any object it is given.
    if (std::string broke = checkRecord(row, *decoded); !broke.empty())
        return broke;
    if (!decoded->is_array())
        return {};
    for (const Json &element : *decoded)
        if (std::string broke = checkRecord(row, element); !broke.empty())
            return "an element: " + broke;
    // The dispatcher's list path is one template for every element type; it runs here with one
    // type's reader, not once per type.
    const auto list = JsonConvert::fromJsonAsTChecked<QList<UnitData>>(*decoded);
    if (list.ok() && list->has_value() && (*list)->size() != qsizetype(decoded->size()))
        return "list dispatch lost elements";
    return {};
}

// The answer path of the row's type for one decoded answer: empty, or what broke.
inline std::string runAnswer(const RecordRow &row, const Result<Json> &decoded)
{
    try {
        return checkAnswer(row, decoded);
    } catch (const std::exception &e) {
        return std::string("a reader or writer threw ") + e.what();
    }
}

} // namespace AnswerPathDriver
