#pragma once

#include "entity/base/goods_info_entity.h"
#include "util/json.h"

#include <QList>
#include <QMap>
#include <QMargins>
#include <QString>

class GoodsInfoModel;

// One column of the matrix. The first is the fixed column of row titles.
struct GridColumn
{
    QString title;
    // Kept for the owners; the editor draws every column by its own rules.
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment textAlign = Qt::AlignLeft;
    double width = 80;
    bool editable = true;
    QString key; // "" for the first column
    QMargins padding;
    QString mask;           // shown instead of every value; "" shows the values and lets them be edited
    bool removable = false; // the title carries an icon that calls the owner's title-icon callback
};

// One row of the matrix. The first is the title row. What the title holds between two "┋" is drawn
// small and grey.
struct GridRow
{
    QString title;
    QString key; // "" for the title row
};

// Row key -> (column key -> value).
using GridValues = QMap<QString, QMap<QString, double>>;

// The data of a GridEditor, kept by its owner: a price matrix (price levels by package) or an
// opening-stock matrix (warehouses by SKU), filled from the goods editor's model.
class GridEditorController
{
public:
    // Set by the opening-stock section when it changes or rebuilds its matrix; the goods is saved
    // with opening stock only when it is set.
    bool changed = false;
    GridValues values;
    QList<GridColumn> columns;
    QList<GridRow> rows;
    QList<GoodsInfoDataPrice> prices; // the goods' price records the price matrix was built from

    // One column per price level, one row per chosen package of the selected unit.
    void buildPriceData(GoodsInfoModel &model);
    // One column per warehouse, one row per chosen package, colour and size.
    void buildStockData(GoodsInfoModel &model);
    // Sets the price of the package at the default price level, when the matrix has that cell.
    void setGoodsDefaultPrice(double price, qint64 specId);
    // The values to save: every row but the title row's.
    GridValues bodyData() const;
    // bodyData as the save call takes it: row key -> (column key -> number).
    Json bodyJson() const;
    void clear();
};
