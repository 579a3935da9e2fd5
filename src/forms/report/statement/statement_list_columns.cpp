/*
 * Builds the grid columns and the debt formula for partner statement lists. Columns start from a
 * ReportColumns helper, and some then get their own total flag, alignment, formatter or renderer.
 */
#include "forms/report/statement/statement_list_columns.h"

#include "forms/report/report_columns.h"
#include "model/firm.h"
#include "util/translate.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <cmath>

namespace StatementListColumns {

DataColumnPtr amount(const QString &title, const QString &field, double width, bool total)
{
    // The number of decimals is read once, when the column is built; an existing column keeps its
    // precision if the setting changes later.
    return ReportColumns::decimal(title, field, int(Firm::cfg().decimalTotal), width, total);
}

DataColumnPtr count(const QString &title, const QString &field, double width)
{
    DataColumnPtr c = ReportColumns::make(title, field, DataColumnType::intType(), width);
    c->showTotal = true;
    c->textAlign = DataColumnTextAlign::End;
    return c;
}

DataColumnPtr debt(const QString &title, double width)
{
    DataColumnPtr c = amount(title, QStringLiteral("debt"), width);
    c->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.column || !ctx.cell)
            return view;
        // The text still goes through the column's own formatting, so this renderer changes only
        // weight and colour.
        view.text = ctx.column->formattedValueForDisplay(ctx.cell);
        view.bold = true;
        view.color = kDebtColor;
        return view;
    };
    return c;
}

DataColumnPtr dateTime(const QString &title, const QString &field, double width)
{
    return ReportColumns::make(title, field, DataColumnType::dateTime(), width);
}

QString settleDaysText(std::optional<qint64> days)
{
    if (!days || *days == 0)
        return QString();
    return QString::number(*days) + tt(QStringLiteral("天"));
}

DataColumnPtr settleDays(double width, std::function<std::optional<int>()> override)
{
    DataColumnPtr c = ReportColumns::text(QStringLiteral("结算期限"), QStringLiteral("settle_days"), width);
    c->formatter = [override = std::move(override)](const DataCell &cell) -> QVariant {
        if (override) {
            // An override wins over the row's value and is shown even when it is 0, as "0天", while
            // a row's own 0 comes out empty through settleDaysText.
            if (const std::optional<int> days = override())
                return QString::number(*days) + tt(QStringLiteral("天"));
        }
        return settleDaysText(gridValueInt(cell.value()));
    };
    return c;
}

double debtOf(const Json &figures)
{
    const auto figure = [&figures](const char *key) { return ReportColumns::numberOf(figures, key).value_or(0); };
    // An opening debt of 100, trade of 250, expenses of 30 and payments of 80 give 300. The result
    // turns negative when payments exceed the other three together.
    return figure("ini_debt") + figure("bill_total") + figure("bill_expense") - figure("bill_cash");
}

} // namespace StatementListColumns
