#pragma once

#include "util/result.h"

#include <QString>

#include <optional>

// One number style: the symbols and grouping used to write numbers for display and to read
// typed or pasted numbers back.
struct NumberFormat
{
    QString decimalSeparator = QStringLiteral(".");
    QString groupSeparator = QStringLiteral(",");
    int finalGroupingSize = 0; // digits in the right-most group of the integer part; 0: no grouping
    int groupingSize = 0;      // digits in every other group
    QString minusSign = QStringLiteral("-");
    int minimumFractionDigits = 0;
    int maximumFractionDigits = 2;

    // Sets the minimum; a maximum below it is raised to it.
    void setMinimumFractionDigits(int n);
    // Sets the maximum; a minimum above it is lowered to it.
    void setMaximumFractionDigits(int n);

    // Writes a finite value: the fraction f of its magnitude becomes round(f × 10^max) computed in
    // double precision, halves away from zero; trailing zeros are dropped down to the minimum. A
    // value that rounds to zero is written without a minus sign.
    QString format(double value) const;

    // Reads a number written in this style (group separators and blanks ignored, "%" and "‰"
    // scale); nothing for an unreadable text.
    std::optional<double> parse(const QString &text) const;
    // The same for a text that stands for itself (a spreadsheet cell): a group separator or blank
    // counts only between two digits of the integer part at a group boundary of this style (every
    // three digits for a style without grouping), so that "1,5" never reads as 15. Surrounding
    // blanks are ignored.
    std::optional<double> parseStrict(const QString &text) const;
};

// The firm's number style, shared by every place that writes or reads numbers.
class Currency
{
public:
    // The app-wide format: "#0.##" with the default symbols until the first init.
    static const NumberFormat &format();

    // Rebuilds the format from the configured style with 8 decimals; an unknown style is an
    // error and leaves the current format in place.
    static Result<void> init();

    // The format of one style (0 to 6) with at most n decimals, honouring the configured zero
    // padding; also used to draw the samples of every style.
    static Result<NumberFormat> getFormat(int style, int n);

    // "," for styles 3 and 4, "." otherwise: what numeric editors accept as decimal point.
    static QString decimalChar();
    // The configured currency symbol, unchanged.
    static QString code();

    // Back to the start format (tests, logging in to another firm before its configuration).
    static void reset();
};
