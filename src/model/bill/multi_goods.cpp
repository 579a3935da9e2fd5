/*
 * Collects chosen goods rows into one entry per goods id, each holding its distinct SKUs. Rows are
 * JSON whose numbers may arrive as numbers or as text, so the readers at the top turn them into
 * plain values and use a default for what they cannot read. The methods contains, add and remove
 * build a SKU from the row in the same way and compare it by variant, colour and size, so a row
 * finds again what it added.
 */
#include "model/bill/multi_goods.h"

#include <algorithm>
#include <cmath>

namespace {

// The pointer leads into the row itself and must not outlive it.
const Json *member(const Json &row, const char *key)
{
    if (!row.is_object())
        return nullptr;
    const auto it = row.find(key);
    return it == row.end() ? nullptr : &*it;
}

QString rowText(const Json &row, const char *key)
{
    const Json *v = member(row, key);
    return v && v->is_string() ? QString::fromStdString(v->get<std::string>()) : QString();
}

double rowReal(const Json &row, const char *key, double def)
{
    const Json *v = member(row, key);
    if (!v)
        return def;
    if (v->is_number())
        return v->get<double>();
    if (v->is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(v->get<std::string>()).toDouble(&ok);
        return ok ? d : def;
    }
    return def;
}

} // namespace

qint64 rowInt(const Json &row, const char *key)
{
    const Json *v = member(row, key);
    if (!v)
        return 0;
    if (v->is_number_integer())
        return v->get<qint64>();
    if (v->is_number_float()) {
        const double d = v->get<double>();
        // A fraction is cut off, so 7.9 gives 7; infinity and NaN have no integer value and give
        // 0.
        return std::isfinite(d) ? qint64(d) : 0;
    }
    // Text must be a whole number: "12" gives 12, while "7.9" does not parse and gives 0.
    if (v->is_string())
        return QString::fromStdString(v->get<std::string>()).toLongLong();
    return 0;
}

MultiSku MultiSku::fromRow(const Json &row)
{
    MultiSku s;
    s.specId = rowInt(row, "spec_id");
    s.colorId = rowInt(row, "color_id");
    s.sizeId = rowInt(row, "size_id");
    s.specName = rowText(row, "spec_name");
    s.colorName = rowText(row, "color_name");
    s.sizeName = rowText(row, "size_name");
    s.unitRate = rowReal(row, "unit_rate", 1);
    return s;
}

bool MultiSku::equalId(qint64 spec, std::optional<qint64> color, std::optional<qint64> size) const
{
    if (specId != spec)
        return false;
    // A colour or size passed as none matches any. Rows read by fromRow don't use this: a missing
    // id is read as 0 there, and 0 matches only 0.
    if (color && colorId != *color)
        return false;
    return !size || sizeId == *size;
}

int MultiGoodsChoice::skuCount() const
{
    int n = 0;
    for (const MultiGoods &g : m_goods)
        n += int(g.skuList.size());
    return n;
}

bool MultiGoodsChoice::contains(const Json &row) const
{
    const qint64 id = rowInt(row, "id");
    const MultiSku sku = MultiSku::fromRow(row);
    return std::any_of(m_goods.cbegin(), m_goods.cend(), [&](const MultiGoods &g) {
        return g.id == id && std::any_of(g.skuList.cbegin(), g.skuList.cend(), [&](const MultiSku &s) {
                   return s.equalId(sku.specId, sku.colorId, sku.sizeId);
               });
    });
}

void MultiGoodsChoice::add(const Json &row)
{
    const qint64 id = rowInt(row, "id");
    auto it = std::find_if(m_goods.begin(), m_goods.end(), [id](const MultiGoods &g) { return g.id == id; });
    if (it == m_goods.end()) {
        m_goods.append(MultiGoods{id, {}});
        // Appending may move the list's storage, so the iterator is taken anew instead of reusing
        // the earlier one.
        it = std::prev(m_goods.end());
    }
    const MultiSku sku = MultiSku::fromRow(row);
    const bool held = std::any_of(it->skuList.cbegin(), it->skuList.cend(), [&](const MultiSku &s) {
        return s.equalId(sku.specId, sku.colorId, sku.sizeId);
    });
    if (!held)
        it->skuList.append(sku);
}

void MultiGoodsChoice::remove(const Json &row)
{
    const qint64 id = rowInt(row, "id");
    const auto it = std::find_if(m_goods.begin(), m_goods.end(), [id](const MultiGoods &g) { return g.id == id; });
    if (it == m_goods.end())
        return;
    const MultiSku sku = MultiSku::fromRow(row);
    it->skuList.removeIf([&](const MultiSku &s) { return s.equalId(sku.specId, sku.colorId, sku.sizeId); });
    // A goods entry leaves with its last SKU, so none stays behind empty.
    if (it->skuList.isEmpty())
        m_goods.erase(it);
}
