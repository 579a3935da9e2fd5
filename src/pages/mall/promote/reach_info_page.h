#pragma once

#include "entity/mall/reach_info_entity.h"
#include "widgets/screen/pending_screen.h"

#include <QMetaType>

// The editor of a promotion of this kind. Once saved it answers the saved record (ReachInfoData)
// with its "id", which the shop's widget editors take as the chosen promotion.
class ReachInfoPage : public PendingScreen
{
    Q_OBJECT
public:
    ReachInfoPage();
};

Q_DECLARE_METATYPE(ReachInfoData)
