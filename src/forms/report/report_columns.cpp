/*
 * Builds the read-only grid columns the reports share, hides cost figures, and turns JSON numbers
 * and fractions into footer totals and share texts. The single-column builders all start from
 * make, directly or through text and decimal, and then add their own renderer or formatter. The
 * two masking functions work on a finished column: they replace or wrap the formatter and renderer
 * it already has, so they have to come last. The goods builders walk the firm's field list and use
 * the same single-column builders unless the caller passes its own.
 */
#include "forms/report/report_columns.h"

#include "model/base_field.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/theme/theme.h"

#include <QColor>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace ReportColumns {

namespace {
const QString kMasked = QStringLiteral("***");
constexpr QRgb kPercentColor = 0xFF888888;
} // namespace

DataColumnPtr make(const QString &title, const QString &field, DataColumnTypePtr type, double width, bool serverSort)
{
    DataColumnPtr c = DataColumn::make(tt(title), field, std::move(type));
    c->width = width;
    c->readOnly = true;
    c->trueSort = serverSort;
    return c;
}

DataColumnPtr text(const QString &title, const QString &field, double width, bool serverSort)
{
    return make(title, field, DataColumnType::text(), width, serverSort);
}

DataColumnPtr viewColumn(const QString &field, std::function<bool(const DataRow &)> shown)
{
    DataColumnPtr column = text(QStringLiteral("详情"), field, 60, false);
    column->renderer = [shown = std::move(shown)](const DataColumnRendererContext &ctx) {
        DataCellView view;
        // A std::function without a target throws when called, so shown is tested before use. A
        // refused row gets an empty view and its cell stays blank.
        if (!ctx.row || (shown && !shown(*ctx.row)))
            return view;
        const TextStyle &style = TST::smallPrimary();
        view.text = tt(QStringLiteral("查看"));
        view.color = style.color;
        view.fontSize = style.size;
        return view;
    };
    return column;
}

DataColumnPtr decimal(const QString &title, const QString &field, int decimals, double width, bool total,
                      bool serverSort)
{
    DataColumnPtr c = make(title, field, DataColumnType::doubleType(decimals, true), width, serverSort);
    c->showTotal = total;
    c->textAlign = DataColumnTextAlign::End;
    return c;
}

DataColumnPtr percent(const QString &title, const QString &field, double width, bool total, bool serverSort)
{
    DataColumnPtr c = decimal(title, field, 2, width, total, serverSort);
    // Gives text rather than a number: 0.4 becomes "40%", and a value that does not convert to a
    // number becomes an empty string. The renderer below calls this same formatter, so screen text
    // and formatted text cannot drift apart.
    c->formatter = [](const DataCell &cell) -> QVariant {
        bool ok = false;
        const double v = cell.value().toDouble(&ok);
        return ok ? percentText(v) : QString();
    };
    // The footer's share reads as the cells do; zero stays empty, as in every number column.
    c->totalFormatter = [](double total) { return total == 0 ? QString() : percentText(total); };
    c->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.column || !ctx.cell)
            return view;
        // The share's own text: the number column's display would read "40%" as no number.
        view.text = ctx.column->formatter ? ctx.column->formatter(*ctx.cell).toString()
                                          : ctx.column->formattedValueForDisplay(ctx.cell);
        view.italic = true;
        view.fontSize = 13;
        view.color = QColor::fromRgba(kPercentColor);
        return view;
    };
    return c;
}

DataColumnPtr signedAmount(const QString &title, const QString &field, const SignedAmount &options)
{
    DataColumnPtr c = decimal(title, field, options.decimals, options.width, true, options.serverSort);
    // Copies the two options it needs, because options is a reference to the caller's object and
    // the renderer runs long after this function has returned.
    c->renderer = [emptyZero = options.emptyZero, size = options.fontSize](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.cell)
            return view;
        const QVariant &value = ctx.cell->value();
        bool ok = false;
        double v = value.toDouble(&ok);
        // With v at 0 a missing amount also skips both colour branches below, so the cell keeps
        // the view's default colour.
        if (!ok || !value.isValid() || value.isNull())
            v = 0;
        view.text = roundToTotal(v, {.emptyZero = emptyZero, .sign = true});
        view.bold = true;
        view.fontSize = size;
        const AmountColors colors;
        // The colour follows the unrounded amount: 0.001 counts as positive however its text is
        // rounded.
        if (v > 0)
            view.color = colors.positive;
        else if (v < 0)
            view.color = colors.negative;
        return view;
    };
    return c;
}

DataColumnPtr image(const QString &title, const QString &field, double width)
{
    DataColumnPtr c = make(title, field, DataColumnType::image(), width, false);
    c->enableSorting = false;
    c->enableDropToResize = false;
    c->print = false;
    c->cellPadding = QMarginsF(0, 0, 0, 0);
    return c;
}

// The vector is const but the columns it points to are not, so the change reaches the caller's
// grid. The loop goes on after a match, so repeated fields are all taken off the print; an unknown
// field changes nothing.
void keepOffPrint(const std::vector<DataColumnPtr> &columns, const QString &field)
{
    for (const DataColumnPtr &c : columns)
        if (c->field == field)
            c->print = false;
}

