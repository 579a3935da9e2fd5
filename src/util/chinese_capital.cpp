/*
 * Turns amounts into capital money words by way of a string of plain digits. The number and
 * Decimal overloads round, refuse negative results and pass their digits to the string overload,
 * which splits them at the dot and builds the integer and decimal words separately. Failures
 * travel back as Result errors, and printText reduces those to the bare prefix. No state is kept
 * between calls, but text amounts are read with the style Currency holds at that moment.
 */
#include "util/chinese_capital.h"

#include "util/currency.h"
#include "util/num_util.h"
#include "util/pub_function.h"

#include <QDebug>
#include <QList>

#include <cmath>

namespace {

constexpr int kMaxDecimals = 15; // beyond this the double rounding of the writers is meaningless

const char16_t *const NUMBERS[] = {u"零", u"壹", u"贰", u"叁", u"肆", u"伍", u"陆", u"柒", u"捌", u"玖"};
// Indexed by the place counted from the right, less one. Its 16 entries set the longest integer
// part that can be written, so kIntegerPlaces follows it.
const char16_t *const IUNIT[] = {u"元", u"拾", u"佰", u"仟", u"万", u"拾", u"佰", u"仟",
                                 u"亿", u"拾", u"佰", u"仟", u"万", u"拾", u"佰", u"仟"};
const char16_t *const DUNIT[] = {u"角", u"分", u"厘"};
constexpr int kIntegerPlaces = int(std::size(IUNIT));
constexpr int kDecimalPlaces = int(std::size(DUNIT));

// An empty view gives an empty list, not an error, which lets ".5" and "5." through.
Result<QList<int>> toIntArray(QStringView digits)
{
    QList<int> out;
    out.reserve(digits.size());
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return makeError(QStringLiteral("Not a plain amount: %1").arg(digits));
        out.append(c.unicode() - u'0');
    }
    return out;
}

// Whether the places 万 to 仟万 hold anything, so that a zero at 万 still writes the group word.
bool isWanYuan(const QList<int> &d)
{
    // Places 5 to 8 from the right sit at indexes k - 8 to k - 5; the lower end is clamped for
    // numbers of five to seven digits.
    const qsizetype k = d.size();
    if (k < 5)
        return false;
    for (qsizetype i = std::max<qsizetype>(0, k - 8); i < k - 4; ++i)
        if (d[i] != 0)
            return true;
    return false;
}

// Expects no leading zero and at most 16 digits. 100000 gives 壹拾万元: the zero at place 5 writes 万
// because isWan is true. 100000001 gives 壹亿零壹元: its 万 group is empty, so no 万 appears.
QString getChineseInteger(const QList<int> &d, bool isWan)
{
    QString out;
    const qsizetype k = d.size();
    for (qsizetype i = 0; i < k; ++i) {
        const qsizetype p = k - i;
        if (d[i] != 0) {
            out += QStringView(NUMBERS[d[i]]);
            out += QStringView(IUNIT[p - 1]);
            continue;
        }
        // A zero at the foot of a group has no numeral but must still close the group with its
        // unit word.
        if (p == 13 || (p == 5 && isWan))
            out += u"万";
        else if (p == 9)
            out += u"亿";
        else if (p == 1)
            out += u"元";
        // Only the last zero of a run writes 零, so 1005 gives 壹仟零伍元 with a single 零. The test p >
        // 1 keeps d[i + 1] inside the list.
        if (p > 1 && d[i + 1] != 0)
            out += u"零";
    }
    return out;
}

// A zero decimal place is left out, with no 零 in its stead: 10.05 reads 壹拾元伍分.
QString getChineseDecimal(const QList<int> &d)
{
    QString out;
    const qsizetype n = std::min<qsizetype>(d.size(), kDecimalPlaces);
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == 0)
            continue;
        out += QStringView(NUMBERS[d[i]]);
        out += QStringView(DUNIT[i]);
    }
    return out;
}

Result<void> checkDecimals(int decimals)
{
    if (decimals < 0 || decimals > kMaxDecimals)
        return makeError(QStringLiteral("Unusable decimal count %1").arg(decimals));
    return {};
}

