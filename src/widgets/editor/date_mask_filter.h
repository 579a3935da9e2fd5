#pragma once

#include "widgets/editor/text_editor.h"

#include <QString>

// Typed dates follow the firm's pattern: each "9" of the mask takes one digit, the other
// characters come by themselves once a digit follows them.
InputFilter dateMaskFilter(const QString &mask);
