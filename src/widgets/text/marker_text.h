#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The parts of a text style a marked segment can change; unset parts come from the base style.
struct RichTextStyle
{
    std::optional<qreal> size; // device-independent pixels
    std::optional<int> weight; // QFont weight, 400 normal, 700 bold
    std::optional<QColor> color;
    bool operator==(const RichTextStyle &) const = default;
};

// A marker string and the style of the segments it encloses.
struct MarkerText
{
    MarkerText(QString marker, RichTextStyle style) : marker(std::move(marker)), style(style) {}
    QString marker;
    RichTextStyle style;
};
