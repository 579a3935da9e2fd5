#pragma once

#include "generated/json/base/record_types.h"
#include "network/answer_text.h"
#include "network/base_entity.h"

#include <QByteArray>

#include <cstdlib>

// Runs one answer text through the answer path for every record type: decode, the envelope with
// the type's reader, and on failure the error envelope. Whatever is read must write JSON that
// reads and writes again to the same JSON. Any broken expectation aborts (a finding for the fuzzer,
// a failure for the regression test).
namespace AnswerPathDriver {

[[noreturn]] inline void finding(const char *what)
{
    std::fprintf(stderr, "answer path: %s\n", what);
    std::abort();
}

template <class X>
void runOne(const Result<Json> &decoded)
{
    BaseEntity<X> envelope;
    if (!decoded.ok()) {
        envelope = BaseEntity<X>::error(QStringLiteral("数据解析错误！"));
    } else {
        auto read = BaseEntity<X>::fromJson(*decoded);
        envelope = read.ok() ? *read : BaseEntity<X>::error(QStringLiteral("数据解析错误！"));
    }
    if (envelope.code == -1001 && (envelope.data || envelope.json))
        finding("error envelope carries data");
    if (envelope.data) {
        const Json written = envelope.data->toJson();
        auto again = X::fromJson(written);
        if (!again.ok())
            finding("a written record does not read back");
        // The written form is stable: reading it and writing again gives the same JSON. (Records
        // need not be equal: a two-member key fills an absent display copy from the source copy.)
        if (again->toJson() != written)
            finding("a written record reads back different");
    }
    if (decoded.ok() && decoded->is_array()) {
        auto list = JsonConvert::fromJsonAsTChecked<QList<X>>(*decoded);
        if (list.ok() && list->has_value() && (*list)->size() != qsizetype(decoded->size()))
            finding("list dispatch lost elements");
    }
}

inline void run(const QByteArray &bytes)
{
    const Result<Json> decoded = decodeAnswerText(bytes);
    forEachRecordType([&]<class X>() { runOne<X>(decoded); });
}

} // namespace AnswerPathDriver
