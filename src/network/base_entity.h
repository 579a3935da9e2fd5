#pragma once

#include "generated/json/base/json_convert.h"
#include "network/answer_text.h"
#include "util/json.h"
#include "util/result.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// The code and message of an answer read from its bytes.
struct AnswerHead
{
    std::optional<qint64> code;
    std::optional<QString> msg;
};

// Reads an answer's text in one pass: `read` reads the top object as the caller's record into
// `target`, while the envelope's members are noted and read afterwards, as BaseEntity::fromJson
// reads them (a record that cannot be read is absent, with the dispatcher's debug line under
// `typeName`). Nothing when only the decoded tree can tell: text that is no JSON or nests too
// deeply, or an answer that is no object.
std::optional<Result<AnswerHead>> readAnswerBytes(const QByteArray &bytes, void (*read)(JsonByteReader &, void *),
                                                  void *target, const std::string &typeName);

// A record type the byte path reads (every generated record).
template <class T>
concept BytesRecord = JsonRecord<T> && requires(JsonByteReader &in) {
    { T::readBytes(in) } -> std::same_as<T>;
};

// The envelope of every answer: its code and message tell success from failure, its data is the
// answer read as the type the caller asked for.
template <class T>
struct BaseEntity
{
    std::optional<qint64> code;
    std::optional<QString> msg;
    std::optional<T> data;
    // The whole answer, kept by fromJson only (the tree path).
    std::optional<Json> json;

    // The error envelope of an answer that could not be decoded or read.
    static BaseEntity error(const QString &message)
    {
        BaseEntity e;
        e.code = -1001;
        e.msg = message;
        return e;
    }

    // Reads an answer object; a code that is no integer or a message that is no text fails, and
    // so does an accepted answer one of whose records could not be read.
    static Result<BaseEntity> fromJson(const Json &object)
    {
        AbsorbedFailures failures;
        const AnswerReading reading(failures);
        BaseEntity e;
        if (!object.is_object())
            return makeError(QStringLiteral("answer is not an object"));
        const char *codeKey = object.contains("retCode") ? "retCode" : (object.contains("code") ? "code" : nullptr);
        if (codeKey) {
            const Json &c = object[codeKey];
            if (c.is_number_integer())
                e.code = c.get<qint64>();
            else if (!c.is_null())
                return makeError(QStringLiteral("type '%1' is not a subtype of type 'int?'").arg(QString::fromUtf8(c.type_name())));
        }
        const char *msgKey = object.contains("msg") ? "msg" : (object.contains("message") ? "message" : nullptr);
        if (msgKey) {
            const Json &m = object[msgKey];
            if (m.is_string())
                e.msg = QString::fromStdString(m.get<std::string>());
            else if (!m.is_null())
                return makeError(QStringLiteral("type '%1' is not a subtype of type 'String?'").arg(QString::fromUtf8(m.type_name())));
        }
        e.json = object;
        // A failure of the list path reaches here and fails the reading (the error envelope
        // follows); a failure of a single record only leaves the data absent.
        auto data = JsonConvert::fromJsonAsTChecked<T>(object);
        if (!data.ok())
            return data.error();
        e.data = std::move(data).value();
        return refusedWhenUnread(std::move(e), failures);
    }

    // An accepted answer with a record that could not be read is no answer to show: it fails
    // with that record's message. A refusal keeps its code and message, which say what happened.
    static Result<BaseEntity> refusedWhenUnread(BaseEntity e, const AbsorbedFailures &failures)
    {
        if (failures.count > 0 && e.code && *e.code >= 0)
            return makeError(QString::fromStdString(failures.first));
        return e;
    }

    // Reads an answer from its text. A record is read straight from the bytes; any other type,
    // and a text only the tree decides, goes through the decoded tree and fromJson. Either way the
    // envelope and its data are the same; only fromJson keeps the whole answer in `json`.
    static Result<BaseEntity> fromAnswer(const QByteArray &bytes)
    {
        if constexpr (BytesRecord<T>) {
            AbsorbedFailures failures;
            const AnswerReading reading(failures);
            std::optional<T> data;
            const auto read = [](JsonByteReader &in, void *target) { static_cast<std::optional<T> *>(target)->emplace(T::readBytes(in)); };
            std::optional<Result<AnswerHead>> head = readAnswerBytes(bytes, read, &data, JsonConvertDetail::typeName<T>());
            if (head) {
                if (!head->ok())
                    return head->error();
                AnswerHead h = std::move(*head).value();
                BaseEntity e;
                e.code = h.code;
                e.msg = std::move(h.msg);
                e.data = std::move(data);
                return refusedWhenUnread(std::move(e), failures);
            }
        }
        Result<Json> tree = decodeAnswerText(bytes);
        if (!tree.ok())
            return tree.error();
        return fromJson(*tree);
    }
};
