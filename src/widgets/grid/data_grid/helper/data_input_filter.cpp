/*
 * Each factory puts its number format into one regular expression, and apply joins that
 * expression's matches.
 */
#include "widgets/grid/data_grid/helper/data_input_filter.h"

#include <algorithm>

DataInputFilter::DataInputFilter(const QString &pattern) : m_pattern(pattern)
{
}

DataInputFilter DataInputFilter::integer()
{
    return DataInputFilter(QStringLiteral("^(\\d+|-\\d+)"));
}

DataInputFilter DataInputFilter::decimal(const QString &decimalChar, int decimals, bool negative)
{
    const QString prefix = negative ? QStringLiteral("^\\-|\\d+") : QStringLiteral("^\\d+");
    // Escaped, since a bare point in a pattern would match any character.
    const QString point = QRegularExpression::escape(decimalChar.isEmpty() ? QStringLiteral(".") : decimalChar);
    // With a point, two decimals and no negatives, 12.345 gives 12.34; the ^ stops the remaining 5
    // from matching again.
    return DataInputFilter(prefix + QStringLiteral("(") + point + QStringLiteral(")?[0-9]{0,") +
                           QString::number(std::max(0, decimals)) + QStringLiteral("}"));
}

QString DataInputFilter::apply(const QString &text) const
{
    QString kept;
    QRegularExpressionMatchIterator it = m_pattern.globalMatch(text);
    while (it.hasNext())
        kept += it.next().captured(0);
    return kept;
}
