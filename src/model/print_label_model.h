#pragma once

#include "entity/bill/bill_goods_entity.h"
#include "entity/bill/bill_goods_price_entity.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

class CartGoods;

// One label design to print: a goods (or a bill's goods line) in one package, colour and size,
// or one batch of it, with its prices and the number of labels wanted (`qty`).
struct LabelGoods
{
    qint64 id = 0;     // the goods id, or the bill line's auto id for labels of bill lines
    qint64 specId = 0; // the package
    std::optional<QString> name;
    std::optional<QString> code;
    std::optional<QString> photo;
    QList<BillGoodsDataAttr> attr;
    std::optional<QString> unitName;
    std::optional<QString> barcode;
    std::optional<QString> batchCode; // batch labels only
    std::optional<QString> prodDate;  // batch labels only, as shown
    std::optional<QString> expDays;   // batch labels only: the shelf life, "30天"
    std::optional<QString> expDate;   // batch labels only, as shown
    std::optional<QString> comment;
    QString specName;
    QString colorName;
    QString sizeName;
    std::optional<double> price;
    std::optional<double> cartPrice;
    double qty = 0;
    std::optional<double> cartTotal;
    QString snList; // the serial numbers joined with ","
    QList<BillGoodsPriceData> priceList;
    QString custom1;
    QString custom2;
    QString custom3;
    QString description;
};

// The label screens are opened by name with their labels as a route argument.
Q_DECLARE_METATYPE(LabelGoods)

// Builds the labels that the label printing screens show and print.
class PrintLabelModel
{
public:
    PrintLabelModel() = delete;

    // The labels of a bill's goods lines: one per SKU line without batches, else one per batch,
    // in line order, each with the prices of its goods (asked once for all the lines). Lines and
    // batches of quantity 0 stay in the list. Shows "正在构建标签数据..." while it works.
    static QCoro::Task<QList<LabelGoods>> buildGoodsLabelList(QList<std::shared_ptr<CartGoods>> lines);
    // The labels of one goods: one per package x colour x size (a goods without colours or sizes
    // counts one empty one), each with the package's prices; empty when the goods cannot be loaded.
    static QCoro::Task<QList<LabelGoods>> buildGoodsLabel(qint64 goodsId);
};
