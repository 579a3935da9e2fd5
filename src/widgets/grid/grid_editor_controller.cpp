#include "widgets/grid/grid_editor_controller.h"

#include "model/firm.h"
#include "model/goods_info_model.h"
#include "model/user_rights.h"
#include "util/pub_function.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr double kColumnWidth = 80;
const QMargins kCellPadding(8, 0, 8, 0);

GridColumn titleColumn()
{
    GridColumn c;
    c.width = kColumnWidth;
    c.padding = kCellPadding;
    return c;
}

GridColumn dataColumn(QString title, QString key, QString mask, bool removable)
{
    GridColumn c = titleColumn();
    c.title = std::move(title);
    c.key = std::move(key);
    c.mask = std::move(mask);
    c.removable = removable;
    return c;
}

// A SKU by its ids: package, colour, size (0 for a type the goods does not use).
struct SkuId
{
    qint64 spec;
    qint64 color;
    qint64 size;
    bool operator==(const SkuId &) const = default;
};

size_t qHash(const SkuId &id, size_t seed = 0)
{
    return qHashMulti(seed, id.spec, id.color, id.size);
}

QString idText(qint64 id)
{
    return QString::number(id);
}

// The chosen packages of the unit, in the unit's order. The model's unit falls back to the firm's
// default unit, so the reference stays valid while we read it.
QList<UnitDataSpecList> chosenPackages(GoodsInfoModel &model)
{
    QList<UnitDataSpecList> out;
    for (const UnitDataSpecList &package : model.selectUnit().specList)
        if (package.select && package.id.isSet())
            out.append(package);
    return out;
}

QList<SkuGroupDataSkuList> chosenSku(const GoodsInfoModel &model, qint64 skuType)
{
    QList<SkuGroupDataSkuList> out;
    if (const auto *values = model.skuMap.find(skuType))
        for (const SkuGroupDataSkuList &v : *values)
            if (v.id)
                out.append(v);
    return out;
}

} // namespace

void GridEditorController::buildPriceData(GoodsInfoModel &model)
{
    columns = {titleColumn()};
    rows = {GridRow{}};

    const bool service = model.goodsInfo.type == 1;
    const bool seesCost = UserRights::viewCostPrice();
    for (const PriceLevelData &level : Firm::priceLevelList) {
        if (!level.id.isSet())
            continue;
        const bool purchase = UserRights::isCostLevel(level);
        if (purchase && service)
            continue;
        columns.append(dataColumn(level.name.optional().value_or(QString()), idText(level.id),
                                  purchase && !seesCost ? QStringLiteral("***") : QString(),
                                  !level.sys.optional().value_or(false)));
    }

    for (const UnitDataSpecList &package : chosenPackages(model)) {
        QString title = package.name;
        if (package.unitRate != 1)
            title += QStringLiteral("\n┋") + numToStr(package.unitRate) + QStringLiteral(":1┋");
        rows.append(GridRow{title, idText(package.id)});
    }

    prices = model.goodsInfo.price;
    values.clear();
    // Records of packages or levels without a row or column stay: the owner may bring them back.
    for (const GoodsInfoDataPrice &p : prices)
        if (p.specId && p.priceLevelId)
            values[idText(*p.specId)][idText(*p.priceLevelId)] = p.price;
}

