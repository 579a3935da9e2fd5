#pragma once

#include "entity/mall/special_info_entity.h"
#include "widgets/screen/pending_screen.h"

#include <QMetaType>

#include <optional>

// The editor of a promotion of this kind. Once saved it answers the saved record (SpecialInfoData)
// with its "id", which the shop's widget editors take as the chosen promotion.
class SpecialInfoPage : public PendingScreen
{
    Q_OBJECT
public:
    // A scheme's id, or none for a new scheme.
    explicit SpecialInfoPage(std::optional<qint64> id = std::nullopt);
};

Q_DECLARE_METATYPE(SpecialInfoData)
