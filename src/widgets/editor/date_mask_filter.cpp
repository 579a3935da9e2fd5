/*
 * Wraps TimeUtils::applyDateInputMask as an input filter that holds its own copy of the mask.
 */
#include "widgets/editor/date_mask_filter.h"

#include "util/time_utils.h"

InputFilter dateMaskFilter(const QString &mask)
{
    return [mask](const QString &, const QString &newText) { return TimeUtils::applyDateInputMask(mask, newText); };
}
