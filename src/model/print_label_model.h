#pragma once

#include "entity/bill/bill_goods_entity.h"
#include "entity/bill/bill_goods_price_entity.h"
#include "entity/other/label_template_entity.h"
#include "util/json.h"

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
    // A line of a bill whose prices are costs, for a user without the cost right: its price, deal
    // price and amount are "***" in the map, on every element bound to them.
    bool costMasked = false;

    // The filled template elements of this label, in template order; rebuilt by every
    // buildPrintData. Shared, so that a card drawn from an element can record its drawn width
    // ("labelWidth") into it even after the list was copied.
    QList<std::shared_ptr<LabelTemplateDataFields>> printFields;

    // The map that template elements are bound to: all 26 keys, none as null ("id", "spec_id",
    // "name", "code", "photo", "attr", "unit_name", "barcode", "batch_code", "prod_date",
    // "exp_days", "exp_date", "comment", "spec_name", "color_name", "size_name", "price",
    // "cart_price", "qty", "cart_total", "sn_list", "price_list", "custom1".."custom3",
    // "description").
    Json toMap() const;
};

// A picked or loaded picture of an image element while printing or editing; it never reaches the
// server (the editor clears it before a save).
std::optional<QByteArray> labelImageBytes(const LabelTemplateDataFields &field);
void setLabelImageBytes(LabelTemplateDataFields &field, std::optional<QByteArray> bytes);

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

    // The template to print with: the remembered one ("LabelTemplateId"), else the firm's first,
    // whose id is then remembered; none (after a toast) when the firm has none.
    static QCoro::Task<std::optional<LabelTemplateData>> loadTemplate();
    // Fills every label's printFields from the template's elements; each element of tmpl itself
    // is left with the values of the last label. Pictures are loaded one after the other.
    static QCoro::Task<void> buildPrintData(std::shared_ptr<QList<LabelGoods>> labels,
                                            std::shared_ptr<LabelTemplateData> tmpl);
};
