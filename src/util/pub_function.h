#pragma once

#include "util/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

// A loosely typed value handed to the number writers and readers: nothing, an integer, a real,
// a text, or (from JSON) a truth value or a container, which the writers treat as unusable.
class NumArg
{
public:
    NumArg() = default;
    NumArg(std::nullptr_t) {}
    NumArg(int v) : m_v(qint64(v)) {}
    NumArg(long v) : m_v(qint64(v)) {}
    NumArg(long long v) : m_v(qint64(v)) {}
    NumArg(double v) : m_v(v) {}
    NumArg(float v) : m_v(double(v)) {}
    NumArg(bool v) : m_v(Other{v ? QStringLiteral("true") : QStringLiteral("false")}) {}
    NumArg(const QString &v) : m_v(v) {}
    NumArg(const char *v) : m_v(QString::fromUtf8(v)) {}
    NumArg(const std::optional<double> &v);
    NumArg(const std::optional<qint64> &v);
    NumArg(const Json &v);

    bool isNull() const { return m_v.index() == 0; }
    const qint64 *integer() const { return std::get_if<qint64>(&m_v); }
    const double *real() const { return std::get_if<double>(&m_v); }
    const QString *text() const { return std::get_if<QString>(&m_v); }
    // The value's own text for kinds that are neither numbers nor texts ("true", "[1]").
    const QString *otherText() const;

private:
    struct Other
    {
        QString text;
    };
    std::variant<std::monostate, qint64, double, QString, Other> m_v;
};

// numToStr: `len` none writes the shortest text without a final ".0"; otherwise at most `len`
// decimals in the firm's number style (exactly `len` with zero padding on).
struct NumToStrOpts
{
    std::optional<int> len;
    QString def;
    bool sign = false;      // "+" before a value above 0
    bool emptyZero = false; // 0 gives `def`
    bool mask = false;      // "***" for a value the user may not see
};

struct QtyOpts
{
    QString def;
    bool emptyZero = false;
    bool sign = false;
};

struct PriceOpts
{
    QString def;
    bool emptyZero = false;
};

struct TotalOpts
{
    QString def;
    bool emptyZero = false;
    bool mask = false;
    bool sign = false;
};

// Writers. None of them fails: any problem (unusable value, configuration not loaded) gives
// `def`. A text value is returned unchanged.
QString numToStr(const NumArg &value, const NumToStrOpts &opts = {});
QString roundToQty(const NumArg &value, const QtyOpts &opts = {});
QString roundToPrice(const NumArg &value, const PriceOpts &opts = {});
QString roundToTotal(const NumArg &value, const TotalOpts &opts = {});
QString roundToDiscount(const NumArg &value, bool emptyZero = false);
// roundToTotal's text with the configured currency symbol before it (position 0) or after it.
QString roundToCurrency(const NumArg &value, const TotalOpts &opts = {});
QString toIntStr(const NumArg &value, const PriceOpts &opts = {});

// The exact binary value rounded to n (0 to 20) decimals, halves away from zero, as the nearest
// double: roundTo(0.015, 2) is 0.01, roundTo(0.125, 2) is 0.13. Nothing gives 0.
double roundTo(std::optional<double> value, int n);

// Readers, in the firm's number style (the start style before login). They never fail.
double strToDouble(const NumArg &value);     // a real unchanged, an integer widened, else read
qint64 strToInt(const QString &text);        // read, then truncated toward zero
double dynamicToDouble(const NumArg &value); // a real unchanged, anything else read as its text
// A number the user typed or a file holds, in the firm's number style (NumberFormat::parseStrict):
// none for the empty text, a text that is no number, misplaced group marks or an endless value.
std::optional<double> tryStrToDouble(const QString &text);

// Decimals in the shortest text of x (1.25 gives 2, 3.0 gives 0).
int digitLen(double x);

// A quantity written over several units, largest first ("2箱6个"). Each unit is a map with
// "unit_rate" and "name"; the list is sorted in place by rate, largest first.
QString getMultiRateStr(double quantity, QList<Json> &units, const QString &superDivider = {});

// Six random decimal digits (not for secrets).
QString randomNumStr();
QString repeatChar(int count, const QString &text);
QString clearEnterChar(const QString &text);

// An insertion-ordered map keyed by integers (the SKU level maps of goods lines).
template <class V> using LevelMap = QList<std::pair<int, V>>;

// Adds the missing keys 0, 2 and 1, in that order, holding 0 or the empty text.
LevelMap<qint64> &expandMap(LevelMap<qint64> &map);
LevelMap<QString> &expandMap(LevelMap<QString> &map);

// Same number of entries and every key of a holding an equal value in b.
template <class V> bool compareMap(const LevelMap<V> &a, const LevelMap<V> &b)
{
    if (a.size() != b.size())
        return false;
    for (const auto &[key, value] : a) {
        bool found = false;
        for (const auto &[k, v] : b) {
            if (k == key) {
                if (!(v == value))
                    return false;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}
