#pragma once

#include "entity/base/combo_goods_detail_entity.h"
#include "entity/base/goods_combo_entity.h"

#include <QList>
#include <QString>

// One combo as a picker hands it on: the combo (with the count typed in "input_qty") and its
// lines in the order of the detail answer.
struct ComboPick
{
    GoodsComboData combo;
    QList<ComboGoodsDetailData> lines;
};

// One SKU of a bill goods line made from combo lines; absent ids are 0.
struct ComboBillSku
{
    qint64 specId = 0;
    qint64 colorId = 0;
    qint64 sizeId = 0;
    QString specName;
    QString colorName;
    QString sizeName;
    double qty = 0;
    bool operator==(const ComboBillSku &) const = default;
};

// Goods line types of a bill taken from combos.
inline constexpr int kComboServiceLine = 1;
inline constexpr int kComboGoodsLine = 2;

// One bill goods line: a goods (a goods id, not a line id) with its SKUs in order of first use.
struct ComboBillLine
{
    qint64 goodsId = 0;
    int lineType = kComboGoodsLine; // kComboServiceLine for a service goods
    QList<ComboBillSku> skus;
    bool operator==(const ComboBillLine &) const = default;
};

// The bill goods lines that the picked combos put into a bill. Combos whose "input_qty" is not
// above 0 add nothing. The first line of a combo, and every line whose goods differs from the
// line before, starts a new bill line; a SKU (spec, colour and size ids) already on the bill line
// is reused, and its quantity is input_qty × qty of each combo line naming it (so a SKU named
// twice in one run counts both lines).
QList<ComboBillLine> comboBillLines(const QList<ComboPick> &picks);
