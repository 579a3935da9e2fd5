#pragma once

#include "entity/mall/limit_info_entity.h"
#include "entity/mall/reach_info_entity.h"
#include "entity/mall/special_info_entity.h"
#include "widgets/screen/pending_screen.h"

#include <QMetaType>

// The editors of a new promotion of each kind. For now they show their title and, when left,
// answer nothing; once saved they answer the saved record (LimitInfoData, ReachInfoData,
// SpecialInfoData) with its new "id", which the shop's widget editors take as the chosen promotion.

class LimitInfoPage : public PendingScreen
{
    Q_OBJECT
public:
    LimitInfoPage();
};

class ReachInfoPage : public PendingScreen
{
    Q_OBJECT
public:
    ReachInfoPage();
};

class SpecialInfoPage : public PendingScreen
{
    Q_OBJECT
public:
    SpecialInfoPage();
};

Q_DECLARE_METATYPE(LimitInfoData)
Q_DECLARE_METATYPE(ReachInfoData)
Q_DECLARE_METATYPE(SpecialInfoData)
