#pragma once

#include "entity/mall/limit_info_entity.h"
#include "widgets/screen/pending_screen.h"

#include <QMetaType>

// The editor of a promotion of this kind. Once saved it answers the saved record (LimitInfoData)
// with its "id", which the shop's widget editors take as the chosen promotion.
class LimitInfoPage : public PendingScreen
{
    Q_OBJECT
public:
    LimitInfoPage();
};

Q_DECLARE_METATYPE(LimitInfoData)
