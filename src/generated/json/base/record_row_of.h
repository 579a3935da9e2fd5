#pragma once

// The row functions of a record class (see RecordRow). Included only by the generated source of
// each declaration file, which instantiates them for its classes: `template struct RecordRowOf<X>;`.

#include "generated/json/base/json_byte_reader.h"
#include "generated/json/base/json_convert.h"

#include <any>
#include <optional>
#include <utility>

template <class X>
std::any RecordRowOf<X>::factory(const Json &json)
{
    return X::read(json);
}

template <class X>
Json RecordRowOf<X>::writer(const std::any &record)
{
    return std::any_cast<const X &>(record).toJson();
}

template <class X>
Result<std::any> RecordRowOf<X>::fromJson(const Json &json)
{
    Result<X> read = X::fromJson(json);
    if (!read.ok())
        return read.error();
    return std::any(std::move(read).value());
}

template <class X> Result<std::any> RecordRowOf<X>::fromBytes(std::string_view text)
{
    Result<X> read = X::fromBytes(text);
    if (!read.ok())
        return read.error();
    return std::any(std::move(read).value());
}

template <class X>
std::optional<std::any> RecordRowOf<X>::fromJsonAsT(const Json &json)
{
    if (std::optional<X> record = JsonConvert::fromJsonAsT<X>(json))
        return std::any(std::move(*record));
    return std::nullopt;
}

template <class X>
std::any RecordRowOf<X>::blank()
{
    return X();
}

template <class X>
bool RecordRowOf<X>::equal(const std::any &a, const std::any &b)
{
    const X *x = std::any_cast<X>(&a);
    const X *y = std::any_cast<X>(&b);
    return x && y && *x == *y;
}
