#pragma once

#include "util/json.h"

#include <QString>
#include <QVariant>

#include <optional>

// One item of a column's formula: an operand (a column's cell, or a typed constant when field is
// empty) or an operator. Formulas are flat lists evaluated left to right.
enum class CalcListType
{
    Value = 0,
    Sign = 1,
};

struct CalcListItem
{
    // The operand column's field; empty for a constant and for an operator.
    QString field;
    CalcListType type = CalcListType::Value;
    // A constant's value, a column operand's title (shown only), or one of "+", "-", "*", "/".
    QVariant val;

    // {"field", "type", "val"} as stored in a column layout.
    Json toJson() const;
    // None unless "field" is a text and "type" an integer 0 or 1.
    static std::optional<CalcListItem> fromJson(const Json &json);

    bool operator==(const CalcListItem &) const = default;
};
