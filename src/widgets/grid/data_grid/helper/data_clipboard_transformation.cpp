/*
 * Splits table text into lines first and then each line into cells, so lines may differ in their
 * number of cells.
 */
#include "widgets/grid/data_grid/helper/data_clipboard_transformation.h"

#include <QRegularExpression>

std::vector<QStringList> DataClipboardTransformation::stringToList(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\n|\r\n"));
    std::vector<QStringList> out;
    for (const QString &line : text.split(lineBreak))
        out.push_back(line.split(QLatin1Char('\t')));
    return out;
}
