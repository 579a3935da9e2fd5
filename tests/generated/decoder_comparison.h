#pragma once

#include "generated/json/base/json_convert.h"
#include "network/answer_text.h"
#include "network/base_entity.h"

#include <QByteArray>

#include <any>
#include <string>
#include <string_view>

// The two readers of an answer, one checking the other: the tree reader (the text decoded, then
// X::fromJson) is the reference; the byte reader (X::fromBytes) must give the same record, field
// by field, or the same error.
namespace DecoderComparison {

// Where two written records first differ ("" when they do not), as a path of keys and indexes.
inline std::string firstDifference(const Json &a, const Json &b, const std::string &path = "$")
{
    if (a.type() != b.type() && !(a.is_number() && b.is_number()))
        return path + ": " + a.dump() + " against " + b.dump();
    if (a.is_object()) {
        for (const auto &[key, value] : a.items()) {
            if (!b.contains(key))
                return path + "." + key + ": missing on the byte side";
            if (std::string d = firstDifference(value, b[key], path + "." + key); !d.empty())
                return d;
        }
        if (a.size() != b.size())
            return path + ": the byte side has more keys";
        return {};
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return path + ": " + std::to_string(a.size()) + " elements against " + std::to_string(b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::string d = firstDifference(a[i], b[i], path + "[" + std::to_string(i) + "]"); !d.empty())
                return d;
        return {};
    }
    if (a != b)
        return path + ": " + a.dump() + " against " + b.dump();
    return {};
}

// The text read as the row's class both ways: empty when they agree, else what differs.
inline std::string compare(const RecordRow &row, const QByteArray &text)
{
    const Result<Json> tree = decodeAnswerText(text);
    const Result<std::any> byTree = tree.ok() ? row.fromJson(*tree) : Result<std::any>(tree.error());
    const Result<std::any> byBytes = row.fromBytes(std::string_view(text.constData(), std::size_t(text.size())));
    if (byTree.ok() != byBytes.ok())
        return std::string(row.name) + ": the tree " +
               (byTree.ok() ? "read it" : "failed (" + byTree.error().message.toStdString() + ")") + ", the bytes " +
               (byBytes.ok() ? "read it" : "failed (" + byBytes.error().message.toStdString() + ")");
    if (!byTree.ok()) {
        if (byTree.error().message != byBytes.error().message)
            return std::string(row.name) + ": errors differ: \"" + byTree.error().message.toStdString() +
                   "\" against \"" + byBytes.error().message.toStdString() + "\"";
        return {};
    }
    if (row.equal(*byTree, *byBytes))
        return {};
    const std::string d = firstDifference(row.writer(*byTree), row.writer(*byBytes));
    return std::string(row.name) + ": records differ at " +
           (d.empty() ? std::string("a field the writer does not show") : d);
}

// The answer's envelope read both ways as BaseEntity<T>: code, message, data, or the error.
template <class T> std::string compareEnvelope(const QByteArray &text)
{
    const Result<Json> tree = decodeAnswerText(text);
    const Result<BaseEntity<T>> byTree =
        tree.ok() ? BaseEntity<T>::fromJson(*tree) : Result<BaseEntity<T>>(tree.error());
    const Result<BaseEntity<T>> byBytes = BaseEntity<T>::fromAnswer(text);
    const std::string name(T::kTypeName);
    if (byTree.ok() != byBytes.ok())
        return "envelope of " + name + ": one side failed";
    if (!byTree.ok())
        return byTree.error().message == byBytes.error().message ? std::string()
                                                                 : "envelope of " + name + ": errors differ";
    if (byTree->code != byBytes->code)
        return "envelope of " + name + ": codes differ";
    if (byTree->msg != byBytes->msg)
        return "envelope of " + name + ": messages differ";
    if (byTree->data.has_value() != byBytes->data.has_value())
        return "envelope of " + name + ": data " + (byTree->data ? "read by the tree only" : "read by the bytes only");
    if (byTree->data && !(*byTree->data == *byBytes->data))
        return "envelope of " + name + ": data differ at " +
               firstDifference(byTree->data->toJson(), byBytes->data->toJson());
    return {};
}

} // namespace DecoderComparison
