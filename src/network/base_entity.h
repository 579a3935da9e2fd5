#pragma once

#include "generated/json/base/json_convert.h"
#include "util/json.h"
#include "util/result.h"

#include <QString>

#include <optional>

// The envelope of every answer: its code and message tell success from failure, its data is the
// answer read as the type the caller asked for.
template <class T>
struct BaseEntity
{
    std::optional<qint64> code;
    std::optional<QString> msg;
    std::optional<T> data;
    std::optional<Json> json;

    // The error envelope of an answer that could not be decoded or read.
    static BaseEntity error(const QString &message)
    {
        BaseEntity e;
        e.code = -1001;
        e.msg = message;
        return e;
    }

    // Reads an answer object; a code that is no integer or a message that is no text fails.
    static Result<BaseEntity> fromJson(const Json &object)
    {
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
        return e;
    }
};