Result<QString> fromDouble(double amount, int decimals)
{
    if (!std::isfinite(amount))
        return makeError(QStringLiteral("Not a finite amount"));
    // The plain style with the writers' own rounding: the digits the bill prints in any style.
    NumberFormat plain;
    plain.setMaximumFractionDigits(decimals);
    plain.setMinimumFractionDigits(0);
    const QString digits = plain.format(amount);
    // The sign is tested after rounding: format drops it from a value that rounds to zero, so
    // -0.001 at two decimals still becomes 零元.
    if (digits.startsWith(plain.minusSign))
        return makeError(QStringLiteral("A negative amount has no capital words"));
    return ConvertNumberToChineseMoneyWords::toChinese(digits);
}

} // namespace

Result<QString> ConvertNumberToChineseMoneyWords::toChinese(const QString &digits)
{
    if (digits.isEmpty())
        return QString();
    const qsizetype dot = digits.indexOf(u'.');
    QStringView whole = dot < 0 ? QStringView(digits) : QStringView(digits).left(dot);
    // Only the first dot splits the text; a second one stays in the fraction and fails there as a
    // non-digit.
    const QStringView fraction = dot < 0 ? QStringView() : QStringView(digits).mid(dot + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return makeError(QStringLiteral("Not a plain amount: %1").arg(digits));
    Result<QList<int>> fractionDigits = toIntArray(fraction);
    Result<QList<int>> wholeDigits = toIntArray(whole);
    if (!wholeDigits)
        return wholeDigits.error();
    if (!fractionDigits)
        return fractionDigits.error();

    QList<int> d = std::move(wholeDigits).value();
    qsizetype lead = 0;
    while (lead < d.size() && d[lead] == 0)
        ++lead;
    // Leading zeros go before the length check, so they don't count towards the 16 places, and
    // getChineseInteger would otherwise write 零 for them.
    d.remove(0, lead);
    // A longer number would index past IUNIT. The digits come back as a successful result, so
    // callers can't tell this case by testing for an error.
    if (d.size() > kIntegerPlaces) {
        qDebug().noquote() << digits + QStringLiteral("：超出计算能力");
        return digits;
    }

    const QString integer = d.isEmpty() ? QString() : getChineseInteger(d, isWanYuan(d));
    const QString decimal = getChineseDecimal(*fractionDigits);
    // Both parts are empty for zero and for amounts below the third decimal, such as 0.0005; 0.05
    // has only a decimal part and gives 伍分.
    if (integer.isEmpty() && decimal.isEmpty())
        return QStringLiteral("零元");
    return integer + decimal;
}

Result<QString> ConvertNumberToChineseMoneyWords::toChinese(const NumArg &amount, int decimals)
{
    if (Result<void> ok = checkDecimals(decimals); !ok)
        return ok.error();
    // Integers skip the double path, so large values keep their exact digits; decimals is checked
    // but has no further effect on them.
    if (const qint64 *i = amount.integer()) {
        if (*i < 0)
            return makeError(QStringLiteral("A negative amount has no capital words"));
        return toChinese(QString::number(*i));
    }
    if (const double *r = amount.real())
        return fromDouble(*r, decimals);
    if (const QString *text = amount.text()) {
        // Under style 3, "1.234,50" is read as 1234.5 and then rounded like any other double.
        const std::optional<double> read = Currency::format().parse(text->trimmed());
        if (!read)
            return makeError(QStringLiteral("Not an amount: %1").arg(*text));
        return fromDouble(*read, decimals);
    }
    return makeError(QStringLiteral("No amount"));
}

Result<QString> ConvertNumberToChineseMoneyWords::toChinese(const Decimal &amount, int decimals)
{
    if (Result<void> ok = checkDecimals(decimals); !ok)
        return ok.error();
    const Decimal rounded = amount.rounded(decimals, Decimal::Rounding::HalfAwayFromZero);
    // Checked on the rounded mantissa, so a small negative sum that rounds to zero is accepted.
    if (rounded.mantissa() < 0)
        return makeError(QStringLiteral("A negative amount has no capital words"));
    return toChinese(rounded.toString());
}

QString ConvertNumberToChineseMoneyWords::printText(const QString &prefix, const Result<QString> &words)
{
    return words ? prefix + *words : prefix;
}
