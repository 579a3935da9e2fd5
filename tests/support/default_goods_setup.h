#pragma once

#include "model/base_field.h"
#include "model/firm.h"
#include "util/session.h"

#include <optional>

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

// Stored pictures are named after the logged-in firm.
inline void useFirmIdForPictures(std::optional<qint64> id)
{
    Session s = session();
    s.firmId = id;
    setSession(std::move(s));
}

inline PriceLevelData goodsPriceLevel(qint64 id, const char *type, const char *name)
{
    PriceLevelData l;
    l.id = id;
    l.type = QString::fromLatin1(type);
    l.name = QString::fromUtf8(name);
    return l;
}

// A price level of the firm, not one of the system's.
inline PriceLevelData firmPriceLevel(qint64 firmId, qint64 id, const char *name, const char *type)
{
    PriceLevelData l = goodsPriceLevel(id, type, name);
    l.firmId = firmId;
    l.sys = false;
    return l;
}

// What a goods editor needs of the firm: the defaults above, the right to change goods, the
// price levels 1 (sales "零售价", the default) and 3 (purchase "进货价"), the field settings as
// shipped and the firm id 42. leaveGoodsEditorFirm puts it all back.
inline void setUpGoodsEditorFirm()
{
    BaseField::resetForTest();
    Firm::data.modifyGoods = true;
    Firm::config->defaultPriceLevelId = 1;
    setDefaultGoodsUnitAndClass();
    Firm::priceLevelList = {goodsPriceLevel(1, "S", "零售价"), goodsPriceLevel(3, "P", "进货价")};
    useFirmIdForPictures(42);
}

inline void leaveGoodsEditorFirm()
{
    useFirmIdForPictures(std::nullopt);
    Firm::defaultUnit.reset();
    Firm::defaultGoodsClass.reset();
    Firm::priceLevelList.clear();
    BaseField::resetForTest();
}
