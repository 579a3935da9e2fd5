#pragma once

#include "util/result.h"

#include <QString>

#include <boost/multiprecision/cpp_int.hpp>

// An exact decimal number: mantissa × 10^exponent.
class Decimal
{
public:
    Decimal() = default;
    Decimal(boost::multiprecision::cpp_int mantissa, int exponent);

    // An optional sign, digits, an optional fraction and an optional exponent ("e" or "E").
    static Result<Decimal> parse(const QString &text);
    // The shortest text of a finite double, read exactly; NaN and the infinities are errors.
    static Result<Decimal> fromDouble(double value);

    // How rounded() treats the digits it drops.
    enum class Rounding
    {
        Floor,           // toward minus infinity
        Ceiling,         // toward plus infinity
        HalfAwayFromZero // to the nearest, halves away from zero
    };
    // The number on a unit of 10^−decimals (a negative count rounds to tens, hundreds...). A
    // number already on the unit comes back unchanged.
    Decimal rounded(int decimals, Rounding mode) const;

    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    bool operator==(const Decimal &other) const;

    // The nearest double.
    double toDouble() const;
    // Plain decimal digits without exponent and without trailing fraction zeros ("-12.5", "0").
    QString toString() const;

    const boost::multiprecision::cpp_int &mantissa() const { return m_mantissa; }
    int exponent() const { return m_exponent; }

private:
    boost::multiprecision::cpp_int m_mantissa;
    int m_exponent = 0;
};

// Exact decimal sums and differences for amounts that must not collect binary errors:
// add(0.1, 0.2) is 0.3. A NaN, an infinity or a malformed text is an error.
class NumUtil
{
public:
    static Result<double> add(double a, double b);
    static Result<Decimal> addDec(double a, double b);
    static Result<Decimal> addDecStr(const QString &a, const QString &b);
    static Result<double> subtract(double a, double b);
    static Result<Decimal> subtractDec(double a, double b);
    static Result<Decimal> subtractDecStr(const QString &a, const QString &b);
};
