#pragma once

#include "util/json.h"
#include "widgets/grid/data_grid/model/data_column.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The column kinds and the figures the desktop reports share.
namespace ReportColumns {

// A read-only column titled tt(title); serverSort: a title click reloads page 1 sorted on the
// server, else the grid sorts the loaded rows.
DataColumnPtr make(const QString &title, const QString &field, DataColumnTypePtr type, double width,
                   bool serverSort = true);
DataColumnPtr text(const QString &title, const QString &field, double width, bool serverSort = true);
// The "详情" column, 60 wide, sorted on the grid: "查看" in the theme's small primary text on the rows
// shown accepts (every row without it). What a click on it opens is the form's business.
DataColumnPtr viewColumn(const QString &field, std::function<bool(const DataRow &)> shown = {});
// A number with decimals, zero shown empty, set to the right; total: the footer shows a total.
DataColumnPtr decimal(const QString &title, const QString &field, int decimals, double width, bool total,
                      bool serverSort = true);
// A share: its value times 100 to a whole number and "%", in grey italics of size 13.
DataColumnPtr percent(const QString &title, const QString &field, double width, bool total = true,
                      bool serverSort = true);
// The colours of a signed amount: amber above 0, green below it.
struct AmountColors
{
    QColor positive = QColor::fromRgba(0xFFFFA000);
    QColor negative = QColor::fromRgba(0xFF43A047);
};
// A money amount drawn bold with "+" before a positive value, in AmountColors' colours (a missing
// amount counts 0); export and print take it as a number, with a footer total.
struct SignedAmount
{
    int decimals = 2;
    double width = 100;
    bool serverSort = true;
    bool emptyZero = false;         // 0 shows an empty cell
    std::optional<double> fontSize; // none: the grid's
};
DataColumnPtr signedAmount(const QString &title, const QString &field, const SignedAmount &options);

// A picture column: no sorting, no resizing, not printed.
DataColumnPtr image(const QString &title, const QString &field, double width = 35);

// Showing a column marks it printed; a picture column is never printed, shown or not.
void keepOffPrint(const std::vector<DataColumnPtr> &columns, const QString &field);

// Masks a cost column for a user without the cost right: "***" in every cell, no footer total.
void maskCost(DataColumn &column);
// Masks the column's cells in the rows of bills whose prices are costs ("type_id" of a
// purchase-side type), for a user without the cost right; the other rows show as before.
void maskCostOfCostBills(DataColumn &column);

// value ÷ total, 1 when the total is 0 or missing.
double share(double value, std::optional<double> total);
// The share text: the fraction times 100 to a whole number, then "%".
QString percentText(double fraction);

// A number of a JSON object by key: none when missing, null or not a number.
std::optional<double> numberOf(const Json &object, const char *key);
std::optional<double> numberOf(const Json &object, const QString &key);
// A footer total from a totals answer: the value under field, 0 when missing.
double footerTotal(const Json &totals, const QString &field);

// One of the firm's goods fields ("主图", "货号", "品名", "条码") as a list's column.
struct GoodsColumn
{
    QString key;   // the entry of the firm's goods fields: BaseField::kImageKey, kCodeKey, ...
    QString title; // untranslated
    QString field;
    double width = 35;
    bool serverSort = true;
    bool hidden = false;            // starts hidden
    std::optional<double> minWidth; // none: the grid's
};
// A goods column as the reports draw it: a picture for "主图", else a text column.
DataColumnPtr goodsColumn(const GoodsColumn &column);
struct GoodsColumnsOptions
{
    // An entry the firm's list repeats gives its column the first time only.
    bool once = false;
    // The list's own way to draw a column; none: goodsColumn.
    std::function<DataColumnPtr(const GoodsColumn &)> make;
};
// The columns of the given entries the firm switched on (state 1), in the firm's order rather
// than the given one: every list shows the goods fields the way the firm configured them.
std::vector<DataColumnPtr> goodsColumns(const std::vector<GoodsColumn> &columns,
                                        const GoodsColumnsOptions &options = {});

// The goods columns of a report: one per switched-on entry "主图", "货号", "品名" of the firm's
// goods fields, in their configured order.
struct GoodsFields
{
    QString photoField = QStringLiteral("photo");
    QString nameTitle = QStringLiteral("品名");
    bool hidden = true;      // the three start hidden
    bool photoHidden = true; // the picture's own start
};
std::vector<DataColumnPtr> goodsFieldColumns(const GoodsFields &fields);

} // namespace ReportColumns
