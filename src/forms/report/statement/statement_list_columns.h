#pragma once

#include "util/json.h"
#include "widgets/grid/data_grid/model/data_column.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

// The column kinds the partner statement lists share (the statement list and the overdue list).
namespace StatementListColumns {

// How the debt column draws its amounts.
inline const QColor kDebtColor = QColor::fromRgba(0xFFFF9800);

// A money amount in the firm's amount decimals, empty for zero, sorted by the server.
DataColumnPtr amount(const QString &title, const QString &field, double width, bool total = true);
// A whole number, empty for zero, with a footer total, sorted by the server.
DataColumnPtr count(const QString &title, const QString &field, double width);
// The "debt" amount, drawn bold in kDebtColor, with a footer total.
DataColumnPtr debt(const QString &title, double width);
// A time in the firm's date and time format, sorted by the server.
DataColumnPtr dateTime(const QString &title, const QString &field, double width);

// A settlement period: empty for none or 0, else the whole days followed by "天".
QString settleDaysText(std::optional<qint64> days);
// The "settle_days" column: the row's own period, or override() on every row while it gives one.
DataColumnPtr settleDays(double width, std::function<std::optional<int>()> override = {});

// What the partner owes from its figures: opening debt + trade + expenses - payments (a missing
// figure counts 0).
double debtOf(const Json &figures);

} // namespace StatementListColumns
