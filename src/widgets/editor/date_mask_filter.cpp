#include "widgets/editor/date_mask_filter.h"

InputFilter dateMaskFilter(const QString &mask)
{
    return [mask](const QString &, const QString &newText) {
        QString digits;
        for (const QChar ch : newText)
            if (ch.isDigit())
                digits += ch;
        QString out;
        int next = 0;
        for (const QChar m : mask) {
            if (next >= digits.size())
                break;
            if (m == QLatin1Char('9'))
                out += digits.at(next++);
            else
                out += m;
        }
        return out;
    };
}