// Masks without asking for the right, so callers test UserRights::viewCostPrice first. The
// column's own formatter and renderer are dropped and the new ones never read the cell; a
// formatter or renderer set after this call would undo the mask.
void maskCost(DataColumn &column)
{
    column.hideCost = true;
    column.showTotal = false;
    column.formatter = [](const DataCell &) -> QVariant { return kMasked; };
    // Drawn as given: a number column's type would read the mask as a number and show nothing.
    column.renderer = [](const DataColumnRendererContext &) {
        DataCellView view;
        view.text = kMasked;
        return view;
    };
    // The print reads the formatter through the column's type: as text the mask stays on paper.
    column.type = DataColumnType::text();
}

// Unlike maskCost this tests the right itself, and leaves the column untouched for a user who has
// it. It wraps the formatter and renderer present at the time of the call, so the column's own
// must be set before; set later, they would replace the wrappers and show the costs.
void maskCostOfCostBills(DataColumn &column)
{
    if (UserRights::viewCostPrice())
        return;
    // A sum over the rows would tell what the masked ones add up to.
    column.showTotal = false;
    // Decides per row at drawing time, from the bill type the row carries. Without a row or a
    // type_id cell the answer is false and the column's own drawing applies.
    const auto masked = [](const DataRow *row) {
        const DataCell *type = row ? row->cellById(dataFieldId(QStringLiteral("type_id"))) : nullptr;
        return type && UserRights::masksCostOf(type->value().toLongLong());
    };
    // own takes a copy of the old formatter before the assignment replaces it, so the wrapper
    // calls the former one and not itself. A column without a formatter gives the cell's raw
    // value.
    column.formatter = [masked, own = column.formatter](const DataCell &cell) -> QVariant {
        if (masked(cell.row()))
            return kMasked;
        return own ? own(cell) : cell.value();
    };
    // A number column's type would read the mask as a number and show nothing: those cells are
    // drawn as given, the others as the column writes them.
    column.renderer = [masked, own = column.renderer](const DataColumnRendererContext &context) {
        if (!masked(context.row))
            return own ? own(context) : DataCellView{.text = context.column->formattedValueForDisplay(context.cell)};
        DataCellView view;
        view.text = kMasked;
        return view;
    };
}

// For example 30 of 120 gives 0.25, which percentText writes as "25%". An infinite or NaN total is
// treated like a missing one and gives 1, so the division never sees a zero or non-finite divisor.
double share(double value, std::optional<double> total)
{
    if (!total || *total == 0 || !std::isfinite(*total))
        return 1;
    return value / *total;
}

QString percentText(double fraction)
{
    // std::round takes halves away from zero: 0.125 becomes 12.5, then 13, and reads "13%"; -0.125
    // reads "-13%". NaN and infinity are tested before the cast, because converting them to an
    // integer is undefined, and give an empty text.
    const double v = std::round(fraction * 100);
    return std::isfinite(v) ? QString::number(qint64(v)) + QLatin1Char('%') : QString();
}

std::optional<double> numberOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    // A number sent as text, such as "12", is not converted and gives none too.
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

std::optional<double> numberOf(const Json &object, const QString &key)
{
    // The temporary std::string lives until the end of this full expression, so the pointer stays
    // valid for the whole call; it must not be kept beyond it.
    return numberOf(object, key.toStdString().c_str());
}

double footerTotal(const Json &totals, const QString &field)
{
    return numberOf(totals, field).value_or(0);
}

DataColumnPtr goodsColumn(const GoodsColumn &column)
{
    if (column.key == BaseField::kImageKey)
        return image(column.title, column.field, column.width);
    return text(column.title, column.field, column.width, column.serverSort);
}

// The outer loop runs over the firm's list and looks each entry up in columns, which is what gives
// the firm's order. With code, name and picture configured in that order and the picture switched
// off, the result is code, then name.
std::vector<DataColumnPtr> goodsColumns(const std::vector<GoodsColumn> &columns, const GoodsColumnsOptions &options)
{
    std::vector<DataColumnPtr> cols;
    QSet<QString> placed;
    for (const BaseFieldConfigData &f : BaseField::goodsFieldList()) {
        // placed holds just the entries that have given a column, so a switched-off entry does not
        // block a later, switched-on repeat of it.
        if (f.state != 1 || (options.once && placed.contains(f.fieldKey)))
            continue;
        const auto wanted =
            std::find_if(columns.begin(), columns.end(), [&f](const GoodsColumn &c) { return c.key == f.fieldKey; });
        if (wanted == columns.end())
            continue;
        placed.insert(f.fieldKey);
        // hidden and minWidth are applied after the column is made, so they hold for columns from
        // options.make as well. hide is only ever set here, never cleared: a column the caller's
        // function hides stays hidden.
        DataColumnPtr c = options.make ? options.make(*wanted) : goodsColumn(*wanted);
        if (wanted->hidden)
            c->hide = true;
        if (wanted->minWidth)
            c->minWidth = *wanted->minWidth;
        cols.push_back(std::move(c));
    }
    return cols;
}

// The picture keeps the default width of 35. Code and name keep the default serverSort, so a click
// on their titles reloads from the server, while the picture does not sort at all.
std::vector<DataColumnPtr> goodsFieldColumns(const GoodsFields &fields)
{
    return goodsColumns({
        {.key = BaseField::kImageKey,
         .title = QStringLiteral("图"),
         .field = fields.photoField,
         .hidden = fields.photoHidden},
        {.key = BaseField::kCodeKey,
         .title = QStringLiteral("货号"),
         .field = QStringLiteral("goods_code"),
         .width = 80,
         .hidden = fields.hidden},
        {.key = BaseField::kNameKey,
         .title = fields.nameTitle,
         .field = QStringLiteral("goods_name"),
         .width = 180,
         .hidden = fields.hidden},
    });
}

} // namespace ReportColumns
