#pragma once

#include "model/firm.h"

// The firm's default unit "个" (id 10, with its one package 100 "个") and default class 5 "默认",
// which a new goods starts with.
inline void setDefaultGoodsUnitAndClass()
{
    UnitData unit;
    unit.id = 10;
    unit.name = QStringLiteral("个");
    unit.unitType = 0;
    unit.defaultSpecId = 100;
    unit.specNames = QStringLiteral("个");
    UnitDataSpecList spec;
    spec.id = 100;
    spec.name = QStringLiteral("个");
    unit.specList = {spec};
    Firm::defaultUnit = unit;

    GoodsClassData cls;
    cls.id = 5;
    cls.parId = 0;
    cls.name = QStringLiteral("默认");
    Firm::defaultGoodsClass = cls;
}
