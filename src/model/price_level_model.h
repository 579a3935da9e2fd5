#pragma once

#include "entity/base/price_level_entity.h"

#include <qcoro/qcorotask.h>

#include <optional>

// The firm's price levels (quotation types), kept in Firm::priceLevelList.
class PriceLevelModel
{
public:
    PriceLevelModel() = delete;

    // Replaces Firm::priceLevelList and, when the configured default level is among them,
    // Firm::defaultPriceLevel. A failure changes nothing.
    static QCoro::Task<void> loadPriceLevel();
    // True when deleted; the level is then gone from Firm::priceLevelList.
    static QCoro::Task<bool> deleteLevel(qint64 id);
    // Asks for the name and the tracking switch of a new level (none given) or of the given one,
    // through the dialog registered as "PriceLevelInputDialog" (arguments "name", "track"; it
    // answers a map with "name" and "track", or nothing when cancelled), then saves it. The saved
    // level is also put into Firm::priceLevelList. None when cancelled, empty or failed.
    static QCoro::Task<std::optional<PriceLevelData>> postLevel(std::optional<PriceLevelData> level = std::nullopt);
};