void GridEditorController::buildStockData(GoodsInfoModel &model)
{
    columns = {titleColumn()};
    rows = {GridRow{}};

    // A warehouse without an id has nowhere to keep its stock.
    for (const WhseData &whse : Firm::warehouseList)
        if (whse.id)
            columns.append(dataColumn(whse.name, idText(*whse.id), QString(), false));

    const QList<SkuGroupDataSkuList> colors = chosenSku(model, 2);
    const QList<SkuGroupDataSkuList> sizes = chosenSku(model, 1);
    // A type without chosen values counts as one value 0 that adds nothing to the title.
    struct Part
    {
        qint64 id;
        QString key;
        QString title;
    };
    const auto partsOf = [](const QList<SkuGroupDataSkuList> &chosen) {
        QList<Part> out;
        for (const SkuGroupDataSkuList &v : chosen)
            out.append({*v.id, idText(*v.id), v.name});
        if (out.isEmpty())
            out.append({0, QStringLiteral("0"), QString()});
        return out;
    };
    const QList<Part> colorParts = partsOf(colors);
    const QList<Part> sizeParts = partsOf(sizes);
    const QChar comma(u',');

    // The rows by their SKU, to find an entry's row without writing its key or searching.
    QHash<SkuId, qsizetype> rowOf;
    const QList<UnitDataSpecList> packages = chosenPackages(model);
    rows.reserve(1 + packages.size() * colorParts.size() * sizeParts.size());
    rowOf.reserve(packages.size() * colorParts.size() * sizeParts.size());
    for (const UnitDataSpecList &package : packages) {
        const QString packageKey = idText(package.id);
        for (const Part &color : colorParts) {
            const QString colorKey = packageKey + comma + color.key + comma;
            const QString colorTitle = colors.isEmpty() ? package.name : package.name + comma + color.title;
            for (const Part &size : sizeParts) {
                rowOf.insert(SkuId{package.id, color.id, size.id}, rows.size());
                rows.append({sizes.isEmpty() ? colorTitle : colorTitle + comma + size.title, colorKey + size.key});
            }
        }
    }

    values.clear();
    // Stock of a colour, size or package no longer chosen has no row and is not saved again.
    // The entries are taken row by row, so that the values fill from their end when the rows'
    // keys come in order (they mostly do) instead of each being searched for.
    std::vector<std::pair<qsizetype, qsizetype>> hits; // (row, entry), in entry order within a row
    hits.reserve(size_t(model.iniStockList.size()));
    for (qsizetype i = 0; i < model.iniStockList.size(); ++i) {
        const GoodsInfoDataIniStock &s = model.iniStockList[i];
        const auto row = rowOf.constFind(SkuId{s.specId, s.colorId, s.sizeId});
        if (row != rowOf.cend())
            hits.emplace_back(*row, i);
    }
    std::sort(hits.begin(), hits.end());
    QHash<qint64, QString> whseKeys;
    for (size_t h = 0; h < hits.size();) {
        const qsizetype row = hits[h].first;
        QMap<QString, double> cells;
        for (; h < hits.size() && hits[h].first == row; ++h) {
            const GoodsInfoDataIniStock &s = model.iniStockList[hits[h].second];
            auto whse = whseKeys.find(s.whseId);
            if (whse == whseKeys.end())
                whse = whseKeys.insert(s.whseId, idText(s.whseId));
            cells.insert(*whse, s.qty);
        }
        values.insert(values.cend(), rows[row].key, cells);
    }
}

void GridEditorController::setGoodsDefaultPrice(double price, qint64 specId)
{
    const std::optional<qint64> level = Firm::cfg().defaultPriceLevelId.optional();
    if (!level)
        return;
    auto row = values.find(idText(specId));
    if (row == values.end())
        return;
    auto cell = row->find(idText(*level));
    if (cell != row->end())
        *cell = price;
}

GridValues GridEditorController::bodyData() const
{
    GridValues out = values;
    out.remove(QString());
    // The shown editor gives the title column a cell too; it is no level and no warehouse.
    for (auto &cells : out)
        cells.remove(QString());
    return out;
}

Json GridEditorController::bodyJson() const
{
    Json out = Json::object();
    for (auto row = values.cbegin(); row != values.cend(); ++row) {
        if (row.key().isEmpty())
            continue;
        Json cells = Json::object();
        for (auto cell = row->cbegin(); cell != row->cend(); ++cell)
            if (!cell.key().isEmpty())
                cells[cell.key().toStdString()] = cell.value();
        out[row.key().toStdString()] = std::move(cells);
    }
    return out;
}

void GridEditorController::clear()
{
    values.clear();
    prices.clear();
    columns.clear();
    rows.clear();
}
