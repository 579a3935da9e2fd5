#pragma once

#include "entity/report/performance_entity.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

// One of the five figures the staff performance reports rank by: its title, the line that
// explains it and the record key, which is also the sort key sent to the server.
struct PerformanceMetric
{
    QString title, hint, key;
};

// What the desktop and phone staff performance reports share: the metric table, the ring's
// shares and the sheet that picks a metric.
class QLabel;

namespace PerformanceMetrics {

inline const QString kProfitKey = QStringLiteral("profit");
constexpr int kSheetItemHeight = 70;

// The five metrics, translated, in their order.
const QList<PerformanceMetric> &table();
// A row's share of the sum, 1 for every row when the sum is 0 (equal slices).
double share(double value, double sum);
// The row's figure under a metric key, read from its record form; 0 when absent.
double valueOf(const PerformanceData &row, const QString &key);
// One item of the metric sheet: "┋销售 title┋" over its explanation, "点击反序" and the glyph in
// the primary colour for the chosen one, light grey for the others.
QWidget *sheetItem(int index, int chosen);
// The metric sheet hanging from under anchor (offsetY below its bottom edge); the index picked,
// none when dismissed.
QCoro::Task<std::optional<int>> pick(QWidget *anchor, double offsetY, int chosen);

// A profit as money, or "***" without the cost right.
QString profitText(double profit);
// "label：value" in grey, the label translated.
QLabel *figure(const QString &label, const QString &value);

} // namespace PerformanceMetrics
