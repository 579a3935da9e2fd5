#include "widgets/grid/grid_editor_controller.h"

#include "model/firm.h"
#include "model/goods_info_model.h"
#include "util/pub_function.h"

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
    const bool seesCost = Firm::data.viewCostPrice.optional().value_or(false);
    for (const PriceLevelData &level : Firm::priceLevelList) {
        if (!level.id.isSet())
            continue;
        const bool purchase = level.type.optional().value_or(QString()) == QStringLiteral("P");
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
    const QString comma = QStringLiteral(",");
    for (const UnitDataSpecList &package : chosenPackages(model)) {
        const QString packageKey = idText(package.id);
        if (!colors.isEmpty() && !sizes.isEmpty()) {
            for (const auto &color : colors)
                for (const auto &size : sizes)
                    rows.append({package.name + comma + color.name + comma + size.name,
                                 packageKey + comma + idText(*color.id) + comma + idText(*size.id)});
        } else if (!colors.isEmpty()) {
            for (const auto &color : colors)
                rows.append(
                    {package.name + comma + color.name, packageKey + comma + idText(*color.id) + QStringLiteral(",0")});
        } else if (!sizes.isEmpty()) {
            for (const auto &size : sizes)
                rows.append({package.name + comma + size.name, packageKey + QStringLiteral(",0,") + idText(*size.id)});
        } else {
            rows.append({package.name, packageKey + QStringLiteral(",0,0")});
        }
    }

    values.clear();
    // Stock of a colour, size or package no longer chosen has no row and is not saved again.
    for (const GoodsInfoDataIniStock &s : model.iniStockList) {
        const QString key = idText(s.specId) + comma + idText(s.colorId) + comma + idText(s.sizeId);
        const bool shown = std::any_of(rows.cbegin() + 1, rows.cend(), [&](const GridRow &r) { return r.key == key; });
        if (shown)
            values[key][idText(s.whseId)] = s.qty;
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
