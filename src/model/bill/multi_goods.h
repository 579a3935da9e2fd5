#pragma once

#include "entity/base/goods_combo_entity.h"
#include "util/json.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// What the multi-select goods form hands the goods bill form: the ticked SKUs grouped by goods,
// and the combos with a number of sets each. Kept in memory only.

// One ticked SKU, as its goods row showed it.
struct MultiSku
{
    qint64 specId = 0;
    qint64 colorId = 0;
    qint64 sizeId = 0;
    QString specName;
    QString colorName;
    QString sizeName;
    double unitRate = 1;

    // From a goods row map: "spec_id", "color_id", "size_id" (0 when absent or null), their
    // names and "unit_rate" (1 when absent).
    static MultiSku fromRow(const Json &row);

    // Same package and, of colour and size, each one that is given.
    bool equalId(qint64 spec, std::optional<qint64> color = std::nullopt,
                 std::optional<qint64> size = std::nullopt) const;

    bool operator==(const MultiSku &) const = default;
};

// One chosen goods: its ticked SKUs in the order ticked; never empty while it is chosen.
struct MultiGoods
{
    qint64 id = 0;
    QList<MultiSku> skuList;

    bool operator==(const MultiGoods &) const = default;
};

// The ticks of the goods tab, grouped by goods in the order first ticked.
class MultiGoodsChoice
{
public:
    const QList<MultiGoods> &goods() const { return m_goods; }
    // Every ticked SKU of every goods.
    int skuCount() const;
    bool isEmpty() const { return m_goods.isEmpty(); }

    // Whether the row's SKU is ticked.
    bool contains(const Json &row) const;
    // Ticks the row's SKU; nothing when it is ticked already.
    void add(const Json &row);
    // Unticks every SKU of the row's goods that matches the row; a goods left without SKUs goes.
    void remove(const Json &row);
    void clear() { m_goods.clear(); }

private:
    QList<MultiGoods> m_goods;
};

// The answer of the form when the user saves: exactly the chosen goods and the chosen combos
// (each with its input_qty).
struct MultiSelectResult
{
    QList<MultiGoods> goods;
    QList<GoodsComboData> combo;
};
Q_DECLARE_METATYPE(MultiSelectResult)

// A whole number read from a row map value: an integer, a real (truncated), a text of digits;
// anything else is 0.
qint64 rowInt(const Json &row, const char *key);
