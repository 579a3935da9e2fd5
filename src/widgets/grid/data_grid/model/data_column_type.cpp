/*
 * Compares, normalises and writes cell values for the different column kinds, and builds the type
 * objects. Every compare goes through compareWithNull, which settles the cases with a missing
 * value, so the code behind it sees two present values. The number types parse text on their own,
 * so they can also compare values that did not pass through makeCompareValue.
 */
#include "widgets/grid/data_grid/model/data_column_type.h"

#include "util/pub_function.h"
#include "widgets/grid/data_grid/helper/grid_format.h"

#include <algorithm>

namespace {
// A NaN fails both tests and gives 0, as does the difference of two equal infinities.
int sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}
int compareTexts(const QVariant &a, const QVariant &b)
{
    // QString::compare promises only the sign of its result, so it is reduced to -1, 0 or 1. The
    // order is by characters: "10" comes before "9".
    const int c = gridValueText(a).compare(gridValueText(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
} // namespace

// compareBoth runs only when both values are present. Otherwise none against 5 gives -1, 5 against
// none gives 1, and two nones are equal.
int DataColumnType::compareWithNull(const QVariant &a, const QVariant &b, const std::function<int()> &compareBoth)
{
    const bool an = gridIsNone(a), bn = gridIsNone(b);
    if (!an && !bn)
        return compareBoth();
    if (an && bn)
        return 0;
    return an ? -1 : 1;
}

int DataColumnType::compare(const QVariant &a, const QVariant &b) const
{
    // Present values of a dynamic column all count as equal; only the missing ones are set apart.
    if (m_kind == DataColumnKind::Dynamic)
        return compareWithNull(a, b, [] { return 0; });
    return compareWithNull(a, b, [&] { return compareTexts(a, b); });
}

// Null when the object is of another class. A calculated type gives null here too, since it does
// not derive from DataColumnTypeDouble.
DataColumnTypeDouble *DataColumnType::asDouble()
{
    return dynamic_cast<DataColumnTypeDouble *>(this);
}
DataColumnTypeInt *DataColumnType::asInt()
{
    return dynamic_cast<DataColumnTypeInt *>(this);
}
DataColumnTypeDate *DataColumnType::asDate()
{
    return dynamic_cast<DataColumnTypeDate *>(this);
}
DataColumnTypeSelect *DataColumnType::asSelect()
{
    return dynamic_cast<DataColumnTypeSelect *>(this);
}

std::shared_ptr<DataColumnTypeText> DataColumnType::text(int decimalLen)
{
    return std::make_shared<DataColumnTypeText>(decimalLen);
}
std::shared_ptr<DataColumnTypeInt> DataColumnType::intType(bool showZero)
{
    return std::make_shared<DataColumnTypeInt>(showZero);
}
std::shared_ptr<DataColumnTypeDouble> DataColumnType::doubleType(int decimalPoint, bool emptyZero, bool negative,
                                                                 bool showSign)
{
    return std::make_shared<DataColumnTypeDouble>(decimalPoint, emptyZero, negative, showSign);
}
std::shared_ptr<DataColumnTypeCalc> DataColumnType::calc(int decimalPoint)
{
    return std::make_shared<DataColumnTypeCalc>(decimalPoint);
}
// The pattern is copied when the type is made, so a later change of gridFormats() does not reach
// existing columns.
std::shared_ptr<DataColumnTypeDate> DataColumnType::date()
{
    return std::make_shared<DataColumnTypeDate>(gridFormats().dateFormat);
}
std::shared_ptr<DataColumnTypeDate> DataColumnType::dateTime()
{
    return std::make_shared<DataColumnTypeDate>(gridFormats().dateFormat + QLatin1Char(' ') + gridFormats().timeFormat,
                                                true);
}
std::shared_ptr<DataColumnType> DataColumnType::time()
{
    return std::make_shared<DataColumnType>(DataColumnKind::Time);
}
std::shared_ptr<DataColumnTypeSelect> DataColumnType::select(std::optional<QString> filterKey)
{
    return std::make_shared<DataColumnTypeSelect>(std::move(filterKey));
}
std::shared_ptr<DataColumnType> DataColumnType::image()
{
    return std::make_shared<DataColumnType>(DataColumnKind::Image);
}
std::shared_ptr<DataColumnType> DataColumnType::dynamic()
{
    // Differs from the base only in its default value: none instead of an empty text.
    struct Dynamic : DataColumnType
    {
        Dynamic() : DataColumnType(DataColumnKind::Dynamic) {}
        QVariant defaultValue() const override { return QVariant(); }
    };
    return std::make_shared<Dynamic>();
}

// ---- integer

qint64 DataColumnTypeInt::toInt(const QVariant &value)
{
    return gridStrToInt(value);
}

// Text is shown as it stands, even when it is no number; any other value that is not a number
// gives an empty text. numToStr gets showZero inverted, as emptyZero.
QString DataColumnTypeInt::toStr(const QVariant &value) const
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (!gridIsNumber(value))
        return QString();
    return numToStr(value.toDouble(), {.len = 0, .emptyZero = !showZero});
}

QVariant DataColumnTypeInt::makeCompareValue(const QVariant &value) const
{
    if (compareValueIsValue(value))
        return value;
    return gridStrToInt(value);
}

bool DataColumnTypeInt::compareValueIsValue(const QVariant &value) const
{
    const int t = value.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong;
}

// Values that are not integers are parsed first. The two results are compared, not subtracted,
// because a difference of 64-bit integers could overflow.
int DataColumnTypeInt::compare(const QVariant &a, const QVariant &b) const
{
    return compareWithNull(a, b, [&] {
        const qint64 x = compareValueIsValue(a) ? a.toLongLong() : gridStrToInt(a);
        const qint64 y = compareValueIsValue(b) ? b.toLongLong() : gridStrToInt(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    });
}

// ---- decimal

double DataColumnTypeDouble::toDouble(const QVariant &value)
{
    return gridStrToDouble(value);
}

QString DataColumnTypeDouble::toStr(const QVariant &value) const
{
    // Text that does not parse counts as 0, here as well as in makeCompareValue and compare, so
    // "abc" sorts level with 0.
    const double v = gridIsNumber(value) ? value.toDouble() : gridTryParse(gridValueText(value)).value_or(0);
    // A negative decimal count is raised to 0.
    return numToStr(v, {.len = std::max(0, decimalPoint), .sign = showSign, .emptyZero = emptyZero});
}

QVariant DataColumnTypeDouble::makeCompareValue(const QVariant &value) const
{
    if (compareValueIsValue(value))
        return value;
    // An integer becomes a double, so that all sort keys of the column have one type.
    if (gridIsNumber(value))
        return value.toDouble();
    return gridTryParse(gridValueText(value)).value_or(0);
}

bool DataColumnTypeDouble::compareValueIsValue(const QVariant &value) const
{
    return value.typeId() == QMetaType::Double;
}

int DataColumnTypeDouble::compare(const QVariant &a, const QVariant &b) const
{
    return compareWithNull(a, b, [&] {
        const double x = gridIsNumber(a) ? a.toDouble() : gridTryParse(gridValueText(a)).value_or(0);
        const double y = gridIsNumber(b) ? b.toDouble() : gridTryParse(gridValueText(b)).value_or(0);
        return sign(x - y);
    });
}

// ---- calculated

QVariant DataColumnTypeCalc::makeCompareValue(const QVariant &value) const
{
    // A number goes through its text and back, so its key is what that text parses to; everything
    // else is keyed by its text.
    if (gridIsNumber(value))
        return gridTryParse(gridValueText(value)).value_or(0);
    return gridValueText(value);
}

int DataColumnTypeCalc::compare(const QVariant &a, const QVariant &b) const
{
    return compareWithNull(a, b, [&] {
        // Two numbers compare by value, so 9 comes before 10. As soon as one side is not a number
        // both are compared as text.
        if (gridIsNumber(a) && gridIsNumber(b))
            return sign(a.toDouble() - b.toDouble());
        return compareTexts(a, b);
    });
}

// ---- date and date-time

QVariant DataColumnTypeDate::applyFormat(const QVariant &value) const
{
    if (gridIsNone(value))
        return QString();
    const QString text = gridValueText(value);
    if (text.isEmpty())
        return QString();
    // Text that does not parse with the pattern is shown as empty, not as it was entered.
    const auto d = gridStrToDate(text, m_pattern);
    return d ? gridDateToText(*d, m_pattern) : QString();
}

QVariant DataColumnTypeDate::makeCompareValue(const QVariant &value) const
{
    if (gridIsNone(value))
        return QVariant();
    const auto d = gridStrToDate(gridValueText(value), m_pattern);
    // An unreadable date gets no key and therefore sorts together with the empty cells, before all
    // dates.
    return d ? QVariant(*d) : QVariant();
}

int DataColumnTypeDate::compare(const QVariant &a, const QVariant &b) const
{
    return compareWithNull(a, b, [&] {
        // Only a pair of date-times is compared in time; any other pair falls back to text order.
        if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
            const QDateTime x = a.toDateTime(), y = b.toDateTime();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        return compareTexts(a, b);
    });
}

// ---- select

DataColumnTypeSelect::ItemChoice DataColumnTypeSelect::chooseItems(const QList<QVariantMap> &items,
                                                                   const QString &cellText) const
{
    // Starts as the full list with nothing selected, which is also the answer for an empty cell or
    // a type without a filterKey.
    ItemChoice out{items, -1};
    if (cellText.isEmpty() || !filterKey)
        return out;
    // An exact, case-sensitive match keeps the whole list on offer, so another item can still be
    // picked and the index stays valid for it. The first of several equal items is taken.
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).value(*filterKey).toString() == cellText) {
            out.selectedIndex = i;
            return out;
        }
    }
    // Without an exact match the items containing the text are offered, whatever their case: "ap"
    // narrows Apple, Pear, Grape to Apple and Grape.
    const QString upper = cellText.toUpper();
    QList<QVariantMap> narrowed;
    for (const QVariantMap &item : items) {
        if (item.value(*filterKey).toString().toUpper().contains(upper))
            narrowed.append(item);
    }
    // If nothing contains the text the full list stays, so the panel does not open empty.
    if (!narrowed.isEmpty())
        out.items = narrowed;
    return out;
}

double DataColumnTypeSelect::panelHeight(int itemCount, double screenHeight, double anchorY)
{
    // Ten items want 300; with a screen height of 800 and the anchor at 600 only 195 is left, so
    // the panel gets 195.
    return std::min(itemCount * 30.0, screenHeight - anchorY - 5);
}
