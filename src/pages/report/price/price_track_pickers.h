#pragma once

#include "util/json.h"
#include "util/result.h"
#include "util/ui_seam.h"
#include "widgets/list/super_selector.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The pickers of the price tracking screens (phone page and desktop report alike): the selector
// of partners or of goods over the list at path, each row showing the hits in its firstKey member,
// then in its name; 20 a page, nine recent visits kept under recentKey.
UiSelectorOptions priceTrackPicker(const QString &title, const QString &path, const QString &recentKey,
                                   const char *firstKey, Json extraParams, std::optional<quint32> hitColor);

// The record chosen in the selector, when one was chosen and reads as a T.
template <class T> QCoro::Task<std::optional<T>> pickPriceTrackRecord(UiSelectorOptions options)
{
    const std::optional<Json> chosen = co_await SuperSelector::select(std::move(options));
    if (!chosen)
        co_return std::nullopt;
    Result<T> record = T::fromJson(*chosen);
    if (!record)
        co_return std::nullopt;
    co_return std::move(*record);
}
