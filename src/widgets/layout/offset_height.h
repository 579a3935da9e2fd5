#pragma once

#include <optional>

class QWidget;

// Where a drop-down panel goes under its field: the field's lower edge in logical pixels from the
// top of its window, minus offsetY. Takes the keyboard focus away from whatever holds it first.
// Nothing when there is no element.
std::optional<double> getOffsetHeight(QWidget *element, double offsetY = 1.0);
